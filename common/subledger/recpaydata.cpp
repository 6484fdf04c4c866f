/*
 * Runs the queries behind the subledger report and keeps the dependent ones in step with the
 * current head. An observer on the heads query turns cursor moves and reopenings into
 * dsResPaisDataChange, which closes and reopens the next query in the chain; that query's
 * BeforeOpen hook copies the head's keys into its parameters through bindHead. In the plain module
 * the rows hang directly on the heads, while the currency variant puts quResVal between them, so
 * heads drive currencies and currencies drive rows. The queries share one transaction, which the
 * base destructor commits after they are gone.
 */
#include "common/subledger/recpaydata.h"

#include "common/ledger/generalledgerdata.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace
{

// The parameters the three procedures share after the head's own ones, in
// their order.
const char *const kRecPayCommonParams
    = ":P_PROJ_ALG, :P_PROJ_LOPP, :P_VAL_KOOD, :P_LEP_ALG, :P_LEP_LOPP, :P_LEP_NULL, :P_PROJ_NULL, "
      ":P_KM_KOOD, :P_RIIGI_KOOD, :P_PVK_ALG, :P_PVK_LOPP, :P_OBJKL_ALG, :P_OBJKL_LOPP, "
      ":P_OMAKAPIT_ALG, :P_OMAKAPIT_LOPP, :P_TEGEVUSALA_ALG, :P_TEGEVUSALA_LOPP, :P_EMTAK_ALG, "
      ":P_EMTAK_LOPP, :P_R_TEH_PART_KOOD, :P_R_TEGEVUSALA_KOOD, :P_R_ALLIKAS_KOOD, "
      ":P_R_RAHAVOO_KOOD, :P_ESITUS_VAL";

// Picks the amounts by field type and not by name, so a further Float column in a select takes the
// format without a change here.
void recPayAmountFormat(db::DataSet &ds, const QString &format)
{
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i)->DataType() == db::FieldType::Float) ds.Fields(i)->DisplayFormat = format;
}

// Passes the events after which another record may be under the cursor. Without this filter any
// other event of the query would also close and reopen the queries that depend on it.
bool recPayWholeRecord(db::DataEvent event)
{
    return event == db::DataEvent::Scrolled || event == db::DataEvent::Reset
        || event == db::DataEvent::Opened;
}

} // namespace

// --- the module ---------------------------------------------------------------------

TdmReskontra::TdmReskontra(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmReskontra"));
    // The transaction comes first because each query below is built on its database and on a raw
    // pointer to it.
    trAruTrans = ledger::NewReportTransaction();
    db::Database *database = trAruTrans->DefaultDatabase();

    quResPais = std::make_unique<db::Query>(database, trAruTrans.get());
    quResPais->Name = QStringLiteral("quResPais");
    // KONTO_NR and ALLKONTO_NR are renamed to P_KONTO and P_AK, the parameter names of the queries
    // that follow the head. bindHead and the prints look the fields up under these names.
    quResPais->setSQL(
        QStringLiteral(
            "SELECT KONTO_NR AS P_KONTO, KONTO_NIMI, ALLKONTO_NR AS P_AK, ALLKONTO_NIMI, ALGSALDO, "
            "D_SUM, K_SUM, PER_SALDO, LOPPSALDO\n"
            "FROM KONTO_ALLKONTO_RESK_L(:P_KUUP_ALG, :P_KUUP_LOPP, :P_KONTO_ALG, :P_KONTO_LOPP, "
            ":P_AK_ALG, :P_AK_LOPP, ")
        + QLatin1String(kRecPayCommonParams) + QStringLiteral(", :P_PEIDA_NULLID)"));
    quResPais->AfterOpen = [](db::DataSet &ds) {
        recPayAmountFormat(ds, QStringLiteral("#,##0.00"));
        db::SetDisplayLabels(ds,
            { { "P_KONTO", _("Konto nr.") }, { "KONTO_NIMI", _("Konto nimi") }, { "P_AK", _("Allkonto nr.") },
                { "ALLKONTO_NIMI", _("Allkonto nimi") }, { "ALGSALDO", _("Algsaldo") },
                { "D_SUM", _("D. käibed") }, { "K_SUM", _("K. käibed") }, { "PER_SALDO", _("Per. saldo") },
                { "LOPPSALDO", _("Lõppsaldo") } });
    };

    quResRead = std::make_unique<db::Query>(database, trAruTrans.get());
    quResRead->Name = QStringLiteral("quResRead");
    quResRead->setSQL(
        QStringLiteral("SELECT HEAD_ID, KANDE_NR, KANDE_KUUP, DOK_TYYP_NIMI, DOK_NR, VAL_KOOD, ALLKONTO_NR, "
                       "D_SUM, D_SUM_VAL, K_SUM, K_SUM_VAL, SALDO, SALDO_VAL, REA_SELGITUS, REA_TYYP, "
                       "DOK_KUUP, MAKSE_KUUP, DOK_TEG_NR, DOK_TEG_NIMI\n"
                       "FROM READ_RESKONTRALE_L(:P_KUUP_ALG, :P_KUUP_LOPP, :P_KONTO, :P_AK, ")
        + QLatin1String(kRecPayCommonParams) + QStringLiteral(")"));
    quResRead->AfterOpen = [](db::DataSet &ds) {
        recPayAmountFormat(ds, QStringLiteral("#,##0.00"));
        db::SetDisplayLabels(ds,
            { { "KANDE_KUUP", _("Kuupäev") }, { "KANDE_NR", _("Kande nr.") },
                { "DOK_TYYP_NIMI", _("Dok. tüüp") }, { "DOK_NR", _("Dok.süs.nr.") },
                { "DOK_TEG_NIMI", _("DokTegNimi") }, { "DOK_TEG_NR", _("Dok. nr.") },
                { "REA_SELGITUS", _("Selgitus") }, { "MAKSE_KUUP", _("Maksta") }, { "D_SUM", _("Deebet") },
                { "K_SUM", _("Kreedit") }, { "SALDO", _("Saldo") }, { "D_SUM_VAL", _("D. val.") },
                { "K_SUM_VAL", _("K. val") }, { "SALDO_VAL", _("Saldo val.") }, { "VAL_KOOD", _("Val") } });
        if (db::Field *currency = ds.FindField(QStringLiteral("VAL_KOOD"))) currency->DisplayWidth = 4;
        db::HideFields(ds, { "HEAD_ID", "ALLKONTO_NR", "REA_TYYP", "DOK_KUUP" });
    };
    // The hooks call virtual methods from a lambda at open time, not while the constructor runs,
    // so the currency variant's overrides are reached although the base class sets them up.
    quResRead->BeforeOpen = [this](db::DataSet &) { quResReadBeforeOpen(); };

    quResPais->BeforeOpen = [this](db::DataSet &) { quResPaisBeforeOpen(); };
    quResPais->AfterClose = [this](db::DataSet &) { quResPaisAfterClose(); };
    m_headObserver = quResPais->addObserver([this](db::DataEvent event, int) {
        if (recPayWholeRecord(event)) dsResPaisDataChange();
    });
}

