/*
 * Builds the subledger's head query from the typed selection, keeps the open-item rows and the
 * currency totals in step with it, and books problem-account transfers from those rows. BuildQuery
 * turns the selection fields into SQL and OpenQuery runs it; opening the heads fills the totals,
 * and a move between heads reopens the rows with the current head's keys. The transfers walk heads
 * and rows in that same way, so they depend on the row cursor following the head cursor. Each
 * transfer loads the source entry in one entry module and writes the new entry in another. The
 * direction from GetSuund decides which side counts as asked and which as paid, and a derived
 * module changes it together with the rows procedure. The selection must be set before BuildQuery,
 * and BuildQuery must run before OpenQuery.
 */
#include "common/subledger/subledgerdata.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/kannedesktop.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/reportlabels.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/wholenumbers.h"
#include "platform/ui/uiservice.h"

#include <QCoreApplication>
#include <QLabel>
#include <cmath>

namespace
{

const QString kAmountFormat = QStringLiteral("#,##0.00");

db::Field *slField(const db::DataSet &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name));
}

// A date of the selection as the user typed it: empty is none, anything
// else must be a date.
QDate slSelectionDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    const QDate date = rtl::dateFromText(t);
    // An unreadable date must not pass as no date, because an empty bound drops the condition and
    // the report would silently cover more than was asked.
    if (!date.isValid())
        throw EAppError(QStringLiteral("'%1' %2").arg(t, _(QStringLiteral("ei ole sobiv kuupäev"))));
    return date;
}

// Empty text is refused like any other non-number, so callers with an optional bound test for
// emptiness first.
int slSelectionInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EAppError(
            QStringLiteral("'%1' %2").arg(text.trimmed(), _(QStringLiteral("ei ole sobiv täisarv"))));
    return value;
}

// Four decimals in fixed point, so that a long run of additions stays exact.
// A sum beyond it is refused rather than turned into a made-up total.
qint64 slScaled(double value)
{
    // Works in ten-thousandths: 12.34 becomes 123400. Rounding first removes the binary tail of
    // the double, so the result is the nearest whole number and not one below it.
    const std::optional<qint64> scaled = rtl::wholeInt64(std::round(value * 10000.0));
    if (!scaled)
        throw EAppError(
            _(QStringLiteral("Summa %1 ei mahu aruande kokkuvõttesse")).arg(QString::number(value, 'g', 17)));
    return *scaled;
}

} // namespace

// Swaps 1 with 3 and 2 with 4 and passes other values through. The mapping is its own inverse: 1
// gives 3, and 3 gives 1 again.
int ResSuundToKind(int resOpt)
{
    switch (resOpt) {
    case 1:
        return 3;
    case 3:
        return 1;
    case 2:
        return 4;
    case 4:
        return 2;
    default:
        return resOpt;
    }
}

// --- the module ---------------------------------------------------------------------

TdmOMResBaas::TdmOMResBaas(QObject *owner)
    : QObject(owner)
    , trAruTrans(dmMainData ? &dmMainData->dbFirma : nullptr)
    , quAruPais(trAruTrans.DefaultDatabase(), &trAruTrans)
    , quAruRead(trAruTrans.DefaultDatabase(), &trAruTrans)
    , trBaasAndmed(dmMainData ? &dmMainData->dbMainData : nullptr)
    , quProbleemiKonteering(trBaasAndmed.DefaultDatabase(), &trBaasAndmed)
    , quKoikProbKontod(trBaasAndmed.DefaultDatabase(), &trBaasAndmed)
    , quAllkViivisKuni(trAruTrans.DefaultDatabase(), &trAruTrans)
    , quAllkViivisKuniArveNull(trAruTrans.DefaultDatabase(), &trAruTrans)
    , ProbKontoCache(std::make_unique<TSpeedDynMas<TProbKontoInfo, QString>>(100))
{
    setObjectName(QStringLiteral("dmOMResBaas"));
    // Read committed lets every newly opened statement see what other transactions have committed
    // since, so reopening the rows of a head picks up entries booked meanwhile. With nowait a lock
    // conflict is reported at once and does not hang the window.
    trAruTrans.Params
        = { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") };

    quAruPais.Name = QStringLiteral("quAruPais");
    quAruPais.ReadOnly = true;
    quAruPais.AfterOpen = [this](db::DataSet &) { quAruPaisAfterOpen(); };
    quAruPais.AfterClose = [this](db::DataSet &) { quAruPaisAfterClose(); };
    // This observer is the link between heads and rows: a moved or reset head cursor reopens the
    // rows. The returned id is kept because the destructor has to detach it before closing
    // anything.
    m_headObserver = quAruPais.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Scrolled || event == db::DataEvent::Reset) dsAruPaisDataChange();
    });

    quAruRead.Name = QStringLiteral("quAruRead");
    quAruRead.ReadOnly = true;
    // The purchase procedure is the default; a derived module replaces it in its own constructor.
    SetRowsProcedure(QStringLiteral("OSTURES_READ_2"));
    quAruRead.BeforeOpen = [this](db::DataSet &) { quAruReadBeforeOpen(); };
    quAruRead.AfterOpen = [](db::DataSet &ds) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (ds.Fields(i)->DataType() == db::FieldType::Float) ds.Fields(i)->DisplayFormat = kAmountFormat;
        db::SetDisplayLabels(ds,
            { { "KUUP", _("Kuupäev") }, { "RES_KUUP", _("Mak.kuup.") }, { "DOK_SUMMA", _("Dok. summa") },
                { "KATTEKS", _("Katteks") }, { "ARVE_SALDO", _("Arve saldo") },
                { "MAKSE_SALDO", _("Makse saldo") }, { "ARVE_ID", _("Arve id") },
                { "REA_SELGITUS", _("Selgitus") }, { "KANDE_NR", _("Kanne") }, { "DOK_TYYP", _("Dokument") },
                { "DOK_TEG_NR", _("-nr.") }, { "PROJEKT_ID", _("Projekt") } });
        db::HideFields(ds, { "DOK_NR", "ARVE_ID", "HEAD_ID", "REA_TYYP", "MAKSE_KUUP", "REA_ID" });
    };

    // An in-memory table with one row per currency, created and filled again each time the heads
    // open. The three amount columns carry the same names as in the heads, so one list of names
    // serves both when adding up.
    tamAruPaisKokku.Name = QStringLiteral("tamAruPaisKokku");
    tamAruPaisKokku.addField(QStringLiteral("VAL_KOOD"), db::FieldType::String, 3);
    tamAruPaisKokku.addField(QStringLiteral("TASUDA"), db::FieldType::Float);
    tamAruPaisKokku.addField(QStringLiteral("TASUTUD"), db::FieldType::Float);
    tamAruPaisKokku.addField(QStringLiteral("VOLG"), db::FieldType::Float);
    tamAruPaisKokku.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "VAL_KOOD", _("Val") }, { "TASUDA", _("Küsitud kokku") }, { "TASUTUD", _("Makstud kokku") },
                { "VOLG", _("Saldo kokku") } });
        for (const char *name : { "TASUDA", "TASUTUD", "VOLG" })
            slField(ds, name)->DisplayFormat = kAmountFormat;
    };

    // Looks up one account for a single transfer, while quKoikProbKontod below lists all the
    // mappings of a direction and chart of accounts for the batch.
    quProbleemiKonteering.Name = QStringLiteral("quProbleemiKonteering");
    quProbleemiKonteering.setSQL(QStringLiteral("select LISASTR, PROBLEEMI_KONTO from PROBLEEMI_KONTOD "
                                                "where ALGNE_KONTO = :ALGNE_KONTO and SUUND = :SUUND "
                                                "and KPLAAN_ID = :KPLAAN_ID"));
    quKoikProbKontod.Name = QStringLiteral("quKoikProbKontod");
    quKoikProbKontod.setSQL(QStringLiteral(
        "select ALGNE_KONTO, LISASTR, PROBLEEMI_KONTO, VIIVISE_TULUKONTO, VIIVISE_NOUDEKONTO, "
        "SISSENOUDEKULU_TULUKONTO, SISSENOUDEKULU_NOUDEKONTO, VIIVISE_TASAKAALUKONTO, "
        "SISSENOUDEKULU_TASAKAALUKONTO, VIIVISE_TK_SELGITUS, VIIVISE_NK_SELGITUS, "
        "SISSENOUDEKULU_TK_SELGITUS, SISSENOUDEKULU_NK_SELGITUS, VIIVISE_TKK_SELGITUS, "
        "SISSENOUDEKULU_TKK_SELGITUS from PROBLEEMI_KONTOD where SUUND = :SUUND and KPLAAN_ID = :KPLAAN_ID"));

    // Two queries share this select because in SQL a comparison with NULL is never true: ARVE_ID =
    // :ARVE_ID cannot find the record that has no reference, so that case needs its own IS NULL
    // statement for reading and updating.
    const QString select = QStringLiteral("SELECT KONTO_NR, ALLKONTO_NR, ARVE_ID, VIIVIS_ARVUTATUD_KUNI "
                                          "FROM VIIVIS_ARVUTATUD where KONTO_NR = :KONTO_NR "
                                          "AND ALLKONTO_NR = :ALLKONTO_NR ");
    quAllkViivisKuni.Name = QStringLiteral("quAllkViivisKuni");
    quAllkViivisKuni.setSQL(select + QStringLiteral("AND ARVE_ID = :ARVE_ID"));
    quAllkViivisKuni.Update.InsertSQL = QStringLiteral(
        "INSERT INTO VIIVIS_ARVUTATUD (KONTO_NR, ALLKONTO_NR, ARVE_ID, VIIVIS_ARVUTATUD_KUNI) "
        "VALUES (:KONTO_NR, :ALLKONTO_NR, :ARVE_ID, :VIIVIS_ARVUTATUD_KUNI)");
    quAllkViivisKuni.Update.ModifySQL
        = QStringLiteral("UPDATE VIIVIS_ARVUTATUD SET VIIVIS_ARVUTATUD_KUNI = :VIIVIS_ARVUTATUD_KUNI "
                         "WHERE KONTO_NR = :KONTO_NR AND ALLKONTO_NR = :ALLKONTO_NR AND ARVE_ID = :ARVE_ID");
    quAllkViivisKuniArveNull.Name = QStringLiteral("quAllkViivisKuniArveNull");
    quAllkViivisKuniArveNull.setSQL(select + QStringLiteral("AND ARVE_ID IS NULL"));
    // The insert leaves ARVE_ID out, so the new record is one that the IS NULL select above finds
    // again.
    quAllkViivisKuniArveNull.Update.InsertSQL
        = QStringLiteral("INSERT INTO VIIVIS_ARVUTATUD (KONTO_NR, ALLKONTO_NR, VIIVIS_ARVUTATUD_KUNI) "
                         "VALUES (:KONTO_NR, :ALLKONTO_NR, :VIIVIS_ARVUTATUD_KUNI)");
    quAllkViivisKuniArveNull.Update.ModifySQL
        = QStringLiteral("UPDATE VIIVIS_ARVUTATUD SET VIIVIS_ARVUTATUD_KUNI = :VIIVIS_ARVUTATUD_KUNI "
                         "WHERE KONTO_NR = :KONTO_NR AND ALLKONTO_NR = :ALLKONTO_NR AND ARVE_ID IS NULL");
}

