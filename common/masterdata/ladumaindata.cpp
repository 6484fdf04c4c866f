/*
 * Builds the shared master data module in two passes, first making the area objects and then
 * calling Build on them, and publishes it in dmLaduMainData as the last step. The field handlers
 * mostly pass on to the main data module's handlers; numeric entry and name cleaning do work of
 * their own here. Price formulas call back for values of the current article row. The account
 * class getters share one query and its current row, so a lookup in one moves the position for the
 * others.
 */
#include "common/masterdata/ladumaindata.h"

#include "common/dbcore/codetexts.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/rates.h"
#include "common/masterdata/articlegroups.h"
#include "common/masterdata/articleprops.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/articlevat.h"
#include "common/masterdata/cashdesks.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/emailtemplates.h"
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partnerprices.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/pricelists.h"
#include "common/masterdata/reminders.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/vatrates.h"
#include "common/masterdata/warehouses.h"
#include "common/masterdata/webshop.h"
#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"

TdmLaduMainData *dmLaduMainData = nullptr;

// Main is declared ahead of the transactions in the class, so it is already set when their
// initialisers take the address of Main->dbFirma. Moving its declaration below them would make
// them read an unset pointer.
TdmLaduMainData::TdmLaduMainData(TdmTolvarMainData &mainData, QObject *owner)
    : QObject(owner)
    , Main(&mainData)
{
    // A transaction added to the class gets these parameters only when it is listed here; those
    // marked default in the class are absent from the list.
    for (db::Transaction *t : { &trOmaTehingud, &trYldTehingud, &trOtsiRDok, &trOtsiLDok, &trOtsiDokProp,
             &trOtsiInvAkt, &trLResMk })
        t->Params = db::ReadCommittedNoWait();

    quArtKontKlassid.Name = QStringLiteral("quArtKontKlassid");
    quArtKontKlassid.setSQL(QStringLiteral("select * from ART_KONT_KLASSID order by ART_KONT_KLASS_ID"));
    quArtKontKlassid.ReadOnly = true;

    // While this pass runs, the pointers of areas further down are still null, so an area's
    // constructor must not reach for them; such wiring belongs in Build. A new area needs a line
    // in both passes.
    Partners = std::make_unique<TPartnersModule>(*this);
    PartnerContacts = std::make_unique<TPartnerContactsModule>(*this);
    PartnerBanking = std::make_unique<TPartnerBankingModule>(*this);
    SpecialPrices = std::make_unique<TSpecialPricesModule>(*this);
    Terms = std::make_unique<TTermsModule>(*this);
    Vat = std::make_unique<TVatRatesModule>(*this);
    DocDescs = std::make_unique<TDocDescsModule>(*this);
    EmailTemplates = std::make_unique<TEmailTemplatesModule>(*this);
    Reminders = std::make_unique<TRemindersModule>(*this);
    PriceLists = std::make_unique<TPriceListsModule>(*this);
    Articles = std::make_unique<TArticlesModule>(*this);
    ArticleVat = std::make_unique<TArticleVatModule>(*this);
    ArticleProps = std::make_unique<TArticlePropsModule>(*this);
    Warehouses = std::make_unique<TWarehousesModule>(*this);
    CashDesks = std::make_unique<TCashDesksModule>(*this);
    ArticleGroups = std::make_unique<TArticleGroupsModule>(*this);
    WebShop = std::make_unique<TWebShopModule>(*this);

    Partners->Build();
    PartnerContacts->Build();
    PartnerBanking->Build();
    SpecialPrices->Build();
    Terms->Build();
    Vat->Build();
    DocDescs->Build();
    EmailTemplates->Build();
    Reminders->Build();
    PriceLists->Build();
    Articles->Build();
    ArticleVat->Build();
    ArticleProps->Build();
    Warehouses->Build();
    CashDesks->Build();
    ArticleGroups->Build();
    WebShop->Build();

    // Set after the last Build, so Build code has to use the module it was given, and a
    // constructor that throws leaves the pointer as it was.
    dmLaduMainData = this;
}

