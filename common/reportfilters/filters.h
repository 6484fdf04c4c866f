#pragma once

#include "common/reportfilters/baasfil.h"

#include <memory>

class QGroupBox;
class QButtonGroup;
class TfmEelistused;

// The filters of the ledger reports, one tree on TfmBaasFil:
//
//   TfmBaasFil
//     TfmPaeFil (day book)
//     TfmBaasFilAkVal (sub-account range and currency)
//       TfmPeaFil (general ledger)
//         TfmPeaFilVal (turnover sheet)
//           TfmKMAruFil (dimension reports)
//             TfmRVFil, TfmPVKlassAruFil, TfmProjektiAruFil, TfmLepinguAruFil,
//             TfmRiikideAruFil
//             TfmOkklAruFil
//               TfmTaklAruFil, TfmObklAruFil, TfmEMTAKAruFil, TfmMmklAruFil
//
// Every level adds controls with their keys and answers some options;
// loading, saving, checking and the saved sets stay the base's. Each public
// constructor builds through its base's deferring constructor and ends with
// Initialize() (see TfmBaasFil).

// The rows of the project, contract, VAT code and country filters, which
// the day book and the general ledger both have.
struct TDimensionFilterRows {
    QLabel *lblProjekt = nullptr, *lblProjektKuni = nullptr;
    QLineEdit *ed_P_PROJEKT_ALG = nullptr, *ed_P_PROJEKT_LOPP = nullptr;
    QPushButton *btOtsiProjAlg = nullptr, *btOtsiProjLopp = nullptr;
    QCheckBox *cb_P_PROJ_NULL = nullptr; // "Ainult määramata projektiga"
    QLabel *lblLeping = nullptr, *lblLepingKuni = nullptr;
    QLineEdit *ed_P_LEP_ALG = nullptr, *ed_P_LEP_LOPP = nullptr;
    QPushButton *btOtsiLepingAlg = nullptr, *btOtsiLepingLopp = nullptr;
    QCheckBox *cb_P_LEP_NULL = nullptr; // "Ainult määramata lepinguga"
    QLabel *lblKMKood = nullptr;
    QLineEdit *edP_KM_KOOD = nullptr;
    QPushButton *btOtsiKMKood = nullptr;
    QCheckBox *cbP_KM_KOOD_NULL = nullptr; // "Ainult määramata KM koodiga"
    QLabel *lblRiik = nullptr;
    QLineEdit *edP_RIIGI_KOOD = nullptr;
    QPushButton *btOtsiRiik = nullptr;
    QCheckBox *cbP_RIIGI_KOOD_NULL = nullptr; // "Ainult määramata riigiga"
};

// --- the day book ----------------------------------------------------------------------

class TfmPaeFil : public TfmBaasFil, public TDimensionFilterRows
{
    Q_OBJECT
public:
    explicit TfmPaeFil(QWidget *owner);
    TfmPaeFil(QWidget *owner, const QString &caption);

    QLabel *Label15 = nullptr, *Label16 = nullptr; // "Kande nr:", "kuni"
    QLineEdit *edP_KANDE_NR_ALG = nullptr, *edP_KANDE_NR_LOPP = nullptr;
    QLabel *Label5 = nullptr; // "Dokumendi tüüp:"
    QLineEdit *ed_P_DOK_TYYP = nullptr; // in capitals
    QPushButton *btOtsiDokTyyp = nullptr;
    QLabel *Label6 = nullptr; // "Dokumendi nr:"
    QLineEdit *ed_P_DOK_NR_ALG = nullptr, *ed_P_DOK_NR_LOPP = nullptr;
    // "Sorteeri": 0 "Kande kuupäev", 1 "Kande number".
    QGroupBox *rgOrder = nullptr;
    QLabel *Label10 = nullptr, *Label11 = nullptr; // "Koostatud:", "kuni"
    TEditBtn *edKoostAlgus = nullptr, *edKoostLopp = nullptr;
    QLabel *Label12 = nullptr; // "Koostaja:"
    QLineEdit *edKoostaja = nullptr; // the entries' creator

    // The chosen sort: 0 by entry date, 1 by entry number.
    int OrderIndex() const;