// Takes the callbacks off first, so that closing the heads neither reopens the rows nor runs the
// handler for the totals. Rows close before heads and both before their transaction. Errors are
// swallowed because an exception leaving a destructor ends the program.
TdmOMResBaas::~TdmOMResBaas()
{
    quAruPais.removeObserver(m_headObserver);
    quAruPais.AfterClose = nullptr;
    try {
        if (quAruRead.Active()) quAruRead.Close();
        if (quAruPais.Active()) quAruPais.Close();
        if (trAruTrans.Active()) trAruTrans.Commit();
        if (trBaasAndmed.Active()) trBaasAndmed.Rollback();
    } catch (...) {
    }
    KanneUus.reset();
    KanneAlus.reset();
}

// The procedure name goes into the text as it is, since SQL takes no parameter in that place;
// callers pass literals. Whatever procedure is named must return all the listed columns and take
// the arguments in this order, as they are matched by position.
void TdmOMResBaas::SetRowsProcedure(const QString &procedure)
{
    // The rows grid shows the columns in the order they are selected; the
    // keys and codes behind them come last and are hidden.
    quAruRead.setSQL(
        QStringLiteral("SELECT KUUP, RES_KUUP, DOK_SUMMA, KATTEKS, ARVE_SALDO, MAKSE_SALDO, ARVE_ID,\n"
                       "REA_SELGITUS, KANDE_NR, DOK_TYYP, DOK_TEG_NR, PROJEKT_ID,\n"
                       "DOK_NR, HEAD_ID, REA_TYYP, MAKSE_KUUP, REA_ID\n"
                       "FROM ")
        + procedure
        + QStringLiteral(
            "(:P_KUUP_ALG, :P_KUUP_LOPP, :P_KONTO_NR,\n"
            ":P_ALLKONTO_NR, :P_REF_ID, :P_VAL_KOOD, :VOLA_VALIK, :P_REF_ALATES,\n"
            ":P_REF_KUNI, :P_VAL_ALATES, :P_VAL_KUNI, :P_REF_ERALDI, :P_VAL_ERALDI, :P_LEPING_ID, "
            ":P_LEPING_ERALDI)"));
}

// An empty text becomes NULL and not an empty string, so the procedure can tell a missing bound
// from a value.
void TdmOMResBaas::SetParamOrClear(db::Query &query, const QString &name, const QString &text)
{
    db::Param &param = query.ParamByName(name);
    if (text.isEmpty())
        param.Clear();
    else
        param.setAsString(text);
}

QDate TdmOMResBaas::LoppDate() const
{
    return slSelectionDate(LoppKuup);
}

// 0 is the purchase direction, where debit is the paid side and credit the asked side. The value
// also selects the problem account mappings and the side of the transfer rows, so a derived module
// that returns 1 turns all of them round together.
int TdmOMResBaas::GetSuund()
{
    return 0;
}

int TdmOMResBaas::GetViivisArveId()
{
    return -1;
}

