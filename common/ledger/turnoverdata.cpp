/*
 * Runs the accounts and the entry rows of the turnover sheet on one shared transaction and keeps
 * the rows in step with the account cursor. When the accounts open, scroll or reset, an observer
 * calls AccountChanged, which closes the rows and opens them again for the new account. P_KONTO is
 * written just before that open; the other parameters have to be set with SetParam before the
 * accounts open. Subclasses join in through the virtual Queries, AccountChanged and
 * BeforeRowsOpen.
 */
#include "common/ledger/turnoverdata.h"

#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace
{

// The parameters that both turnover procedures take, in their order; the
// accounts procedure has the range where the rows have P_KONTO.
QString turnoverParams(const QString &accountParams)
{
    // Procedure arguments bind by position, so accountParams has to stay between P_KUUP_LOPP and
    // P_AK_ALG. It brings two names for the accounts procedure and one for the rows.
    return QStringLiteral(":P_KUUP_ALG, :P_KUUP_LOPP, ") + accountParams
        + QStringLiteral(", :P_AK_ALG, :P_AK_LOPP, :P_PROJ_ALG, :P_PROJ_LOPP, :P_VAL_KOOD, :P_LEP_ALG, "
                         ":P_LEP_LOPP, :P_LEP_NULL, :P_PROJ_NULL, :P_KM_KOOD, :P_RIIGI_KOOD, :P_PVK_ALG, "
                         ":P_PVK_LOPP, :P_OBJKL_ALG, :P_OBJKL_LOPP, :P_OMAKAPIT_ALG, :P_OMAKAPIT_LOPP, "
                         ":P_TEGEVUSALA_ALG, :P_TEGEVUSALA_LOPP, :P_EMTAK_ALG, :P_EMTAK_LOPP, "
                         ":P_R_TEH_PART_KOOD, :P_R_TEGEVUSALA_KOOD, :P_R_ALLIKAS_KOOD, "
                         ":P_R_RAHAVOO_KOOD, :P_ESITUS_VAL");
}

void kbAmountFormat(db::DataSet &ds, const QString &format)
{
    // Fields are chosen by type, not by name, so a floating-point column added to either SELECT
    // gets the format too.
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i)->DataType() == db::FieldType::Float) ds.Fields(i)->DisplayFormat = format;
}

} // namespace

// --- the data module ------------------------------------------------------------

