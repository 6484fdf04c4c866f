// The warehouse program's services of the master data module: keeping the
// cached lookups in step with other users, answers about transaction kinds,
// the cash-register settings and the web-shop settings.

#include "common/dbcore/params.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/cashdesks.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/pricelists.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/vatrates.h"
#include "common/masterdata/warehouses.h"
#include "common/masterdata/webshop.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"

namespace
{

// Class 1 gives the cash kinds and class 2 the stock kinds. Another class gives null, which
// findKind passes on as "not found".
const TDocDescSetBase *descSetOf(const TDocDescsModule &descs, int docClass)
{
    if (docClass == 1) return &descs.CashDocDescs;
    if (docClass == 2) return &descs.StockDocDescs;
    return nullptr;
}

const TDocDesc *findKind(const TDocDescsModule &descs, const QString &tehLiik, int docClass)
{
    const TDocDescSetBase *set = descSetOf(descs, docClass);
    if (!set) return nullptr;
    // Only the searched code is trimmed. The codes in the set are compared as they stand, so " M1
    // " finds a kind stored as "M1".
    const QString code = tehLiik.trimmed();
    for (int i = 0; i < set->Count(); ++i) {
        const TDocDesc *desc = set->ItemAt(i);
        if (desc->TEH_LIIK_KOOD == code) return desc;
    }
    return nullptr;
}

bool isSpaceChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0);
}

} // namespace

// --- keeping lookups current ------------------------------------------------------------------

void TdmLaduMainData::CheckLookupVersions(bool fullRefresh)
{
    if (fullRefresh) {
        // With -1 the comparisons in ApplyLookupVersions come out unequal for a counter of any
        // other value, so both groups of lookups are read again.
        LookupVersion = -1;
        SetupParamsVersion = -1;
    }
    TChangeCounters read;
    {
        db::Query &counters = DocDescs->quVerSQL;
        // The guard closes the counters when reading them throws as well as on the normal way out.
        // The block ends before the reload, so the query is closed by then.
        const auto close = rtl::onScopeExit([&counters] {
            if (counters.Active()) counters.Close();
        });
        counters.Open();
        read.lookup = counters.FieldByName(QStringLiteral("VAL"))->AsLargeInt();
        read.setup = counters.FieldByName(QStringLiteral("SETUP_PARAMS_VAL"))->AsLargeInt();
    }
    ApplyLookupVersions(read, fullRefresh);
}

void TdmLaduMainData::CheckLookupVersions(const TChangeCounters &counters)
{
    ApplyLookupVersions(counters, false);
}

void TdmLaduMainData::ApplyLookupVersions(const TChangeCounters &counters, bool fullRefresh)
{
    const qint64 lookupVersion = counters.lookup;
    const qint64 setupVersion = counters.setup;
    // The test is for a difference, not for a higher number: a counter that went back, say from
    // 120 to 95, also causes a reload.
    if (lookupVersion != LookupVersion) {
        Vat->LoadVatRates();
        for (db::Query *lookup : { &Warehouses->quluSihtLadu, &Terms->quluMakseTingimus,
                 &Terms->quluTarneTingimus, &PriceLists->quHinnakiriLULdok })
            ReopenLookup(*lookup);
        // Noted only after the rates and the lookups above have reloaded. If one of them throws,
        // the old version stays and the next check tries again.
        LookupVersion = lookupVersion;
        LoadPaymentTerms();
    }

    if (setupVersion != SetupParamsVersion) {
        int stocked = 1;
        Main->Params->GetParamInt(QStringLiteral("ARTIKKEL_LADUSTATUD_DEFAULT"), stocked, 1);
        Articles->DefaultStocked = stocked;
        Partners->IsPartnerEmtakRequired();
        // The e-invoice sending mode is worked out again on its next use.
        Main->CompanyOnceFlag = false;
        SetupParamsVersion = setupVersion;
    }

    if (fullRefresh) {
        Partners->OpenAgentLookup();
        ReopenQuery(Partners->quAgentLU);
    }
    Partners->RefreshAgents(fullRefresh);

    // The filter is only ever switched on here; a check without a full refresh leaves it as it is.
    if (fullRefresh && Main->HasWebShopOrders) ArtVarFilterVisible = true;
}