// FirstGroup and NextGroup let a derived module split the rows of a head into several groups. Here
// the rows form a single group, so KannaPaisProbleemseks goes through them once.
bool TdmOMResBaas::FirstGroup()
{
    return true;
}

bool TdmOMResBaas::NextGroup()
{
    return false;
}

// The amount a transfer moves: the open balance of the current row, not its original document
// amount.
double TdmOMResBaas::GetReaVolg()
{
    return slField(quAruRead, "ARVE_SALDO")->AsFloat();
}

QString TdmOMResBaas::GetPaisKontoNr()
{
    return db::col::trimmed(quAruPais, "P_KONTO_NR");
}

QString TdmOMResBaas::GetPaisValKood()
{
    return db::col::trimmed(quAruPais, "P_VAL_KOOD");
}

// --- the head statement ---------------------------------------------------------------

QString TdmOMResBaas::paidSum() const
{
    // In the sales direction (1) a customer's payment is a credit on the account, in the purchase
    // direction our payment is a debit. askedSum takes the opposite column. The cast is needed
    // because GetSuund is a non-const virtual.
    return const_cast<TdmOMResBaas *>(this)->GetSuund() == 1 ? QStringLiteral("SUM(KANDE_READ.K_SUM_VAL)")
                                                             : QStringLiteral("SUM(KANDE_READ.D_SUM_VAL)");
}

QString TdmOMResBaas::askedSum() const
{
    return const_cast<TdmOMResBaas *>(this)->GetSuund() == 1 ? QStringLiteral("SUM(KANDE_READ.D_SUM_VAL)")
                                                             : QStringLiteral("SUM(KANDE_READ.K_SUM_VAL)");
}

// The asked amount that was due by the end date. Without an end date nothing can be told apart as
// not yet due, so the whole asked amount counts.
QString TdmOMResBaas::overdueSum() const
{
    if (LoppKuup.trimmed().isEmpty()) return askedSum();
    const QString side = const_cast<TdmOMResBaas *>(this)->GetSuund() == 1 ? QStringLiteral("D_SUM_VAL")
                                                                           : QStringLiteral("K_SUM_VAL");
    // The CASE has no ELSE, so rows due later give NULL, which SUM leaves out. The placeholder is
    // the same :P_LOPP as in the WHERE part, and one bind in BuildQuery fills it.
    return QStringLiteral("SUM(case when KANDE_READ.RES_KUUP <= :P_LOPP then KANDE_READ.") + side
        + QStringLiteral(" END)");
}

// Adds one condition with named placeholders and checks the typed text; the values are bound later
// in BuildQuery. With param KONTO, a start of 2110 alone gives "= :KONTO_ALG", and an end of 2190
// as well gives "BETWEEN :KONTO_ALG AND :KONTO_LOPP". BuildQuery binds by these names, so the
// suffixes must stay the same in both places.
void TdmOMResBaas::appendRange(QStringList &sql, const QString &column, const QString &start,
    const QString &end, const QString &param, bool numeric)
{
    // A second bound alone is no condition.
    if (start.trimmed().isEmpty()) return;
    if (numeric) {
        // Called only for its error: a bound that is no whole number stops the build here, before
        // the open heads are touched.
        slSelectionInt(start);
        if (!end.trimmed().isEmpty()) slSelectionInt(end);
    } else {
        // Longer than the column, a bound is no account or currency at all.
        const int width = param == QLatin1String("VAL") ? 3 : 10;
        const QString what
            = param == QLatin1String("VAL") ? _("ei ole sobiv valuuta") : _("ei ole sobiv konto");
        for (const QString &bound : { start.trimmed(), end.trimmed() })
            if (bound.size() > width) throw EAppError(QStringLiteral("'%1' %2").arg(bound, what));
    }
    if (end.trimmed().isEmpty())
        sql << QStringLiteral("AND %1 = :%2_ALG").arg(column, param);
    else
        sql << QStringLiteral("AND %1 BETWEEN :%2_ALG AND :%2_LOPP").arg(column, param);
}

// Appends everything from FROM to GROUP BY, for the plain statement and for the inner select of
// the one by reference. The grouping has to match the columns BuildQuery selects around it: the
// currency only when ValEraldi is set, and either the reference or the partner's name.
void TdmOMResBaas::BuildFromWhere(QStringList &sql)
{
    sql << QStringLiteral("FROM KANDE_READ");
    // The name is joined only when references are taken together. Otherwise the outer select
    // fetches it by a subquery, and the inner grouping stays free of it.
    if (!RefEraldi)
        sql << QStringLiteral("LEFT OUTER JOIN ALLKONTOD ON ALLKONTOD.KONTO_NR = KANDE_READ.KONTO_NR AND "
                              "ALLKONTOD.ALLKONTO_NR = KANDE_READ.ALLKONTO_NR");
    sql << QStringLiteral("WHERE KANDE_READ.STATE = 0");
    if (!LoppKuup.trimmed().isEmpty()) {
        // For overdue debts with references together, the due date limits asked and paid rows
        // alike. With references apart the entry date limits the rows and overdueSum sorts out
        // what was due, so that the full balance and the overdue one can both be had from the same
        // rows.
        if (!RefEraldi && VolaValik == 2)
            sql << QStringLiteral("AND KANDE_READ.RES_KUUP <= :P_LOPP");
        else
            sql << QStringLiteral("AND KANDE_READ.KANDE_KUUP <= :P_LOPP");
    }
    appendRange(
        sql, QStringLiteral("KANDE_READ.KONTO_NR"), KontoAlg, KontoLopp, QStringLiteral("KONTO"), false);
    appendRange(sql, QStringLiteral("KANDE_READ.ALLKONTO_NR"), AkAlg, AkLopp, QStringLiteral("AK"), true);
    appendRange(sql, QStringLiteral("KANDE_READ.VAL_KOOD"), ValAlg, ValLopp, QStringLiteral("VAL"), false);
    appendRange(sql, QStringLiteral("KANDE_READ.ARVE_ID"), ArveAlg, ArveLopp, QStringLiteral("ARVE"), true);
    QString groupBy = QStringLiteral("GROUP BY KANDE_READ.KONTO_NR, KANDE_READ.ALLKONTO_NR");
    // When the currency is not grouped by, the select lists put a NULL in its place, so the
    // statement stays valid and keeps its number of columns.
    if (ValEraldi) groupBy += QStringLiteral(", KANDE_READ.VAL_KOOD");
    groupBy
        += RefEraldi ? QStringLiteral(", KANDE_READ.ARVE_ID") : QStringLiteral(", ALLKONTOD.ALLKONTO_NIMI");
    sql << groupBy;
}

void TdmOMResBaas::BuildOrderBy(QStringList &sql)
{
    // Sorts by column position: 3 is the partner's name, 2 the partner's number and 6 the balance,
    // largest first. Both forms of the statement in BuildQuery must keep these positions. Any
    // other value leaves the order to the database.
    switch (Sorteeri) {
    case 0:
        sql << QStringLiteral("ORDER BY 3 ASC");
        break;
    case 1:
        sql << QStringLiteral("ORDER BY 2 ASC");
        break;
    case 2:
        sql << QStringLiteral("ORDER BY 6 DESC");
        break;
    default:
        break;
    }
}

