#pragma once

#include "common/dbcore/filterquery.h"
#include "common/dbcore/maindata.h"

// The company list of the common database with its detail lists, the rules
// of the company card's datasets, and the company context services of the
// finance module (check dates of the subledgers, address preferences).
// Declarations live in maindata.h; this header holds what other units of
// the database core share with them.

#include "platform/db/tablesql.h"

#include <QString>
#include <QStringList>

namespace db
{
class Query;
}

class TdmMainData;
// Builds the bank-account datasets of the module (companybank.cpp).
void SetUpCompanyBankAccounts(TdmMainData *dm);

// A new row of the query is inserted with only the columns that hold a
// value, so that the table's defaults fill the others. Wraps BeforePost:
// call it after the query's own BeforePost is set (that one runs first).
void BindInsertOfSetColumns(db::Query &query, const QString &table, const QStringList &notStored);

// The company list and card, the company's bank accounts, the business register and credit
// information. The main data module owns it (dmMainData->Companies) and keeps it as long as it lives;
// every dataset here works on the owner's connections.
class TCompaniesModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TCompaniesModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // End the company-list transaction: retaining keeps the list open;
    // otherwise quFirmad, quKontoLU and quFirHaldurAjal close. Either way the
    // card's change flags and remembered values are cleared.
    void CommitCompanyEdit(bool retaining);
    void RollbackCompanyEdit(bool retaining);

    // The company list of the common database and its detail lists, all in
    // trFirmad (quServerid in trServerid).
    db::Query quFirmad { &dm->dbMainData, &dm->trFirmad };
    db::Query quKontoLU { &dm->dbMainData, &dm->trFirmad }; // chart kinds
    db::Query quFirHaldurAjal { &dm->dbMainData, &dm->trFirmad };
    db::Query quFirKontrollijaAjal { &dm->dbMainData, &dm->trFirmad };
    TFilterQuery quFirVolikirjad { &dm->dbMainData, &dm->trFirmad };
    db::Query quFirKontIsik { &dm->dbMainData, &dm->trFirmad };
    db::Query quFirMajAastad { &dm->dbMainData, &dm->trFirmad };
    db::Query quFirPvArveleAlamp { &dm->dbMainData, &dm->trFirmad };
    db::Query quAmetiAsut1LU { &dm->dbMainData, &dm->trFirmad };
    db::Query quAmetiAsut2LU { &dm->dbMainData, &dm->trFirmad };
    db::Query quAmetiAsut3LU { &dm->dbMainData, &dm->trFirmad };
    db::Query quYldKontIsikud { &dm->dbMainData, &dm->trFirmad }; // the persons register
    db::Transaction trServerid { &dm->dbMainData };
    db::Query quServerid { &dm->dbMainData, &trServerid };
    // The open company's own row, saved at once.
    db::Query quAktiivneFirma { &dm->dbMainData, &dm->trDefault };
    db::Query quLeiaKasutaja { &dm->dbMainData, &dm->trDefault };

    // Some row of the company card, or one of its contact persons, was
    // posted or deleted since the company-list transaction last ended.
    bool CompanyDataChanged = false;
    bool CompanyContactsChanged = false;
    // Powers of attorney shown: 0 all, 1 valid only, 2 ended only.
    int PowerOfAttorneyFilter = 0;

    // Rules of the company card's datasets.
    void quFirmadNewRecord(db::DataSet &dataSet);
    void quFirmadBeforePost(db::DataSet &dataSet);
    void quFirmadAfterPost(db::DataSet &dataSet);
    void quFirmadAfterEdit(db::DataSet &dataSet);
    void quAktiivneFirmaAfterPost(db::DataSet &dataSet);
    void quFirKontIsikESINDUSE_ALUS_NIMISetText(db::Field &field, const QString &text);
    bool quFirVolikirjadFilterRecord(db::DataSet &dataSet) const;
    // SEISUND of the current row: "Lõppenud", "+" or "Kasutaja lahkunud!".
    static QString quFirVolikirjadCalcFields(const db::DataSet &dataSet);
    void quServeridNewRecord(db::DataSet &dataSet);
    void SetPowerOfAttorneyFilter(int mode);

    // A user's data from the user cache, read from KASUTAJAD on first use;
    // null for a code without a user (asked again next time).
    KasutajaAndmed *FindUserData(const QString &userCode);
    // The user's full name; empty for a code without a user.
    QString GetUserName(const QString &userCode);

    // company bank accounts (companybank.cpp)
    // The company's bank accounts, in trBuild; the kinds of the company and
    // of the common database.
    db::Query quFirPangaKontod { &dm->dbFirma, &dm->trBuild };
    db::Query quFirPKontoLiik { &dm->dbFirma, &dm->trBuild };
    db::Query quLisaFirPKontoLiik { &dm->dbFirma, &dm->trBuild };
    db::Query quPKontoLiigidYld { &dm->dbMainData, &dm->trDefault };
    // Told when the bank accounts are opened, posted or deleted (the payroll
    // program's company module listens).
    std::function<void(db::DataSet &)> FirPangaKontoChangeEvent;
    // Copies the row's bank-account kind from the common database into the
    // company database when the company lacks it.
    void CheckPKontoLiikBeforePost(db::DataSet &dataSet);
    void quFirPangaKontodBeforePost(db::DataSet &dataSet);
    void quFirPangaKontodAfterPost(db::DataSet &dataSet);
    void quFirPangaKontodAfterOpen(db::DataSet &dataSet);
    static void quFirPangaKontodVAL_KOODSetText(db::Field &field, const QString &text);

    // registry code, business register, credit information (companyregistry.cpp)
    // OnSetText of REGNR of a company row: stores the code and, for a company
    // of the home country, fills in what the business register knows.
    void quFirmadREGNRSetText(db::Field &field, const QString &text);
    // Companies found for the registry code (the first, or the chosen one
    // when showChoice, fills the outputs given); -1 when the search failed or
    // the choice was cancelled.
    int SearchBusinessRegister(const QString &registryCode, QString *name, QString *vatNumber,
        QString *fullAddress, QString *statusText, bool showChoice, QString *postalCode = nullptr,
        QString *placePart3 = nullptr, QString *placePart2 = nullptr, QString *placePart1 = nullptr,
        QString *streetAddress = nullptr);
    // Opens the credit-information search page for the dataset's row (or the
    // fallback text when the dataset is not browsing).
    void OpenCreditInfoPage(db::DataSet *dataSet, const QString &fallbackText, bool preferRegistryCode);
    // The page address OpenCreditInfoPage opens for a search text.
    static QString CreditInfoPageUrl(const QString &searchText);
    static QString quFirKontIsikTELGetText(const db::Field &field, bool display);
    void quYldKontIsikudNewRecord(db::DataSet &dataSet);
    void quFirKontIsikAfterPost(db::DataSet &dataSet);

    // The business register's answer to a registry-code query: rows with
    // nimi, ariregistri_kood, kmkr_nr, ettevotja_staatus,
    // ettevotja_staatus_tekstina, asukoht_ettevotja_aadressis,
    // asukoha_ehak_tekstina, indeks_ettevotja_aadressis. Set by the register
    // client; none means every search fails.
    std::function<std::shared_ptr<db::DataSet>(const QString &registryCode)> BusinessRegisterQuery;
    // The register's name completion for a typed company name: rows with
    // nimi and ariregistri_kood. Set by the register client; none means no
    // name is completed.
    std::function<std::shared_ptr<db::DataSet>(const QString &typedName)> BusinessRegisterCompletion;
    // Shows the simple selection list over the result, positioned on the
    // chosen row; false when not confirmed. None: the first row is taken.
    std::function<bool(db::DataSet &result, const QString &caption, const QString &startText)>
        BusinessRegisterChoice;
    // Opens a web address in the default browser; tests replace it.
    std::function<void(const QString &url)> WebPageOpener;

private:
    // The steps of Build, one a group of datasets.
    void buildCompanyList();
    void buildCompanyHistories();
    void buildCompanyDetails();
    void buildLookups();
};