// The observer and the AfterClose hook call back into the module, so both are detached before any
// query is freed. Otherwise destroying the heads could reach for quResRead, which goes first.
TdmReskontra::~TdmReskontra()
{
    quResPais->removeObserver(m_headObserver);
    quResPais->AfterClose = nullptr;
    quResRead.reset();
    quResPais.reset();
    if (trAruTrans && trAruTrans->Active()) {
        // An exception leaving a destructor would end the program, so a failed commit is swallowed
        // here.
        try {
            trAruTrans->Commit();
        } catch (...) {
        }
    }
}

QList<db::Query *> TdmReskontra::Queries() const
{
    return { quResPais.get(), quResRead.get() };
}

// Queries() is virtual, so a shared parameter such as P_KUUP_ALG also reaches quResVal in the
// currency variant, while P_KONTO_ALG stops at the heads. P_KONTO and P_AK are dropped because
// bindHead overwrites them before each run of a dependent query.
void TdmReskontra::SetParam(const QString &name, const QVariant &value)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("P_KONTO") || upper == QLatin1String("P_AK")) return;
    static const QStringList headsOnly = { QStringLiteral("P_KONTO_ALG"), QStringLiteral("P_KONTO_LOPP"),
        QStringLiteral("P_AK_ALG"), QStringLiteral("P_AK_LOPP"), QStringLiteral("P_PEIDA_NULLID") };
    if (headsOnly.contains(upper)) {
        ledger::SetQueryParam(*quResPais, name, value);
        return;
    }
    for (db::Query *query : Queries())
        ledger::SetQueryParam(*query, name, value);
}

void TdmReskontra::quResPaisBeforeOpen()
{
    // Prepared once per run of the heads: the rows run again for each head.
    quResRead->Prepare();
}

void TdmReskontra::quResPaisAfterClose()
{
    if (quResRead->Active()) quResRead->Close();
}

void TdmReskontra::dsResPaisDataChange()
{
    // Moves made with the controls disabled or during a print leave the rows as they are, which
    // spares one query run per head passed.
    if (quResPais->ControlsDisabled() || !quResPais->Active() || Printing) return;
    // A query that is already open has to be closed first, so that the next Open runs BeforeOpen
    // and picks up the new head's keys. With no heads the rows stay closed, since there is no
    // record to take keys from.
    if (quResRead->Active()) quResRead->Close();
    if (!quResPais->IsEmpty()) quResRead->Open();
}