// Composes the head statement from the selection, sets it on quAruPais and binds the values, but
// does not open it. Bad bounds throw. VolaValik picks the heads: 0 all with any amount, 1 debts, 2
// overdue debts, 3 prepayments, 4 everything unbalanced.
void TdmOMResBaas::BuildQuery()
{
    const QString P = paidSum();
    const QString A = askedSum();
    const QString O = overdueSum();
    // The balance, cast to two decimals, so that a remainder such as 0.004 left over from summing
    // counts as zero and not as a debt.
    const QString B = QStringLiteral("CAST(COALESCE(%1, 0)-COALESCE(%2, 0) AS NUMERIC(18,2))").arg(A, P);
    // SUM gives NULL only when no row had an amount. A head with 100 asked and 100 paid therefore
    // stays in the list under choice 0, though its balance is zero.
    const QString anyAmount = QStringLiteral("HAVING ((%1 IS NOT NULL) OR (%2 IS NOT NULL))").arg(A, P);
    QStringList sql;
    if (!RefEraldi) {
        sql << QStringLiteral("SELECT DISTINCT KANDE_READ.KONTO_NR AS P_KONTO_NR, KANDE_READ.ALLKONTO_NR AS "
                              "P_ALLKONTO_NR, ALLKONTOD.ALLKONTO_NIMI,");
        sql << QStringLiteral("COALESCE(%1, 0) AS TASUTUD, ").arg(P);
        sql << QStringLiteral("COALESCE(%1, 0) AS TASUDA, COALESCE(%1, 0) - COALESCE(%2, 0) AS VOLG")
                   .arg(A, P);
        // The currency column is present in either case, as NULL when currencies are taken
        // together, because the rows query and the totals read P_VAL_KOOD from every head.
        sql << (ValEraldi ? QStringLiteral(", KANDE_READ.VAL_KOOD AS P_VAL_KOOD")
                          : QStringLiteral(", CAST(NULL AS VARCHAR(3)) AS P_VAL_KOOD"));
        BuildFromWhere(sql);
        switch (VolaValik) {
        case 0:
            sql << anyAmount;
            break;
        case 1:
        case 2:
            sql << QStringLiteral("HAVING ") + B + QStringLiteral(">0");
            break;
        case 3:
            sql << QStringLiteral("HAVING ") + B + QStringLiteral("<0");
            break;
        case 4:
            sql << QStringLiteral("HAVING ") + B + QStringLiteral("<>0");
            break;
        default:
            break;
        }
        BuildOrderBy(sql);
    } else {
        // Each reference is balanced by itself first; the partner's head sums
        // its references.
        sql << QStringLiteral("select P0.P_KONTO_NR, P0.P_ALLKONTO_NR,");
        sql << QStringLiteral(
            "(SELECT ALLKONTOD.ALLKONTO_NIMI FROM ALLKONTOD WHERE ALLKONTOD.KONTO_NR = "
            "P0.P_KONTO_NR AND ALLKONTOD.ALLKONTO_NR = P0.P_ALLKONTO_NR) AS ALLKONTO_NIMI,");
        sql << QStringLiteral("sum(P0.TASUTUD) as TASUTUD, SUM(P0.TASUDA) AS TASUDA,");
        // For overdue debts the balance column shows the overdue part and not the full balance. A
        // reference with 100 due, 50 due later and 30 paid has VOLG 120 and VOLG_YLET 70, and adds
        // 70 to the head.
        sql << (VolaValik == 2
                ? QStringLiteral("sum(CASE WHEN P0.VOLG_YLET<>0 THEN P0.VOLG_YLET END) AS VOLG,")
                : QStringLiteral("sum(P0.VOLG) AS VOLG,"));
        sql << QStringLiteral("P0.P_VAL_KOOD");
        sql << QStringLiteral("from (");
        sql << QStringLiteral(
            "SELECT KANDE_READ.KONTO_NR AS P_KONTO_NR, KANDE_READ.ALLKONTO_NR AS P_ALLKONTO_NR, "
            "COALESCE(%1, 0) AS TASUTUD, ")
                   .arg(P);
        sql << QStringLiteral("COALESCE(%1, 0) AS TASUDA, COALESCE(%1, 0) - COALESCE(%2, 0) AS VOLG, "
                              "COALESCE(%3, 0) - COALESCE(%2, 0) AS VOLG_YLET")
                   .arg(A, P, O);
        sql << (ValEraldi ? QStringLiteral(", KANDE_READ.VAL_KOOD AS P_VAL_KOOD")
                          : QStringLiteral(", CAST(NULL AS VARCHAR(3)) AS P_VAL_KOOD"));
        sql << QStringLiteral(", KANDE_READ.ARVE_ID");
        BuildFromWhere(sql);
        // Except under choice 0, settled references drop out before the partner is summed, and
        // their turnover with them. With one reference asked 100 and paid 100 and another asked 50
        // and paid 20, the head shows 50, 20 and 30; under choice 0 it shows 150, 120 and 30.
        sql << (VolaValik == 0 ? anyAmount : QStringLiteral("HAVING ") + B + QStringLiteral("<>0"));
        sql << QStringLiteral(") P0");
        sql << QStringLiteral("GROUP BY P0.P_KONTO_NR, P0.P_ALLKONTO_NR, P0.P_VAL_KOOD");
        switch (VolaValik) {
        case 1:
            sql << QStringLiteral("HAVING sum(P0.VOLG)>0");
            break;
        case 2:
            // The partner must owe on the whole and also have a reference that is overdue.
            // Negative overdue figures are kept out of the second test: references with 70 and -40
            // still pass it with 70, although the balance column shows 30.
            sql << QStringLiteral(
                "HAVING sum(P0.VOLG)>0 AND sum(CASE WHEN P0.VOLG_YLET>0 THEN P0.VOLG_YLET END) > 0");
            break;
        case 3:
            sql << QStringLiteral("HAVING sum(P0.VOLG)<0");
            break;
        case 4:
            sql << QStringLiteral("HAVING sum(P0.VOLG)<>0");
            break;
        default:
            break;
        }
        BuildOrderBy(sql);
    }

    // The heads are closed before their statement is replaced. The build above has already refused
    // badly typed accounts, currencies and numbers, so in those cases the previous result is still
    // open.
    if (quAruPais.Active()) quAruPais.Close();
    quAruPais.setSQL(sql.join(QLatin1Char('\n')));
    // The typed bounds reach the statement only as parameter values.
    const auto bind = [this](const QString &name, const QVariant &value) {
        // Asks for a parameter only when the statement has its placeholder. An end bound typed
        // without a start, for instance, adds no condition and so has no parameter to set.
        if (quAruPais.sqlText().contains(QLatin1Char(':') + name))
            quAruPais.ParamByName(name).setValue(value);
    };
    const QDate lopp = LoppDate();
    if (lopp.isValid()) bind(QStringLiteral("P_LOPP"), lopp);
    bind(QStringLiteral("KONTO_ALG"), KontoAlg.trimmed());
    bind(QStringLiteral("KONTO_LOPP"), KontoLopp.trimmed());
    // The emptiness test comes first because slSelectionInt refuses empty text. The conversion
    // runs before bind looks for the placeholder, so a wrong end number is reported even where the
    // start is empty.
    if (!AkAlg.trimmed().isEmpty()) bind(QStringLiteral("AK_ALG"), slSelectionInt(AkAlg));
    if (!AkLopp.trimmed().isEmpty()) bind(QStringLiteral("AK_LOPP"), slSelectionInt(AkLopp));
    bind(QStringLiteral("VAL_ALG"), ValAlg.trimmed());
    bind(QStringLiteral("VAL_LOPP"), ValLopp.trimmed());
    if (!ArveAlg.trimmed().isEmpty()) bind(QStringLiteral("ARVE_ALG"), slSelectionInt(ArveAlg));
    if (!ArveLopp.trimmed().isEmpty()) bind(QStringLiteral("ARVE_LOPP"), slSelectionInt(ArveLopp));
}

