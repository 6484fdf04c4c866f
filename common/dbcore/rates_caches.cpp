// The finance module's reference caches (currencies, countries, document
// types, problem accounts), its dated values of the common database and the
// presentation-currency SQL builders.

#include "common/dbcore/rates.h"

#include "common/dbcore/maindata.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"

#include "common/dbcore/referencecaches.h"
#include "common/dbcore/tradelookups.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

#include <utility>

namespace
{

// One lookup for the whole program, shared by all caches. As a static inside the function it is
// made on first use, whatever the order in which other globals are made.
rates::CountryLookup &InstalledCountryLookup()
{
    static rates::CountryLookup lookup;
    return lookup;
}

// Closes a statement's cursor when the scope ends, also on an error.
auto closeCursorOnExit(db::SqlStatement &statement)
{
    // Holds the statement by reference, so the statement has to be declared before the guard. The
    // guard must be kept in a named variable; an unnamed one would close the cursor at once.
    return rtl::onScopeExit([&statement] {
        if (statement.Open()) statement.Close();
    });
}

// Appends a new record to an owning list; the record is freed when the list
// cannot take it.
template <class T, class K> T *AddOwned(TIdDyn_mas<T, K> &list, std::unique_ptr<T> record)
{
    T *raw = record.get();
    list.Insert(raw, -1);
    record.release();
    return raw;
}

// The first record whose code, trimmed, is the trimmed code asked for: a
// record keeps the code as it was first asked, blanks and all.
template <class T> T *FindByTrimmedCode(TRecordList<T> &list, const QString &code)
{
    // Only the record's side is trimmed here, so callers pass a key they have already trimmed.
    for (T *record : list)
        if (record && record->Code.trimmed() == code) return record;
    return nullptr;
}

} // namespace

rates::CountryLookup rates::SetCountryLookup(CountryLookup lookup)
{
    // The caller gets the former lookup back and can reinstall it later. Countries already cached
    // stay as the earlier lookup gave them.
    return std::exchange(InstalledCountryLookup(), std::move(lookup));
}

// --- currencies -----------------------------------------------------------------

TValInfo *TReferenceCaches::FindValInfo(const QString &code)
{
    // The trimmed key serves the search and the queries, so "EUR" and "EUR " share one record.
    const QString key = code.trimmed();
    if (key.isEmpty()) return nullptr;
    if (!ValCache) ValCache = std::make_unique<TRecordList<TValInfo>>(true);
    if (TValInfo *cached = FindByTrimmedCode(*ValCache, key)) return cached;

    if (!quValNimi.Prepared()) quValNimi.Prepare();
    quValNimi.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(key);
    QString name;
    {
        const auto closer = closeCursorOnExit(quValNimi);
        quValNimi.ExecQuery();
        // An unknown code is not remembered: each later call asks the database again, and a
        // currency added meanwhile is found.
        if (quValNimi.Eof()) return nullptr;
        name = TrimBlanksAndControls(quValNimi.AsString(0));
    }
    auto info = std::make_unique<TValInfo>();
    info->Name = name;
    info->Code = code;
    // The company may know a currency that the common table lacks: the
    // record stands on its name, and its precision stays 0 until the common
    // table has one (GetRoundingPrecision asks again).
    info->Precision = rates::StoredRoundingPrecision(*dm, key);
    // The cache owns the record. Callers get a pointer into it, must not free it, and share any
    // change made through it.
    return AddOwned(*ValCache, std::move(info));
}

QString TReferenceCaches::GetCurrencyName(const QString &code)
{
    const TValInfo *info = FindValInfo(code);
    return info ? info->Name : QString();
}

// Takes the precision from the cached currency record and goes back to the common table only while
// that record has none.
double TdmTolvarMainData::GetRoundingPrecision(const QString &code)
{
    // Without a currency the base warns and gives cents.
    if (code.trimmed().isEmpty()) return Rates->ReadRoundingPrecision(code);
    TValInfo *info = Caches->FindValInfo(code);
    // A precision of 0 for a currency nobody knows would round amounts to
    // whole units or divide by zero where it is used.
    if (!info) throw EAppError(rates::UnknownCurrencyText(code.trimmed()));
    // Writes the answer into the cached record, so later calls need no query. If the table still
    // has no precision, ReadRoundingPrecision raises, the record keeps its 0 and the next call
    // tries again.
    if (!(info->Precision > 0)) info->Precision = Rates->ReadRoundingPrecision(code.trimmed());
    return info->Precision;
}

// --- countries --------------------------------------------------------------------

