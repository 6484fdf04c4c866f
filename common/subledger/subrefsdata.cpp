/*
 * Builds, opens and explains the list of references that stands between the heads and the
 * open-item rows, for purchases and for sales. The two modules at the end pass their query and
 * group calls on to the shared level, which differs between them in the side counted as asked and
 * in how the rows follow a move. Control runs from BuildRefQuery to OpenRefQuery; from then on the
 * current head decides the references, and the current reference supplies the parameters of the
 * rows just before they open. Calculated fields run one more query for each reference.
 */
#include "common/subledger/subrefsdata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"

#include <cmath>

namespace
{

const QString kRefAmountFormat = QStringLiteral("#,##0.00");

// Turns a reference bound typed by the user into a number: " 12 " gives 12, while "12a", empty
// text or a value too large for an int raises EAppError. Callers test for empty text first.
int rfBound(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EAppError(
            QStringLiteral("'%1' %2").arg(text.trimmed(), _(QStringLiteral("ei ole sobiv täisarv"))));
    return value;
}

} // namespace

namespace subledger
{

// The module must already be constructed, because the queries take its transaction at once. Both
// module classes therefore list their data module base before this one.
TRefLevel::TRefLevel(TdmOMResBaas &module, bool sales)
    : quRefRead(module.trAruTrans.DefaultDatabase(), &module.trAruTrans)
    , quSelgitusDK(module.trAruTrans.DefaultDatabase(), &module.trAruTrans)
    , m_module(module)
    , m_sales(sales)
{
    quRefRead.Name = QStringLiteral("quRefRead");
    quRefRead.ReadOnly = true;
    // The head query is the master, which is why BuildRefQuery leaves the account, partner and
    // currency parameters unset.
    quRefRead.setMaster(&module.quAruPais);
    quRefRead.CalcFields = { { QStringLiteral("P_LEPING_ID"), db::FieldType::Integer },
        { QStringLiteral("SELGITUS"), db::FieldType::String, 250 },
        { QStringLiteral("DOK_KUUP"), db::FieldType::Date },
        { QStringLiteral("MAKSE_KUUP"), db::FieldType::Date },
        { QStringLiteral("PAEVI"), db::FieldType::Integer } };
    quRefRead.OnCalcFields = [this](TCalcQuery &) { quRefReadCalcFields(); };
    quRefRead.AfterOpen = [this](db::DataSet &) { quRefReadAfterOpen(); };

    quSelgitusDK.Name = QStringLiteral("quSelgitusDK");
    quSelgitusDK.setSQL(QStringLiteral("SELECT KANDE_SELGITUS, DOK_KUUP, MAKSE_KUUP, RES_KUUP FROM "
                                       "LEIA_SELGITUS_DK(:P_KONTO_NR , :P_AK_NR , :P_ARVE_ID, :P_VAL_KOOD, "
                                       ":P_D1_K2, :P_KANDE_KUUP_KUNI, :P_RES_KUUP_KUNI, :P_VOLASALDO)"));

    // The handler captures this object although the query belongs to the module, so the destructor
    // has to take it off again.
    module.quAruRead.BeforeOpen = [this](db::DataSet &) { quAruReadBeforeOpen(); };
    if (sales) {
        // The rows follow a move in the references only while they are shown.
        quRefRead.AfterScroll = [this](db::DataSet &) {
            if (m_module.quAruRead.Active()) reopenRows();
        };
    } else {
        // Here the rows open along with the references, not just after a later move. OpenRefQuery
        // allows for this by testing whether they are already active.
        m_refObserver = quRefRead.addObserver([this](db::DataEvent event, int) {
            if (event == db::DataEvent::Opened || event == db::DataEvent::Scrolled
                || event == db::DataEvent::Reset)
                reopenRows();
        });
    }
}

// Runs while the module base still exists, since bases are destroyed in reverse order. The
// handlers go first, so that closing the queries cannot call back into a half-destroyed level, and
// exceptions are swallowed because none may leave a destructor.
TRefLevel::~TRefLevel()
{
    if (m_refObserver) quRefRead.removeObserver(m_refObserver);
    quRefRead.AfterScroll = nullptr;
    m_module.quAruRead.BeforeOpen = nullptr;
    try {
        if (m_module.quAruRead.Active()) m_module.quAruRead.Close();
        if (quRefRead.Active()) quRefRead.Close();
        quRefRead.setMaster(nullptr);
    } catch (...) {
    }
}

// Closing first makes BeforeOpen run again, and that is where the parameters of the new reference
// are set. With no reference to stand on, the rows stay closed.
void TRefLevel::reopenRows()
{
    db::Query &rows = m_module.quAruRead;
    if (rows.Active()) rows.Close();
    if (quRefRead.Active() && !quRefRead.IsEmpty()) rows.Open();
}

// Composes the statement from the module's current selection and leaves the query closed, so a
// changed selection takes effect through another call. Each parameter set at the end depends on
// the same condition that put its name into the text; the two must be changed together.
void TRefLevel::BuildRefQuery()
{
    const TdmOMResBaas &m = m_module;
    QStringList sql;
    if (m_sales) {
        // Sales count debit as asked and credit as paid, purchases the reverse, so an open debt is
        // positive in both. A sales reference with debit 100 and credit 40 has a VOLG of 60.
        sql << QStringLiteral("SELECT DISTINCT MIN(KANDE_READ.KANDE_KUUP) AS MIN_KUUP,  "
                              "SUM(KANDE_READ.K_SUM_VAL) AS TASUTUD, SUM(KANDE_READ.D_SUM_VAL) AS TASUDA, ");
        sql << QStringLiteral(
            "COALESCE(SUM(KANDE_READ.D_SUM_VAL), 0) - COALESCE(SUM(KANDE_READ.K_SUM_VAL), 0) "
            "AS VOLG, KANDE_READ.ARVE_ID AS P_REF_ID");
    } else {
        sql << QStringLiteral("SELECT DISTINCT MIN(KANDE_READ.KANDE_KUUP) AS MIN_KUUP,  "
                              "SUM(KANDE_READ.D_SUM_VAL) AS TASUTUD, SUM(KANDE_READ.K_SUM_VAL) AS TASUDA,");
        sql << QStringLiteral(
            "COALESCE(SUM(KANDE_READ.K_SUM_VAL), 0) - COALESCE(SUM(KANDE_READ.D_SUM_VAL), 0) "
            "AS VOLG, KANDE_READ.ARVE_ID AS P_REF_ID");
    }
    if (m.LepEraldi) sql << QStringLiteral(", KANDE_READ.LEPING_ID AS P_LEPING_ID");
    sql << QStringLiteral("FROM KANDE_READ") << QStringLiteral("WHERE KANDE_READ.STATE = 0");
    const QDate lopp = m.LoppDate();
    // Choice 2 limits by RES_KUUP, the others by KANDE_KUUP. Without a valid end date there is no
    // date condition, and P_LOPP does not exist as a parameter.
    if (lopp.isValid())
        sql << (m.VolaValik == 2 ? QStringLiteral("AND KANDE_READ.RES_KUUP <= :P_LOPP")
                                 : QStringLiteral("AND KANDE_READ.KANDE_KUUP <= :P_LOPP"));
    sql << QStringLiteral("AND KANDE_READ.KONTO_NR = :P_KONTO_NR")
        << QStringLiteral("AND KANDE_READ.ALLKONTO_NR = :P_ALLKONTO_NR")
        << QStringLiteral("AND KANDE_READ.VAL_KOOD = :P_VAL_KOOD");
    const QString arveAlg = m.ArveAlg.trimmed();
    const QString arveLopp = m.ArveLopp.trimmed();
    // A lower bound alone selects exactly that reference: "15" reads 15 and nothing above it. With
    // "15" and "20" both ends are included.
    if (!arveAlg.isEmpty())
        sql << (arveLopp.isEmpty()
                ? QStringLiteral("AND KANDE_READ.ARVE_ID = :ARVE_ALG")
                : QStringLiteral("AND KANDE_READ.ARVE_ID BETWEEN :ARVE_ALG AND :ARVE_LOPP"));
    sql << (m.LepEraldi ? QStringLiteral("GROUP BY ARVE_ID, LEPING_ID") : QStringLiteral("GROUP BY ARVE_ID"));
    const QString balance = m_sales
        ? QStringLiteral("COALESCE(SUM(D_SUM_VAL), 0)-COALESCE(SUM(K_SUM_VAL), 0)")
        : QStringLiteral("COALESCE(SUM(K_SUM_VAL), 0)-COALESCE(SUM(D_SUM_VAL), 0)");
    // Choice 0 keeps settled references too, as long as one side has a sum. Choice 2 keeps
    // positive balances, so 60 stays and -60 goes, while 1, 3 and 4 keep both. The cast to two
    // decimals stops a remainder such as 0.004 from counting as open.
    switch (m.VolaValik) {
    case 0:
        sql << (m_sales
                ? QStringLiteral("HAVING ((SUM(D_SUM_VAL) IS NOT NULL) OR (SUM(K_SUM_VAL) IS NOT NULL))")
                : QStringLiteral("HAVING ((SUM(K_SUM_VAL) IS NOT NULL) OR (SUM(D_SUM_VAL) IS NOT NULL))"));
        break;
    case 2:
        sql << QStringLiteral("HAVING CAST(%1 AS NUMERIC(18,2))>0").arg(balance);
        break;
    case 1:
    case 3:
    case 4:
        // Within a listed head every open reference shows, whatever side
        // its balance stands on.
        sql << QStringLiteral("HAVING CAST(%1 AS NUMERIC(18,2))<>0").arg(balance);
        break;
    default:
        break;
    }
    // Column 1 is MIN_KUUP, so the reference with the earliest entry comes first. Putting another
    // column before it would change the order.
    sql << QStringLiteral("ORDER BY 1");

    if (quRefRead.Active()) quRefRead.Close();
    quRefRead.setSQL(sql.join(QLatin1Char('\n')));
    if (lopp.isValid()) quRefRead.ParamByName(QStringLiteral("P_LOPP")).setAsDate(lopp);
    if (!arveAlg.isEmpty()) quRefRead.ParamByName(QStringLiteral("ARVE_ALG")).setAsInteger(rfBound(arveAlg));
    if (!arveAlg.isEmpty() && !arveLopp.isEmpty())
        quRefRead.ParamByName(QStringLiteral("ARVE_LOPP")).setAsInteger(rfBound(arveLopp));
}

// Closes from the rows up to the heads, then starts a new transaction before reading again.
// Returns false when there are no heads; the transaction stays active in that case until the next
// open or close commits it. Heads without references still give true.
bool TRefLevel::OpenRefQuery()
{
    TdmOMResBaas &m = m_module;
    if (m.quAruRead.Active()) m.quAruRead.Close();
    if (quRefRead.Active()) quRefRead.Close();
    if (m.quAruPais.Active()) m.quAruPais.Close();
    if (m.trAruTrans.Active()) m.trAruTrans.Commit();
    m.trAruTrans.StartTransaction();
    m.quAruPais.Open();
    if (m.quAruPais.IsEmpty()) {
        m.quAruPais.Close();
        return false;
    }
    // Opening one level can already have opened the next through the handlers, so each is tested
    // before it is opened.
    if (!quRefRead.Active()) quRefRead.Open();
    if (!quRefRead.IsEmpty() && !m.quAruRead.Active()) m.quAruRead.Open();
    return true;
}

void TRefLevel::CloseRefQuery()
{
    TdmOMResBaas &m = m_module;
    if (m.quAruRead.Active()) m.quAruRead.Close();
    if (quRefRead.Active()) quRefRead.Close();
    if (m.quAruPais.Active()) m.quAruPais.Close();
    if (m.trAruTrans.Active()) m.trAruTrans.Commit();
}

// Together with NextReference this walks the references of the current head as groups. False means
// that the query is closed or that no further reference exists.
bool TRefLevel::FirstReference()
{
    if (!quRefRead.Active()) return false;
    quRefRead.First();
    return !quRefRead.Eof();
}

bool TRefLevel::NextReference()
{
    if (!quRefRead.Active()) return false;
    quRefRead.Next();
    return !quRefRead.Eof();
}

int TRefLevel::CurrentRefId() const
{
    // A null P_REF_ID also gives 0, so callers cannot tell it from an empty list.
    if (!quRefRead.Active() || quRefRead.IsEmpty()) return 0;
    const db::Field *ref = quRefRead.FieldByName(QStringLiteral("P_REF_ID"));
    return ref->IsNull() ? 0 : ref->AsInteger();
}

QDate TRefLevel::ReportDate() const
{
    const QString lopp = m_module.LoppKuup.trimmed();
    QDate date;
    // Without the main data module the text is parsed as typed. Text that yields no valid date
    // falls back to today, just like empty text.
    if (!lopp.isEmpty()) date = rtl::dateFromText(dmMainData ? dmMainData->ExpandDateText(lopp) : lopp);
    return date.isValid() ? date : QDate::currentDate();
}

// Fills the row query from the current head, the current reference and the selection. Values that
// do not apply are cleared explicitly, because a parameter would otherwise keep what the previous
// reference left in it.
void TRefLevel::quAruReadBeforeOpen()
{
    TdmOMResBaas &m = m_module;
    db::Query &r = m.quAruRead;
    const db::Query &h = m.quAruPais;
    r.ParamByName(QStringLiteral("P_KONTO_NR")).setAsString(db::col::trimmed(h, "P_KONTO_NR"));
    const db::Field *ak = h.FieldByName(QStringLiteral("P_ALLKONTO_NR"));
    if (ak->IsNull())
        r.ParamByName(QStringLiteral("P_ALLKONTO_NR")).Clear();
    else
        r.ParamByName(QStringLiteral("P_ALLKONTO_NR")).setAsInteger(ak->AsInteger());
    TdmOMResBaas::SetParamOrClear(r, QStringLiteral("P_VAL_KOOD"), db::col::trimmed(h, "P_VAL_KOOD"));

    const bool onRef = quRefRead.Active() && !quRefRead.IsEmpty();
    // An advance within a head of debts is read as it stands: its rows are
    // all rows.
    int valik = m.VolaValik;
    // Choices 3 and 4 become 0 for each reference. Choice 1 depends on the balance: a VOLG of -50
    // is read with 0, one of 50 with 1.
    if (valik == 3 || valik == 4)
        valik = 0;
    else if ((valik == 1 || valik == 2) && onRef
        && quRefRead.FieldByName(QStringLiteral("VOLG"))->AsFloat() < 0)
        valik = 0;
    r.ParamByName(QStringLiteral("VOLA_VALIK")).setAsInteger(valik);

    const int refId = CurrentRefId();
    if (refId != 0)
        r.ParamByName(QStringLiteral("P_REF_ID")).setAsInteger(refId);
    else
        r.ParamByName(QStringLiteral("P_REF_ID")).Clear();
    TdmOMResBaas::SetParamOrClear(r, QStringLiteral("P_VAL_ALATES"), m.ValAlg.trimmed());
    TdmOMResBaas::SetParamOrClear(r, QStringLiteral("P_VAL_KUNI"), m.ValLopp.trimmed());
    if (m.ArveAlg.trimmed().isEmpty())
        r.ParamByName(QStringLiteral("P_REF_ALATES")).Clear();
    else
        r.ParamByName(QStringLiteral("P_REF_ALATES")).setAsInteger(rfBound(m.ArveAlg));
    if (m.ArveLopp.trimmed().isEmpty())
        r.ParamByName(QStringLiteral("P_REF_KUNI")).Clear();
    else
        r.ParamByName(QStringLiteral("P_REF_KUNI")).setAsInteger(rfBound(m.ArveLopp));
    r.ParamByName(QStringLiteral("P_REF_ERALDI")).setAsInteger(m.RefEraldi ? 1 : 0);
    // Has to come after P_REF_ID was set above, since it takes that value back when references are
    // not kept apart. Both modules here switch RefEraldi on in their constructors.
    if (!m.RefEraldi) r.ParamByName(QStringLiteral("P_REF_ID")).Clear();
    r.ParamByName(QStringLiteral("P_VAL_ERALDI")).setAsInteger(m.ValEraldi ? 1 : 0);
    if (!m.ValEraldi) r.ParamByName(QStringLiteral("P_VAL_KOOD")).Clear();
    r.ParamByName(QStringLiteral("P_LEPING_ERALDI")).setAsInteger(m.LepEraldi ? 1 : 0);
    // FindField is used because the contract column may be absent; the null test below depends on
    // it.
    const db::Field *leping = onRef ? quRefRead.FindField(QStringLiteral("P_LEPING_ID")) : nullptr;
    if (m.LepEraldi && leping && !leping->IsNull())
        r.ParamByName(QStringLiteral("P_LEPING_ID")).setAsInteger(leping->AsInteger());
    else
        r.ParamByName(QStringLiteral("P_LEPING_ID")).Clear();
}

// Looks up the documents behind one reference and derives its text, dates and days left. One
// document gives its own text and dates; several give a common text and no dates; none gives an
// empty text. It runs for each reference calculated, so its cost grows with the list.
void TRefLevel::quRefReadCalcFields()
{
    TdmOMResBaas &m = m_module;
    const db::Query &h = m.quAruPais;
    const db::Field *ref = quRefRead.FieldByName(QStringLiteral("P_REF_ID"));
    const double volg = quRefRead.FieldByName(QStringLiteral("VOLG"))->AsFloat();
    const QDate reportDate = ReportDate();
    QDate due;
    db::Query &q = quSelgitusDK;
    try {
        if (q.Active()) q.Close();
        q.ParamByName(QStringLiteral("P_KONTO_NR")).setAsString(db::col::trimmed(h, "P_KONTO_NR"));
        const db::Field *ak = h.FieldByName(QStringLiteral("P_ALLKONTO_NR"));
        if (ak->IsNull())
            q.ParamByName(QStringLiteral("P_AK_NR")).Clear();
        else
            q.ParamByName(QStringLiteral("P_AK_NR")).setAsInteger(ak->AsInteger());
        if (ref->IsNull())
            q.ParamByName(QStringLiteral("P_ARVE_ID")).Clear();
        else
            q.ParamByName(QStringLiteral("P_ARVE_ID")).setAsInteger(ref->AsInteger());
        TdmOMResBaas::SetParamOrClear(q, QStringLiteral("P_VAL_KOOD"), db::col::trimmed(h, "P_VAL_KOOD"));
        q.ParamByName(QStringLiteral("P_D1_K2")).setAsInteger(m_sales ? 1 : 2);
        q.ParamByName(QStringLiteral("P_VOLASALDO")).setAsFloat(volg);
        // Both limits are cleared before one is set, so a limit from an earlier choice cannot
        // remain. The choice of date matches the one in BuildRefQuery.
        q.ParamByName(QStringLiteral("P_KANDE_KUUP_KUNI")).Clear();
        q.ParamByName(QStringLiteral("P_RES_KUUP_KUNI")).Clear();
        if (!m.LoppKuup.trimmed().isEmpty())
            q.ParamByName(
                 m.VolaValik == 2 ? QStringLiteral("P_RES_KUUP_KUNI") : QStringLiteral("P_KANDE_KUUP_KUNI"))
                .setAsDate(reportDate);
        q.Open();
        if (q.Eof()) {
            quRefRead.SetCalcValue(QStringLiteral("SELGITUS"), QString());
        } else {
            // The values are copied out before Next, which moves the query off this record. Next
            // serves to find out whether a second document exists.
            const QVariant selgitus = q.FieldByName(QStringLiteral("KANDE_SELGITUS"))->Value();
            const QVariant dokKuup = q.FieldByName(QStringLiteral("DOK_KUUP"))->Value();
            const QVariant makseKuup = q.FieldByName(QStringLiteral("MAKSE_KUUP"))->Value();
            const db::Field *resKuup = q.FieldByName(QStringLiteral("RES_KUUP"));
            const QDate oneDue = resKuup->IsNull() ? QDate() : resKuup->AsDate();
            q.Next();
            if (q.Eof()) {
                quRefRead.SetCalcValue(QStringLiteral("SELGITUS"), selgitus);
                quRefRead.SetCalcValue(QStringLiteral("DOK_KUUP"), dokKuup);
                quRefRead.SetCalcValue(QStringLiteral("MAKSE_KUUP"), makseKuup);
                due = oneDue;
            } else {
                quRefRead.SetCalcValue(QStringLiteral("SELGITUS"), _(QStringLiteral("Mitu arvet")));
            }
        }
        q.Close();
    } catch (const std::exception &) {
        try {
            if (q.Active()) q.Close();
        } catch (...) {
        }
        // One reference that cannot be explained does not stop the report.
        quRefRead.SetCalcValue(QStringLiteral("SELGITUS"),
            _(QStringLiteral("Viga! Konto: ")) + db::col::trimmed(h, "P_KONTO_NR")
                + QStringLiteral("  Allkonto: ") + db::col::trimmed(h, "P_ALLKONTO_NR")
                + QStringLiteral("  ArveID: ") + (ref->IsNull() ? QString() : ref->AsString())
                + QStringLiteral(" Valuuta: ") + db::col::trimmed(h, "P_VAL_KOOD"));
        // The due date may already be set when closing the query fails, so it is dropped along
        // with the explanation.
        due = QDate();
    }
    // Days are given for a positive balance with a known due date. From 10 March to a due date of
    // 15 March is 5, to 1 March it is -9. Rounding to four decimals treats a balance of 0.00004 as
    // zero.
    if (due.isValid() && std::llround(volg * 10000.0) > 0)
        quRefRead.SetCalcValue(QStringLiteral("PAEVI"), reportDate.daysTo(due));
}

void TRefLevel::quRefReadAfterOpen()
{
    db::Query &q = quRefRead;
    db::SetDisplayLabels(q,
        { { "P_REF_ID", _("Viide") }, { "P_LEPING_ID", _("Leping") }, { "TASUDA", _("Küsitud") },
            { "TASUTUD", _("Makstud") }, { "VOLG", _("Saldo") }, { "SELGITUS", _("Selgitus") },
            { "DOK_KUUP", _("Dok. kuup.") }, { "MAKSE_KUUP", _("Tähtaeg") }, { "PAEVI", _("Tähtajani") } });
    db::HideFields(q, { "MIN_KUUP" });
    // The contract is hidden unless contracts are kept apart; the window's column order copes with
    // its absence.
    if (!m_module.LepEraldi) db::HideFields(q, { "P_LEPING_ID" });
    for (const char *name : { "TASUDA", "TASUTUD", "VOLG" })
        q.FieldByName(QLatin1String(name))->DisplayFormat = kRefAmountFormat;
    // Nothing paid shows as nothing; a missing balance is what was asked
    // less what was paid.
    q.FieldByName(QStringLiteral("TASUTUD"))->OnGetText = [](const db::Field &f, bool) {
        return db::formatFloat(kRefAmountFormat, f.IsNull() ? 0.0 : f.AsFloat());
    };
    // The lambda keeps a reference to the query, which is a member of this level, so it must not
    // outlive the level.
    q.FieldByName(QStringLiteral("VOLG"))->OnGetText = [&q](const db::Field &f, bool) {
        const double volg = f.IsNull() ? q.FieldByName(QStringLiteral("TASUDA"))->AsFloat()
                - q.FieldByName(QStringLiteral("TASUTUD"))->AsFloat()
                                       : f.AsFloat();
        return db::formatFloat(kRefAmountFormat, volg);
    };
}

} // namespace subledger