// Runs the statement prepared by BuildQuery in a fresh transaction and returns false when no head
// matches. In that case both queries are closed but the transaction stays active until the next
// OpenQuery or CloseQuery.
bool TdmOMResBaas::OpenQuery()
{
    // Rows go before heads, since their parameters come from the current head, and the old
    // transaction ends only after both are closed.
    if (quAruRead.Active()) quAruRead.Close();
    if (quAruPais.Active()) quAruPais.Close();
    if (trAruTrans.Active()) trAruTrans.Commit();
    trAruTrans.StartTransaction();
    quAruPais.Open();
    if (quAruPais.IsEmpty()) {
        quAruPais.Close();
        return false;
    }
    // Opening the heads may already have opened the rows through the observer, so they are opened
    // here only if that did not happen.
    if (!quAruRead.Active()) quAruRead.Open();
    return true;
}

void TdmOMResBaas::CloseQuery()
{
    if (quAruRead.Active()) quAruRead.Close();
    if (quAruPais.Active()) quAruPais.Close();
    if (trAruTrans.Active()) trAruTrans.Commit();
}

// --- rows and totals ---------------------------------------------------------------------

void TdmOMResBaas::dsAruPaisDataChange()
{
    // While the controls are disabled the cursor only passes through the heads to add up totals,
    // and a rows query for each head on the way would be wasted.
    if (!quAruPais.Active() || quAruPais.ControlsDisabled()) return;
    // The parameters are read in BeforeOpen, so only closing and opening again brings the rows of
    // the new head. With no head left the rows stay closed.
    if (quAruRead.Active()) quAruRead.Close();
    if (!quAruPais.IsEmpty()) quAruRead.Open();
}

// Copies the keys of the current head and the selection's bounds into the procedure's parameters
// just before the rows open. The period, P_KUUP_ALG and P_KUUP_LOPP, is not set here: whoever
// prepares the module must set it on quAruRead beforehand.
void TdmOMResBaas::quAruReadBeforeOpen()
{
    db::Query &r = quAruRead;
    r.ParamByName(QStringLiteral("P_KONTO_NR")).setAsString(db::col::trimmed(quAruPais, "P_KONTO_NR"));
    const db::Field *ak = slField(quAruPais, "P_ALLKONTO_NR");
    // NULL and 0 are kept apart, so a head without a partner does not ask for the rows of a
    // partner numbered 0.
    if (ak->IsNull())
        r.ParamByName(QStringLiteral("P_ALLKONTO_NR")).Clear();
    else
        r.ParamByName(QStringLiteral("P_ALLKONTO_NR")).setAsInteger(ak->AsInteger());
    // Prepayments are chosen by the heads alone: their rows are all rows.
    r.ParamByName(QStringLiteral("VOLA_VALIK"))
        .setAsInteger(VolaValik == 3 || VolaValik == 4 ? 0 : VolaValik);
    r.ParamByName(QStringLiteral("P_REF_ID")).Clear();
    SetParamOrClear(r, QStringLiteral("P_VAL_KOOD"), db::col::trimmed(quAruPais, "P_VAL_KOOD"));
    SetParamOrClear(r, QStringLiteral("P_VAL_ALATES"), ValAlg.trimmed());
    SetParamOrClear(r, QStringLiteral("P_VAL_KUNI"), ValLopp.trimmed());
    if (ArveAlg.trimmed().isEmpty())
        r.ParamByName(QStringLiteral("P_REF_ALATES")).Clear();
    else
        r.ParamByName(QStringLiteral("P_REF_ALATES")).setAsInteger(slSelectionInt(ArveAlg));
    if (ArveLopp.trimmed().isEmpty())
        r.ParamByName(QStringLiteral("P_REF_KUNI")).Clear();
    else
        r.ParamByName(QStringLiteral("P_REF_KUNI")).setAsInteger(slSelectionInt(ArveLopp));
    // A head of this module holds all its references, so no reference
    // narrows its rows: kept apart, a missing reference would ask for the
    // rows without one only.
    r.ParamByName(QStringLiteral("P_REF_ERALDI")).setAsInteger(0);
    r.ParamByName(QStringLiteral("P_VAL_ERALDI")).setAsInteger(ValEraldi ? 1 : 0);
    // With currencies together the head stands for all of them, so its currency must not narrow
    // the rows. This has to come after the assignment above.
    if (!ValEraldi) r.ParamByName(QStringLiteral("P_VAL_KOOD")).Clear();
    r.ParamByName(QStringLiteral("P_LEPING_ERALDI")).setAsInteger(LepEraldi ? 1 : 0);
    if (!LepEraldi) r.ParamByName(QStringLiteral("P_LEPING_ID")).Clear();
}

// Sets the formats and labels of the heads and adds up their amounts by currency. It reads every
// head once and leaves both cursors on the first row.
void TdmOMResBaas::quAruPaisAfterOpen()
{
    db::Query &h = quAruPais;
    for (const char *name : { "TASUDA", "TASUTUD", "VOLG" })
        slField(h, name)->DisplayFormat = kAmountFormat;
    db::SetDisplayLabels(h,
        { { "P_KONTO_NR", _("Konto nr.") }, { "P_ALLKONTO_NR", _("Ak. nr.") },
            { "ALLKONTO_NIMI", _("Allkonto nimi (partner)") }, { "P_VAL_KOOD", _("Val   ") },
            { "TASUDA", _("Küsitud") }, { "TASUTUD", _("Makstud") }, { "VOLG", _("Saldo") } });
    // A paid amount that is not there is nothing paid; a balance that is not
    // there is what was asked less what was paid.
    slField(h, "TASUTUD")->OnGetText = [](const db::Field &f, bool) {
        return db::formatFloat(kAmountFormat, f.IsNull() ? 0.0 : f.AsFloat());
    };
    // The handler outlives this call, which works because h refers to the member query and not to
    // a local object. It computes only the displayed text; the field itself stays as it was.
    slField(h, "VOLG")->OnGetText = [&h](const db::Field &f, bool) {
        const double volg
            = f.IsNull() ? slField(h, "TASUDA")->AsFloat() - slField(h, "TASUTUD")->AsFloat() : f.AsFloat();
        return db::formatFloat(kAmountFormat, volg);
    };

    if (tamAruPaisKokku.Active()) tamAruPaisKokku.Close();
    tamAruPaisKokku.CreateDataSet();
    // Disabled controls keep the grids still and also hold back the rows query in
    // dsAruPaisDataChange during the loop.
    h.DisableControls();
    tamAruPaisKokku.DisableControls();
    // Both cursors go back to the first row before the controls are enabled, so what reacts to the
    // enabling finds the first head. The lambda serves the normal way and the error way alike,
    // since controls left disabled would freeze the grids and stop the rows from following.
    const auto enable = [&] {
        tamAruPaisKokku.First();
        h.First();
        tamAruPaisKokku.EnableControls();
        h.EnableControls();
    };
    try {
        db::Field *val = slField(h, "P_VAL_KOOD");
        for (h.First(); !h.Eof(); h.Next()) {
            // A head without a currency gets an empty code, so with currencies together all heads
            // fall into one total row.
            const QString kood = val->IsNull() ? QString() : val->AsString().trimmed();
            if (tamAruPaisKokku.Locate(QStringLiteral("VAL_KOOD"), kood)) {
                tamAruPaisKokku.Edit();
            } else {
                tamAruPaisKokku.Append();
                slField(tamAruPaisKokku, "VAL_KOOD")->setAsString(kood);
            }
            for (const char *name : { "TASUTUD", "TASUDA", "VOLG" }) {
                db::Field *total = slField(tamAruPaisKokku, name);
                // Both parts become whole ten-thousandths before they are added: 0.1 and 0.2 are
                // 1000 and 2000, and 3000 goes back as 0.3 with no error carried into the next
                // addition.
                const qint64 sum = slScaled(total->AsFloat()) + slScaled(slField(h, name)->AsFloat());
                total->setAsFloat(double(sum) / 10000.0);
            }
            tamAruPaisKokku.Post();
        }
    } catch (...) {
        enable();
        throw;
    }
    enable();
}