void TdmLaduMainData::LoadPaymentTerms()
{
    Terms->LoadPaymentTerms();
}

// --- transaction kinds ------------------------------------------------------------------------------

QString TdmLaduMainData::DokTyypOfTehLiik(const QString &tehLiik, int docClass) const
{
    const TDocDesc *desc = findKind(*DocDescs, tehLiik, docClass);
    return desc ? desc->DOK_TYYP_KOOD : QString();
}

QString TdmLaduMainData::IstatTehLiikOf(const QString &tehLiik, int docClass) const
{
    // Only stock kinds carry an Intrastat code here. Cash kinds, unknown kinds and stock kinds not
    // marked for Intrastat all answer with empty text.
    if (docClass != 2) return QString();
    const TDocDesc *desc = findKind(*DocDescs, tehLiik, docClass);
    return desc && desc->Intrastat ? desc->ISTAT_TEH_LIIK_KOOD : QString();
}

QString TdmLaduMainData::NormalizeDateText(const QString &text)
{
    return Main->ExpandDateText(text);
}

// --- the article register's filter ---------------------------------------------------------------------

void TdmLaduMainData::ClearArtFilter()
{
    TArticlesModule &articles = *Articles;
    if (articles.KeepVisibleArtId.isEmpty()) return;
    const QString kept = articles.KeepVisibleArtId;
    // Emptied before the early returns below, so the exception made for this article ends even
    // when the register is closed, unfiltered or empty.
    articles.KeepVisibleArtId.clear();
    TArticlesQuery &register_ = articles.quArtiklid;
    if (!register_.Active() || !register_.Filtered() || register_.IsEmpty()) return;
    db::Field *active = register_.FindField(QStringLiteral("ON_AKTIIVNE"));
    // A missing column or a null value counts as active, and then the rows need no new filtering.
    const bool currentInactive = active && !active->IsNull() && active->AsInteger() == 0;
    if (!currentInactive) return;
    // The position is kept as a row number, because the current row itself may be gone once the
    // filter has run again.
    const int row = register_.RecNo();
    register_.DisableControls();
    const auto enable = rtl::onScopeExit([&register_] { register_.EnableControls(); });
    register_.setFiltered(false);
    register_.setFiltered(true);
    if (register_.IsEmpty()) return;
    // Suppose row 5 of 10 drops out: the cursor stops at the new row 5, which was row 6 before. If
    // row 10 drops out, the loop runs past the end and the cursor is put on the last row, now row
    // 9.
    while (register_.RecNo() < row && !register_.Eof())
        register_.Next();
    if (register_.Eof()) register_.Last();
}

// --- cash registers ------------------------------------------------------------------------------------

void TdmLaduMainData::OpenCashRegisterSettings()
{
    TCashDesksModule &desks = *CashDesks;
    if (!trKassaAparaadid.Active()) trKassaAparaadid.StartTransaction();
    desks.quKASSATehLiikLU.Open();
    db::Query &priceLists = Partners->quHinnakiriLU;
    // Another window may already have this shared lookup open. The flag remembers who opened it,
    // so that CloseCashRegisterSettings closes it only when it was opened here.
    m_weOpenedHinnakiriLU = !priceLists.Active();
    if (m_weOpenedHinnakiriLU) priceLists.Open();
    desks.quKASSAOmaLaduLU.Open();
    desks.quKASSAOmaKassLU.Open();
    desks.quKassaAparaadid.Open();
}

void TdmLaduMainData::CloseCashRegisterSettings(bool commit)
{
    TCashDesksModule &desks = *CashDesks;
    std::vector<db::DataSet *> sets { &desks.quKassaAparaadid, &desks.quKASSATehLiikLU,
        &desks.quKASSAOmaLaduLU, &desks.quKASSAOmaKassLU };
    if (m_weOpenedHinnakiriLU) sets.push_back(&Partners->quHinnakiriLU);
    m_weOpenedHinnakiriLU = false;
    // Without a commit nothing of the window may stay: every set is closed
    // and the transaction rolled back even when one of them fails.
    if (!commit) {
        // Declared before the loop, so the rollback comes after the sets are closed and also runs
        // when closing one of them throws.
        const auto rollback = rtl::onScopeExit([this] {
            if (trKassaAparaadid.Active()) trKassaAparaadid.Rollback();
        });
        for (db::DataSet *set : sets) {
            if (set->Editing()) set->Cancel();
            if (set->Active()) set->Close();
        }
        return;
    }
    // All pending edits are posted before the first set is closed. A post that throws therefore
    // leaves the sets open and the transaction uncommitted.
    for (db::DataSet *set : sets)
        if (set->Editing()) set->Post();
    for (db::DataSet *set : sets)
        if (set->Active()) set->Close();
    if (trKassaAparaadid.Active()) trKassaAparaadid.Commit();
}