// --- the purchase module ------------------------------------------------------------------

TdmOResRef::TdmOResRef(QObject *owner)
    : TdmOMResBaas(owner)
    , subledger::TRefLevel(*this, false)
{
    setObjectName(QStringLiteral("dmOResRef"));
    // Makes quAruReadBeforeOpen keep P_REF_ID, so that the rows are limited to the current
    // reference.
    RefEraldi = true;
}

TdmOResRef::~TdmOResRef() = default;

void TdmOResRef::BuildQuery()
{
    // The head statement is built by the base, the reference statement after it from the same
    // selection.
    TdmOMResBaas::BuildQuery();
    BuildRefQuery();
}

bool TdmOResRef::OpenQuery()
{
    return OpenRefQuery();
}

void TdmOResRef::CloseQuery()
{
    CloseRefQuery();
}

bool TdmOResRef::FirstGroup()
{
    // Code that walks the module's groups thus visits references. It works within the current head
    // and does not move on to the next one.
    return FirstReference();
}

bool TdmOResRef::NextGroup()
{
    return NextReference();
}

// --- the sales module ---------------------------------------------------------------------

TdmMyResRef::TdmMyResRef(QObject *owner)
    : TdmMyyRes(owner)
    , subledger::TRefLevel(*this, true)
{
    setObjectName(QStringLiteral("dmMyResRef"));
    RefEraldi = true;
}

TdmMyResRef::~TdmMyResRef() = default;

void TdmMyResRef::BuildQuery()
{
    TdmMyyRes::BuildQuery();
    BuildRefQuery();
}

bool TdmMyResRef::OpenQuery()
{
    return OpenRefQuery();
}

void TdmMyResRef::CloseQuery()
{
    CloseRefQuery();
}

bool TdmMyResRef::FirstGroup()
{
    return FirstReference();
}

bool TdmMyResRef::NextGroup()
{
    return NextReference();
}

int TdmMyResRef::GetViivisArveId()
{
    // Gives 0 when there is no current reference or its number is null.
    return CurrentRefId();
}