TRiikInfo *TReferenceCaches::FindCountryInfo(const QString &code)
{
    const QString key = code.trimmed();
    if (key.isEmpty()) return nullptr;
    if (!RiikCache) RiikCache = std::make_unique<TRecordList<TRiikInfo>>(true);
    if (TRiikInfo *cached = FindByTrimmedCode(*RiikCache, key)) return cached;

    auto info = std::make_unique<TRiikInfo>();
    bool found = false;
    // An installed lookup replaces the query altogether: a country it does not find is not looked
    // for in RIIGID. It gets the trimmed key and an empty record to fill.
    if (const rates::CountryLookup &lookup = InstalledCountryLookup()) {
        found = lookup(key, *info);
    } else {
        // The transaction is started when needed and not ended here.
        dm->trDefault.ensureStarted();
        db::SqlStatement &q = quRiik;
        // Setting the same text again keeps the statement prepared.
        q.setSQL(QStringLiteral("SELECT RIIGI_NIMI, RIIGI_NIMI_ENG, RIIGI_ISO_KOOD_3, RIIGI_ISO_NUMBER_3,\n"
                                "ON_EU, ON_SEPA, ON_IBAN FROM RIIGID WHERE RIIGI_KOOD = :RIIGI_KOOD"));
        q.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(key);
        const auto closer = closeCursorOnExit(q);
        q.ExecQuery();
        if (!q.Eof()) {
            found = true;
            // The values are read by position, 0 to 6, so this block and the column order of the
            // SELECT above must change together.
            info->Name = q.AsString(0);
            info->NameEng = q.AsString(1);
            info->IsoKood3 = q.AsString(2);
            info->IsoNumber3 = q.AsString(3);
            info->OnEu = q.AsInteger(4) > 0;
            info->OnSepa = q.AsInteger(5) > 0;
            info->OnIban = q.AsInteger(6) > 0;
        }
    }
    // Misses are not cached, so a country that becomes known later is found on the next call.
    if (!found) return nullptr;
    // Set here for both sources, so a lookup need not fill the code. Without it the next search
    // would miss the record and add it again.
    info->Code = code;
    return AddOwned(*RiikCache, std::move(info));
}

QString TReferenceCaches::GetCountryName(const QString &code, int language)
{
    const TRiikInfo *info = FindCountryInfo(code);
    if (!info) return QString();
    // A country without an English name falls back to its ordinary name, so language 1 does not
    // turn a known country into an empty answer.
    if (language == 1 && !info->NameEng.isEmpty()) return info->NameEng;
    return info->Name;
}

bool TReferenceCaches::IsEuCountry(const QString &code)
{
    const TRiikInfo *info = FindCountryInfo(code);
    // A blank or unknown code counts as outside the EU; the SEPA and IBAN questions below treat it
    // the same way.
    return info && info->OnEu;
}

bool TReferenceCaches::IsSepaCountry(const QString &code)
{
    const TRiikInfo *info = FindCountryInfo(code);
    return info && info->OnSepa;
}

bool TReferenceCaches::IsIbanCountry(const QString &code)
{
    const TRiikInfo *info = FindCountryInfo(code);
    return info && info->OnIban;
}

QString TReferenceCaches::GetCountryOfVatNumber(const QString &vatNumber)
{
    // Reads only the first two characters, in either case: "ee123" gives EE and "el123" gives GR.
    // The rest of the number is not checked.
    if (vatNumber.length() < 2) return QString();
    QString country = vatNumber.left(2).toUpper();
    // Greek VAT numbers carry the Greek letters' "EL".
    if (country == QLatin1String("EL")) country = QStringLiteral("GR");
    // The prefix counts as a country only if the country has a name, so a number that starts with
    // digits or an unused pair of letters gives an empty string.
    if (GetCountryName(country, 0).isEmpty()) return QString();
    return country;
}

// --- document types -----------------------------------------------------------------

DokTyypData *TReferenceCaches::FindDokType(const QString &code)
{
    const QString key = code.trimmed();
    if (key.isEmpty()) return nullptr;
    // Unlike the currency and country lists, this cache is made with a limit,
    // DokTyypData::CacheLimit.
    if (!DokTyypCache) DokTyypCache = std::make_unique<TRecordCache<DokTyypData>>(DokTyypData::CacheLimit);
    if (DokTyypData *cached = DokTyypCache->Find(key)) return cached;

    if (!quDebKre.Prepared()) quDebKre.Prepare();
    quDebKre.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setAsString(key);
    auto record = std::make_unique<DokTyypData>();
    {
        const auto closer = closeCursorOnExit(quDebKre);
        quDebKre.ExecQuery();
        if (quDebKre.Eof()) return nullptr;
        // The trimmed key is stored because the search above asks the cache with the trimmed key
        // too.
        record->Code = key;
        record->TekitabTasu = quDebKre.AsInteger(0);
    }
    DokTyypData *raw = record.get();
    // Added before the pointer is released: if Add throws, the record is still owned here and is
    // freed.
    DokTyypCache->Add(raw, -1);
    record.release();
    return raw;
}