TdmLaduMainData::~TdmLaduMainData()
{
    // The comparison keeps an older instance, when destroyed, from clearing the pointer of a newer
    // one.
    if (dmLaduMainData == this) dmLaduMainData = nullptr;
}

// --- shared field handlers ---------------------------------------------------------------

QString TdmLaduMainData::OnBoolJahEiGetText(const db::Field &field, bool display)
{
    return TFieldHandlers::OnBoolJahEiGetText(field, display);
}

void TdmLaduMainData::MyBoolFieldSetText(db::Field &field, const QString &text)
{
    TFieldHandlers::MyBoolFieldSetText(field, text);
}

void TdmLaduMainData::OnDateFieldSetText(db::Field &field, const QString &text)
{
    // Uses the main module's handler object, so unlike the static handlers this one needs a living
    // module while a field has it attached.
    Main->FieldHandlers->OnDateFieldSetText(field, text);
}

void TdmLaduMainData::OnNumericFieldSetText(db::Field &field, const QString &text)
{
    // EvalNumericText turns an empty text into 0, so without this branch an emptied field would be
    // stored as the number 0. When the text can't be evaluated, the error is raised before
    // setAsFloat and the field keeps its value.
    if (text.isEmpty())
        TFieldHandlers::OnNumericFieldSetText(field, text);
    else
        field.setAsFloat(EvalNumericText(text));
}

void TdmLaduMainData::OnSetInputTextCheck(db::Field &field, const QString &text)
{
    Main->FieldHandlers->OnSetInputTextCheck(field, text);
}

// Trims both ends by index, then copies the middle in one pass, collapsing runs. For example, two
// blanks, "A", a tab, a blank, "B" and a line break give "A B". A run that starts with a no-break
// space keeps that character, so "A" and "B" can still be joined by one.
QString TdmLaduMainData::CleanNameText(const QString &text)
{
    // Just these five characters count as blank; other Unicode spaces are copied like letters.
    const auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QLatin1Char('\t') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n');
    };
    int start = 0;
    int end = int(text.size());
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    QString result;
    result.reserve(end - start);
    for (int i = start; i < end; ++i) {
        const QChar c = text.at(i);
        if (!isSpace(c)) {
            result += c;
            continue;
        }
        // The run keeps its first character; a tab or a line break reads as a blank.
        result += (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            ? QLatin1Char(' ')
            : c;
        // Stops on the last blank of the run, and the loop's own ++i then moves to the next
        // visible character.
        while (i + 1 < end && isSpace(text.at(i + 1)))
            ++i;
    }
    return result;
}

void TdmLaduMainData::OnAsjaNimiSetText(db::Field &field, const QString &text)
{
    const QString cleaned = CleanNameText(text);
    // Text made of blanks alone ends up here too, so it is stored as null and not as an empty
    // string.
    if (cleaned.isEmpty())
        field.Clear();
    else
        field.setAsString(cleaned);
}

void TdmLaduMainData::OnKoodiVeergSetText(db::Field &field, const QString &text)
{
    OnAsjaNimiSetText(field, text);
}

QString TdmLaduMainData::OnDokStateFieldGetText(const db::Field &field, bool display)
{
    return TCodeTextsModule::OnDokStateFieldGetText(field, display);
}

void TdmLaduMainData::PostMasterBeforeDetailChange(db::DataSet &dataSet)
{
    TFieldHandlers::PostMasterBeforeDetailChange(dataSet);
}

void TdmLaduMainData::PostMasterFirst(db::DataSet &detail)
{
    detail.BeforeInsert = &PostMasterBeforeDetailChange;
    detail.BeforeEdit = &PostMasterBeforeDetailChange;
    detail.BeforeDelete = &PostMasterBeforeDetailChange;
}

void TdmLaduMainData::FixFMTBCDBeforePost(db::DataSet &dataSet)
{
    TFieldHandlers::FixFMTBCDBeforePost(dataSet);
}

// --- price-list formula callbacks ------------------------------------------------------------