void TdmOMResBaas::quAruPaisAfterClose()
{
    if (tamAruPaisKokku.Active()) tamAruPaisKokku.Close();
}

// --- problem transfers ---------------------------------------------------------------------

bool TdmOMResBaas::FindProbleemiKonto(const QString &konto)
{
    if (const TProbKontoInfo *info = ProbKontoCache->Find(konto)) {
        ProbKonto = info->ProbleemiKonto;
        ProbLisaStr = info->LisaStr;
        return true;
    }
    // KannaProbleemseksKuni calls this while it is still reading its own list in trBaasAndmed.
    // Only a transaction started here may be rolled back here, or that list would lose its
    // transaction in the middle of the loop.
    const bool started = !trBaasAndmed.Active();
    if (started) trBaasAndmed.StartTransaction();
    db::Query &q = quProbleemiKonteering;
    const auto done = [&] {
        try {
            if (q.Active()) q.Close();
            if (started && trBaasAndmed.Active()) trBaasAndmed.Rollback();
        } catch (...) {
        }
    };
    try {
        q.ParamByName(QStringLiteral("ALGNE_KONTO")).setAsString(konto);
        q.ParamByName(QStringLiteral("SUUND")).setAsInteger(GetSuund());
        q.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(dmMainData ? dmMainData->ChartId : QString());
        q.Open();
        if (q.IsEmpty()) {
            ProbKonto.clear();
            ProbLisaStr.clear();
            done();
            return false;
        }
        ProbKonto = db::col::trimmed(q, "PROBLEEMI_KONTO");
        ProbLisaStr = db::col::trimmed(q, "LISASTR");
    } catch (...) {
        done();
        throw;
    }
    done();
    auto info = std::make_unique<TProbKontoInfo>(TProbKontoInfo { konto, ProbKonto, ProbLisaStr });
    // The cache takes the pointer over. It is released only after Add has returned, so if Add
    // throws, the entry is still freed.
    ProbKontoCache->Add(info.get(), -1);
    (void)info.release();
    return true;
}

// Books one transfer for the current row of quAruRead and the current head. The mapping and the
// period are checked before any entry is created, so a refusal at that stage leaves nothing to
// undo.
void TdmOMResBaas::KannaReaProbleemseks(bool naita)
{
    const QString konto = GetPaisKontoNr();
    if (!FindProbleemiKonto(konto))
        throw EAppError(
            _(QStringLiteral("Kontole: ")) + konto + _(QStringLiteral(" ei ole määratud probleemi kontot")));
    const QDate today = QDate::currentDate();
    // The entry is dated today, or on the end date of the selection if that is not in the future.
    // With today 15 February, an end date of 31 January gives 31 January, and one of 28 February
    // gives 15 February.
    QDate kuup = today;
    if (!LoppKuup.trimmed().isEmpty() && dmMainData) {
        const QDate lopp = rtl::dateFromText(dmMainData->ExpandDateText(LoppKuup.trimmed()));
        if (lopp.isValid() && lopp <= today) kuup = lopp;
    }
    if (dmMainData) dmMainData->AssertPeriodOpen(0, kuup);
    const double summa = RoundMoney(GetReaVolg());
    MakeKanne(ProbKonto, konto, 4, summa, ProbLisaStr, slField(quAruRead, "REA_ID")->AsInteger(),
        slField(quAruRead, "HEAD_ID")->AsInteger(), GetPaisValKood(), naita, kuup, GetSuund());
}

void TdmOMResBaas::dropEntryModule(std::unique_ptr<TdmKanneDesktop> &module)
{
    module.reset();
}

