/*
 * Builds the FI reports as XML documents, along two separate paths. For the consumer-credit
 * tables, account filters and directions read from the parameters become SQL: one correlated
 * journal sum per figure, placed in a common contract list that an outer query filters and groups.
 * For the statements, the report type in use on the period end is looked up, its mapped rows are
 * read and each row's formula is given a value from the report cache. Both paths end in the same
 * message and report header, with one row element per line. An unset account parameter or a
 * statement row without a value raises an error, so no file is made from incomplete figures.
 */
#include "common/declarations/fireports.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/finders/filtertext.h"
#include "common/payments/ibanhelpers.h"
#include "common/shell/helperfun.h"
#include "common/statements/arucache.h"
#include "common/statements/fimapping.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/rtl/datetime.h"

#include <cmath>

namespace fireports
{

namespace
{

// Gives an empty string both for an unset parameter and when there is no main data module.
// Trimming makes a value of blanks count as unset too, and for the account filters that emptiness
// is what FiJournalSumSql turns into an error.
QString paramStr(const char *name)
{
    QString value;
    if (dmMainData) dmMainData->Params->GetParamStr(QLatin1String(name), value, QString());
    return value.trimmed();
}

// The day must be valid: an invalid QDate formats as an empty text, which the database cannot cast
// to a date. FiJournalSumSql checks this before it calls.
QString sqlDate(const QDate &day)
{
    return QStringLiteral("CAST(") + db::QuoteLiteral(day.toString(QStringLiteral("yyyy-MM-dd")))
        + QStringLiteral(" AS DATE)");
}

IXMLNode append(const IXMLNode &parent, const char *name, const QString &text)
{
    IXMLNode child = parent->AddChild(QLatin1String(name));
    child->SetText(text);
    return child;
}

// Returns the document and hands its report element back through the last parameter, so the caller
// can append rows below the header. The elements come out in the order of the calls, so moving a
// line here changes the file's structure.
IXMLDocument fileHeader(const QString &code, const QDate &perLopp, const TFiSender &sender,
    const QDateTime &now, IXMLNode &report)
{
    IXMLDocument document = TXMLDocument::Create();
    document->Options = doNodeAutoCreate | doNodeAutoIndent;
    IXMLNode root
        = document->GetDocBinding(QStringLiteral("message"), [] { return std::make_unique<TXMLNode>(); });
    root->SetAttribute(
        QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    // The schema name carries the report code straight after the underscore-separated stem, so a
    // code of 15 would give x_aruanne15.xsd.
    root->SetAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"),
        QStringLiteral("x_aruanne") + code + QStringLiteral(".xsd"));
    IXMLNode header = root->AddChild(QStringLiteral("message_header"));
    append(header, "from", sender.from);
    append(header, "date", payments::DateTimeToIsoStr(rtl::toDateTime(now)));
    append(header, "sender", sender.name);
    append(header, "send_mail", sender.mail);
    report = root->AddChild(QStringLiteral("report"));
    IXMLNode reportHeader = report->AddChild(QStringLiteral("report_header"));
    append(reportHeader, "typeid", code);
    // The report is dated by its period end, while the date in the message header above is the
    // moment of creation.
    append(reportHeader, "timeid", payments::DateToIsoStr(rtl::toDateTime(perLopp)));
    append(reportHeader, "compiler", sender.name);
    append(reportHeader, "comp_mail", sender.mail);
    append(reportHeader, "comp_phone", sender.phone);
    return document;
}

QString number(const QVariant &value, int fixedDecimals)
{
    const double v = value.isNull() ? 0 : value.toDouble();
    return fixedDecimals > 0 ? payments::FloatToXmlStr(v, fixedDecimals, true)
                             : payments::FloatToXmlStr(v, 2, false);
}

// The contracts of every consumer-credit report with their derived columns.
// The monthly payment is the principal and interest of the schedule spread
// over its intervals: the dates of the whole schedule count, the start day
// with only the customer's own contribution too. A schedule with a single
// date has no interval to spread the payments over: its income ratio stays
// empty instead of stopping every report on a division by zero.
QString contractsSql(const QStringList &extraColumns, const QString &condition)
{
    // TAHTAEG compares the last schedule date with the start. A start on 1 January 2023, a first
    // payment on 1 February and 12 points end on 1 January 2024, 365 days later, which gives 1; a
    // 13th point makes it 396 days and gives 2. For type 1 contracts a collateral ratio of 95
    // gives 3, 90 gives 2, 70 gives 1, and 0 gives null. If the schedule holds 1200 of principal
    // and interest on 13 dates, the payment is 1200 / 12 = 100, and an income of 1000 gives a
    // ratio of 0.1.
    QString sql = QStringLiteral(
        "SELECT LI.LEPING_ID, LI.PART_ID, LI.KRED_LEP_TYYP_ID AS LEPINGU_TYYP,\n"
        "  CASE WHEN LI.L_VM_PKONTO_VALIK IN (1, 21) THEN 2\n"
        "       WHEN LI.L_VM_PKONTO_VALIK IN (2, 3, 4, 13) THEN 4\n"
        "       WHEN LI.L_VM_PKONTO_VALIK = 5 THEN 1\n"
        "       WHEN LI.L_VM_PKONTO_VALIK = 11 THEN 3 ELSE 0 END AS KATTESAAMISE_VIIS,\n"
        "  CASE WHEN DATEDIFF(DAY FROM LI.ALGUS TO DATEADD(LI.GRAAFIKU_PUNKTE - 1 MONTH TO LI.ESIMENE)) > "
        "366\n"
        "       THEN 2 ELSE 1 END AS TAHTAEG,\n"
        "  (SELECT FIRST 1 CAST(H.INTRESS / 100 AS NUMERIC(18,4)) FROM LEP_INTR_AJALUGU H\n"
        "   WHERE H.LEPING_ID = LI.LEPING_ID ORDER BY H.INTRESS_ALATES) AS INTRESS_AJALOOST,\n"
        "  CAST(LI.INTRESS / 100 AS NUMERIC(18,4)) AS INTRESS_LEPINGULT,\n"
        "  CAST(LI.KR_KULU_MAAR / 100 AS NUMERIC(18,4)) AS KULUKUSE_MAAR,\n"
        "  CASE WHEN LI.KRED_LEP_TYYP_ID <> 1 THEN 0\n"
        "       WHEN LI.LAENU_TAGATISE_SUHE > 90 THEN 3 WHEN LI.LAENU_TAGATISE_SUHE > 70 THEN 2\n"
        "       WHEN LI.LAENU_TAGATISE_SUHE > 0 THEN 1 END AS TAGATISVARA_SUHE,\n"
        "  CASE WHEN LI.KRED_LEP_TYYP_ID <> 1 THEN 0\n"
        "       WHEN LI.KLIENDI_KUUSISSETULEK > 0 THEN CAST(\n"
        "         (SELECT SUM(IIF(S.GR_SUM_TYYP IN (2, 3), G.SUMMA, 0)) / NULLIF(COUNT(DISTINCT G.KUUP) - 1, "
        "0)\n"
        "          FROM LEP_GRAAF G JOIN GR_SUMMAD S ON S.GR_SUM_ID = G.GR_SUM_ID\n"
        "          WHERE G.LEPING_ID = LI.LEPING_ID AND G.VERSIOON_L = LI.VERSIOON_L AND G.STATE = "
        "LI.STATE)\n"
        "         / LI.KLIENDI_KUUSISSETULEK AS NUMERIC(18,4))\n"
        "       ELSE LI.KUUMAKSE_SISSETULEKU_SUHE / 100 END AS SISSETULEKU_SUHE");
    // Each extra column must be a complete expression with its own AS name, without a leading
    // comma. It may refer to the contract by the alias LI, which is how the journal sums are tied
    // to their contract.
    for (const QString &column : extraColumns)
        sql += QStringLiteral(",\n  ") + column;
    sql += QStringLiteral("\nFROM LEPING_ISE LI\n"
                          "WHERE LI.STATE IN (0, 4) AND LI.LEPINGU_KLASS = 1 AND LI.ON_TARBIJAKREDIIT = 1");
    // The condition is joined without brackets, so one that contains OR has to bring its own;
    // otherwise it would let in contracts that fail the state, class and consumer-credit tests.
    if (!condition.isEmpty()) sql += QStringLiteral(" AND ") + condition;
    return sql;
}

} // namespace

// Reads the settings as they stand and judges none of them. Missing accounts are reported later by
// FiJournalSumSql, and unknown directions are replaced by FiDirection.
TFiParams ReadFiParams()
{
    TFiParams p;
    p.lepingujaagid = paramStr("LEPINGUJAAGID");
    p.laenuAndmineRvkl = paramStr("LAENU_ANDMINE_RVKL");
    p.pohiosaYleAja = paramStr("POHIOSA_YLE_AJA");
    p.intressidYleAja = paramStr("INTRESSID_YLE_AJA");
    p.sissenoudmisKontod = paramStr("FI_SISSENOUDMISKULUD_KONTOD");
    p.sissenoudmisSuund = paramStr("FI_SISSENOUDMISKULUD_SUUND");
    p.mahakandmineKontod = paramStr("LAENU_MAHAKANDMINE_KONTOD");
    p.mahakandmineSuund = paramStr("LAENU_MAHAKANDMINE_SUUND");
    if (dmMainData) {
        QDate from;
        // The default is an invalid date, which means that no separate start day is set for the
        // collection costs; BuildFiQueries tests for exactly that.
        dmMainData->Params->GetParamDate(QStringLiteral("FI_SISSENOUDMISKULUD_ALATES_KUUP"), from, QDate());
        p.sissenoudmisAlates = from;
    }
    return p;
}

// Accepts the four directions regardless of case and outer blanks, so " d-k " becomes "D-K".
// Anything else, also an empty value or "D - K" with inner blanks, gives the fallback, which is
// returned unchecked.
QString FiDirection(const QString &value, const QString &fallback)
{
    const QString v = value.trimmed().toUpper();
    for (const char *known : { "D-K", "D", "K", "K-D" })
        if (v == QLatin1String(known)) return v;
    return fallback;
}

// Produces a bracketed subselect that works only inside a query where LI is the contract. The
// period stays as the named parameters PER_LOPP and, for sums from the period start, PER_ALGUS,
// which the caller has to bind; the currency, the fixed start date and the filters are written
// into the text.
QString FiJournalSumSql(const TFiJournalSum &sum, const QString &currency)
{
    // Without accounts the sum would have no meaningful limit, so the error names the parameter to
    // fill in. The cash flow filter further down is optional and a blank one simply adds no
    // condition.
    if (sum.accountFilter.trimmed().isEmpty())
        throw EAppError(
            QStringLiteral("VIGA: Parameeter '") + sum.accountParam + QStringLiteral("' väärtustamata"));
    const QString end = QStringLiteral("CAST(:PER_LOPP AS DATE)");
    // The COALESCE turns a sum over no rows into 0. Without it a contract with no matching entries
    // would carry null into the subtraction and the comparisons of the outer queries.
    const auto side = [&](const char *column) {
        return QStringLiteral("COALESCE(SUM(ESITUS_SUMD(") + end + QStringLiteral(", KR.PVAL_KOOD, ")
            + db::QuoteLiteral(currency) + QStringLiteral(", KR.") + QLatin1String(column)
            + QStringLiteral(")), 0)");
    };
    QString value;
    if (sum.direction == QLatin1String("D-K"))
        value = side("D_SUM") + QStringLiteral(" - ") + side("K_SUM");
    else if (sum.direction == QLatin1String("D"))
        value = side("D_SUM");
    else if (sum.direction == QLatin1String("K"))
        value = side("K_SUM");
    else
        value = side("K_SUM") + QStringLiteral(" - ") + side("D_SUM");

    QString sql = QStringLiteral("(SELECT CAST(") + value
        + QStringLiteral(
            " AS NUMERIC(18,2)) FROM KANDE_READ KR WHERE KR.STATE = 0 AND KR.LEPING_ID = LI.LEPING_ID");
    // A fixed start date takes precedence over the period start. With neither, all entries up to
    // the period end count, which gives a balance instead of a turnover.
    if (sum.fromDate.isValid())
        sql += QStringLiteral(" AND KR.KANDE_KUUP BETWEEN ") + sqlDate(sum.fromDate) + QStringLiteral(" AND ")
            + end;
    else if (sum.fromStart)
        sql += QStringLiteral(" AND KR.KANDE_KUUP BETWEEN CAST(:PER_ALGUS AS DATE) AND ") + end;
    else
        sql += QStringLiteral(" AND KR.KANDE_KUUP <= ") + end;
    // Overdue means due strictly before the day that many days before the
    // period end: a row due on that very day is not yet overdue, and a row
    // without a due date never is.
    if (sum.overdueDays > 0)
        sql += QStringLiteral(" AND KR.RES_KUUP < ") + end + QStringLiteral(" - ")
            + QString::number(sum.overdueDays);
    // A partner may have a sub-account in several groups: joined to the
    // contract, each link would count the contract once more.
    if (sum.matchSubAccount)
        sql += QStringLiteral(" AND KR.ALLKONTO_NR IN (SELECT AK.ALLKONTO_NR FROM PART_AK_VAST AK WHERE "
                              "AK.PART_ID = LI.PART_ID)");
    // The brackets keep the filter one condition. A filter for several accounts may expand to
    // alternatives joined by OR, and unbracketed these would bring in entries of other contracts,
    // states and dates.
    sql += QStringLiteral(" AND (")
        + FilterTextToSQL(sum.accountFilter, QStringLiteral("KR.KONTO_NR"), true, fvkText)
        + QStringLiteral(")");
    if (!sum.cashFlowFilter.trimmed().isEmpty())
        sql += QStringLiteral(" AND (")
            + FilterTextToSQL(sum.cashFlowFilter, QStringLiteral("KR.RVK_ID"), true, fvkText)
            + QStringLiteral(")");
    return sql + QStringLiteral(")");
}

// All four queries are built together, so one unset account parameter raises the error even when
// only a report that does not use it is wanted.
TFiQueries BuildFiQueries(const TFiParams &p, const QString &currency)
{
    // The parameter name travels with the filter only for the error message; the accounts
    // themselves are in the filter text.
    const auto sum = [&](const QString &direction, bool fromStart, int overdue, bool matchSub,
                         const char *param, const QString &accounts, const QString &cashFlow = QString()) {
        TFiJournalSum s;
        s.direction = direction;
        s.fromStart = fromStart;
        s.overdueDays = overdue;
        s.matchSubAccount = matchSub;
        s.accountParam = QLatin1String(param);
        s.accountFilter = accounts;
        s.cashFlowFilter = cashFlow;
        return FiJournalSumSql(s, currency);
    };
    const QString dk = QStringLiteral("D-K");
    TFiQueries q;

    // The turnover is computed per contract in the inner select, because the outer one can filter
    // and group by its alias only from there. Contracts without a positive turnover in the period
    // drop out before counting. The interest rate is the earliest one in the history, or the
    // contract's own when there is no history, and contracts differing in any grouped value land
    // on separate lines.
    q.kaibed = QStringLiteral(
                   "SELECT LEPINGU_TYYP, KATTESAAMISE_VIIS, TAHTAEG,\n"
                   "  COALESCE(INTRESS_AJALOOST, INTRESS_LEPINGULT) AS INTRESSIMAAR, KULUKUSE_MAAR,\n"
                   "  SUM(KREDIIDI_KAIVE) AS KAIVE, COUNT(*) AS ARV, TAGATISVARA_SUHE, SISSETULEKU_SUHE\n"
                   "FROM (")
        + contractsSql(
            { sum(QStringLiteral("D"), true, 0, true, "LEPINGUJAAGID", p.lepingujaagid, p.laenuAndmineRvkl)
                + QStringLiteral(" AS KREDIIDI_KAIVE") },
            QStringLiteral("LI.JOUST_KUUP BETWEEN CAST(:PER_ALGUS AS DATE) AND CAST(:PER_LOPP AS DATE)"))
        + QStringLiteral(") C\nWHERE KREDIIDI_KAIVE > 0\n"
                         "GROUP BY LEPINGU_TYYP, KATTESAAMISE_VIIS, TAHTAEG, TAGATISVARA_SUHE,\n"
                         "  COALESCE(INTRESS_AJALOOST, INTRESS_LEPINGULT), KULUKUSE_MAAR, SISSETULEKU_SUHE");

    // The overdue columns look back 90 days although their names say 180.
    QString collection = sum(FiDirection(p.sissenoudmisSuund, QStringLiteral("K")), false, 0, false,
        "FI_SISSENOUDMISKULUD_KONTOD", p.sissenoudmisKontod);
    // With a start date the sum is built anew, since the date has to reach FiJournalSumSql, which
    // then ignores the period start. The first sum has already been built by now, so empty
    // accounts raise the error in either case.
    if (p.sissenoudmisAlates.isValid()) {
        TFiJournalSum s;
        s.direction = FiDirection(p.sissenoudmisSuund, QStringLiteral("K"));
        s.fromDate = p.sissenoudmisAlates;
        s.accountParam = QStringLiteral("FI_SISSENOUDMISKULUD_KONTOD");
        s.accountFilter = p.sissenoudmisKontod;
        collection = FiJournalSumSql(s, currency);
    }
    // The arrears are net balances, while the columns subtracted from them hold only the debits
    // that fell due before the limit. With net arrears of 300 and 250 of such debits the contract
    // adds 50 and counts once; with 350 it adds nothing. For a period end of 31 March 2024 the
    // limit is 1 January: a debit due on 31 December is included, one due on 1 January is not. A
    // contract with collection costs alone matches none of the outer conditions, so those costs
    // are not summed.
    q.jaagid = QStringLiteral(
                   "SELECT LEPINGU_TYYP, TAHTAEG, SUM(LAENU_JAAK_RMTP) AS JAAK, COUNT(*) AS ARV,\n"
                   "  SUM(IIF(POHIOSA_VOLG > 0 AND POHIOSA_VOLG > POHIOSA_VOLG_180, POHIOSA_VOLG - "
                   "POHIOSA_VOLG_180, 0))"
                   " AS VIIVISES_JAAK,\n"
                   "  SUM(IIF(POHIOSA_VOLG > 0 AND POHIOSA_VOLG > POHIOSA_VOLG_180, 1, 0)) AS VIIVISES_ARV,\n"
                   "  SUM(IIF(INTR_VOLG > 0 AND INTR_VOLG > INTR_VOLG_180, INTR_VOLG - INTR_VOLG_180, 0))"
                   " AS VIIVISES_INTRESSI_JAAK,\n"
                   "  SUM(SISSENOUDMISKULU_VOLG) AS SISSENOUDMISKULUD\n"
                   "FROM (")
        + contractsSql({ sum(dk, false, 0, true, "LEPINGUJAAGID", p.lepingujaagid)
                               + QStringLiteral(" AS LAENU_JAAK_RMTP"),
                           sum(dk, false, 0, true, "POHIOSA_YLE_AJA", p.pohiosaYleAja)
                               + QStringLiteral(" AS POHIOSA_VOLG"),
                           sum(QStringLiteral("D"), false, 90, true, "POHIOSA_YLE_AJA", p.pohiosaYleAja)
                               + QStringLiteral(" AS POHIOSA_VOLG_180"),
                           sum(dk, false, 0, true, "INTRESSID_YLE_AJA", p.intressidYleAja)
                               + QStringLiteral(" AS INTR_VOLG"),
                           sum(QStringLiteral("D"), false, 90, true, "INTRESSID_YLE_AJA", p.intressidYleAja)
                               + QStringLiteral(" AS INTR_VOLG_180"),
                           collection + QStringLiteral(" AS SISSENOUDMISKULU_VOLG") },
            QStringLiteral("LI.JOUST_KUUP <= CAST(:PER_LOPP AS DATE)"))
        + QStringLiteral(") C\nWHERE LAENU_JAAK_RMTP > 0\n"
                         "   OR (POHIOSA_VOLG > 0 AND POHIOSA_VOLG > POHIOSA_VOLG_180)\n"
                         "   OR (INTR_VOLG > 0 AND INTR_VOLG > INTR_VOLG_180)\n"
                         "GROUP BY LEPINGU_TYYP, TAHTAEG");

    // Counts partners, not contracts: a partner with two contracts of one type counts once on that
    // line, but a partner with contracts of two types counts on both lines.
    q.tarbijad = QStringLiteral(
                     "SELECT LEPINGU_TYYP, SUM(LAENU_JAAK) AS JAAK, COUNT(DISTINCT PART_ID) AS ARV\nFROM (")
        + contractsSql(
            { sum(dk, false, 0, true, "LEPINGUJAAGID", p.lepingujaagid) + QStringLiteral(" AS LAENU_JAAK") },
            QStringLiteral("LI.JOUST_KUUP <= CAST(:PER_LOPP AS DATE)"))
        + QStringLiteral(") C\nWHERE LAENU_JAAK > 0\nGROUP BY LEPINGU_TYYP");

    // The empty condition means that contracts are not limited by JOUST_KUUP here; only the dates
    // of the journal entries decide what falls into the period.
    q.mahakNouded
        = QStringLiteral("SELECT LEPINGU_TYYP, SUM(LAENU_ALLAHINDLUS) AS SUMMA, COUNT(*) AS ARV\nFROM (")
        + contractsSql({ sum(FiDirection(p.mahakandmineSuund, QStringLiteral("K-D")), true, 0, false,
                             "LAENU_MAHAKANDMINE_KONTOD", p.mahakandmineKontod)
                           + QStringLiteral(" AS LAENU_ALLAHINDLUS") },
            QString())
        + QStringLiteral(") C\nWHERE LAENU_ALLAHINDLUS > 0\nGROUP BY LEPINGU_TYYP");
    return q;
}

// Both end days belong to the validity and a missing one leaves that side open, so a type valid
// until 31 December still matches a period ending that day. When validities overlap, the first in
// the list wins. The result is an index into the list, not a type id, and -1 means no match.
int FindFiType(const std::vector<TFiTypeSource> &types, const QString &code, const QDate &day)
{
    for (std::size_t i = 0; i < types.size(); ++i) {
        const TFiTypeSource &t = types[i];
        if (t.code.trimmed() != code) continue;
        if (t.alates.isValid() && t.alates > day) continue;
        if (t.kuni.isValid() && t.kuni < day) continue;
        return int(i);
    }
    return -1;
}

// Keeps a missing value apart from zero: the sum is set only when the valuer reports success, and
// a row with an empty formula is never passed to it. Such rows stay in the result, so that
// FiStatementXml can name them.
std::vector<TFiStatementRow> FillFiStatement(const std::vector<TFiRowSource> &rows, const TFiValuer &value)
{
    std::vector<TFiStatementRow> result;
    result.reserve(rows.size());
    for (const TFiRowSource &source : rows) {
        TFiStatementRow row;
        row.rowSymbol = source.rowSymbol;
        row.selgitus = source.selgitus;
        row.formula = TdmFI_Aru_Yld::RowFormula(source.companyFormula, source.generalFormula).trimmed();
        bool found = false;
        const double v = row.formula.isEmpty() ? 0 : value(row.formula, found);
        if (found) row.summa = v;
        result.push_back(row);
    }
    return result;
}

std::vector<TFiStatementRow> ComputeFiStatement(const QString &code, const QDate &perLopp)
{
    // Closing before opening makes the types be read again instead of reusing an already open
    // result.
    TdmFI_Aru_Yld &module = FI_Aru_Yld();
    module.CloseTypes();
    module.OpenTypes();
    db::Query &types = module.quFI_AruTyyp;
    std::vector<TFiTypeSource> list;
    std::vector<int> ids;
    for (types.First(); !types.Eof(); types.Next()) {
        TFiTypeSource t;
        t.typeId = types.FieldByName(QStringLiteral("FI_ARU_TYYP_ID"))->AsInteger();
        t.code = types.FieldByName(QStringLiteral("FI_ARU_KOOD"))->AsString();
        const db::Field *alates = types.FieldByName(QStringLiteral("KASUTUSEL_ALATES"));
        const db::Field *kuni = types.FieldByName(QStringLiteral("KASUTUSEL_KUNI"));
        if (!alates->IsNull()) t.alates = alates->AsDate();
        if (!kuni->IsNull()) t.kuni = kuni->AsDate();
        // Each record must add exactly one entry, because the position in the list is used below
        // to find the same record again. Skipping a record in this loop would select the wrong
        // type.
        list.push_back(t);
    }
    const int found = FindFiType(list, code, perLopp);
    // No type in use on the period end gives an empty list rather than an error, so the caller has
    // to tell this case apart itself.
    if (found < 0) return {};
    // The mapping view holds each row with its general and company formula.
    types.First();
    // The loop above left the types at their end. The cursor has to be back on the found type
    // before the view is read, so this must stay ahead of it.
    for (int i = 0; i < found; ++i)
        types.Next();
    db::Query &view = module.quFI_AruMainFirMuut;
    std::vector<TFiRowSource> rows;
    for (view.First(); !view.Eof(); view.Next()) {
        TFiRowSource r;
        r.rowSymbol = view.FieldByName(QStringLiteral("ROW_SYMBOL"))->AsString();
        r.selgitus = view.FieldByName(QStringLiteral("SELGITUS"))->AsString();
        r.generalFormula = view.FieldByName(QStringLiteral("FORMULA_STRING_YLD"))->AsString();
        r.companyFormula = view.FieldByName(QStringLiteral("FORMULA_STRING"))->AsString();
        rows.push_back(r);
    }
    return FillFiStatement(
        rows, [](const QString &formula, bool &ok) { return GetKujuAruCacheValue(formula, ok); });
}

// Writes the period as name=value lines, with days in the form 01.03.2024. The comparison days are
// given only when the comparison is on.
QStringList FiCacheParams(const TFiPeriod &period)
{
    const auto shortDate = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    QStringList params;
    params << QStringLiteral("edPerAlg=") + shortDate(period.perAlgus)
           << QStringLiteral("edPerLopp=") + shortDate(period.perLopp)
           << QStringLiteral("cbVordlusPeriood=")
            + (period.vordlus ? QStringLiteral("true") : QStringLiteral("false"));
    if (period.vordlus)
        params << QStringLiteral("edVPAlg=") + shortDate(period.vpAlgus)
               << QStringLiteral("edVPLopp=") + shortDate(period.vpLopp);
    params << QStringLiteral("ESITUS_VAL=") + period.esitusVal
           << QStringLiteral("rgYmardTapsus=") + QString::number(period.ymardus);
    return params;
}

// Turnover reports carry both ends of the period in the name, the others only the end. For a
// company code ABC and the first quarter of 2024 the name starts with
// ABC-2024-01-01-2024-03-31-FI- or with ABC-2024-03-31-FI-, followed by the report code.
QString FiReportFileName(
    const QString &firKood, const QString &code, const QDate &perAlgus, const QDate &perLopp)
{
    const QString iso = QStringLiteral("yyyy-MM-dd");
    QString name = firKood.trimmed() + QStringLiteral("-");
    if (code == kKasumiaruanne || code == kKaibed || code == kMahakNouded)
        name += perAlgus.toString(iso) + QStringLiteral("-");
    return name + perLopp.toString(iso) + QStringLiteral("-FI-") + code + QStringLiteral(".xml");
}

IXMLDocument FiStatementXml(const QString &code, const QDate &perLopp, const TFiSender &sender,
    const QDateTime &now, const std::vector<TFiStatementRow> &rows)
{
    // All rows without a value are collected before any XML is made, so one message lists every
    // formula to correct. The test is for presence: a computed 0 passes and is written as a value.
    QStringList missing;
    for (const TFiStatementRow &row : rows)
        if (!row.summa)
            missing << row.rowSymbol.trimmed() + QStringLiteral(" (") + row.formula + QStringLiteral(")");
    if (!missing.isEmpty())
        throw EAppError(QStringLiteral("Aruande ") + code
            + QStringLiteral(" faili ei salvestatud: nende ridade valem ei andnud väärtust:\n")
            + missing.join(QLatin1Char('\n')));
    IXMLNode report;
    IXMLDocument document = fileHeader(code, perLopp, sender, now, report);
    for (const TFiStatementRow &row : rows) {
        IXMLNode node = report->AddChild(QStringLiteral("row"));
        append(node, "kirjekood", row.rowSymbol.trimmed());
        append(node, "vaartus", number(*row.summa, 0));
    }
    return document;
}

// The column names in lower case become the element names, so they have to match the names the
// file needs. Every cell goes through number, which means that only numeric columns can be
// written.
IXMLDocument FiTableXml(const QString &code, const QDate &perLopp, const TFiSender &sender,
    const QDateTime &now, const TFiTable &table)
{
    IXMLNode report;
    IXMLDocument document = fileHeader(code, perLopp, sender, now, report);
    for (const std::vector<QVariant> &values : table.rows) {
        IXMLNode node = report->AddChild(QStringLiteral("row"));
        for (int i = 0; i < table.columns.size(); ++i) {
            // Both lists may be shorter than the columns: a missing decimals entry counts as 0,
            // and a missing value is written as 0, so each row still has all its elements.
            const int decimals = i < int(table.fixedDecimals.size()) ? table.fixedDecimals[i] : 0;
            const QVariant value = i < int(values.size()) ? values[i] : QVariant();
            node->AddChild(table.columns[i].toLower())->SetText(number(value, decimals));
        }
    }
    return document;
}

} // namespace fireports
