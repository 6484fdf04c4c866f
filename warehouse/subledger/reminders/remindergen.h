#pragma once

// Making reminder letters to debtors from Norvic: the dialog that asks the
// date and the thresholds, the preview of the debtors the letters go to,
// and the main window's command that runs them through the master data
// module.

#include "common/registers/selectionlists.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEditBtn;
class TSaveCompList;

// The values a run is made with; the main window keeps them for the whole
// program run and the dialog writes the accepted ones back.
struct TReminderGenValues {
    QDate Date;
    int DaysSinceLast = 0;
    double BalanceThreshold = 0;
    int OverdueCount = 0;
    double InvoiceThreshold = 0;
};

class TfmLResProblMemoGenPar : public QDialog
{
    Q_OBJECT

public:
    TfmLResProblMemoGenPar(QWidget *owner, TReminderGenValues &values);
    ~TfmLResProblMemoGenPar() override;

    // Reads the controls into the values one by one, each right after its
    // own check; false (with the message shown) at the first that fails.
    bool CheckParams();

    TEditBtn *edProblSaldoKuupaev = nullptr;
    QLineEdit *edEelmMeenutKiriVanemKui = nullptr;
    QLineEdit *edSaldoLavi = nullptr;
    QLineEdit *edVolasArveidLavi = nullptr;
    QLineEdit *edArveLoendurSaldoLavi = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

private:
    void btOkClick();
    bool fail(const QString &text, QWidget *control);
    TReminderGenValues &m_values;
    std::unique_ptr<TSaveCompList> m_saved;
};

// The debtors a run proposes, one row per partner and currency; excluded
// rows are struck out. "Koost&a" makes the current row's letter (OK),
// "&Koosta kõik" every listed row's (All).
class TfmLResMkGenPreview : public TfmValikuListYksKoik
{
    Q_OBJECT

public:
    TfmLResMkGenPreview(QWidget *owner, const QString &settingsKey, const QString &caption,
        db::DataSet *debtors, const QStringList &kindItems);

    void btValistaClick();
    void cbUueKirjaLiikFiltChange();

    QPushButton *btValista = nullptr;
    QComboBox *cbUueKirjaLiikFilt = nullptr;
};

namespace warehouse
{

// The run of the main window: asks the values, makes the letters for the
// partner (0: every debtor) and says what came of it.
void RunReminderGeneration(QWidget *owner, int partId);

// The preview and the fee invoices of the master data module, without the
// menu command.
void InstallReminderServices();
// The services and the main window's command "Genereeri võlglastele
// meenutuskirjad".
void InstallReminderGeneration();

} // namespace warehouse
