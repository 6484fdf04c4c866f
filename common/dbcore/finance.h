#pragma once

#include "common/dbcore/accounts.h"
#include "common/dbcore/banks.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"

#include <QString>
#include <QStringList>
#include <functional>

class QDate;

namespace db
{
class Query;
class DataSet;
} // namespace db

// Small helpers shared by the finance units of the main data module.
namespace finance
{

// The date as the quoted SQL literal 'dd.mm.yyyy'; empty for no date.
QString DateToSQLStr(const QDate &date);

// The message of an error of the ordinary error classes (database and
// application errors, anything derived from std::exception).
QString ErrorMessage(const std::exception &e);

// Gives an editable query the insert, modify, delete and refresh
// statements over the columns of one table, keyed by keyColumns.
void MakeEditable(
    db::Query &query, const QString &table, const QStringList &columns, const QStringList &keyColumns);

// Fills the key from the generator when a row is posted without one; runs
// after the query's own BeforePost rule.
void KeyFromGenerator(db::Query &query, const QString &keyField, const QString &generator);

// Adds a handler after the one already there.
void ChainAfterOpen(db::DataSet &dataSet, const std::function<void(db::DataSet &)> &handler);

} // namespace finance

// Finance registers: references, contracts, activity codes, cars, debt groups, interim entries, the
// currency changeover and the registers of the finance windows. The main data module owns it
// (dmTolvarMainData->Finance) and keeps it as long as it lives; every dataset here works on the
// owner's connections.
class TFinanceModule
{
    TdmTolvarMainData *const dm; // the owner

public:
    explicit TFinanceModule(TdmTolvarMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // References (ARVE) and payment reference numbers.
    db::Query quArve { &dm->dbFirma, &dm->trBaasAndmed };
    db::SqlStatement sqlGenViiteNr { &dm->trBaasAndmed };
    // The finder's services the references need: the partner's linked
    // sub-account (-1 for none; by default read from PART_AK_VAST) and
    // whether a reference number is in use (by default never, as in the
    // finance program).
    std::function<int(int partnerId, db::Transaction &transaction)> PartnerSubAccountLink;
    std::function<bool(const QString &number)> ReferenceNumberInUse;
    // A new payment reference number of ReferenceNumberLength digits with
    // its 7-3-1 check digit; empty after a box when the length is unusable.
    QString GenerateReferenceNumber();
    // The ARVE_ID found by the reference (or by name under the sub-account),
    // attached to the sub-account or, with create, made; 0 for none. A
    // database error is shown and gives 0.
    int FindOrCreateReferenceByCustomerRef(const QString &customerRef, int subAccount, int partnerId,
        const QString &documentNo, db::Transaction &transaction, const QString &name, bool create);
    int FindOrCreateReferenceByPurchaseRef(const QString &purchaseRef, int subAccount, int partnerId,
        const QString &documentNo, db::Transaction &transaction, const QString &name, bool create);
    // Both finders; when they disagree a warning is shown and the purchase
    // reference's one wins.
    int FindOrCreateReference(const QString &purchaseRef, const QString &customerRef, int subAccount,
        int partnerId, const QString &documentNo, db::Transaction &transaction, const QString &name,
        bool create);
    void quArveBeforePost(db::DataSet &dataSet);

    // Contracts, activity and EMTAK codes, company cars, debt groups and the
    // statement definitions of the company's chart.
    db::Query quLeping { &dm->dbFirma, &dm->trBaasAndmed };
    db::UpdateSql upLepingFull, upLepingShort;
    db::Query quFirTegevusalad { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quFirEMTAKID { &dm->dbFirma, &dm->trBaasAndmed };
    db::SqlStatement sqlGetFirDefTegevusala { &dm->trBaasAndmed };
    db::SqlStatement sqlGetFirDefEMTAK { &dm->trBaasAndmed };
    db::Query quSoiduAutod { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quVolaGrupid { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quVolaGrKontod { &dm->dbFirma, &dm->trBaasAndmed };
    db::Transaction trYldAru { &dm->dbMainData };
    db::Query quYldAru { &dm->dbMainData, &trYldAru };
    void quLepingBeforeOpen(db::DataSet &dataSet);
    void quLepingAfterOpen(db::DataSet &dataSet);
    void quFirTegevusaladAfterPost(db::DataSet &dataSet);
    void quFirEMTAKIDAfterPost(db::DataSet &dataSet);
    static void quSoiduAutodREGISTRIMARKSetText(db::Field &field, const QString &text);
    static QString quSoiduAutodKASUTUSOTSTARVEGetText(const db::Field &field, bool display);
    static void quSoiduAutodNewRecord(db::DataSet &dataSet);
    void quVolaGrKontodAfterPost(db::DataSet &dataSet);
    void quYldAruBeforeOpen(db::DataSet &dataSet);
    // The trimmed code marked as the company's default, or empty.
    QString GetDefaultActivityCode();
    QString GetDefaultEmtakCode();
    // KASUTA_VAIKIMISI of the row as it was before its edit.
    int OldTegevusalaDefault = 0;
    int OldEmtakDefault = 0;

    // Leasing interest interim points.
    // The parameter (company first, else the chart's) as "name=value"
    // entries; none when it is empty; EAppError when it is malformed.
    std::unique_ptr<QStringList> GetCalcAccountList(const QString &paramName);
    // One run in a transaction of its own for the contract (0 for all valid
    // ones) on the date; mode false joins the date's session.
    void MakeLeasingInterimSessions(int contractId, bool raiseWhenUndefined, const QDate &date, bool mode);
    void MakeInterimEntriesForList(int kind, const QStringList &list, const QDate &date, int contractId,
        bool mode, int sessionId, db::Transaction &transaction);
    void MakeInterimEntry(int kind, const QString &name, const QDate &date, const QString &value,
        int contractId, bool mode, int sessionId, const QString &extra, db::Transaction &transaction);

    // EEK -> EUR changeover. The filter values are the texts typed in the
    // changeover dialog; empty ones select everything.
    struct TChangeoverFilter {
        QString Account, SubAccount, ReferenceId, VatCode, CountryCode, ContractId, ProjectId;
        QString StatePartner, StateActivity, StateSource, StateCashFlow;
    };
    void CheckChangeoverArgs(const QString &replaced, const QString &replacing, const QDate &date);
    void MakeCurrencyChangeoverEntries(const QString &replaced, const QString &replacing, const QDate &date,
        const TChangeoverFilter &filter, bool deletePrevious, bool computeNew);
    void ConvertFutureEntries(const QString &replaced, const QString &replacing, const QDate &date,
        const TChangeoverFilter &filter);
    void MarkChangeoverDone(const QString &replaced, const QString &replacing, const QDate &date);

    // Further datasets of the finance program's windows.
    db::Transaction trImpSess { &dm->dbFirma };
    db::Transaction trSessiooniKustutamine { &dm->dbFirma };
    db::Transaction trRRmtpFir { &dm->dbFirma };
    db::Transaction trFirmaAru { &dm->dbFirma };
    db::Transaction trAvaKanne { &dm->dbFirma };
    // The stored designed warehouse reports of the common and the company
    // database: their lists, choosers and editors read and write in these.
    db::Transaction trYldDok { &dm->dbMainData };
    db::Transaction trFirmaDok { &dm->dbFirma };
    db::Query quIsik { &dm->dbFirma, &dm->trBaasAndmed };
    db::SqlStatement sqLisaIsik { &dm->trBaasAndmed };
    db::Query quProjekt { &dm->dbFirma, &dm->trBaasAndmed };
    db::SqlStatement sqLisaProjekt { &dm->trBaasAndmed };
    db::SqlStatement sqLisaLeping { &dm->trBaasAndmed };
    db::SqlStatement sqLisaArve { &dm->trBaasAndmed };
    db::Query quAllkonto { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quAllkontoAsendamiseks { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quAllkontoKontota { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quHaigedAllkontod { &dm->dbFirma, &dm->trBaasAndmed };
    db::StoredProc spKontrolliSalvestaAllkonto { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quAllkontoGrupp { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quKontoTyybid { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quKontoKlass { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quValuuta { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quLeiaValuuta { &dm->dbMainData, &dm->Banks->trValuutadMain };
    db::StoredProc spSalvestaValuuta { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quKandeAjalugu { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quAutoRef { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quImpSess { &dm->dbFirma, &trImpSess };
    db::Query quImpSessErr { &dm->dbFirma, &trImpSess };
    db::StoredProc spKustutaSessiooniKanded { &dm->dbFirma, &trSessiooniKustutamine };
    db::Query quFirmaImpDefs { &dm->dbFirma, &dm->trBuild };
    db::Query quFirmaImpDef { &dm->dbFirma, &dm->trBuild };
    db::Query quFirmaImpTehingud { &dm->dbFirma, &dm->trBuild };
    db::Query quTyypLausendidMan { &dm->dbFirma, &dm->trBuild };
    db::Query quDokTypes { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quKMMaarad { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quKMMaarLisamiseks { &dm->dbMainData, &dm->trDefault };
    db::Query quCN8Koodid { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quFRVKlass { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quValiRVKlass { &dm->dbMainData, &dm->Accounts->trValiKonto };
    db::Query quPVKlassFir { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quObjKl { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quRRmtpAllikadFir { &dm->dbFirma, &trRRmtpFir };
    db::Query quRRmtpRVKoodidFir { &dm->dbFirma, &trRRmtpFir };
    db::Query quRRmtpTegAladFir { &dm->dbFirma, &trRRmtpFir };
    db::Query quRRmtpTehPartneridFir { &dm->dbFirma, &trRRmtpFir };
    db::Query quPvvPartVast { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quUusKuupaev { &dm->dbFirma, &dm->FinanceCompanies->trReskKorras };
    db::Query quFirmaAru { &dm->dbFirma, &trFirmaAru };
    db::Query quYldTrykiVorm { &dm->dbMainData, &dm->trDefault };
    db::Query quFirTrykiVorm { &dm->dbFirma, &dm->trBuild };
    db::Query quYldLAru { &dm->dbMainData, &trYldDok };
    db::Query quFirLAru { &dm->dbFirma, &trFirmaDok };

private:
    // The steps of Build, one a group of datasets.
    void buildReferenceDatasets();
    void buildCarAndDebtDatasets();
    void buildAccountDatasets();
    void buildImportDatasets();
    void buildClassifierDatasets();
};