// Creates an entry that moves summa from konto1 to konto2, modelled on row reaId of entry headId.
// Returns true once it is posted and false when it could not be started or filled; load, row and
// posting failures throw. Both entry modules are members and are reused by the next transfer, but
// a failed new entry drops its module so that the next transfer starts with a fresh one.
bool TdmOMResBaas::MakeKanne(const QString &konto2, const QString &konto1, int paritolu, double summa,
    const QString &selgitus, int reaId, int headId, const QString &valKood, bool naita, const QDate &kuup,
    int suund)
{
    if (!dmTolvarMainData) throw EAppError(QStringLiteral("MakeKanne: no main data module"));
    int newHeadId = 0;
    bool made = false;
    // Runs on success and on failure and swallows its own errors, because by then the outcome is
    // settled and a problem in closing must not replace it.
    const auto closeModules = [&] {
        try {
            if (KanneAlus) {
                KanneAlus->CloseKanne(false);
                if (KanneAlus->trKanne.Active()) {
                    if (made)
                        KanneAlus->trKanne.RollbackRetaining();
                    else
                        KanneAlus->trKanne.Rollback();
                }
            }
            if (KanneUus) {
                KanneUus->CloseKanne(false);
                if (KanneUus->trKanne.Active()) KanneUus->trKanne.RollbackRetaining();
            }
        } catch (...) {
        }
    };
    try {
        if (!KanneAlus) KanneAlus = std::make_unique<TdmKanneDesktop>(*dmTolvarMainData);
        const int loaded = KanneAlus->LoadKanne(headId);
        if (loaded != 0)
            throw EAppError(_(QStringLiteral("Aluseks oleva kande avamine ebaõnnestus"))
                + QStringLiteral(" (id=") + QString::number(headId) + QStringLiteral(" tulemus=")
                + QString::number(loaded) + QStringLiteral(" Viga: ") + KanneAlus->LastLoadError
                + QStringLiteral(")"));
        // The located row is more than a check: AddKandeRead copies its fields from wherever this
        // cursor stands.
        if (!KanneAlus->quKandeRead.Locate(QStringLiteral("REA_ID"), reaId))
            throw EAppError(_(QStringLiteral("Aluseks olevas kandes sobiva rea leidmine ebaõnnestus")));

        if (!KanneUus) {
            KanneUus = std::make_unique<TdmKanneDesktop>(*dmTolvarMainData);
            // The explanation is the source entry's and ours; the document
            // type must not rewrite it.
            KanneUus->AutoSelgitus = false;
        }
        newHeadId = KanneUus->NewKanne();
        bool ok = false;
        if (newHeadId > 0) {
            ok = FillKandeHead(paritolu, selgitus, valKood, kuup)
                && AddKandeRead(konto1, konto2, summa, suund);
            if (ok) {
                const int posted = KanneUus->PostKanne(true);
                if (posted != 0) {
                    // A refused entry is not made: it goes, and the refusal is
                    // told rather than counted as a booking.
                    QString why = KanneUus->GetCheckText(posted);
                    if (why.isEmpty()) why = KanneUus->GetResultText(posted);
                    KanneUus->CancelKanne(true);
                    dropEntryModule(KanneUus);
                    // The module is already gone at this point, so the handler below finds no new
                    // entry to undo and only closes the source before passing the error on.
                    throw EAppError(_(QStringLiteral("Kannet ei saanud salvestada: ")) + why);
                }
                made = true;
            }
        }
        if (!ok) {
            if (newHeadId > 0) KanneUus->CancelKanne(true);
            dropEntryModule(KanneUus);
        }
    } catch (...) {
        // Undoes what is left of the new entry in the way its state calls for. A second failure
        // during this is swallowed, so the caller is told the first error.
        if (KanneUus) {
            try {
                const int state = KanneUus->GetKandeState();
                if (state == 5)
                    KanneUus->CancelKanne(true);
                else if (state >= 0)
                    KanneUus->DeleteKanne();
            } catch (...) {
            }
            dropEntryModule(KanneUus);
        }
        closeModules();
        throw;
    }
    closeModules();
    // Comes after both modules are closed, and only for a posted entry. Batches pass naita as
    // false, so no window opens for each row.
    if (made && naita && ShowEntry) ShowEntry(newHeadId);
    return made;
}

// Fills the head of the new entry from the source entry, which MakeKanne must have loaded. The new
// document date is the source's entry date, while the entry date is the one passed in.
bool TdmOMResBaas::FillKandeHead(
    int paritolu, const QString &selgitus, const QString &valKood, const QDate &kuup)
{
    TdmKanneDesktop &uus = *KanneUus;
    const db::Query &alus = KanneAlus->quKandeHead;
    db::Query &h = uus.quKandeHead;
    const bool putInEdit = !h.Editing();
    if (putInEdit) h.Edit();
    if (paritolu >= 1) slField(h, "PARITOLU")->setAsInteger(paritolu);
    slField(h, "KANDE_KUUP")->setValue(kuup);
    slField(h, "DOK_KUUP")->setValue(slField(alus, "KANDE_KUUP")->Value());
    if (!slField(alus, "MAKSE_KUUP")->IsNull())
        slField(h, "MAKSE_KUUP")->setValue(slField(alus, "MAKSE_KUUP")->Value());
    // The explanation keeps its origin readable: a source text "Rent" and a mapping text
    // "Doubtful" give "Rent >>> Doubtful".
    uus.SetFieldText(slField(h, "KANDE_SELGITUS"),
        db::col::trimmed(alus, "KANDE_SELGITUS") + QStringLiteral(" >>> ") + selgitus);
    uus.SetFieldText(slField(h, "PROJEKT_ID"), db::col::trimmed(alus, "PROJEKT_ID"));
    uus.SetFieldText(slField(h, "DOK_TYYP"), QStringLiteral("MEM"));
    uus.SetFieldText(slField(h, "TEH_LIIK"), QString());
    uus.SetFieldText(slField(h, "VAL_KOOD"), valKood);
    uus.SetFieldText(slField(h, "PART_NIMI"), db::col::trimmed(alus, "PART_NIMI"));
    h.Post();
    // If the head is still being edited after Post, it was not accepted. The change is cancelled,
    // and false makes MakeKanne cancel the whole entry.
    if (putInEdit && h.Editing()) {
        h.Cancel();
        return false;
    }
    return true;
}

// Adds two rows with the same amount on opposite sides, so the entry balances. Apart from the
// account, side and amount, they repeat the dimensions of the source row, which keeps the
// transferred debt under the same partner, reference and contract.
bool TdmOMResBaas::AddKandeRead(const QString &konto1, const QString &konto2, double summa, int suund)
{
    TdmKanneDesktop &uus = *KanneUus;
    const db::Query &alus = KanneAlus->quKandeRead;
    db::Query &r = uus.quKandeRead;
    QStringList copied = { QStringLiteral("ALLKONTO_NR"), QStringLiteral("RVK_ID"),
        QStringLiteral("LEPING_ID"), QStringLiteral("PROJEKT_ID"), QStringLiteral("VAL_KOOD"),
        QStringLiteral("KM_KOOD"), QStringLiteral("RIIGI_KOOD"), QStringLiteral("PVK_KOOD"),
        QStringLiteral("OMAKAPIT_KOOD"), QStringLiteral("OBJKL_KOOD"), QStringLiteral("TEGEVUSALA_KOOD"),
        QStringLiteral("EMTAK_KOOD"), QStringLiteral("MM_KOOD") };
    if (dmMainData && dmMainData->StateAccounting)
        copied << QStringLiteral("R_TEH_PART_KOOD") << QStringLiteral("R_TEGEVUSALA_KOOD")
               << QStringLiteral("R_ALLIKAS_KOOD") << QStringLiteral("R_RAHAVOO_KOOD");
    for (int i = 0; i < 2; ++i) {
        r.Append();
        slField(r, "REA_SELGITUS")->setAsString(db::col::trimmed(alus, "REA_SELGITUS"));
        // A column that either side lacks is skipped, so the list may name more columns than a
        // given dataset holds.
        for (const QString &name : copied)
            if (const db::Field *from = alus.FindField(name))
                if (db::Field *to = r.FindField(name)) to->setValue(from->Value());
        uus.SetReaFieldText(QStringLiteral("ARVE_ID"), slField(alus, "ARVE_ID")->AsString());
        slField(r, "KONTO_NR")->setAsString(i == 0 ? konto1 : konto2);
        // The debt account takes back what the problem account gets.
        const bool deebet = (i == 0) == (suund == 0);
        db::Field *side = slField(r, deebet ? "D_SUM_VAL" : "K_SUM_VAL");
        db::Field *other = slField(r, deebet ? "K_SUM_VAL" : "D_SUM_VAL");
        other->Clear();
        side->setAsFloat(summa);
        r.Post();
    }
    return true;
}

// --- batches -----------------------------------------------------------------------------

void TdmOMResBaas::ShowProgress(QLabel *label, const QString &text)
{
    if (!label) return;
    label->setText(text);
    QCoreApplication::processEvents();
}

