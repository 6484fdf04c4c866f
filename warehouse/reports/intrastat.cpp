/*
 * Builds, runs and interprets the Intrastat report and its wider variant, the goods movements
 * report, which koikLiikumised selects. The settings become one SQL statement of up to four
 * SELECTs; its summed rows are read into memory, filtered by EU membership where needed and
 * grouped under headers of flow and own country. A second statement finds the document rows behind
 * one summed row, and both statements take their expressions from TIntrastatExpressions so that
 * the values match. The remaining functions check settings and codes and word the window's texts.
 */
#include "warehouse/reports/intrastat.h"

#include "common/finders/filtertext.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <array>

namespace warehouse
{

namespace
{

// The flow decides which side is the company's own: departure for a dispatch, destination for an
// arrival. The source says whether the other side is a partner or another warehouse of the
// company.
enum class frb_Flow { Dispatch, Arrival };
enum class frb_Source { Partner, OwnWarehouse };

// Gives a quoted literal for the SQL text. An invalid date would give an empty literal, so
// frb_Period tests each end before it calls this.
QString frb_Date(const QDate &date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

// The program's short date format, as every report heads its period.
QString frb_ShortDate(const QDate &date)
{
    return DateToDMYStr(rtl::toDateTime(date));
}

// The condition starts with AND and is appended to an existing WHERE clause. Both ends are
// inclusive, a period of one day becomes a plain equality, and with no valid end the result is
// empty and every date passes.
QString frb_Period(const TIntrastatSettings &s)
{
    const QString field = QStringLiteral("L_DOK_HEAD.DOK_KUUP");
    const bool from = s.perAlgus.isValid(), to = s.perLopp.isValid();
    if (from && to && s.perAlgus == s.perLopp)
        return QStringLiteral(" AND ") + field + QStringLiteral(" = ") + frb_Date(s.perAlgus);
    if (from && to)
        return QStringLiteral(" AND ") + field + QStringLiteral(" BETWEEN ") + frb_Date(s.perAlgus)
            + QStringLiteral(" AND ") + frb_Date(s.perLopp);
    if (from) return QStringLiteral(" AND ") + field + QStringLiteral(" >= ") + frb_Date(s.perAlgus);
    if (to) return QStringLiteral(" AND ") + field + QStringLiteral(" <= ") + frb_Date(s.perLopp);
    return {};
}

QString frb_Company(const TIntrastatSettings &s)
{
    // Trimmed and put in upper case because the code is compared with stored country codes in SQL:
    // " fi " becomes "FI", which equals a warehouse's "FI".
    const QString code = s.companyCountry.trimmed().toUpper();
    return code.isEmpty() ? QStringLiteral("EE") : code;
}

// The company's country goes into the text as a quoted literal: it comes from
// the company card, but a quote in it must not change the statement.
// The expressions the summed rows are grouped by and the document rows
// matched on. The company's country goes into the text as a quoted literal:
// it comes from the company card, but a quote in it must not change the
// statement.
struct TIntrastatExpressions {
    // The three country expressions are built from company, so company must stay declared before
    // them: members are initialised in the order of their declaration, not in that of this list.
    // For a partner the country of the delivery place wins over that of the partner card, and the
    // company's own comes last.
    explicit TIntrastatExpressions(const TIntrastatSettings &s)
        : company(db::QuoteLiteral(frb_Company(s)))
        , wl(QStringLiteral("COALESCE(OMA_LADU_L.RIIGI_KOOD, ") + company + QLatin1Char(')'))
        , ws(QStringLiteral("COALESCE(OMA_LADU_S.RIIGI_KOOD, ") + company + QLatin1Char(')'))
        , pc(QStringLiteral("COALESCE(PARTNER_KOHT.RIIGI_KOOD, PARTNER.RIIGI_KOOD, ") + company
              + QLatin1Char(')'))
    {
    }
    // The document row's own code wins over the head's, and the head's over the default of the
    // transaction type. The final empty text lets rows without a code form one group and match a
    // parameter with "=", which a null would not.
    const QString kind = QStringLiteral("COALESCE(L_DOK_READ.ISTAT_TEH_LIIK_KOOD, "
                                        "L_DOK_HEAD.ISTAT_TEH_LIIK_KOOD, TEH_LIIK.ISTAT_TEH_LIIK_KOOD, '')");
    // The same chain without the empty text at its end. It is needed for the IS NOT NULL test,
    // which the other form would pass for every row.
    const QString kind0 = QStringLiteral("COALESCE(L_DOK_READ.ISTAT_TEH_LIIK_KOOD, "
                                         "L_DOK_HEAD.ISTAT_TEH_LIIK_KOOD, TEH_LIIK.ISTAT_TEH_LIIK_KOOD)");
    const QString d1 = QStringLiteral("COALESCE(L_DOK_HEAD.INCOTERM_KOOD, TARNE_T.INCOTERM_KOOD, '')");
    const QString d2 = QStringLiteral("COALESCE(L_DOK_HEAD.INCOTERM_KOHT, TARNE_T.INCOTERM_KOHT, '')");
    // A missing transport mode becomes 0, the value that IntrastatCodeProblems passes over.
    const QString d3 = QStringLiteral("COALESCE(L_DOK_HEAD.TRANSP_LIIK_ID, TARNE_T.TRANSP_LIIK_ID, 0)");
    const QString origin = QStringLiteral("COALESCE(L_DOK_READ.ART_RIIGI_KOOD_P, ARTIKKEL.RIIGI_KOOD_P, '')");
    const QString company;
    const QString wl, ws, pc;
};

// Builds one SELECT for a flow and a source; BuildIntrastatQuery joins them with UNION ALL, so the
// columns must keep the same number, order and types in every variant. Values go into the text as
// quoted literals or numbers, and the statement has no parameters.
QString frb_Select(const TIntrastatSettings &s, frb_Flow flow, frb_Source source)
{
    const TIntrastatExpressions e(s);
    const QString &kind = e.kind, &kind0 = e.kind0, &d1 = e.d1, &d2 = e.d2, &d3 = e.d3, &origin = e.origin;
    const QString &wl = e.wl, &ws = e.ws, &pc = e.pc;

    const bool dispatch = flow == frb_Flow::Dispatch;
    const bool partner = source == frb_Source::Partner;
    // A dispatch runs from the source warehouse to the partner or the target warehouse, an arrival
    // from the partner or the source warehouse to the target warehouse. A move between own
    // warehouses therefore shows up in both flows: from "EE" to "FI" it is a dispatch with own
    // country "EE" and an arrival with own country "FI".
    const QString departure = dispatch ? wl : (partner ? pc : wl);
    const QString destination = dispatch ? (partner ? pc : ws) : ws;
    // These flags must follow the two choices above: wherever the source or target warehouse's
    // country is used, its OMA_LADU alias has to be joined, or the statement names an unknown
    // table.
    const bool joinSource = dispatch || !partner;
    const bool joinTarget = !dispatch || !partner;

    const QString esitus = db::QuoteLiteral(s.esitusVal);
    // Both amounts are converted to the presentation currency by the document date. SOETUS_SISSE
    // is then multiplied by the row's quantity, so 2.5 with a quantity of 4 adds 10, while
    // SOETUS_VALJA is summed as it stands.
    const QString cost = dispatch
        ? QStringLiteral("SUM(ESITUS_SUM4(L_DOK_READ.DOK_KUUP, L_DOK_READ.PVAL_KOOD, ") + esitus
            + QStringLiteral(", L_DOK_READ.SOETUS_VALJA))")
        : QStringLiteral("CAST(SUM(ESITUS_SUM4(L_DOK_READ.DOK_KUUP, L_DOK_READ.PVAL_KOOD, ") + esitus
            + QStringLiteral(", L_DOK_READ.SOETUS_SISSE)*L_DOK_READ.KOGUS) AS NUMERIC(18,4))");

    // The aliases are the names ReadIntrastatRows reads and the detail statement takes as
    // parameters, so a renamed column must change in all three places. Weights are summed with
    // eight decimals and cut to four only afterwards, which keeps small weights from vanishing row
    // by row. The quantity is converted by the article's factor, or 1 when it has none: 10 pieces
    // with a factor of 0.5 count as 5.
    QString sql = QStringLiteral("SELECT ") + kind + QStringLiteral(" AS ISTAT_TEH_LIIK_KOOD, ") + d1
        + QStringLiteral(" AS INCOTERM_KOOD, ") + d2 + QStringLiteral(" AS INCOTERM_KOHT, ") + d3
        + QStringLiteral(" AS TRANSP_LIIK_ID, ") + origin
        + QStringLiteral(
            " AS ART_RIIGI_KOOD_P,\n COALESCE(ARTIKKEL.CN8, '') AS CN8, CN8_KOOD.NIMI AS CN8_NIMI, "
            "COALESCE(ARTIKKEL.KN_YHIK_KOOD, '') AS KN_YHIK_KOOD, L_DOK_HEAD.VAL_KOOD, "
            "SUM(L_DOK_READ.KOKKU_SOOD_VAL) AS KOKKU_SOOD_VAL, "
            "cast(SUM(CAST(L_DOK_READ.NETOKAAL AS NUMERIC(18,8))) as NUMERIC(18,4)) AS NETOKAAL, "
            "cast(SUM(L_DOK_READ.KOGUS * COALESCE(ARTIKKEL.KN_YHIK_KOEF, 1.0)) as NUMERIC(18,4)) AS "
            "KOGUS,\n ")
        + cost + QStringLiteral(" AS SOETUS_SUMMA, ") + departure + QStringLiteral(" AS LAHTE_RIIK, ")
        + destination + QStringLiteral(" AS SIHT_RIIK, ")
        + (dispatch ? QStringLiteral("'L'") : QStringLiteral("'S'"))
        + QStringLiteral(
            " AS VOOG\n"
            "from L_DOK_HEAD left join L_DOK_READ on L_DOK_READ.L_DOK_HEAD_ID = L_DOK_HEAD.L_DOK_HEAD_ID "
            "join ARTIKKEL on ARTIKKEL.ART_ID = L_DOK_READ.ART_ID "
            "join TEH_LIIK on TEH_LIIK.TEH_LIIK_KOOD = L_DOK_HEAD.TEH_LIIK_KOOD "
            "left join CN8_KOOD on CN8_KOOD.CN8 = ARTIKKEL.CN8 "
            "left join TARNE_T on TARNE_T.TARNE_T_ID = L_DOK_HEAD.TARNE_T_ID");
    if (joinSource)
        sql += QStringLiteral(
            " left join OMA_LADU OMA_LADU_L on OMA_LADU_L.OMA_LADU_ID = L_DOK_READ.LAHTE_LADU");
    if (joinTarget)
        sql += QStringLiteral(
            " left join OMA_LADU OMA_LADU_S on OMA_LADU_S.OMA_LADU_ID = L_DOK_READ.SIHT_LADU");
    if (partner)
        sql += QStringLiteral(
            " join PARTNER on PARTNER.PART_ID = L_DOK_HEAD.PART_ID"
            " left join PARTNER_KOHT on PARTNER_KOHT.PART_KOHT_ID = L_DOK_HEAD.PART_KOHT_ID");
    sql += QStringLiteral(
        "\nwhere L_DOK_HEAD.STATE=0 and L_DOK_HEAD.MUUDAB_LADU = 1 and ARTIKKEL.LADUSTATUD = 1");
    // Without a source warehouse nothing left the company's stock, so such a row is no dispatch.
    // The goods movements report also leaves out warehouses that have a REALIS_PART_ID.
    if (joinSource) {
        sql += QStringLiteral(" and L_DOK_READ.LAHTE_LADU IS NOT NULL");
        if (s.koikLiikumised) sql += QStringLiteral(" and OMA_LADU_L.REALIS_PART_ID IS NULL");
    }
    if (joinTarget) {
        sql += QStringLiteral(" and L_DOK_READ.SIHT_LADU IS NOT NULL");
        if (s.koikLiikumised) sql += QStringLiteral(" and OMA_LADU_S.REALIS_PART_ID IS NULL");
    }
    // The partner filter works only in the goods movements report and only in the partner SELECT;
    // a partId of 0 means all partners.
    if (partner && s.koikLiikumised && s.partId > 0)
        sql += QStringLiteral(" and L_DOK_HEAD.PART_ID=") + QString::number(s.partId);
    if (s.tehLiikOk) sql += QStringLiteral(" and ") + kind0 + QStringLiteral(" IS NOT NULL");
    // Intrastat wants only goods that cross a border. A row from "EE" to "FI" stays and one from
    // "EE" to "EE" goes. A partner without any country counts as the company's own, so its rows
    // drop out here when the warehouse is in that country too.
    if (!s.koikLiikumised) sql += QStringLiteral(" and ") + departure + QStringLiteral("<>") + destination;
    sql += frb_Period(s);
    // Grouping repeats the full expressions of the select list. An expression changed in one place
    // only would make the statement invalid or split the sums differently.
    sql += QStringLiteral("\ngroup by ") + kind + QStringLiteral(", ") + d1 + QStringLiteral(", ") + d2
        + QStringLiteral(", ") + d3 + QStringLiteral(", ") + origin
        + QStringLiteral(", COALESCE(ARTIKKEL.CN8, ''), CN8_KOOD.NIMI, COALESCE(ARTIKKEL.KN_YHIK_KOOD, ''), "
                         "L_DOK_HEAD.VAL_KOOD, ")
        + departure + QStringLiteral(", ") + destination;
    return sql;
}

// Transaction nature codes of the declaration from 2022 (one and two digits).
constexpr std::array<const char *, 28> frb_kNatures { "1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "12",
    "21", "22", "23", "31", "32", "33", "34", "41", "42", "51", "52", "60", "71", "72", "80", "91", "99" };
// Incoterms 2020, DAT of the 2010 rules that older documents still carry,
// and XXX, the declaration's "other terms".
constexpr std::array<const char *, 13> frb_kIncoterms { "EXW", "FCA", "FAS", "FOB", "CFR", "CIF", "CPT",
    "CIP", "DAP", "DPU", "DDP", "DAT", "XXX" };

} // namespace

// The first problem found is the one returned. A period with an open end passes, and so does one
// whose two dates are equal.
QString CheckIntrastatSettings(const TIntrastatSettings &settings)
{
    if (settings.suund < 0 || settings.suund > 2) return QStringLiteral("Määrake suund");
    if (settings.perAlgus.isValid() && settings.perLopp.isValid() && settings.perLopp < settings.perAlgus)
        return QStringLiteral("Perioodi lõpp on enne algust!");
    return {};
}

QString BuildIntrastatQuery(const TIntrastatSettings &settings)
{
    // Direction 0 gives both flows, 1 leaves out arrivals and 2 leaves out dispatches. The default
    // settings thus give four SELECTs, and one direction gives two.
    std::vector<frb_Flow> flows;
    if (settings.suund != 2) flows.push_back(frb_Flow::Dispatch);
    if (settings.suund != 1) flows.push_back(frb_Flow::Arrival);
    // With a partner chosen the own-warehouse SELECTs are left out, since they carry no partner
    // filter and would add moves that are not limited to that partner.
    const bool byPartner = settings.koikLiikumised && settings.partId > 0;
    QStringList selects;
    for (frb_Flow flow : flows) {
        selects << frb_Select(settings, flow, frb_Source::Partner);
        if (!byPartner) selects << frb_Select(settings, flow, frb_Source::OwnWarehouse);
    }
    return selects.join(QStringLiteral("\nUNION ALL\n"));
}

// The pointers lead into this result's own rows. They hold only while the result lives and its
// rows are not added to or reordered.
std::vector<const TIntrastatRow *> TIntrastatResult::RowsOf(const TIntrastatHeader &header) const
{
    std::vector<const TIntrastatRow *> out;
    for (const TIntrastatRow &row : rows)
        if (row.voog == header.voog && row.OwnCountry() == header.omaRiik) out.push_back(&row);
    return out;
}

// Can be called repeatedly on one result, because headers already present are found again and not
// doubled. Rows with flow and own country L/EE, S/EE and L/EE give two headers, the first of them
// with two rows.
void AddIntrastatRows(TIntrastatResult &result, const std::vector<TIntrastatRow> &rows, bool koikLiikumised,
    const std::function<bool(const QString &)> &isEu)
{
    for (const TIntrastatRow &row : rows) {
        // A dropped row adds no header either, so no header is created without a row. With
        // koikLiikumised set, isEu is not called and may be empty.
        if (!koikLiikumised && !(isEu(row.lahteRiik) && isEu(row.sihtRiik))) continue;
        result.rows.push_back(row);
        const QString own = row.OwnCountry();
        const bool known = std::any_of(result.headers.begin(), result.headers.end(),
            [&](const TIntrastatHeader &h) { return h.voog == row.voog && h.omaRiik == own; });
        if (!known)
            result.headers.push_back({ row.voog,
                row.voog == QLatin1String("L") ? QStringLiteral("Lähetamine") : QStringLiteral("Saabumine"),
                own });
    }
}

// The query must be open already and is left open at its end. Codes are read trimmed, so later
// comparisons such as that of voog with "L" are not upset by padding.
std::vector<TIntrastatRow> ReadIntrastatRows(db::DataSet &query)
{
    std::vector<TIntrastatRow> rows;
    for (query.First(); !query.Eof(); query.Next()) {
        TIntrastatRow row;
        row.voog = db::col::trimmed(query, "VOOG");
        row.tehLiik = db::col::trimmed(query, "ISTAT_TEH_LIIK_KOOD");
        row.incoterm = db::col::trimmed(query, "INCOTERM_KOOD");
        row.incotermKoht = db::col::trimmed(query, "INCOTERM_KOHT");
        row.transpLiik = db::col::integer(query, "TRANSP_LIIK_ID");
        row.lahteRiik = db::col::trimmed(query, "LAHTE_RIIK");
        row.sihtRiik = db::col::trimmed(query, "SIHT_RIIK");
        row.paritoluRiik = db::col::trimmed(query, "ART_RIIGI_KOOD_P");
        row.cn8 = db::col::trimmed(query, "CN8");
        row.cn8Nimi = db::col::trimmed(query, "CN8_NIMI");
        row.valKood = db::col::trimmed(query, "VAL_KOOD");
        row.kokkuSoodVal = db::col::number(query, "KOKKU_SOOD_VAL");
        row.netokaal = db::col::number(query, "NETOKAAL");
        row.kogus = db::col::number(query, "KOGUS");
        row.knYhik = db::col::trimmed(query, "KN_YHIK_KOOD");
        row.soetusSumma = db::col::number(query, "SOETUS_SUMMA");
        rows.push_back(row);
    }
    return rows;
}

// Both flows are always in the statement, whatever suund says, and the VOOG parameter selects one
// of them when it runs. The common part is used in both halves, so each parameter name occurs more
// than once in the finished text.
QString BuildIntrastatDetailQuery(const TIntrastatSettings &settings)
{
    const TIntrastatExpressions e(settings);
    // The summed row is matched on the same expressions it was grouped by,
    // so an empty code on either side is an empty text, never a null.
    QString common = QStringLiteral(
        "SELECT L_DOK_HEAD.L_DOK_HEAD_ID, L_DOK_HEAD.DOK_TYYP_KOOD, L_DOK_HEAD.DOK_TEG_NIMI, "
        "L_DOK_HEAD.DOK_TEG_NR, L_DOK_HEAD.DOK_KUUP, L_DOK_HEAD.PART_ID, PARTNER.FULL_NAME AS PART_NIMI, "
        "L_DOK_READ.L_DOK_READ_ID, L_DOK_READ.ART_ID, L_DOK_READ.LISASTR, L_DOK_READ.KOGUS, ARTIKKEL.YHIK, "
        "cast(CAST(L_DOK_READ.NETOKAAL AS NUMERIC(18,8)) as NUMERIC(18,4)) AS NETOKAAL, "
        "cast(L_DOK_READ.KOGUS * COALESCE(ARTIKKEL.KN_YHIK_KOEF, 1.0) as NUMERIC(18,4)) AS KN_KOGUS, "
        "ARTIKKEL.KN_YHIK_KOOD\n"
        "from L_DOK_HEAD join L_DOK_READ on L_DOK_READ.L_DOK_HEAD_ID = L_DOK_HEAD.L_DOK_HEAD_ID "
        "join ARTIKKEL on ARTIKKEL.ART_ID = L_DOK_READ.ART_ID "
        "join TEH_LIIK on TEH_LIIK.TEH_LIIK_KOOD = L_DOK_HEAD.TEH_LIIK_KOOD "
        "left join TARNE_T on TARNE_T.TARNE_T_ID = L_DOK_HEAD.TARNE_T_ID "
        "left join OMA_LADU OMA_LADU_L on OMA_LADU_L.OMA_LADU_ID = L_DOK_READ.LAHTE_LADU "
        "left join OMA_LADU OMA_LADU_S on OMA_LADU_S.OMA_LADU_ID = L_DOK_READ.SIHT_LADU "
        "left join PARTNER on PARTNER.PART_ID = L_DOK_HEAD.PART_ID "
        "left join PARTNER_KOHT on PARTNER_KOHT.PART_KOHT_ID = L_DOK_HEAD.PART_KOHT_ID\n"
        "where L_DOK_HEAD.STATE=0 and L_DOK_HEAD.MUUDAB_LADU = 1 and ARTIKKEL.LADUSTATUD = 1 "
        "AND L_DOK_HEAD.VAL_KOOD = :VAL_KOOD AND ");
    common += e.kind + QStringLiteral(" = :ISTAT_TEH_LIIK_KOOD AND ") + e.d1
        + QStringLiteral(" = :INCOTERM_KOOD AND ") + e.d2 + QStringLiteral(" = :INCOTERM_KOHT AND ") + e.d3
        + QStringLiteral(" = :TRANSP_LIIK_ID AND ") + e.origin
        + QStringLiteral(" = :ART_RIIGI_KOOD_P AND COALESCE(ARTIKKEL.CN8, '') = :CN8 AND "
                         "COALESCE(ARTIKKEL.KN_YHIK_KOOD, '') = :KN_YHIK_KOOD");
    // The partner filter must be the same as in the summed statement, or the detail would show
    // documents that are not in the sum.
    if (settings.koikLiikumised && settings.partId > 0)
        common += QStringLiteral(" and L_DOK_HEAD.PART_ID=") + QString::number(settings.partId);
    const QString period = frb_Period(settings);
    // One SELECT covers both sources of the summed report here. The destination is the target
    // warehouse's country if there is one, then the partner's, and the last condition demands a
    // target warehouse or a partner. Partner tables are left joined for this reason, so that moves
    // without a partner stay in.
    QString dispatch = common + QStringLiteral("\nAND ") + e.wl
        + QStringLiteral(" = :LAHTE_RIIK AND COALESCE(OMA_LADU_S.RIIGI_KOOD, PARTNER_KOHT.RIIGI_KOOD, "
                         "PARTNER.RIIGI_KOOD, ")
        + e.company
        + QStringLiteral(") = :SIHT_RIIK AND L_DOK_READ.LAHTE_LADU IS NOT NULL AND (L_DOK_READ.SIHT_LADU IS "
                         "NOT NULL OR L_DOK_HEAD.PART_ID IS NOT NULL)");
    if (settings.koikLiikumised) dispatch += QStringLiteral(" and OMA_LADU_L.REALIS_PART_ID IS NULL");
    // A constant compared with the parameter switches this half on or off: for a summed row with
    // VOOG "S" it returns nothing and only the arrivals remain.
    dispatch += QStringLiteral(" AND 'L' = :VOOG") + period;
    QString arrival = common
        + QStringLiteral(
            "\nAND COALESCE(OMA_LADU_L.RIIGI_KOOD, PARTNER_KOHT.RIIGI_KOOD, PARTNER.RIIGI_KOOD, ")
        + e.company + QStringLiteral(") = :LAHTE_RIIK AND ") + e.ws
        + QStringLiteral(" = :SIHT_RIIK AND L_DOK_READ.SIHT_LADU IS NOT NULL AND (L_DOK_READ.LAHTE_LADU IS "
                         "NOT NULL OR L_DOK_HEAD.PART_ID IS NOT NULL)");
    if (settings.koikLiikumised) arrival += QStringLiteral(" and OMA_LADU_S.REALIS_PART_ID IS NULL");
    arrival += QStringLiteral(" AND 'S' = :VOOG") + period;
    // A union is sorted by column position. The fifth column is DOK_KUUP, so a column put in
    // before it would change the order.
    return dispatch + QStringLiteral("\nUNION ALL\n") + arrival + QStringLiteral("\nORDER BY 5");
}

// The settings are taken as they are; CheckIntrastatSettings is a separate step for the caller.
// The transaction is neither committed nor rolled back here.
TIntrastatResult RunIntrastat(const TIntrastatSettings &settings, db::Transaction &transaction,
    const std::function<bool(const QString &)> &isEu)
{
    db::Query query(transaction.DefaultDatabase(), &transaction);
    query.setSQL(BuildIntrastatQuery(settings));
    query.Open();
    // All rows are copied before the query closes, so the result does not depend on the query or
    // the transaction.
    const std::vector<TIntrastatRow> rows = ReadIntrastatRows(query);
    query.Close();
    TIntrastatResult result;
    AddIntrastatRows(result, rows, settings.koikLiikumised, isEu);
    return result;
}

// Start and end get a line only when they are set. The partner appears by its number, under the
// same condition as the filter in the statement, so the line is not shown when the filter had no
// effect.
QStringList IntrastatParamLines(const TIntrastatSettings &settings)
{
    QStringList lines;
    lines << (settings.suund == 0 ? QStringLiteral("Lähetamine + Saabumine")
            : settings.suund == 1 ? QStringLiteral("Lähetamine")
                                  : QStringLiteral("Saabumine"));
    if (settings.perAlgus.isValid()) lines << QStringLiteral("Alates: ") + frb_ShortDate(settings.perAlgus);
    if (settings.perLopp.isValid()) lines << QStringLiteral("Kuni: ") + frb_ShortDate(settings.perLopp);
    lines << QStringLiteral("Esitusvaluuta: ") + settings.esitusVal;
    if (settings.koikLiikumised && settings.partId > 0)
        lines << QStringLiteral("Partner: ") + QString::number(settings.partId);
    return lines;
}

QString IntrastatCaption(const TIntrastatSettings &settings)
{
    QString caption = settings.koikLiikumised ? QStringLiteral("Kauba lähetamised / saabumised")
                                              : QStringLiteral("Intrastat");
    // An open end leaves its side of the dash empty: a start alone gives the date followed by "-",
    // an end alone "-" followed by the date. With neither, the caption is the bare title.
    const bool from = settings.perAlgus.isValid(), to = settings.perLopp.isValid();
    if (from || to) {
        caption += QLatin1Char(' ');
        if (from) caption += frb_ShortDate(settings.perAlgus);
        caption += QLatin1Char('-');
        if (to) caption += frb_ShortDate(settings.perLopp);
    }
    return caption;
}

// The whole code must be in the list, not just its first digit: " 11 " passes after trimming,
// while "13" does not although "1" is listed.
bool IsIntrastatTransactionNature(const QString &code)
{
    const QByteArray key = code.trimmed().toLatin1();
    return !key.isEmpty()
        && std::any_of(frb_kNatures.begin(), frb_kNatures.end(), [&](const char *c) { return key == c; });
}

// Case does not matter here: "fob" is raised to "FOB" and found. An empty code is not in the list
// and gives false.
bool IsIncotermCode(const QString &code)
{
    const QByteArray key = code.trimmed().toUpper().toLatin1();
    return std::any_of(frb_kIncoterms.begin(), frb_kIncoterms.end(), [&](const char *c) { return key == c; });
}

bool IsIntrastatTransportMode(int code)
{
    // The modes run from 1 to 9 without 6, so 5 and 7 pass while 0 and 6 do not.
    return code >= 1 && code <= 9 && code != 6;
}

// The three checks are independent, so one row can give up to three messages. Nature "13", term
// "FOB" and mode 6 give two, for the nature and the mode; a row with empty codes and mode 0 gives
// none.
QStringList IntrastatCodeProblems(const TIntrastatRow &row)
{
    QStringList problems;
    if (!row.tehLiik.isEmpty() && !IsIntrastatTransactionNature(row.tehLiik))
        problems << QStringLiteral("Tundmatu tehingu liik: ") + row.tehLiik;
    if (!row.incoterm.isEmpty() && !IsIncotermCode(row.incoterm))
        problems << QStringLiteral("Tundmatu tarneklausel: ") + row.incoterm;
    if (row.transpLiik != 0 && !IsIntrastatTransportMode(row.transpLiik))
        problems << QStringLiteral("Tundmatu transpordi liik: ") + QString::number(row.transpLiik);
    return problems;
}

} // namespace warehouse