double TdmLaduMainData::GetPriceVariable(const QString &name, bool &found)
{
    // With the article query closed, even a known name is reported as not found. For the exchange
    // rate, quHKPais must also stand on the price list being calculated, as its currency is read
    // from there.
    found = false;
    db::Query &articles = PriceLists->quArtiklidHinnakirjale;
    if (!articles.Active()) return 0;
    if (name == QLatin1String("BAASHIND") || name == QLatin1String("BAAS_HIND")) {
        found = true;
        return articles.FieldByName(QStringLiteral("BAASHIND"))->AsFloat();
    }
    if (name == QLatin1String("VAL_KURSS")) {
        const QString listCurrency = PriceLists->quHKPais.FieldByName(QStringLiteral("VAL_KOOD"))->AsString();
        const QString rowCurrency = articles.FieldByName(QStringLiteral("VAL_KOOD"))->AsString();
        const QDate today = QDate::currentDate();
        // The date is taken once, so both attempts count from the same day even around midnight. A
        // rate of 0 or less counts as missing; when yesterday's is missing too, found stays false
        // and the formula must not use the returned value.
        double rate = Main->Rates->GetCrossRate(Main->CompanyCode, listCurrency, today, rowCurrency);
        if (rate <= 0)
            rate = Main->Rates->GetCrossRate(Main->CompanyCode, listCurrency, today.addDays(-1), rowCurrency);
        found = rate > 0;
        return rate;
    }
    return 0;
}

double TdmLaduMainData::GetPriceFunction(const QString &, const double *, int, bool &found)
{
    found = false;
    return 0;
}

bool TdmLaduMainData::GetPriceCondition(const QString &, bool &found)
{
    found = false;
    return false;
}

// --- small shared operations ---------------------------------------------------------------------

void TdmLaduMainData::CompanyOpened()
{
    Vat->LoadVatRates();
    Partners->RefreshAgents(true);
    Partners->IsPartnerEmtakRequired();
}

void TdmLaduMainData::ReopenQuery(db::DataSet &query)
{
    // Controls are disabled before the guard is created, so each disable is matched by one enable.
    // If Open throws, the query stays closed. The former row is not sought again; a caller that
    // needs it has to locate it.
    query.DisableControls();
    const auto enable = rtl::onScopeExit([&query] { query.EnableControls(); });
    if (query.Active()) query.Close();
    query.Open();
}

db::Transaction &TdmLaduMainData::LookupTransaction(db::DataSet *storedBy)
{
    // The cast gives null for a null storedBy and for a dataset that isn't a db::Query; both
    // cases, and a query without a transaction, fall back to Main->trLookups.
    auto *store = dynamic_cast<db::Query *>(storedBy);
    return store && store->transaction() ? *store->transaction() : Main->trLookups;
}

void TdmLaduMainData::ReopenLookup(db::Query &lookup, db::DataSet *storedBy)
{
    // The lookup keeps this transaction after the call; a later call without storedBy moves it
    // back to Main->trLookups.
    lookup.setTransaction(&LookupTransaction(storedBy));
    ReopenQuery(lookup);
}

// Takes the new total, not a change: going from 1 to 2 leaves the lookup open as it is, and 0
// closes it whoever opened it.
void TdmLaduMainData::SetVatLookupUsers(int count)
{
    VatLookupUsers = count;
    db::Query &lookup = Vat->quKMLookup;
    if (count != 0 && !lookup.Active())
        lookup.Open();
    else if (count == 0 && lookup.Active())
        lookup.Close();
}

double TdmLaduMainData::EvalNumericText(const QString &text)
{
    if (text.isEmpty()) return 0;
    // Normalised once, so the evaluator and the fallback below work on the same text. "(100-5)/2"
    // gives 47.5.
    const QString normalised = NormalizeDecimalText(text);
    const QChar decimal = rtl::formatSettings().DecimalSeparator;
    try {
        return EvalFormulaValue(normalised, 0, -1, nullptr, nullptr, decimal, nullptr, nullptr,
            QLatin1Char(';'), nullptr, nullptr, QLatin1Char('?'), QLatin1Char(':'), nullptr,
            QLatin1Char('$'));
    } catch (const TEvalExpError &) {
        return StrToFloatChecked(normalised);
    }
}