TdmKaibmik::TdmKaibmik(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmKaibmik"));
    // Both queries run on this transaction, so it has to outlive them; the destructor keeps that
    // order.
    trAruTrans = ledger::NewReportTransaction();
    db::Database *database = trAruTrans->DefaultDatabase();

    quKaibmikPais = std::make_unique<db::Query>(database, trAruTrans.get());
    quKaibmikPais->Name = QStringLiteral("quKaibmikPais");
    // P_PEIDA_NULLID follows the shared list as the last argument, which the rows procedure does
    // not take.
    quKaibmikPais->setSQL(
        QStringLiteral("SELECT KONTO_NR, KONTO_NIMI, ALGSALDO, D_SUM, K_SUM, PER_SALDO, LOPPSALDO\n"
                       "FROM KONTOD_KAIBMIKULE_K_L(")
        + turnoverParams(QStringLiteral(":P_KONTO_ALG, :P_KONTO_LOPP"))
        + QStringLiteral(", :P_PEIDA_NULLID)"));
    // The format is asked for at each open, so a changed setting takes effect at the next one.
    quKaibmikPais->AfterOpen = [](db::DataSet &ds) { kbAmountFormat(ds, ledger::AmountFormat()); };

    quKaibmikRead = std::make_unique<db::Query>(database, trAruTrans.get());
    quKaibmikRead->Name = QStringLiteral("quKaibmikRead");
    quKaibmikRead->setSQL(
        QStringLiteral("SELECT KANDE_KUUP, KANDE_NR, DOK_TYYP_NIMI, DOK_TEG_NR, REA_SELGITUS, "
                       "ALLKONTO_NR, D_SUM, K_SUM, SALDO, VAL_KOOD, D_SUM_VAL, K_SUM_VAL, SALDO_VAL, "
                       "HEAD_ID, DOK_KUUP, MAKSE_KUUP, DOK_NR, DOK_TEG_NIMI, ALLKONTO_NIMI, "
                       "KANDEREA_SELGITUS, LEPING_ID, PROJEKT_ID, RVK_ID, KM_KOOD, RIIGI_KOOD, "
                       "PVK_KOOD, OMAKAPIT_KOOD, OBJKL_KOOD, TEGEVUSALA_KOOD, EMTAK_KOOD, REA_TYYP\n"
                       "FROM READ_KAIBMIKULE_K_L(")
        + turnoverParams(QStringLiteral(":P_KONTO")) + QStringLiteral(")"));
    quKaibmikRead->AfterOpen = [](db::DataSet &ds) {
        kbAmountFormat(ds, ledger::AmountFormat());
        db::SetDisplayLabels(ds,
            { { "KANDE_KUUP", _("Kuup.") }, { "DOK_KUUP", _("DokKuup") }, { "MAKSE_KUUP", _("MakseKuup") },
                { "KANDE_NR", _("Kande nr.") }, { "DOK_TYYP_NIMI", _("Dok.tüüp.") },
                { "DOK_NR", _("Dok.süs.nr.") }, { "DOK_TEG_NIMI", _("Dok.teg.nimi") },
                { "DOK_TEG_NR", _("Dok.teg.nr") }, { "REA_SELGITUS", _("Selgitus") },
                { "ALLKONTO_NR", _("Ak. nr.") }, { "ALLKONTO_NIMI", _("AllkontoNimi") },
                { "D_SUM", _("Deebet") }, { "K_SUM", _("Kreedit") }, { "SALDO", _("Saldo") },
                { "D_SUM_VAL", _("D. Val.") }, { "K_SUM_VAL", _("K. Val.") },
                { "SALDO_VAL", _("Saldo. val.") }, { "VAL_KOOD", _("Val") },
                { "KANDEREA_SELGITUS", _("KandereaSelgitus") }, { "LEPING_ID", _("Leping") },
                { "PROJEKT_ID", _("Projekt") }, { "RVK_ID", _("RV.Kl.") }, { "KM_KOOD", _("Km.kood") },
                { "RIIGI_KOOD", _("Riik") }, { "PVK_KOOD", _("PV.KL") }, { "OMAKAPIT_KOOD", _("Okkl") },
                { "OBJKL_KOOD", _("Obkl") }, { "TEGEVUSALA_KOOD", _("Takl") },
                { "EMTAK_KOOD", _("EMTAK") } });
        db::HideFields(ds, { "HEAD_ID", "REA_TYYP" });
    };
    // The virtual call is made when the query opens, well after construction, so an override in a
    // subclass is reached and can set further parameters.
    quKaibmikRead->BeforeOpen = [this](db::DataSet &) { BeforeRowsOpen(); };

    // The rows statement is prepared once per run of the accounts, since it
    // runs again for every account the cursor passes.
    quKaibmikPais->BeforeOpen = [this](db::DataSet &) { quKaibmikRead->Prepare(); };
    // The dependents come from the virtual Queries, so a subclass's extra queries close with the
    // accounts too. The accounts query is skipped, as its own close is what runs this handler.
    quKaibmikPais->AfterClose = [this](db::DataSet &) {
        for (db::Query *query : Queries())
            if (query != quKaibmikPais.get() && query->Active()) query->Close();
    };
    m_accountObserver = quKaibmikPais->addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Scrolled || event == db::DataEvent::Reset
            || event == db::DataEvent::Opened)
            AccountChanged();
    });
}

TdmKaibmik::~TdmKaibmik()
{
    // The observer and AfterClose go first. If destroying quKaibmikPais closed it with the handler
    // still set, Queries would hand out a null pointer for the rows query already reset.
    quKaibmikPais->removeObserver(m_accountObserver);
    quKaibmikPais->AfterClose = nullptr;
    quKaibmikRead.reset();
    quKaibmikPais.reset();
    // An exception leaving a destructor would end the program, so a failed commit is swallowed.
    if (trAruTrans && trAruTrans->Active()) {
        try {
            trAruTrans->Commit();
        } catch (...) {
        }
    }
}

QList<db::Query *> TdmKaibmik::Queries() const
{
    return { quKaibmikPais.get(), quKaibmikRead.get() };
}

void TdmKaibmik::SetParam(const QString &name, const QVariant &value)
{
    // The comparison ignores case and takes the whole name: p_konto is dropped, P_KONTO_ALG
    // passes.
    if (name.compare(QLatin1String("P_KONTO"), Qt::CaseInsensitive) == 0) return;
    for (db::Query *query : Queries())
        ledger::SetQueryParam(*query, name, value);
}

void TdmKaibmik::AccountChanged()
{
    // While the controls are disabled, moving through the accounts loads no rows. The summary
    // print relies on this.
    if (!quKaibmikPais->Active() || quKaibmikPais->ControlsDisabled()) return;
    reopenRows();
}

void TdmKaibmik::reopenRows()
{
    // With no accounts the rows stay closed, so BeforeRowsOpen is not asked for a KONTO_NR that
    // has no record behind it.
    quKaibmikRead->Close();
    if (!quKaibmikPais->IsEmpty()) quKaibmikRead->Open();
}

void TdmKaibmik::BeforeRowsOpen()
{
    quKaibmikRead->ParamByName(QStringLiteral("P_KONTO"))
        .setValue(quKaibmikPais->FieldByName(QStringLiteral("KONTO_NR"))->AsString());
}