// A null sub-account is handed on as NULL and not as a number. Account 1210 with sub-account 7
// binds "1210" and 7, and the same account without one binds "1210" and NULL. The heads query must
// be open and on a record.
void TdmReskontra::bindHead(db::Query &query, bool trimmed) const
{
    const QString account = quResPais->FieldByName(QStringLiteral("P_KONTO"))->AsString();
    query.ParamByName(QStringLiteral("P_KONTO")).setValue(trimmed ? account.trimmed() : account);
    db::Field *subAccount = quResPais->FieldByName(QStringLiteral("P_AK"));
    db::Param &param = query.ParamByName(QStringLiteral("P_AK"));
    if (subAccount->IsNull())
        param.Clear();
    else
        param.setValue(subAccount->AsInteger());
}

void TdmReskontra::quResReadBeforeOpen()
{
    bindHead(*quResRead, false);
}

// --- the currency variant -----------------------------------------------------------

TdmReskontraVal::TdmReskontraVal(QObject *owner)
    : TdmReskontra(owner)
{
    setObjectName(QStringLiteral("dmReskontraVal"));
    quResVal = std::make_unique<db::Query>(trAruTrans->DefaultDatabase(), trAruTrans.get());
    quResVal->Name = QStringLiteral("quResVal");
    quResVal->setSQL(
        QStringLiteral("select VAL_KOOD, VAL_NIMI, ALGSALDO, D_SUM, K_SUM, PER_SALDO, LOPPSALDO, "
                       "ALGSALDO_VAL, D_SUM_VAL, K_SUM_VAL, PER_SALDO_VAL, LOPPSALDO_VAL\n"
                       "from VAL_RESK_L(:P_KUUP_ALG, :P_KUUP_LOPP, :P_KONTO, :P_AK, ")
        + QLatin1String(kRecPayCommonParams) + QStringLiteral(")"));
    quResVal->AfterOpen
        = [](db::DataSet &ds) { recPayAmountFormat(ds, QStringLiteral("### ### ### ### ##0.00")); };
    quResVal->BeforeOpen = [this](db::DataSet &) { quResValBeforeOpen(); };
    m_currencyObserver = quResVal->addObserver([this](db::DataEvent event, int) {
        if (recPayWholeRecord(event)) dsResValDataChange();
    });
}

// Runs before the base destructor, while the heads query still lives. The hook is dropped before
// quResVal is freed because quResPaisAfterClose dereferences quResVal.
TdmReskontraVal::~TdmReskontraVal()
{
    quResVal->removeObserver(m_currencyObserver);
    quResPais->AfterClose = nullptr;
    quResVal.reset();
}

QList<db::Query *> TdmReskontraVal::Queries() const
{
    return { quResPais.get(), quResRead.get(), quResVal.get() };
}

void TdmReskontraVal::quResPaisBeforeOpen()
{
    quResVal->Prepare();
    TdmReskontra::quResPaisBeforeOpen();
}

// The rows close before the currencies they were selected by, the reverse of the order in which
// they open.
void TdmReskontraVal::quResPaisAfterClose()
{
    TdmReskontra::quResPaisAfterClose();
    if (quResVal->Active()) quResVal->Close();
}

// A print over the heads still moves the currency split along, so that
// each printed head shows its own currencies; the rows stay put through
// dsResValDataChange.
void TdmReskontraVal::dsResPaisDataChange()
{
    if (quResPais->ControlsDisabled() || !quResPais->Active()) return;
    if (quResVal->Active()) quResVal->Close();
    // The rows are not opened here: the event raised by opening quResVal arrives at
    // dsResValDataChange through the second observer, and that method opens them.
    if (!quResPais->IsEmpty()) quResVal->Open();
}

// Guards both levels above the rows, as either may be closed or have its controls disabled. With
// currencies EUR and USD under a head, a move to USD closes the EUR rows and opens them again for
// USD.
void TdmReskontraVal::dsResValDataChange()
{
    if (quResPais->ControlsDisabled() || !quResPais->Active() || Printing) return;
    if (quResVal->ControlsDisabled() || !quResVal->Active()) return;
    if (quResRead->Active()) quResRead->Close();
    if (!quResVal->IsEmpty()) quResRead->Open();
}

void TdmReskontraVal::quResReadBeforeOpen()
{
    // The currency of the current quResVal line replaces whatever SetParam put into P_VAL_KOOD of
    // this query; the heads and quResVal keep their own value. quResVal must be open by now, which
    // dsResValDataChange checks before it opens the rows.
    bindHead(*quResRead, true);
    quResRead->ParamByName(QStringLiteral("P_VAL_KOOD"))
        .setValue(quResVal->FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed());
}

void TdmReskontraVal::quResValBeforeOpen()
{
    bindHead(*quResVal, true);
}