QString TdmLaduMainData::NormalizeDecimalText(const QString &text)
{
    return TFieldHandlers::NormalizeDecimalText(text);
}

bool TdmLaduMainData::FindPartnerForField(db::Field &field, const QString &text)
{
    // The finder's partner choice opens its list whatever the text; without
    // a finder nothing can be chosen.
    if (!Main->FinanceCompanies->ChoosePartnerHook) return false;
    int partnerId = 0;
    QString partnerName;
    // The partner's name is received but not used; only the id is stored. On false the field is
    // untouched.
    if (!Main->FinanceCompanies->ChoosePartnerHook(text, &Main->trBaasAndmed, partnerId, partnerName))
        return false;
    field.setAsInteger(partnerId);
    return true;
}

bool TdmLaduMainData::FindArticleAccountClass(int classId)
{
    if (classId <= 0) return false;
    if (!quArtKontKlassid.Active()) quArtKontKlassid.Open();
    // Checking the current row first spares a search when several accounts of one class are read
    // in turn.
    if (!quArtKontKlassid.IsEmpty()
        && quArtKontKlassid.FieldByName(QStringLiteral("ART_KONT_KLASS_ID"))->AsInteger() == classId)
        return true;
    return quArtKontKlassid.Locate(QStringLiteral("ART_KONT_KLASS_ID"), classId);
}

int TdmLaduMainData::GetDefaultArticleAccountClass(bool stocked)
{
    if (!quArtKontKlassid.Active()) quArtKontKlassid.Open();
    if (quArtKontKlassid.IsEmpty()) return 0;
    const QString flag
        = stocked ? QStringLiteral("VAIKIMISI_LADUSTATUD") : QStringLiteral("VAIKIMISI_MITTELADUST");
    // The current row is accepted when it carries the flag, and only otherwise is the list
    // searched. A result of 0 can be passed on: FindArticleAccountClass refuses it and the account
    // getters then return an empty text.
    if (quArtKontKlassid.FieldByName(flag)->AsInteger() != 1 && !quArtKontKlassid.Locate(flag, 1)) return 0;
    return quArtKontKlassid.FieldByName(QStringLiteral("ART_KONT_KLASS_ID"))->AsInteger();
}

// Leaves the shared list on the class found. An empty result may mean an unknown class or an empty
// column; callers can't tell which.
QString TdmLaduMainData::articleClassColumn(int classId, const char *column)
{
    if (!FindArticleAccountClass(classId)) return QString();
    return quArtKontKlassid.FieldByName(QLatin1String(column))->AsString();
}

QString TdmLaduMainData::GetArticleAccountClassName(int classId)
{
    return articleClassColumn(classId, "ART_KONT_KLASS_NIMI");
}

QString TdmLaduMainData::GetArticleExpenseAccount(int classId)
{
    return articleClassColumn(classId, "ART_KULUKONTO");
}

QString TdmLaduMainData::GetArticleStockAccount(int classId)
{
    return articleClassColumn(classId, "ART_LAOKONTO");
}

QString TdmLaduMainData::GetArticleIncomeAccount(int classId)
{
    return articleClassColumn(classId, "ART_TULUKONTO");
}

// Reads its own column only: when that is empty, the general income account is not substituted,
// and the caller has to decide. The EU and no-VAT-number getters below behave alike.
QString TdmLaduMainData::GetArticleExportIncomeAccount(int classId)
{
    return articleClassColumn(classId, "ART_TULUKONTO_EKSP");
}

QString TdmLaduMainData::GetArticleEuIncomeAccount(int classId)
{
    return articleClassColumn(classId, "ART_TULUKONTO_EL");
}

QString TdmLaduMainData::GetArticleIncomeAccountWithoutVatNumber(int classId)
{
    return articleClassColumn(classId, "ART_TULUKONTO_EIKMKR");
}