int TReferenceCaches::GetDokTypeClass(const QString &code)
{
    const DokTyypData *type = FindDokType(code);
    // A blank code and an unknown document type both give -1, so a caller cannot tell them apart.
    return type ? type->TekitabTasu : -1;
}

// --- problem accounts ---------------------------------------------------------------

void TReferenceCaches::LoadProblemAccounts()
{
    // Loads once, for the chart that is current at that moment. A later change of dm->ChartId has
    // no effect on the list until ProbleemiKontoCache is reset.
    if (ProbleemiKontoCache) return;
    auto cache = std::make_unique<TRecordList<TProbleemiKontoInfo>>(true);

    db::Query &q = quProbleemiKontodCache;
    // Read in the running transaction, or in one of its own that goes back
    // when the load is over.
    db::TransactionScope read(*q.transaction(), db::TransactionScope::Join);
    // In a transaction that was already running the query may still be open from earlier use, and
    // Open has to run afresh with the chart bound below.
    if (!read.ownsTransaction()) q.Close();
    // Declared after the transaction scope, so the query closes before a transaction of its own
    // ends, also when reading a row fails.
    const auto closer = rtl::onScopeExit([&q] { q.Close(); });

    q.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(dm->ChartId);
    q.Open();
    while (!q.Eof()) {
        auto record = std::make_unique<TProbleemiKontoInfo>();
        record->Read(&q);
        AddOwned(*cache, std::move(record));
        q.Next();
    }
    // Only a complete load becomes the cache; a failed one is tried again.
    ProbleemiKontoCache = std::move(cache);
}

// Loads the list on first need and then searches it. The result belongs to the cache, and a blank
// account returns before anything is loaded.
TProbleemiKontoInfo *TReferenceCaches::GetProblemAccount(const QString &account, int fieldNo, int direction)
{
    const QString key = account.trimmed();
    if (key.isEmpty()) return nullptr;
    LoadProblemAccounts();
    // The field and direction are set on the class and not passed to FindObject, so both must be
    // set before each search. Otherwise the choice of an earlier caller would still stand.
    TProbleemiKontoInfo::FieldSelector = fieldNo;
    TProbleemiKontoInfo::DirectionFilter = direction;
    return ProbleemiKontoCache->FindObject(key);
}

// --- exchange-difference accounts --------------------------------------------------

QString TdmTolvarMainData::GetCorrIncomeAccount()
{
    // The list has to be open for an answer: while quKorrKontodTulu is closed or empty this gives
    // an empty string.
    return Rates->ReadCorrIncomeAccount();
}

QString TdmTolvarMainData::GetCorrExpenseAccount()
{
    return Rates->ReadCorrExpenseAccount();
}

// --- dated values ---------------------------------------------------------------------

double TReferenceCaches::GetTaxConstantValue(
    const QString &code, bool *found, const QDate &date, const QString &currency)
{
    // The tax transaction stays open for the next call.
    dm->TradeLookups->trMaksustamine.ensureStarted();
    // Comes after the transaction has been started, because the statement is prepared and run
    // inside it.
    if (!sqlGetMaksuKonst.Prepared()) sqlGetMaksuKonst.Prepare();
    sqlGetMaksuKonst.ParamByName(QStringLiteral("MAKSU_KONST_KOOD")).setAsString(code);
    sqlGetMaksuKonst.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(date);

    double value = 0;
    QString storedCurrency;
    {
        const auto closer = closeCursorOnExit(sqlGetMaksuKonst);
        sqlGetMaksuKonst.ExecQuery();
        if (sqlGetMaksuKonst.Eof()) {
            // Tells a missing constant from one whose value is 0, since both return 0.
            if (found) *found = false;
            return 0;
        }
        value = sqlGetMaksuKonst.AsFloat(0);
        // Both values are copied out before the block ends and the cursor closes, so the
        // conversion below runs with no cursor open here.
        storedCurrency = sqlGetMaksuKonst.AsString(1).trimmed();
    }
    const QString wanted = currency.trimmed();
    // Converts only when both currencies are named and differ. A constant of 100 stored in EEK and
    // wanted in EUR on a day in 2010 gives 100 * 0.0639116 = 6.39; with either currency blank the
    // stored value goes out unchanged.
    if (!storedCurrency.isEmpty() && !wanted.isEmpty() && storedCurrency != wanted)
        value *= dm->Rates->GetCrossRate(QString(), storedCurrency, date, wanted);
    // Set after the conversion: when GetCrossRate raises for an unknown currency, the caller's
    // flag keeps its former value.
    if (found) *found = true;
    return value;
}