    void RegisterParamControls() override;
    bool CheckParams(QStringList &messages) override;
    bool AlgKuupRequired() override;
    bool UsesPvk() override;
    bool UsesRahavoo() override;

    void btOtsiDokTyypClick();

protected:
    TfmPaeFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// --- sub-account range and currency --------------------------------------------------

class TfmBaasFilAkVal : public TfmBaasFil
{
    Q_OBJECT
public:
    explicit TfmBaasFilAkVal(QWidget *owner);
    TfmBaasFilAkVal(QWidget *owner, const QString &caption);
    TfmBaasFilAkVal(QWidget *owner, const QString &entryName, const QString &caption);

    QLabel *Label5 = nullptr, *Label6 = nullptr; // "Allkonto:", "kuni"
    QLineEdit *ed_P_AK_ALG = nullptr, *ed_P_AK_LOPP = nullptr;
    QPushButton *btOtsiAKAlg = nullptr, *btOtsiAKLopp = nullptr;
    QLabel *Label7 = nullptr; // "Valuuta:"
    QLineEdit *ed_P_VAL_KOOD = nullptr;
    QPushButton *btOtsiValuuta = nullptr;

    void RegisterParamControls() override;
    // Refused with "Kontotingimuse määramine on kohustuslik" when the
    // account is required and its start is empty.
    bool CheckParams(QStringList &messages) override;
    // The next slot: the account start must be given. Only a filter that
    // knows its report requires it, and neither the turnover sheet nor
    // the cash-flow report does.
    virtual bool KontoRequired();