// Shows the error and asks whether to go on. EAppError carries its own message text; for other
// exceptions what() is read as UTF-8.
bool TdmOMResBaas::AskContinue(const std::exception &error)
{
    const auto *app = dynamic_cast<const EAppError *>(&error);
    const QString message = app ? app->message() : QString::fromUtf8(error.what());
    return ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
               _(QStringLiteral("Tekkis viga:")) + QStringLiteral("\n") + message + QStringLiteral("\n")
                   + _(QStringLiteral("kas jätkame?")),
               ui::mbYesNo)
        == ui::mrYes;
}

// Transfers the matching rows of the current head, group by group. Rows with a REA_TYYP other than
// 23 are passed over, and an error on one row goes to the user instead of ending the batch
// outright.
void TdmOMResBaas::KannaPaisProbleemseks()
{
    if (!FirstGroup()) return;
    do {
        db::Field *kind = nullptr;
        for (quAruRead.First(); !quAruRead.Eof(); quAruRead.Next()) {
            kind = slField(quAruRead, "REA_TYYP");
            if (kind->AsInteger() != 23) continue;
            try {
                KannaReaProbleemseks(false);
            } catch (const std::exception &e) {
                if (!AskContinue(e)) break;
            }
        }
    } while (NextGroup());
}

// Next on the heads makes the observer reopen the rows, so each call below finds the rows of the
// head just reached. With the controls of the heads disabled this would not happen, and the same
// rows would be gone through again.
void TdmOMResBaas::KannaKoikProbleemseks(QLabel *partnerLabel)
{
    for (quAruPais.First(); !quAruPais.Eof(); quAruPais.Next()) {
        ShowProgress(partnerLabel, db::col::trimmed(quAruPais, "ALLKONTO_NIMI"));
        KannaPaisProbleemseks();
    }
}

// Transfers the overdue debts as of one day for every account that has a problem account. It
// overwrites the module's whole selection and does not restore it. An empty allkonto means all
// partners. The date must be valid, since an invalid one turns into empty text and empty text
// means no limit.
void TdmOMResBaas::KannaProbleemseksKuni(
    QLabel *kontoLabel, QLabel *partnerLabel, const QString &allkonto, const QDate &kuup)
{
    const QString paev = kuup.toString(QStringLiteral("dd.MM.yyyy"));
    AlgKuup = LoppKuup = paev;
    // With the end bound empty, each KontoAlg set in the loop below becomes an equality, so one
    // pass covers exactly one account.
    KontoLopp.clear();
    AkAlg = allkonto;
    AkLopp.clear();
    ValAlg.clear();
    ValLopp.clear();
    ArveAlg.clear();
    ArveLopp.clear();
    VolaValik = 2;
    Sorteeri = 2;
    RefEraldi = true;
    ValEraldi = true;
    LepEraldi = dmMainData && dmMainData->HasContracts;
    // The period of the rows lives only in these parameters, as quAruReadBeforeOpen does not set
    // it.
    quAruRead.ParamByName(QStringLiteral("P_KUUP_ALG")).setAsDate(kuup);
    quAruRead.ParamByName(QStringLiteral("P_KUUP_LOPP")).setAsDate(kuup);

    // The list of mappings stays open during all transfers, and this transaction with it. It is
    // only read from here, so a rollback ends it without loss.
    const bool started = !trBaasAndmed.Active();
    if (started) trBaasAndmed.StartTransaction();
    db::Query &q = quKoikProbKontod;
    const auto done = [&] {
        try {
            if (q.Active()) q.Close();
            if (started && trBaasAndmed.Active()) trBaasAndmed.Rollback();
        } catch (...) {
        }
    };
    try {
        q.ParamByName(QStringLiteral("SUUND")).setAsInteger(GetSuund());
        q.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(dmMainData ? dmMainData->ChartId : QString());
        for (q.Open(); !q.Eof(); q.Next()) {
            ShowProgress(partnerLabel, _(QStringLiteral("Värskendan...")));
            // The previous account's result is closed before the selection changes, so no rows are
            // read with a mix of old heads and new conditions.
            CloseQuery();
            KontoAlg = db::col::trimmed(q, "ALGNE_KONTO");
            const QString probleemi = db::col::trimmed(q, "PROBLEEMI_KONTO");
            // A mapping without a target, or one that points back to the same account, would move
            // nothing and is left out.
            if (probleemi.isEmpty() || probleemi == KontoAlg) continue;
            ShowProgress(kontoLabel,
                KontoAlg + QStringLiteral(" >> ") + probleemi + QStringLiteral(" - ")
                    + db::col::trimmed(q, "LISASTR"));
            BuildQuery();
            // An account without overdue debts opens no heads and the loop goes on to the next
            // one.
            if (OpenQuery() && quAruPais.Active()) KannaKoikProbleemseks(partnerLabel);
        }
    } catch (...) {
        done();
        throw;
    }
    done();
}

// --- the sales subledger ---------------------------------------------------------------

TdmMyyRes::TdmMyyRes(QObject *owner)
    : TdmOMResBaas(owner)
{
    setObjectName(QStringLiteral("dmMyyRes"));
    SetRowsProcedure(QStringLiteral("MYYGIRES_READ_2"));
}

// 1 makes debit the asked side and credit the paid side, and selects the sales mappings of problem
// accounts.
int TdmMyyRes::GetSuund()
{
    return 1;
}

// --- the selection in words ------------------------------------------------------------

namespace subledger
{

// Puts the module's selection into words from the typed texts as they stand, without checking
// them. An end date gives a range; without one the text names only the start, as in "alates
// 01.01.2024".
TSelectionTexts SelectionTexts(const TdmOMResBaas &m)
{
    TSelectionTexts t;
    if (!m.LoppKuup.trimmed().isEmpty())
        t.Kuupaev = FormatRangeTextOn(_("Kuupäev"), m.AlgKuup, m.LoppKuup);
    else
        t.Kuupaev = FormatValueTextOn(_("Kuupäev"), _("alates ") + m.AlgKuup.trimmed());
    t.Konto = FormatRangeTextOn(_("Konto"), m.KontoAlg, m.KontoLopp);
    t.Allkonto = FormatRangeTextOn(_("Allkonto"), m.AkAlg, m.AkLopp);
    t.Arve = FormatRangeTextOn(_("Arve"), m.ArveAlg, m.ArveLopp);
    t.Valuuta = FormatRangeTextOn(_("Valuuta"), m.ValAlg, m.ValLopp);
    t.RefEraldi = m.RefEraldi ? _("Referentsid eraldi") : _("Referentsid koos");
    t.ValEraldi = m.ValEraldi ? _("Valuutad eraldi") : _("Valuutad koos");
    return t;
}

// The numbers are those BuildQuery tests in VolaValik, so a new choice has to be added in both
// places. An unknown one gives no suffix.
QString VolaValikSuffix(int volaValik)
{
    switch (volaValik) {
    case 0:
        return _(" - kõik");
    case 1:
        return _(" - ainult võlad");
    case 2:
        return _(" - ainult ületähtaegsed võlad");
    case 3:
        return _(" - ainult ettemaksud");
    case 4:
        return _(" - ainult võlad ja ettemaksud");
    default:
        return QString();
    }
}

} // namespace subledger
