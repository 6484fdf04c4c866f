#pragma once

#include "payroll/paydata/palgaperparams.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TEditBtn;

// The main window's pay period list: the chosen P_PER_ID as text, empty
// when cancelled; the chosen period's name, dates and confirmation into the
// out values.
struct TValitudPeriood {
    QString name;
    QDate start, end;
    bool confirmed = false;
};
using TPerioodiValija = std::function<QString(
    const QString &initialKey, bool listUnconfirmed, bool listConfirmed, TValitudPeriood &chosen)>;

// "Arvutuste parameetrid": the pay period and the persons of a period
// computation or a payroll report, read from the caller's record when it
// opens and written back on OK. A stored period the command does not allow
// is dropped; without a required period "Kõik perioodid" empties it.
class TdlgPPerArvutParams : public QDialog
{
    Q_OBJECT
public:
    TdlgPPerArvutParams(QWidget *owner, TPalgaPerArvutParams &params, TPerioodiValija chooser);

    QLabel *lblPalgaPer = nullptr;
    TEditBtn *edPalgaPerFilt = nullptr;
    QPushButton *btKoikPerioodid = nullptr;
    QComboBox *cbValik = nullptr;
    TEditBtn *edIsik = nullptr;
    QComboBox *cbIsikuTyyp = nullptr;
    QComboBox *cbJuhatus = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btJata = nullptr;

    void edPalgaPerFiltBtnClick();
    void btKoikPerioodidClick();
    // True, with the record written, when the choices are whole.
    bool CheckParams();

private:
    void chooseIsik();
    void valikChanged();

    TPalgaPerArvutParams &m_params;
    TPerioodiValija m_chooser;
    int m_isikId = 0;
};

// The dialog shown modally over the record: true on OK.
bool AskPPerArvutParams(QWidget *owner, TPalgaPerArvutParams &params, const TPerioodiValija &chooser);