QString TdmLaduMainData::ChooseTehLiik(const QString &current)
{
    db::Query &kinds = CashDesks->quKASSATehLiikLU;
    if (!kinds.Active()) kinds.Open();
    if (!current.trimmed().isEmpty()) kinds.Locate(QStringLiteral("TEH_LIIK_KOOD"), current.trimmed());
    if (!TehLiikChooser) throw EAppError(_(QStringLiteral("Tehinguliikide valik ei ole saadaval")));
    return TehLiikChooser(kinds).trimmed();
}

void TdmLaduMainData::MakeCashRegisterDocuments()
{
    TMyHourGlassSQL wait;
    db::TransactionScope scope(trKassaDokTeisendamine);
    CashDesks->spTeeKassatehinguteDokumendid.ExecProc();
    // Reached only when the procedure has returned without an exception.
    scope.commit();
}

// --- web shop -------------------------------------------------------------------------------------------

QString TdmLaduMainData::ResolveWShopDocPath(const QString &fileName, int fileType)
{
    // Names of other file types are returned before the folder setting is even read.
    if (fileType != 0 || fileName.isEmpty()) return fileName;
    return ResolveWShopDocPath(fileName, fileType, WebShop->GetWebShopDocDir());
}

QString TdmLaduMainData::ResolveWShopDocPath(const QString &fileName, int fileType, const QString &docDir)
{
    if (fileType != 0 || fileName.isEmpty() || docDir.isEmpty()) return fileName;
    // A letter and a colon are enough, so "C:a.pdf" also counts as a full path and gets no folder
    // put before it.
    const bool drive
        = fileName.size() >= 2 && fileName.at(1) == QLatin1Char(':') && fileName.at(0).isLetter();
    const bool rooted = fileName.startsWith(QLatin1Char('\\')) || fileName.startsWith(QLatin1Char('/'));
    if (drive || rooted) return fileName;
    const QChar last = docDir.at(docDir.size() - 1);
    if (last == QLatin1Char('/') || last == QLatin1Char('\\')) return docDir + fileName;
    // The folder's own separator, so that a Windows folder stays one.
    const QChar separator = docDir.contains(QLatin1Char('\\')) && !docDir.contains(QLatin1Char('/'))
        ? QLatin1Char('\\')
        : QLatin1Char('/');
    // "D:\shop" and "a.pdf" give "D:\shop\a.pdf". A folder that mixes both separators, or has
    // none, gets a forward slash.
    return docDir + separator + fileName;
}

QStringList TdmLaduMainData::ReadListSetting()
{
    QString text;
    Main->Params->GetParamStr(QStringLiteral("WSHOP_ART_FILE_PURPOSES"), text, QString());
    return ListSettingLines(text);
}

QStringList TdmLaduMainData::ListSettingLines(const QString &text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (!isSpaceChar(c)) compact += c;
    // Just one closing semicolon is dropped. " 1 ; 2;" gives "1" and "2", while "1;2;;" still
    // gives a third, empty entry.
    if (compact.endsWith(QLatin1Char(';'))) compact.chop(1);
    // Splitting an empty text would give a list with one empty entry, so an empty setting, or a
    // lone ";", is answered with an empty list here.
    if (compact.isEmpty()) return {};
    return compact.split(QLatin1Char(';'));
}

QString TdmLaduMainData::TransportMethodName(const QString &id)
{
    if (id.isEmpty()) return QString();
    db::Query &methods = WebShop->quVeebiPoeTranspordiViisid;
    // Opened on first use and left open, so later names are looked up without running the select
    // again.
    if (!methods.Active()) methods.Open();
    if (!methods.Locate(QStringLiteral("W_TRANSPORT_METHODS_ID"), id)) return QString();
    return methods.FieldByName(QStringLiteral("NAME"))->AsString();
}
