#pragma once

// The parameters of a TSD return: report type, month, year and presentation
// currency. The main window's TSD command makes the dialog once and keeps it
// for the program run, so the last choices stay for the next return.

#include "common/declarations/periodcontrols.h"
#include <QDate>

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TDBLookupComboBox;
class TdmMainData;

// Keeps or picks the TSD report type valid on the date (whole days; a type
// is valid from KASUTUSEL_ALATES, an empty start counting as always, up to
// KASUTUSEL_KUNI, an empty end open), over the main data module's report
// types, which it opens when closed and leaves positioned on the type.
// A given typeId that is valid: true. Otherwise with warn: "Valitud
// aruandetüüp ei ole aruandeperioodil kehtiv" (found but not valid) or
// "VIGA: ei leia aruande kirjeldust" (not found) and false; without warn
// the id is cleared and, as for an empty id, the first type valid on the
// date in the list's order is taken into typeId (true), or false when none
// is.
bool CheckTsdAruTyyp(TdmMainData &dm, const QDate &date, QString &typeId, bool warn);

class TfmTsdAruPar : public TfmKuuAruParBaas
{
    Q_OBJECT
public:
    // Opens the report types and proposes the month before today's, a type
    // valid in it and the base currency of that month's last day.
    explicit TfmTsdAruPar(QWidget *owner = nullptr);
    ~TfmTsdAruPar() override;

    QLabel *Label1 = nullptr;
    TDBLookupComboBox *dblAruTyyp = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    QString GetAruTyyp() const; // TSD_ARU_TYYP_ID as text; empty: none
    void SetAruTyyp(const QString &typeId);
    QString GetAruTyypNimi() const;

    // For a chosen month and year, keeps the chosen type when it is valid on
    // the month's last day, else chooses the first valid one; with none
    // valid the choice stays.
    void SelectValidAruTyyp();
    // Refuses a missing type ("Aruande tüüp valimata"), a missing month or
    // year ("Periood väärtustamata") and a type not valid in the month, each
    // with its message; otherwise closes with OK.
    void btOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The report types and the currencies as the main data module has them
    // now (the lists are closed and opened again when a company changes).
    void ReloadLists();
    bool m_selecting = false;
};