    // The sub-accounts of the one account the range names, else the search
    // over every account's sub-accounts.
    void OtsiAllkonto(QLineEdit *edit);
    void btOtsiValuutaClick();

protected:
    TfmBaasFilAkVal(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// --- the general ledger ------------------------------------------------------------------

class TfmPeaFil : public TfmBaasFilAkVal, public TDimensionFilterRows
{
    Q_OBJECT
public:
    explicit TfmPeaFil(QWidget *owner);
    TfmPeaFil(QWidget *owner, const QString &caption);
    TfmPeaFil(QWidget *owner, const QString &entryName, const QString &caption);

    void RegisterParamControls() override;
    bool UsesPvk() override;
    bool UsesRahavoo() override;

protected:
    TfmPeaFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
    // The main area's next free row.
    int nextRow() const;
};

// The state-accounting account turnover: the general ledger's conditions
// without a required account.
class TfmRRmtpKontoKaibmikFil : public TfmPeaFil
{
    Q_OBJECT
public:
    explicit TfmRRmtpKontoKaibmikFil(QWidget *owner);

    bool KontoRequired() override;

protected:
    TfmRRmtpKontoKaibmikFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// --- the turnover sheet -------------------------------------------------------------------

class TfmPeaFilVal : public TfmPeaFil
{
    Q_OBJECT
public:
    explicit TfmPeaFilVal(QWidget *owner);
    TfmPeaFilVal(QWidget *owner, const QString &caption);
    TfmPeaFilVal(QWidget *owner, const QString &entryName, const QString &caption);

    QCheckBox *cbValEraldi = nullptr; // "Eralda &valuutad"
    QCheckBox *cbPeidaNullid = nullptr; // "Peida nullread"

    void RegisterParamControls() override;
    bool UsesKlassifikaatorid() override;

    // With the currencies split there is no one currency to filter by.
    void cbValEraldiClick();

protected:
    TfmPeaFilVal(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// --- the dimension reports ------------------------------------------------------------------

class TfmKMAruFil : public TfmPeaFilVal
{
    Q_OBJECT
public:
    explicit TfmKMAruFil(QWidget *owner);
    TfmKMAruFil(QWidget *owner, const QString &caption);
    TfmKMAruFil(QWidget *owner, const QString &entryName, const QString &caption);

    QLabel *Label10 = nullptr, *Label11 = nullptr; // "Rahavood:", "kuni"
    QLineEdit *edP_RV_ALG = nullptr, *edP_RV_LOPP = nullptr;
    QPushButton *btOtsiRVAlg = nullptr, *btOtsiRVLopp = nullptr;
    QCheckBox *cbKontodEraldi = nullptr; // "Eralda &kontod"

    void RegisterParamControls() override;
    bool UsesMmKlass() override;
    bool KontoRequired() override;

protected:
    TfmKMAruFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// The cash-flow report.
class TfmRVFil : public TfmKMAruFil
{
    Q_OBJECT
public:
    explicit TfmRVFil(QWidget *owner);
    TfmRVFil(QWidget *owner, const QString &caption);

protected:
    TfmRVFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// The fixed-asset class report: the class range in the main area, without
// its only-undefined box.
class TfmPVKlassAruFil : public TfmKMAruFil
{
    Q_OBJECT
public:
    explicit TfmPVKlassAruFil(QWidget *owner);
    TfmPVKlassAruFil(QWidget *owner, const QString &caption);

    bool UsesPvkNull() override;

protected:
    TfmPVKlassAruFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// The filters of the project, contract and country reports: the form of
// the dimension reports with the report's own dimension first after the
// period. The box for rows without that dimension cannot be used (the report
// lists every value of its dimension); the box for rows without a VAT code
// can.
class TfmProjektiAruFil : public TfmKMAruFil
{
    Q_OBJECT
public:
    explicit TfmProjektiAruFil(QWidget *owner);
    TfmProjektiAruFil(QWidget *owner, const QString &caption);

protected:
    TfmProjektiAruFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

class TfmLepinguAruFil : public TfmKMAruFil
{
    Q_OBJECT
public:
    explicit TfmLepinguAruFil(QWidget *owner);
    TfmLepinguAruFil(QWidget *owner, const QString &caption);

protected:
    TfmLepinguAruFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

class TfmRiikideAruFil : public TfmKMAruFil
{
    Q_OBJECT
public:
    explicit TfmRiikideAruFil(QWidget *owner);
    TfmRiikideAruFil(QWidget *owner, const QString &caption);

protected:
    TfmRiikideAruFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// The classifier reports: the report's own classifier range in the main
// area, the others at the bottom. A report's own classifier offers no
// only-undefined box, so these filters need their entry name from the start.
class TfmOkklAruFil : public TfmKMAruFil
{
    Q_OBJECT
public:
    TfmOkklAruFil(QWidget *owner, const QString &entryName, const QString &caption);

    bool UsesOmaKapitNull() override;
    bool UsesObjKlNull() override;
    bool UsesTegevusalaNull() override;
    bool UsesEmtakNull() override;
    bool UsesMmKlassNull() override;

protected:
    TfmOkklAruFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
    // The classifier panel of a descendant takes the main area's place of
    // the equity classes, which go back to the bottom.
    void replaceMainPanel(QWidget *panel);

private:
    int m_panelRow = 0;
};

class TfmTaklAruFil : public TfmOkklAruFil
{
    Q_OBJECT
public:
    TfmTaklAruFil(QWidget *owner, const QString &entryName, const QString &caption);
};

class TfmObklAruFil : public TfmOkklAruFil
{
    Q_OBJECT
public:
    TfmObklAruFil(QWidget *owner, const QString &entryName, const QString &caption);
};

class TfmEMTAKAruFil : public TfmOkklAruFil
{
    Q_OBJECT
public:
    TfmEMTAKAruFil(QWidget *owner, const QString &entryName, const QString &caption);
};

class TfmMmklAruFil : public TfmOkklAruFil
{
    Q_OBJECT
public:
    TfmMmklAruFil(QWidget *owner, const QString &entryName, const QString &caption);
};

// --- choosing the filter of a dimension report -----------------------------------------------

// The filter of a dimension report by its name ("KM_ARUANNE",
// "LEPINGU_ARUANNE", ..., "RAHAVOOG"), with its translated caption, the
// report name as its entry name and its two preference boxes of the
// preferences window set; its values are not loaded yet. Any other name
// raises "Tundmatu aruandetüüp <name>".
std::unique_ptr<TfmKMAruFil> CreateDimensionReportFilter(
    QWidget *owner, const QString &reportName, TfmEelistused &preferences);
