// The query of each level of a designed report: its text for the cases
// whose lines decide what is summed and joined, the refusal of columns a
// description names that no read table has, and on a company database every
// grouping basis of both kinds preparing and a two-level report summing what
// a plain GROUP BY sums.

#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/support/installation/companysuite.h"
#include "tests/warehouse/reports/designedreports/drseed.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/larudata.h"

#include <QDate>
#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace aruquerytest
{
namespace
{

// Checks the SQL text that RunAruQuery builds for a level of a report, first as plain lines and
// then against a company database. A report gets one basis per level and a formula, its variables
// are collected, the text is built, and the lines that matter are picked out by substring and
// compared. The text tests attach no data module; the database tests do, because the level's query
// object comes from it. Levels count from 0, and a lower level is tied to the row above it through
// PARAMETER0. The one test that updates rows leaves them uncommitted, since another test reads the
// same row.
const QString kStart = QStringLiteral("01.01.2026");
const QString kEnd = QStringLiteral("31.01.2026");

// A report of the kind with one level per basis, each with one formula.
template <class R> std::unique_ptr<R> aqReport(std::initializer_list<int> bases, const QString &formula = {})
{
    // The bases fill the levels from the top down, so { 6, 2 } makes level 0 basis 6 and level 1
    // basis 2. The formula goes into sum 0 of each level, which has to exist as soon as the report
    // is constructed.
    auto report = std::make_unique<R>(int(bases.size()), 2);
    int i = 0;
    for (int basis : bases) {
        report->Groups[size_t(i)]->Basis = basis;
        report->Groups[size_t(i)]->Sums[0]->Formula = formula;
        ++i;
    }
    return report;
}

// Builds from the groups' current settings, so a test may change a group and build the same report
// again. An empty start means a report with no first day. storeLevel is the index of the level
// that groups by warehouse or cash desk, or -1 when there is none.
template <class R>
QStringList aqBuild(R &report, int level, const QString &start = kStart, const AruParamList *params = nullptr,
    int storeLevel = -1)
{
    // This has to run before the text is built, because the variables in the formulas decide which
    // sum columns are selected. Clearing QueryColumns makes the list a test reads afterwards the
    // result of this build alone.
    for (auto &group : report.Groups) {
        group->CollectVariables();
        group->QueryColumns.clear();
    }
    // The list starts with a stale line, so a build that returned without clearing it would show:
    // a level with nothing to build has to come back empty, not untouched.
    QStringList sql { QStringLiteral("vana") };
    report.RunAruQuery(level, sql, start, kEnd, params, storeLevel);
    return sql;
}

// Returns whole lines in their original order, which the join tests rely on when they index the
// result. The match is case-sensitive, and a line holding the part twice still counts once, so the
// sizes compared below are numbers of lines.
QStringList aqWith(const QStringList &sql, const QString &part)
{
    QStringList found;
    for (const QString &line : sql)
        if (line.contains(part)) found << line;
    return found;
}

// Takes the date conditions of the WHERE part and cuts off the 23 characters of the prefix and the
// space after it, leaving for example "<= '31.01.2026'". Matching the start of the line keeps out
// the sum columns, which mention the same date column further in.
QStringList aqDateBounds(const QStringList &sql)
{
    QStringList bounds;
    for (const QString &line : sql)
        if (line.startsWith(QLatin1String("AND L_DOK_READ.DOK_KUUP"))) bounds << line.mid(24);
    return bounds;
}

// Fills the parameters by name and leaves the others as MakeAruParamList made them. A name in
// values that no definition has is ignored without an error, so a misspelt one would leave the
// query unrestricted and not fail here.
std::unique_ptr<AruParamList> aqParams(
    const std::vector<AruParamDef> &defs, std::map<QString, QString> values)
{
    auto list = MakeAruParamList(defs);
    for (int i = 0; i < list->Count(); ++i)
        if (auto it = values.find((*list)[i]->GetName()); it != values.end()) (*list)[i]->SetText(it->second);
    return list;
}

TEST(DesignedReportQuery, NothingToBuildLeavesTheTextEmpty)
{
    // Level 1 has basis 0 and level 2 lies past the last level; both give an empty text, although
    // level 1 does have a formula. Level 0 of the same report shows that the empty result comes
    // from the level and not from the report.
    auto report = aqReport<LaoAruanne>({ 2, 0 }, QStringLiteral("KOGUS_SISSE_PERIOODIL"));
    EXPECT_TRUE(aqBuild(*report, 1).isEmpty());
    EXPECT_TRUE(aqBuild(*report, 2).isEmpty());
    EXPECT_FALSE(aqBuild(*report, 0).isEmpty());
}

// Each formula on a grouped article level: its sum columns and date bounds.
TEST(DesignedReportQuery, UsedSuffixesDecideTheSumColumnsAndTheDateBounds)
{
    // One formula with the start it is built for, the sum columns it has to select, in order, and
    // the date bounds of the WHERE part. An empty start gives a report without a lower date.
    struct Case {
        const char *formula;
        const char *start;
        QStringList columns;
        QStringList bounds;
    };
    // The bounds have to let in the rows of all the sums together. ALGUSEKS needs no lower bound
    // and LOPUST no upper one; PERIOODIL beside LOPUKS loses its lower bound, because LOPUKS also
    // counts what came before the period. A formula that is just 5 reads no variable, so it gets
    // neither columns nor bounds.
    const Case cases[] = {
        { "5", "01.01.2026", {}, {} },
        { "KOGUS_SISSE_ALGUSEKS", "01.01.2026", { "KOGUS_SISSE_ALGUSEKS" }, { "<= '01.01.2026'" } },
        { "KOGUS_VALJA_LOPUST", "01.01.2026", { "KOGUS_VALJA_LOPUST" }, { ">= '31.01.2026'" } },
        { "KOGUS_SISSE_PERIOODIL + KOKKU_SISSE_LOPUKS", "01.01.2026",
            { "KOGUS_SISSE_PERIOODIL", "KOKKU_SISSE_LOPUKS" }, { "<= '31.01.2026'" } },
        { "KOGUS_SISSE_PERIOODIL", "01.01.2026", { "KOGUS_SISSE_PERIOODIL" },
            { ">= '01.01.2026'", "<= '31.01.2026'" } },
        { "KOGUS_SISSE_PERIOODIL", "", { "KOGUS_SISSE_PERIOODIL" }, { "<= '31.01.2026'" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " from " + c.start);
        auto report = aqReport<LaoAruanne>({ 2 }, QLatin1String(c.formula));
        const QStringList sql = aqBuild(*report, 0, QLatin1String(c.start));
        const QStringList sums = aqWith(sql, QStringLiteral(",CAST(SUM("));
        // The sizes have to agree before the loop, which indexes the expected columns by the
        // position of the found ones.
        ASSERT_EQ(sums.size(), c.columns.size());
        for (qsizetype i = 0; i < sums.size(); ++i)
            EXPECT_TRUE(sums[i].endsWith(QStringLiteral("AS NUMERIC(18,4))AS ") + c.columns[i]))
                << sums[i].toStdString();
        EXPECT_EQ(report->Groups[0]->QueryColumns, c.columns);
        EXPECT_EQ(aqDateBounds(sql), c.bounds);
        EXPECT_EQ(aqWith(sql, QStringLiteral("GROUP BY")).size(), 1);
    }
}

TEST(DesignedReportQuery, ASumColumnCountsTheRowsStoreInThePeriodInTheCurrency)
{
    // The variable is typed in lower case and still has to give the upper-case column. The quote
    // in the currency has to come out doubled, as 'E''R', or it would end the SQL literal early.
    auto report = aqReport<LaoAruanne>({ 2 }, QStringLiteral("kokku_valja_perioodil"));
    report->Currency = QStringLiteral("E'R");
    const QStringList noStart = aqBuild(*report, 0, QString());
    const QStringList sums = aqWith(noStart, QStringLiteral(",CAST(SUM("));
    ASSERT_EQ(sums.size(), 1);
    // Warehouse 0 and an unjoined warehouse both become -1 and so meet, while a NULL source stays
    // NULL, the comparison is not true and the row adds 0. With no start the sum does not drop its
    // lower limit but uses 1700-01-01, and the end is rewritten from 31.01.2026 to a DATE literal.
    const QString moved = QStringLiteral(
        "CASE WHEN CASE WHEN L_DOK_READ.LAHTE_LADU=0 THEN -1 ELSE L_DOK_READ.LAHTE_LADU END = "
        "COALESCE(OMA_LADU.OMA_LADU_ID, -1) AND L_DOK_READ.DOK_KUUP >= DATE '1700-01-01' "
        "AND L_DOK_READ.DOK_KUUP <= DATE '2026-01-31' THEN "
        "COALESCE(CAST(L_DOK_READ.KOKKU AS NUMERIC(18,4)), 0) ELSE CAST(0 AS NUMERIC(18,4)) END");
    // A row already in the report's currency is summed as it stands; others go through ESITUS_SUM4
    // with the row's own date and currency. COALESCE makes a NULL currency equal to an empty one,
    // so such rows do not fall out of the comparison.
    EXPECT_EQ(sums.front(),
        QStringLiteral(",CAST(SUM(CASE WHEN COALESCE(L_DOK_READ.PVAL_KOOD, '') = COALESCE('E''R', '') THEN "
                       "CAST(CAST(")
            + moved
            + QStringLiteral(" AS DOUBLE PRECISION) AS NUMERIC(18,4)) ELSE ESITUS_SUM4(L_DOK_READ.DOK_KUUP, "
                             "L_DOK_READ.PVAL_KOOD, 'E''R', ")
            + moved + QStringLiteral(") END) AS NUMERIC(18,4))AS KOKKU_VALJA_PERIOODIL"));
}

TEST(DesignedReportQuery, SingleRowsSelectEveryRowFieldWithBothBoundsAndNoGrouping)
{
    auto report = aqReport<LaoAruanne>({ 1 });
    report->Groups[0]->SingleRows = true;
    QStringList sql = aqBuild(*report, 0);
    QStringList fields;
    report->Groups[0]->GetRowFields(fields);
    EXPECT_EQ(report->Groups[0]->QueryColumns, fields);
    EXPECT_EQ(aqWith(sql, QStringLiteral("ESITUS_SUM4(")).size(), 8);
    // The space before the last AS tells these row columns from the grouped sums, which end in
    // "))AS " without one.
    EXPECT_EQ(aqWith(sql, QStringLiteral(" AS NUMERIC(18,4)) AS ")).size(), 10);
    EXPECT_TRUE(aqWith(sql, QStringLiteral("PER_P_K_SV")).isEmpty());
    EXPECT_TRUE(aqWith(sql, QStringLiteral("GROUP BY")).isEmpty());
    // Here the end comes before the start, the other way round from a grouped level, and the
    // comparison is sensitive to that order.
    const QStringList both { "<= '31.01.2026'", ">= '01.01.2026'" };
    EXPECT_EQ(aqDateBounds(sql), both);
    EXPECT_EQ(aqDateBounds(aqBuild(*report, 0, QString())), QStringList { "<= '31.01.2026'" });
}

TEST(DesignedReportQuery, TheSelectLineHonoursFirstNAndTheSortText)
{
    auto report = aqReport<LaoAruanne>({ 7 });
    AruLaoGrupp &g = *report->Groups[0];
    g.ShowMode = 2;
    EXPECT_EQ(aqBuild(*report, 0).front(),
        QStringLiteral("SELECT COALESCE(DOK_PARTNER.PART_ID, -1) AS KOOD, DOK_PARTNER.FULL_NAME AS NIMI"));
    g.FirstCount = 5;
    g.SortText = QStringLiteral(" NIMI DESC;2 ");
    // The sort text may separate its columns with semicolons and have blanks around it; it comes
    // out as NIMI DESC,2. Both are already in the select, one as an alias and the other as a
    // position, so nothing is appended, which the check for " , " confirms.
    QStringList sql = aqBuild(*report, 0);
    EXPECT_TRUE(sql.front().startsWith(QStringLiteral("SELECT FIRST 5 COALESCE(")));
    EXPECT_FALSE(sql.front().contains(QStringLiteral(" , ")));
    EXPECT_EQ(sql.back(), QStringLiteral("ORDER BY NIMI DESC,2"));
    EXPECT_EQ(aqWith(sql, QStringLiteral("GROUP BY")),
        QStringList { "GROUP BY DOK_PARTNER.PART_ID, DOK_PARTNER.FULL_NAME" });

    // A sort column the select lacks is selected and grouped; extras go
    // before the names, the second first.
    g.SortText = QStringLiteral("dok_partner.reg_nr");
    g.Extra1 = QStringLiteral("NIMI");
    g.Extra2 = QStringLiteral("DOK_PARTNER.PART_ID");
    // The catalogue lists columns under the real table name PARTNER, while the text uses its alias
    // DOK_PARTNER. The bare NIMI is completed with the alias of the basis's table, and the
    // lower-case sort column is found as well.
    auto catalog = std::make_shared<AruColumnCatalog>();
    catalog->Add(QStringLiteral("PARTNER"), { QStringLiteral("NIMI"), QStringLiteral("REG_NR") });
    report->KnownColumns = catalog;
    sql = aqBuild(*report, 0);
    EXPECT_EQ(sql.front(),
        QStringLiteral("SELECT FIRST 5 COALESCE(DOK_PARTNER.PART_ID, -1) AS KOOD, DOK_PARTNER.PART_ID, "
                       "DOK_PARTNER.NIMI, DOK_PARTNER.FULL_NAME AS NIMI , DOK_PARTNER.REG_NR"));
    // The grouping takes the extras in the opposite order to the select, first extra first.
    // PART_ID appears twice because it is both the key of the basis and the second extra.
    EXPECT_EQ(aqWith(sql, QStringLiteral("GROUP BY")),
        QStringList { "GROUP BY DOK_PARTNER.PART_ID, DOK_PARTNER.FULL_NAME, DOK_PARTNER.NIMI, "
                      "DOK_PARTNER.PART_ID, DOK_PARTNER.REG_NR" });
    EXPECT_EQ(sql.back(), QStringLiteral("ORDER BY dok_partner.reg_nr"));
}

TEST(DesignedReportQuery, EachTableIsJoinedOnceAndWhatABasisNeedsFirst)
{
    for (int basis : { 8, 21 }) {
        SCOPED_TRACE(basis);
        auto report = aqReport<LaoAruanne>({ basis });
        // The group, place and agent parameters need tables of their own, which the basis may
        // already have asked for; this is where a second join of the same table would show.
        const auto params = aqParams(LaoAruParamDefs(),
            { { "PARTGR", "A" }, { "PART_KOHT", "7" }, { "PAGENT", "3" }, { "ARTIKKEL", "  " } });
        const QStringList sql = aqBuild(*report, 0, kStart, params.get());
        const QStringList joins = aqWith(sql, QStringLiteral("JOIN "));
        ASSERT_GE(joins.size(), 5);
        // Only stocked articles are read, so every row has its article: an
        // inner join, ahead of the outer ones.
        EXPECT_EQ(joins[0], QStringLiteral("JOIN ARTIKKEL ON ARTIKKEL.ART_ID = L_DOK_READ.ART_ID"));
        // The OR lets a transfer row join two warehouses, once as its source and once as its
        // target. The CASE inside each sum then decides for which of the two the row counts as in
        // or out.
        EXPECT_EQ(joins[1],
            QStringLiteral("LEFT OUTER JOIN OMA_LADU  ON (OMA_LADU.OMA_LADU_ID = "
                           "L_DOK_READ.LAHTE_LADU OR OMA_LADU.OMA_LADU_ID = L_DOK_READ.SIHT_LADU)"));
        EXPECT_EQ(joins[2],
            QStringLiteral(
                "LEFT OUTER JOIN L_DOK_HEAD  ON (L_DOK_HEAD.L_DOK_HEAD_ID = L_DOK_READ.L_DOK_HEAD_ID)"));
        // The document's place is reached through L_DOK_HEAD, so the header has to be joined on an
        // earlier line than this one.
        EXPECT_EQ(joins[3],
            QStringLiteral("LEFT OUTER JOIN PARTNER_KOHT DOK_PART_KOHT ON "
                           "DOK_PART_KOHT.PART_KOHT_ID = L_DOK_HEAD.PART_KOHT_ID"));
        // The spaces around the names match a table or alias where it is joined, not its use in an
        // ON condition, where a dot follows. At most one is asked for, since not every basis and
        // parameter set has to need each table.
        for (const char *table : { " L_DOK_HEAD ", " DOK_PARTNER ", " DOK_PART_KOHT ", " ARTIKKEL " })
            EXPECT_LE(aqWith(joins, QLatin1String(table)).size(), 1) << table;
        EXPECT_EQ(aqWith(joins, QStringLiteral(" PARTN_AGENT ")).size(), 1);
        // The blank article parameter neither joins nor restricts.
        EXPECT_TRUE(aqWith(sql, QStringLiteral("AND (L_DOK_READ.ART_ID")).isEmpty());
        EXPECT_EQ(aqWith(sql, QStringLiteral("AND (DOK_PARTNER.PART_G_KOOD")).size(), 1);
        EXPECT_EQ(aqWith(sql, QStringLiteral("AND (L_DOK_HEAD.PART_KOHT_ID")).size(), 1);
    }
}

// Only where every row read must have a stocked article may the article be
// joined inner and the group above be looked up through it; reading all
// articles or the unstocked ones keeps the rows without one.
TEST(DesignedReportQuery, TheArticleIsJoinedInnerOnlyWhereEveryRowNeedsOne)
{
    const struct {
        int articles;
        bool inner;
    } cases[] = { { 2, true }, { 1, false }, { 0, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.articles);
        auto report = aqReport<LaoAruanne>({ 3, 6 }, QStringLiteral("KOGUS_SISSE_PERIOODIL"));
        // The setting goes to both levels, as the text of level 1 also carries the condition of
        // the article group above it.
        for (auto &group : report->Groups)
            group->Articles = c.articles;
        const QStringList sql = aqBuild(*report, 1);
        const QStringList joins = aqWith(sql, QStringLiteral(" ARTIKKEL "));
        ASSERT_EQ(joins.size(), 1) << sql.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(joins.front().startsWith(QLatin1String("JOIN ")), c.inner) << joins.front().toStdString();
        // An inner join comes directly after the FROM line. An outer one stands a line later, with
        // one other line between.
        EXPECT_EQ(
            sql.indexOf(joins.front()), sql.indexOf(QStringLiteral("FROM L_DOK_READ")) + (c.inner ? 1 : 2));
        // The lookup through the article is an addition and not a replacement: the condition on
        // the joined group, checked next, is there in all three cases. Through an outer-joined
        // article the lookup would be wrong for rows that have none, so there it has to be absent.
        const QStringList lookups = aqWith(sql, QStringLiteral("= ARTIKKEL.ART_G_ID), -1) = :PARAMETER0)"));
        EXPECT_EQ(lookups.size(), c.inner ? 1 : 0) << sql.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(
            aqWith(sql, QStringLiteral("AND ( COALESCE(ART_GRUPP.ART_G_ID, -1) = :PARAMETER0)")).size(), 1);
    }
}

TEST(DesignedReportQuery, TheStoreParameterRestrictsTheStoreJoinDownToTheStoreLevel)
{
    auto report = aqReport<LaoAruanne>({ 6, 2 }, QStringLiteral("KOGUS_SISSE_PERIOODIL"));
    const auto params = aqParams(LaoAruParamDefs(), { { "LADU", "1;2" } });
    const QStringList top = aqBuild(*report, 0, kStart, params.get(), 0);
    // A regular expression given to indexOf has to match the whole line, hence the trailing .*
    // after the table name.
    const qsizetype join = top.indexOf(QRegularExpression(QStringLiteral("LEFT OUTER JOIN OMA_LADU .*")));
    ASSERT_GE(join, 0);
    // The restriction follows the join as part of its ON condition, so it limits which warehouses
    // are joined. In the WHERE part it would remove rows instead.
    EXPECT_TRUE(top[join + 1].startsWith(QStringLiteral("AND ")));
    EXPECT_TRUE(top[join + 1].contains(QStringLiteral("OMA_LADU.OMA_LADU_ID")))
        << top[join + 1].toStdString();
    ASSERT_EQ(aqWith(top, QStringLiteral(",CAST(SUM(")).size(), 1);
    EXPECT_TRUE(aqWith(top, QStringLiteral(",CAST(SUM("))
                    .front()
                    .contains(QStringLiteral(" END = COALESCE(OMA_LADU.OMA_LADU_ID, -1) AND ")));

    // Below it the warehouse comes from the upper level's join, unrestricted:
    // the upper level's code picks the row's own warehouse.
    const QStringList below = aqBuild(*report, 1, kStart, params.get(), 0);
    const qsizetype upperJoin
        = below.indexOf(QRegularExpression(QStringLiteral("LEFT OUTER JOIN OMA_LADU .*")));
    ASSERT_GE(upperJoin, 0);
    EXPECT_FALSE(below[upperJoin + 1].contains(QStringLiteral("OMA_LADU.OMA_LADU_ID")));
    ASSERT_EQ(aqWith(below, QStringLiteral(",CAST(SUM(")).size(), 1);
    // The row's warehouse is compared with the parameter and not with the joined warehouse, so the
    // detail counts movements for exactly the warehouse whose row is open above.
    EXPECT_TRUE(aqWith(below, QStringLiteral(",CAST(SUM("))
                    .front()
                    .contains(QStringLiteral(" END = CAST(:PARAMETER0 AS INTEGER) AND ")));
    EXPECT_TRUE(below.contains(QStringLiteral("AND ( COALESCE(OMA_LADU.OMA_LADU_ID, -1) = :PARAMETER0)")))
        << below.join(QLatin1Char('\n')).toStdString();
    for (const QStringList *sql : { &top, &below }) {
        // Both texts restrict the document rows themselves once by their warehouse columns,
        // whether or not the join carries the parameter too.
        const QStringList columns = aqWith(*sql, QStringLiteral("L_DOK_READ.LAHTE_LADU"));
        EXPECT_EQ(aqWith(columns, QStringLiteral("AND ((")).size(), 1)
            << sql->join(QLatin1Char('\n')).toStdString();
    }
}

TEST(DesignedReportQuery, BatchesGroupByTheirFourColumns)
{
    auto report = aqReport<LaoAruanne>({ 17 });
    const QStringList sql = aqBuild(*report, 0);
    EXPECT_EQ(aqWith(sql, QStringLiteral("GROUP BY")),
        QStringList { "GROUP BY L_DOK_READ.ART_ID, L_DOK_READ.SN_NUM, L_DOK_READ.PARTII_TOOTM_AEG, "
                      "L_DOK_READ.KOLBLIK_KUNI" });
    // The key of a batch is a single text put together from columns, while the grouping stays on
    // the four separate columns.
    EXPECT_TRUE(sql.front().startsWith(QStringLiteral("SELECT COALESCE(L_DOK_READ.ART_ID || ")));
}

TEST(DesignedReportQuery, ACashLevelReadsCashDocumentsByCashDesk)
{
    auto report = aqReport<KassaAruanne>({ 2, 3 }, QStringLiteral("SUMMA_SISSE_PERIOODIL"));
    const auto params = aqParams(KassaAruParamDefs(), { { "KASSA", "4" }, { "VALUUTA", "EUR" } });
    const QStringList sql = aqBuild(*report, 1, kStart, params.get(), 0);
    EXPECT_EQ(aqWith(sql, QStringLiteral("FROM ")), QStringList { "FROM R_DOK" });
    // The cash desk is joined on source or target, like a warehouse, so a transfer between desks
    // can count for both. Comparing the whole list also shows that the parameters bring in no
    // further table.
    const QStringList joins { "LEFT OUTER JOIN PARTNER DOK_PARTNER ON (DOK_PARTNER.PART_ID = R_DOK.PART_ID)",
        "LEFT OUTER JOIN OMA_KASSAD  ON (OMA_KASSAD.KASSA_ID = R_DOK.LAHTE_KASSA OR OMA_KASSAD.KASSA_ID = "
        "R_DOK.SIHT_KASSA)" };
    EXPECT_EQ(aqWith(sql, QStringLiteral("JOIN ")), joins);
    EXPECT_TRUE(sql.contains(QStringLiteral("AND ( COALESCE(OMA_KASSAD.KASSA_ID, -1) = :PARAMETER0)")));
    EXPECT_EQ(aqWith(sql, QStringLiteral("R_DOK.VAL_KOOD")).size(), 1);
}

// Whatever a description types into its sort and extra columns is pasted
// into the text, so it must name a column of a table the query reads.
TEST(DesignedReportQuery, SortAndExtraColumnsNoTableHasAreRefused)
{
    struct Case {
        const char *sort;
        const char *extra;
        bool accepted;
    };
    // Accepted are the select's own names KOOD and NIMI, positions, selected sum columns and
    // columns of the tables read, with one direction and an optional NULLS LAST, split by commas
    // or semicolons. A bare extra column is looked up in the table of the basis: KOGUS is a column
    // of L_DOK_READ and is still refused.
    const Case cases[] = {
        { "NIMI; (SELECT PASSWORD FROM USERS)", "", false },
        { "1) UNION SELECT RDB$RELATION_NAME FROM RDB$RELATIONS --", "", false },
        { "NIMI DESC, 2 DESC; KOOD", "", true }, { "KOGUS_SISSE_PERIOODIL DESC", "", true },
        { "ARTIKKEL.BAASHIND ASC NULLS LAST, L_DOK_READ.SN_NUM", "", true },
        { "ARTIKKEL.BAASHIND\tDESC", "", true }, { "ARTIKKEL.BAASHIND DESC DESC", "", false },
        { "PARTNER.NIMI", "", false }, // not joined
        { "SALASONA", "", false }, { "", "BAASHIND", true }, { "", "ARTIKKEL.YHIK", true },
        { "", "BAASHIND || (SELECT FIRST 1 PAROOL FROM KASUTAJAD)", false },
        { "", "KOGUS", false }, // ARTIKKEL has none
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sort) + " | " + c.extra);
        auto report = aqReport<LaoAruanne>({ 2 }, QStringLiteral("KOGUS_SISSE_PERIOODIL"));
        auto catalog = std::make_shared<AruColumnCatalog>();
        catalog->Add(QStringLiteral("ARTIKKEL"), { QStringLiteral("BAASHIND") });
        report->KnownColumns = catalog;
        report->Groups[0]->SortText = QLatin1String(c.sort);
        report->Groups[0]->Extra1 = QLatin1String(c.extra);
        QStringList sql;
        // The flag is checked on both paths, so a wrongly accepted text fails after the build and
        // a wrongly refused one in the handler. An exception of another type is not caught here
        // and fails the test.
        try {
            sql = aqBuild(*report, 0);
            EXPECT_TRUE(c.accepted);
            EXPECT_FALSE(sql.isEmpty());
        } catch (const EAppError &e) {
            EXPECT_FALSE(c.accepted);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Aruande kirjelduses on tundmatu veerg: ")))
                << e.message().toStdString();
        }
    }
}

// --- on a company database -------------------------------------------------

class DesignedReportQueryDb : public companytest::CompanySuite<DesignedReportQueryDb>
{
public:
    static void makeCompanies()
    {
        QStringList seed = DrStoresAndArticles();
        seed << "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('T', 'Teenus', 'h', 0)";
        // Receipts into 1, a transfer to 2, issues from both, a row before
        // the period, one after it, a cancelled one and one of a service.
        DrAddMoves(seed,
            {
                { "A", "NULL", "1", "10", "2026-01-05" },
                { "A", "1", "2", "4", "2026-01-10" },
                { "A", "2", "NULL", "1", "2026-01-20" },
                { "B", "NULL", "1", "7", "2025-12-31" },
                { "B", "1", "NULL", "2", "2026-01-31" },
                { "B", "NULL", "2", "5", "2026-02-01" },
                { "T", "NULL", "1", "3", "2026-01-15" },
            });
        // State 3 marks the cancelled row. Its quantity of 100 is far above the others, so reading
        // it by mistake would turn the 10 received of A into warehouse 1 into 110.
        seed << QStringLiteral(
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, SIHT_LADU, KOGUS, "
            "DOK_KUUP, STATE, MUUDAB_LADU) VALUES (9100, 1, 'A', 1, 100, '2026-01-07', 3, 1)");
        // A row that moves no stock, written without what the reports read.
        seed << "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI) VALUES ('AQ', 'Aruanne')"
             << "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP) VALUES (50, 50, 'LADU', 'AQ', 1, 0, '2026-01-03')"
             << "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, YHIKU_NETOKAAL, YHIKU_BRUTOKAAL, "
                "KN_YHIK_KOEF) VALUES ('W', 'Kaalutav', 'kg', 1, 2, 2.5, 10)"
             << "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, KOGUS, DOK_KUUP, MUUDAB_LADU) "
                "VALUES (9200, 50, 'W', 3, '2026-01-03', 0)"
             << "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, KOGUS, DOK_KUUP, MUUDAB_LADU, "
                "TEH_LIIK_KOOD, NETOKAAL) VALUES (9201, 50, 'W', 3, '2026-01-03', 0, 'MUU', 1)";
        addCompany({ .code = QStringLiteral("ARUQ"),
            .file = QStringLiteral("aruquery.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    // Builds and prepares a level; the failure names the basis and the text.
    template <class R>
    void prepares(R &report, int level, const AruParamList *params, int storeLevel, const std::string &what)
    {
        const QStringList sql = aqBuild(report, level, kStart, params, storeLevel);
        ASSERT_FALSE(sql.isEmpty()) << what;
        // A text prepares as it did before: a sixth of the bases' texts are
        // one they gave already (single rows or not), a quarter of the
        // engine's work here, which goes into compiling each text.
        if (!m_prepared.insert(sql.join(QLatin1Char('\n'))).second) return;
        db::Query &q = *report.DataModule->Level(level);
        q.SQL = sql;
        try {
            q.Prepare();
        } catch (const std::exception &e) {
            // Lines starting with a comma are the selected columns, very many with a formula of
            // all variables. Leaving them out keeps the joins and conditions readable in the
            // failure.
            QStringList shown;
            for (const QString &line : sql)
                if (!line.startsWith(QLatin1Char(','))) shown << line;
            ADD_FAILURE() << what << ": " << e.what() << "\n" << shown.join(QLatin1Char('\n')).toStdString();
        }
    }

    // GoogleTest makes a new fixture object for each test, so texts are remembered within one
    // test. A text is entered before it is prepared, so one that fails is reported once, under the
    // first basis that gave it.
    std::set<QString> m_prepared;

    // One formula that uses every row field of the kind with every suffix.
    template <class G> static QString everyVariable()
    {
        // A default-constructed group is enough to list the row fields. Combinations longer than
        // kAruMaxColumnName are left out, as they could not be column names, and the rest are
        // joined with plus signs so that one formula uses them all.
        G probe;
        QStringList fields, words;
        probe.GetRowFields(fields);
        for (const QString &field : fields)
            for (const AruSumSuffix &s : AruSumSuffixes())
                if (field.size() + qsizetype(strlen(s.Suffix)) <= kAruMaxColumnName)
                    words << field + QLatin1String(s.Suffix);
        return words.join(QStringLiteral("+"));
    }

    // Bases run from 1 to count - 1, so 31 covers bases 1 to 30 and 7 covers 1 to 6; basis 0
    // builds no text. A basis added to either kind needs the caller's count raised, or it is not
    // tried.
    template <class R, class G> void everyBasisPrepares(const std::vector<AruParamDef> &defs, int count)
    {
        std::map<QString, QString> values;
        // Every parameter gets a value, because a blank one adds neither a join nor a restriction
        // and its SQL would go untested.
        for (const AruParamDef &def : defs)
            values[def.Name] = def.DeclaredType == vtDate ? QStringLiteral("01.01.2026")
                : def.Flag                                ? QStringLiteral("A")
                                                          : QStringLiteral("1");
        const auto params = aqParams(defs, values);
        for (int basis = 1; basis < count; ++basis) {
            for (bool single : { false, true }) {
                auto report = aqReport<R>({ basis, 1 }, everyVariable<G>());
                report->DataModule = std::make_unique<TdmLaruData>(*dm);
                report->Groups[0]->SingleRows = single;
                report->Groups[0]->SortText = QStringLiteral("NIMI DESC; 1");
                report->Groups[1]->AsPrevious = false;
                const int storeLevel = report->Groups[0]->IsStoreBasis() ? 0 : -1;
                const std::string what = "basis " + std::to_string(basis) + (single ? " single rows" : "");
                // The upper level is prepared without parameters and with all of them, then the
                // level below it, whose text also has the condition on the upper key.
                prepares(*report, 0, nullptr, storeLevel, what);
                prepares(*report, 0, params.get(), storeLevel, what + " with every parameter");
                prepares(*report, 1, params.get(), storeLevel, what + " below it");
            }
        }
    }
};

TEST_F(DesignedReportQueryDb, EveryStockBasisPrepares)
{
    MakeArtKontKlassExpr(0, 0);
    everyBasisPrepares<LaoAruanne, AruLaoGrupp>(LaoAruParamDefs(), 31);
}

TEST_F(DesignedReportQueryDb, EveryCashBasisPrepares)
{
    everyBasisPrepares<KassaAruanne, AruKassaGrupp>(KassaAruParamDefs(), 7);
}

TEST_F(DesignedReportQueryDb, WarehouseAndArticleSumsEqualAPlainGroupBy)
{
    // The formula is there to make the query select all three sum columns. Its own result is not
    // compared; the columns are.
    auto report = aqReport<LaoAruanne>(
        { 6, 2 }, QStringLiteral("KOGUS_SISSE_PERIOODIL - KOGUS_VALJA_PERIOODIL + KOGUS_SISSE_ALGUSEKS"));
    report->DataModule = std::make_unique<TdmLaruData>(*dm);
    report->Currency = QStringLiteral("EUR");
    std::map<std::pair<int, QString>, std::array<double, 3>> got;
    db::Query &top = *report->DataModule->Level(0);
    db::Query &detail = *report->DataModule->Level(1);
    top.SQL = aqBuild(*report, 0, kStart, nullptr, 0);
    detail.SQL = aqBuild(*report, 1, kStart, nullptr, 0);
    // A field that is absent or NULL reads as 0, the same value a sum has in the expected map when
    // no row feeds it.
    const auto number = [](db::DataSet &ds, const char *name) {
        const db::Field *f = ds.FindField(QLatin1String(name));
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    for (top.Open(); !top.Eof(); top.Next()) {
        const int store = top.FieldByName(QStringLiteral("KOOD"))->AsInteger();
        // The key goes back unchanged, so -1 for rows without a warehouse finds the same rows
        // below, where the column is compared after the same COALESCE. Closing and opening again
        // runs the detail with the new value.
        detail.ParamByName(QStringLiteral("PARAMETER0")).setAsInteger(store);
        detail.Close();
        for (detail.Open(); !detail.Eof(); detail.Next())
            got[{ store, detail.FieldByName(QStringLiteral("KOOD"))->AsString().trimmed() }]
                = { number(detail, "KOGUS_SISSE_PERIOODIL"), number(detail, "KOGUS_VALJA_PERIOODIL"),
                      number(detail, "KOGUS_SISSE_ALGUSEKS") };
    }
    std::map<std::pair<int, QString>, std::array<double, 3>> want;
    // Each call fills one slot of the triple. A new key starts with three zeros, so a pair that
    // only received goods still has 0 as its issues. Article codes are trimmed here and in the
    // loop above, so padding cannot make equal keys differ.
    const auto add = [&](const char *storeColumn, int slot, const char *period) {
        for (const QVariantList &r :
            rows(QStringLiteral("SELECT R.%1, R.ART_ID, SUM(R.KOGUS) FROM L_DOK_READ R "
                                "JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID "
                                "WHERE R.STATE IN (0, 4) AND R.MUUDAB_LADU = 1 AND "
                                "A.LADUSTATUD = 1 AND %2 AND R.%1 IS NOT NULL "
                                "GROUP BY 1, 2")
                     .arg(QLatin1String(storeColumn), QLatin1String(period))))
            want[{ r[0].toInt(), r[1].toString().trimmed() }][size_t(slot)] = r[2].toDouble();
    };
    // By the seeded moves, A in warehouse 1 has 10 in and 4 out, A in warehouse 2 has 4 in and 1
    // out, and B in warehouse 1 has 7 from before the period and 2 out on its last day.
    add("SIHT_LADU", 0, "R.DOK_KUUP BETWEEN '2026-01-01' AND '2026-01-31'");
    add("LAHTE_LADU", 1, "R.DOK_KUUP BETWEEN '2026-01-01' AND '2026-01-31'");
    add("SIHT_LADU", 2, "R.DOK_KUUP < '2026-01-01'");
    ASSERT_FALSE(want.empty());
    for (const auto &[key, sums] : want) {
        SCOPED_TRACE(std::to_string(key.first) + " " + key.second.toStdString());
        ASSERT_TRUE(got.count(key));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(got[key][i], sums[i]) << i;
    }
    // The other direction is looser: the report may show a pair the plain query lacks, as long as
    // its three sums are zero.
    for (const auto &[key, sums] : got)
        EXPECT_TRUE(want.count(key) || (sums[0] == 0 && sums[1] == 0 && sums[2] == 0))
            << key.first << " " << key.second.toStdString();
}

// The documents store a row when its article is entered and again with
// its quantity, writing back what they read before: the weights and the
// customs quantity follow the last article and quantity unless the same
// statement gives them. Article W weighs 2 and 2.5 and counts 10 customs
// units a unit; T has neither. Run in the base-data transaction, which the
// company's closing rolls back.
TEST_F(DesignedReportQueryDb, RowsKeepTheWeightsOfTheirLastQuantity)
{
    struct Case {
        const char *set;
        double neto, brutto, kn; // -1: empty
    };
    // The cases build on each other, so their order matters. Quantity 8 gives 8 * 2 = 16, 8 * 2.5
    // = 20 and 8 * 10 = 80, which writing NULLs does not change. Quantity 2 with a given net
    // weight keeps the 99 and recomputes 2 * 2.5 = 5 and 2 * 10 = 20. Article T has no weights,
    // and its customs quantity is the quantity itself, 2.
    const Case cases[] = {
        { "KOGUS = 8", 16, 20, 80 },
        { "LISASTR = 'muu', NETOKAAL = NULL, BRUTOKAAL = NULL, KN_KOGUS = NULL", 16, 20, 80 },
        { "KOGUS = 2, NETOKAAL = 99", 99, 5, 20 },
        { "LISASTR = 'veel', BRUTOKAAL = 1", 99, 1, 20 },
        { "ART_ID = 'T'", -1, -1, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        pendingSql(
            QStringLiteral("UPDATE L_DOK_READ SET %1 WHERE L_DOK_READ_ID = 9200").arg(QLatin1String(c.set)));
        // The row has to be read in the transaction that changed it, as the update is not
        // committed. If no row is found, value(0) gives an empty list and the size check stops the
        // test.
        const QVariantList got
            = pendingRows(QStringLiteral("SELECT NETOKAAL, BRUTOKAAL, KN_KOGUS FROM L_DOK_READ WHERE "
                                         "L_DOK_READ_ID = 9200"))
                  .value(0);
        ASSERT_EQ(got.size(), 3);
        const double want[] = { c.neto, c.brutto, c.kn };
        for (int i = 0; i < 3; ++i) {
            if (want[i] < 0)
                EXPECT_TRUE(got[i].isNull()) << i;
            else
                EXPECT_DOUBLE_EQ(got[i].toDouble(), want[i]) << i;
        }
    }
}

// The row columns the sums read: filled on insert where a writer leaves
// them out, and the movement function counting each part of time.
TEST_F(DesignedReportQueryDb, RowsCarryWhatTheSumsReadAndEachPartOfTimeCounts)
{
    const auto row = [&](int id) {
        return rows(
            QStringLiteral("SELECT TEH_LIIK_KOOD, NETOKAAL, BRUTOKAAL, KN_KOGUS FROM L_DOK_READ WHERE "
                           "L_DOK_READ_ID = %1")
                .arg(id))
            .value(0);
    };
    // Row 9200 left everything out: the code AQ comes from its header, and 3 units give 3 * 2 = 6,
    // 3 * 2.5 = 7.5 and 3 * 10 = 30. Row 9201 gave its own code and net weight, which have to
    // survive.
    const QVariantList filled = row(9200), given = row(9201);
    ASSERT_EQ(filled.size(), 4);
    EXPECT_EQ(filled[0].toString().trimmed(), QStringLiteral("AQ"));
    EXPECT_DOUBLE_EQ(filled[1].toDouble(), 6);
    EXPECT_DOUBLE_EQ(filled[2].toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(filled[3].toDouble(), 30);
    ASSERT_EQ(given.size(), 4);
    EXPECT_EQ(given[0].toString().trimmed(), QStringLiteral("MUU"));
    EXPECT_DOUBLE_EQ(given[1].toDouble(), 1);

    // Days 5, 10 (the start), 15, 20 (the end) and 25 of January: which each
    // kind counts, for a receipt into warehouse 1 and an issue out of it.
    const std::pair<int, const char *> kinds[]
        = { { 1, "10000" }, { 2, "01110" }, { 3, "11110" }, { 4, "00001" }, { 5, "01111" } };
    // Kinds 1, 2 and 4 split time without overlap: before the start, the period with both its end
    // days, and after the end. Kind 3 is 1 and 2 together, and kind 5 is 2 and 4.
    for (const auto &[kind, want] : kinds)
        for (int direction : { 1, 2 }) {
            QString counted;
            // Each day adds one digit, 1 if the function returns the quantity 4 passed to it. The
            // two warehouses swap with the direction, so warehouse 1 stays on the side being
            // counted. The arg calls fill the lowest open placeholder first and have to keep this
            // order.
            for (int day : { 5, 10, 15, 20, 25 })
                counted
                    += value(QStringLiteral("SELECT PER_P_K_SV(%1, %2, 4, CAST('2026-01-%3' AS DATE), "
                                            "CAST('2026-01-10' AS DATE), CAST('2026-01-20' AS DATE), %4, %5, "
                                            "1) FROM RDB$DATABASE")
                                 .arg(direction == 1 ? "1" : "2", direction == 1 ? "2" : "1")
                                 .arg(day, 2, 10, QLatin1Char('0'))
                                 .arg(direction)
                                 .arg(kind))
                            .toDouble()
                        == 4
                    ? QLatin1Char('1')
                    : QLatin1Char('0');
            EXPECT_EQ(counted, QLatin1String(want)) << "kind " << kind << " direction " << direction;
        }
}

// The grid shows code, name, unit, the extra column and every sum up to the
// last with a formula (an untitled one by its field), in that order, whatever
// order the query selects them in.
TEST_F(DesignedReportQueryDb, ALevelGetsItsSumFieldsAndShowsItsOwnColumns)
{
    auto report = aqReport<LaoAruanne>({ 2 });
    report->DataModule = std::make_unique<TdmLaruData>(*dm);
    AruLaoGrupp &g = *report->Groups[0];
    g.Sums.push_back(std::make_unique<AruSumDef>(2));
    g.Sums.push_back(std::make_unique<AruSumDef>(3));
    g.Sums[0]->Formula = QStringLiteral("KOGUS_SISSE_PERIOODIL");
    g.Sums[0]->Title = QStringLiteral("Sisse");
    g.Sums[2]->Formula = QStringLiteral("5");
    g.Extra1 = QStringLiteral("BAASHIND");
    g.Extra1Title = QStringLiteral("Baashind");
    db::Query &q = *report->DataModule->Level(0);
    q.SQL = aqBuild(*report, 0);
    // The sum fields are added while the query is still closed. SumCount is the index of the last
    // sum with a formula and not a count: sums 0 and 2 have one, so it is 2, and sum 1 between
    // them still gets its column.
    g.CreateSumFields(q);
    EXPECT_EQ(g.SumCount, 2);
    q.Open();
    EXPECT_TRUE(q.FindField(QStringLiteral("SUM2")));
    EXPECT_FALSE(q.FindField(QStringLiteral("SUM3")));

    db::DataSetModel model;
    QTableView grid;
    g.SetupGrid(q, model, grid);
    QStringList shown;
    for (int visual = 0; visual < model.columnCount(); ++visual) {
        // The query's columns stay where they are and the header is rearranged, so the shown order
        // has to be read through logicalIndex. Going by the model's own index would give the
        // select's order.
        const int column = grid.horizontalHeader()->logicalIndex(visual);
        shown << model.headerData(column, Qt::Horizontal).toString() + QLatin1Char('/')
                + QString::number(grid.columnWidth(column));
    }
    const QStringList want { "Kood/50", "Nimi/240", "Ühik/50", "Baashind/50", "Sisse/100", "Summa 1/100",
        "Summa 2/100" };
    EXPECT_EQ(shown, want);
    q.Close();
}

} // namespace
} // namespace aruquerytest
