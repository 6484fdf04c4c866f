#pragma once

#include "common/dbcore/maindata.h"
#include "common/dbcore/tradelookups.h"

// Reference caches of currencies, countries, document types and problem accounts; dated tax constants.
// The main data module owns it (dmTolvarMainData->Caches) and keeps it as long as it lives; every
// dataset here works on the owner's connections.
class TReferenceCaches
{
    TdmTolvarMainData *const dm; // the owner

public:
    explicit TReferenceCaches(TdmTolvarMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Defined in rates_caches.cpp. Reference caches, each made on first use.
    std::unique_ptr<TRecordList<TValInfo>> ValCache;
    std::unique_ptr<TRecordList<TRiikInfo>> RiikCache;
    std::unique_ptr<TRecordCache<DokTyypData>> DokTyypCache;
    std::unique_ptr<TRecordList<TProbleemiKontoInfo>> ProbleemiKontoCache;

    // Company database, the read-only lookup transaction, prepared once.
    db::SqlStatement quValNimi { &dm->trLookups };
    db::SqlStatement quDebKre { &dm->trLookups };
    // One country by its code, on the common database. A list paints a
    // country's name per row, and preparing the lookup for every new code
    // cost more than reading it.
    db::SqlStatement quRiik { &dm->trDefault };
    // The problem accounts of the open company's chart, ordered by
    // ALGNE_KONTO, read once into the cache.
    db::Query quProbleemiKontodCache { &dm->dbMainData, &dm->trDefault };

    // Lookups trim the code first; an empty code answers none without asking
    // the database. A code the database does not know is not cached and is
    // asked again on the next call. Database errors reach the caller.
    TValInfo *FindValInfo(const QString &code);
    QString GetCurrencyName(const QString &code);
    TRiikInfo *FindCountryInfo(const QString &code);
    // language 1: the second-language name unless it is empty.
    QString GetCountryName(const QString &code, int language);
    bool IsEuCountry(const QString &code);
    bool IsSepaCountry(const QString &code);
    bool IsIbanCountry(const QString &code);
    // The first two letters in upper case ("EL" is Greece, "GR"), when the
    // country table knows them; else empty.
    QString GetCountryOfVatNumber(const QString &vatNumber);
    DokTyypData *FindDokType(const QString &code);
    // TEKITAB_TASU; -1 when the type is not found.
    int GetDokTypeClass(const QString &code);
    void LoadProblemAccounts();
    // The first entry whose field fieldNo equals the account and whose SUUND
    // matches the direction (-1: any).
    TProbleemiKontoInfo *GetProblemAccount(const QString &account, int fieldNo, int direction);

    // Dated values of the common database.
    db::SqlStatement sqlGetMaksuKonst { &dm->TradeLookups->trMaksustamine };
    // The constant valid on the day, converted from its own currency to the
    // requested one when both are given and differ; 0 and found false when
    // none is valid yet.
    double GetTaxConstantValue(const QString &code, bool *found, const QDate &date, const QString &currency);
    // The open company's capitalisation limit valid on the day in the
    // currency; 0 when it has none.
    double GetAssetCapitalisationLimit(const QString &currency, const QDate &date);
};
