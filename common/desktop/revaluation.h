#pragma once

// Foreign-currency parameter dialogs of the finance program: the revaluation
// entry, made by the entry module and left in an entry window for the user
// to check and save, and the EEK -> EUR changeover of balances and of the
// entries dated after it.

#include "common/dbcore/finance.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QWidget;
class TEditBtn;
class TSaveCompList;
class TdmKanneDesktop;
class TdmTolvarMainData;

// "Valuuta korrektsioonkande parameetrid".
class TfmValKorrParam : public QDialog
{
    Q_OBJECT
public:
    explicit TfmValKorrParam(QWidget *owner = nullptr);
    ~TfmValKorrParam() override;

    static inline const QString Section = QStringLiteral("VALUUTA_KORR_KANNE");
    // Chosen by the preferences: the company's file or the user's common
    // one while the conditions are saved, else the shared file.
    static QString SettingsFile();

    TEditBtn *edKursiKuup = nullptr;
    TEditBtn *edLopuKuup = nullptr;
    QLineEdit *edKonto = nullptr;
    QLineEdit *edAllKonto = nullptr;
    QLineEdit *edValuuta = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    std::unique_ptr<TSaveCompList> FCompList;

    // Both dates required and valid; the messages are gathered.
    bool CheckParams(QStringList &messages);
    void accept() override;

private:
    void UpdateAllKonto();
};

// "Valuuta üleminekusaldode arvutus": the filter of a changeover run.
class TfmValVSaldoGenParams : public QDialog
{
    Q_OBJECT
public:
    TfmValVSaldoGenParams(QWidget *owner, const QString &section);
    ~TfmValVSaldoGenParams() override;

    static inline const QString ReplacedCurrency = QStringLiteral("EEK");
    static inline const QString ReplacingCurrency = QStringLiteral("EUR");
    static QDate ChangeoverDate() { return QDate(2011, 1, 1); }

    QLineEdit *edAsendatav = nullptr;
    QLineEdit *edAsendav = nullptr;
    QLineEdit *edKuupaev = nullptr;
    TEditBtn *edKonto = nullptr;
    TEditBtn *edAllKonto = nullptr;
    TEditBtn *edArveViide = nullptr;
    TEditBtn *edLeping = nullptr;
    TEditBtn *edProjekt = nullptr;
    TEditBtn *edKMKood = nullptr;
    TEditBtn *edRiik = nullptr;
    QWidget *pnRiigi = nullptr;
    TEditBtn *edP_R_TEH_PART_KOOD = nullptr;
    TEditBtn *edP_R_TEGEVUSALA_KOOD = nullptr;
    TEditBtn *edP_R_ALLIKAS_KOOD = nullptr;
    TEditBtn *edP_R_RAHAVOO_KOOD = nullptr;
    QCheckBox *cbKustutaVanad = nullptr;
    QCheckBox *cbTeeUued = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    std::unique_ptr<TSaveCompList> FCompList;
    QString FSection;

    // The trimmed texts of the filter fields.
    TFinanceModule::TChangeoverFilter Filter() const;
    // The date as the read-only field shows it, read back with the short
    // date format.
    QDate DateFromField() const;
    void accept() override;

private:
    void LookupClick(TEditBtn *edit);
};

namespace desktop
{

// Hands the dialog's texts as they stand to the engine's revaluation and
// answers its result code; the detail lines land in messages.
int MakeValKorrKanne(TdmKanneDesktop &module, const TfmValKorrParam &params, QStringList &messages);

// "Uus valuuta korrektsioonkanne": the dialog, the revaluation, and on
// success the entry window over the new entry (in the area when given),
// which then owns the module. Answers the window, or null.
QWidget *RunValKorrKanne(TdmTolvarMainData &mainData, QMdiArea *area, QWidget *owner = nullptr);

// The changeover commands of the main window.
void RunSaldoKonversioon(TdmTolvarMainData &mainData, QWidget *owner = nullptr);
void RunTulevikuKonversioon(TdmTolvarMainData &mainData, QWidget *owner = nullptr);
void RunTaielikKonversioon(TdmTolvarMainData &mainData, QWidget *owner = nullptr);

} // namespace desktop