// Lets the database choose the limit in force and convert it to the wanted currency as of the same
// day.
double TReferenceCaches::GetAssetCapitalisationLimit(const QString &currency, const QDate &date)
{
    const QString day = db::DateLiteral(date.isValid() ? date : QDate::currentDate());
    // The currency and the company code become part of the SQL text, so both go through
    // QuoteLiteral.
    const QString wanted = db::QuoteLiteral(currency);

    dm->trDefault.ensureStarted();
    // The text differs with each day, currency and company, so a local statement is used and
    // nothing is kept prepared.
    db::SqlStatement q(&dm->trDefault);
    // The values are already in the text, so a colon inside a quoted literal must not be taken for
    // the start of a parameter name.
    q.ParamCheck = false;
    // The newest row that is already valid wins: with limits from 2011 and 2018, a day in 2015
    // gets the one from 2011.
    q.setSQL(QStringLiteral("SELECT FIRST 1 ESITUS_SUM(") + day + QStringLiteral(", VAL_KOOD, ") + wanted
        + QStringLiteral(", SUMMA)") + QStringLiteral(" FROM PV_ARVELE_ALAMPIIR WHERE FIR_KOOD = ")
        + db::QuoteLiteral(dm->CompanyCode.trimmed()) + QStringLiteral(" AND KEHTIV_ALATES<=") + day
        + QStringLiteral(" ORDER BY KEHTIV_ALATES DESC"));
    const auto closer = closeCursorOnExit(q);
    q.ExecQuery();
    // No limit set for the company gives 0, the same answer as a stored limit of 0.
    return q.Eof() ? 0 : q.AsFloat(0);
}

// --- presentation-currency SQL ------------------------------------------------------

namespace
{

QString PresentationSum(
    const QString &date, const QString &currency, const QString &presentationCurrency, const QString &amount)
{
    // Each row is converted by its own date and currency before the sum is taken, so rows in
    // different currencies can be added. The arguments K.KP, K.VAL, 'EUR' and K.SUMMA give
    // SUM(ESITUS_SUMD(K.KP, K.VAL, 'EUR', K.SUMMA)).
    return QStringLiteral("SUM(") + QStringLiteral("ESITUS_SUMD(") + date + QStringLiteral(", ") + currency
        + QStringLiteral(", ") + presentationCurrency + QStringLiteral(", ") + amount + QStringLiteral("))");
}

} // namespace

QString BuildPresentationSumSql(const QString &date, const QString &currency,
    const QString &presentationCurrency, const QString &amount, bool roundToCents)
{
    const QString sum = PresentationSum(date, currency, presentationCurrency, amount);
    return roundToCents ? RoundCentSql(sum) : sum;
}

QString BuildBalanceDiffSql(const QString &date, const QString &currency, const QString &presentationCurrency,
    const QString &debitAmount, const QString &creditAmount)
{
    // SUM gives null when a side has no values, and a null on either side would make the whole
    // difference null. With COALESCE a debit of 120.50 and no credit give 120.50. The difference
    // is rounded once, not each side by itself.
    return RoundCentSql(QStringLiteral("COALESCE(")
        + PresentationSum(date, currency, presentationCurrency, debitAmount)
        + QStringLiteral(", 0)-COALESCE(")
        + PresentationSum(date, currency, presentationCurrency, creditAmount) + QStringLiteral(", 0)"));
}

QString RoundCentSql(const QString &expression)
{
    return QStringLiteral("ROUNDCENT(") + expression + QStringLiteral(")");
}

// --- construction ---------------------------------------------------------------------

void TReferenceCaches::Build()
{
    // The texts are set once here, and the finders prepare these statements on first use. The text
    // of quRiik is set in FindCountryInfo instead, since an installed lookup may make it needless.
    quValNimi.setSQL(QStringLiteral("select NIMI from VALUUTAD where VAL_KOOD = :VAL_KOOD"));
    quDebKre.setSQL(QStringLiteral("select TEKITAB_TASU from DOK_TYYP where DOK_TYYP_KOOD = :DOK_TYYP_KOOD"));
    quProbleemiKontodCache.Name = QStringLiteral("quProbleemiKontodCache");
    quProbleemiKontodCache.setSQL(QStringLiteral("select * from PROBLEEMI_KONTOD\n"
                                                 "where KPLAAN_ID = :KPLAAN_ID\n"
                                                 "order by ALGNE_KONTO"));
    quProbleemiKontodCache.ReadOnly = true;
    // The newest value that has started by the day asked for comes first, and FIRST 1 keeps only
    // that row. The reader takes VAARTUS and VAL_KOOD by position, so their order matters.
    sqlGetMaksuKonst.setSQL(QStringLiteral("SELECT FIRST 1 VAARTUS, VAL_KOOD\n"
                                           "from MAKSU_KONSTANDID\n"
                                           "WHERE MAKSU_KONST_KOOD = :MAKSU_KONST_KOOD\n"
                                           "AND KEHTIV_ALATES <= :KUUPAEV\n"
                                           "ORDER BY KEHTIV_ALATES DESC"));
}
