// The levels of a designed report run on a company database: each level's
// query written by hand over fixed rows, opened master to detail with the
// upper codes as parameters, following moves in the upper levels, working
// out the sums from the groups' formulas, hiding zero rows, telling a bad
// formula once, showing codes and names, and filling the printout.

#include "common/masterdata/ladumaindata.h"
#include "common/shell/dynmas.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/rtl/datetime.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/laduprintbase.h"
#include "warehouse/reports/designed/larudata.h"

#include <QCoreApplication>
#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace arulevelstest
{
namespace
{

// A select of fixed rows: the columns of the first row name them.
QString drlRows(const QStringList &columns, const QList<QStringList> &rows, const QString &where)
{
    // Each row becomes its own select from RDB$DATABASE, Firebird's table of one row: SELECT 'A'
    // AS KOOD, 'Alfa' AS NIMI, 10.0 AS KOGUS FROM RDB$DATABASE. The values are SQL text, so
    // strings bring their own quotes. There must be at least one row, and a value in it for each
    // column.
    QStringList selects;
    for (const QStringList &row : rows) {
        QStringList values;
        for (qsizetype i = 0; i < columns.size(); ++i)
            values << row[i] + QStringLiteral(" AS ") + columns[i];
        selects << QStringLiteral("SELECT ") + values.join(QStringLiteral(", "))
                + QStringLiteral(" FROM RDB$DATABASE");
    }
    // UNION ALL keeps equal rows. Only three columns come out, so P0 and P1 serve the condition
    // without becoming fields of the level. The condition follows the alias directly and must
    // begin with a blank.
    return QStringLiteral("SELECT KOOD, NIMI, KOGUS FROM (") + selects.join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(") T") + where;
}

// Level 0: A twice (one code, two rows), B with nothing, C. Level 1 under
// each: A1 A2 | B1 | C1 C0. Level 2 under A1 and C1.
const QString drlLevel0 = drlRows({ "KOOD", "NIMI", "KOGUS" },
    { { "'A'", "'Alfa'", "10.0" }, { "'A'", "'Alfa teine'", "7.0" }, { "'B'", "'Beeta'", "0.0" },
        { "'C'", "'Tsee'", "5.0" } },
    QString());
const QString drlLevel1 = drlRows({ "P0", "KOOD", "NIMI", "KOGUS" },
    { { "'A'", "'A1'", "'A yks'", "1.0" }, { "'A'", "'A2'", "'A kaks'", "2.0" },
        { "'B'", "'B1'", "'B yks'", "4.0" }, { "'C'", "'C1'", "'C yks'", "3.0" },
        { "'C'", "'C0'", "'C null'", "0.0" } },
    QStringLiteral(" WHERE T.P0 = :PARAMETER0"));
const QString drlLevel2 = drlRows({ "P0", "P1", "KOOD", "NIMI", "KOGUS" },
    { { "'A'", "'A1'", "'A1x'", "'x'", "1.5" }, { "'A'", "'A1'", "'A1y'", "'y'", "2.5" },
        { "'C'", "'C1'", "'C1x'", "'x'", "9.0" } },
    QStringLiteral(" WHERE T.P0 = :PARAMETER0 AND T.P1 = :PARAMETER1"));

// A stock report of three levels whose formulas the test sets, run on
// hand-written level queries.
struct DrlRun {
    // Four groups with three sum columns each, but only three levels have a query; the fourth
    // group serves the tests of a group without a level.
    LaoAruanne aru { 4, 3 };
    explicit DrlRun(TdmTolvarMainData &dm)
    {
        aru.DataModule = std::make_unique<TdmLaruData>(dm);
        aru.StartDate = rtl::toDateTime(QDate(2026, 1, 1));
        aru.EndDate = rtl::toDateTime(QDate(2026, 1, 31));
        // Without a formula a level's sums would all be null, which counts as zero, and the
        // default hiding of zero rows would leave the level empty.
        for (int i = 0; i < 3; ++i) {
            aru.Groups[size_t(i)]->Basis = 3;
            sum(i, 0)->Formula = QStringLiteral("KOGUS");
        }
    }
    AruSumDef *sum(int level, int index) { return aru.Groups[size_t(level)]->Sums[size_t(index)].get(); }
    AruLaoGrupp &group(int level) { return *aru.Groups[size_t(level)]; }
    db::Query &level(int n) { return *aru.DataModule->Level(n); }
    // Prepares and opens the levels as a run does.
    QString sql[3] = { drlLevel0, drlLevel1, drlLevel2 };
    void open(int levels = 3)
    {
        // All levels are set, prepared and bound before the first is opened, because opening goes
        // through the Levels list and the sums are worked out by the bound events.
        for (int i = 0; i < levels; ++i) {
            level(i).setSQL(sql[i]);
            level(i).Prepare();
            aru.Levels.push_back(&level(i));
            aru.BindLevelEvents(i, false);
        }
        aru.Opening = true;
        // The guard clears Opening when an exception ends the function too; a bad formula or a
        // database error leaves OpenLevels that way.
        struct Off {
            bool &flag;
            ~Off() { flag = false; }
        } off { aru.Opening };
        aru.OpenLevels(0, -1);
    }
    // Lists the codes in view, reading on until no more rows come. The rows are read by number and
    // the position is put back, because a lasting move here would re-open the levels below and
    // change what the test looks at.
    QStringList codes(int n)
    {
        QStringList out;
        db::Query &q = level(n);
        const int at = q.RecNo();
        for (int row = 0; row < q.shownRowCount() || q.fetchRows(1) > 0; ++row)
            out << q.valueAt(row, q.FieldByName(QStringLiteral("KOOD"))->Index()).toString().trimmed();
        if (at >= 0) q.setRecNo(at);
        return out;
    }
    // Trimmed because literals of different lengths joined by a union can come back padded with
    // blanks.
    QString code(int n) { return level(n).FieldByName(QStringLiteral("KOOD"))->AsString().trimmed(); }
    QVariant value(int n, const char *field) { return level(n).FieldByName(QLatin1String(field))->Value(); }
};

// Gives the message of what f throws, or an empty string if it throws nothing. An exception
// outside the three types passes through and fails the test.
template <class F> QString drlErrorOf(F &&f)
{
    try {
        f();
    } catch (const EAppError &e) {
        return e.message();
    } catch (const db::DbError &e) {
        return e.message();
    } catch (const EDynMasError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

class AruLevels : public companytest::ProgramSuite<AruLevels>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("ARUL"),
            .file = QStringLiteral("arulevels.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'") });
        // The rows put in by commonSql are the ones the test of codes and names looks up by key:
        // class 7, country ZQ and unit ZKG.
        commonSql(QStringLiteral(
            "INSERT INTO ART_KONT_KLASSID (ART_KONT_KLASS_ID, ART_KONT_KLASS_NIMI) VALUES (7, 'Kaubad')"));
        commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI) VALUES ('ZQ', 'Zeta riik')"));
        commonSql(QStringLiteral(
            "INSERT INTO ART_KN_YHIKUD (KN_YHIK_KOOD, KN_MOOTYHIK) VALUES ('ZKG', 'kg neto')"));
    }
};

TEST_F(AruLevels, LevelsOpenWithTheUpperCodesAndFollowOnlyChangedCodes)
{
    DrlRun run(*dm);
    run.open();
    EXPECT_FALSE(run.aru.Opening);
    // B's sum is 0 and zero rows are hidden by default.
    EXPECT_EQ(run.codes(0), (QStringList { "A", "A", "C" }));
    EXPECT_EQ(run.codes(1), (QStringList { "A1", "A2" }));
    EXPECT_EQ(run.codes(2), (QStringList { "A1x", "A1y" }));
    EXPECT_EQ(run.level(2).ParamByName(QStringLiteral("PARAMETER0")).AsString(), QStringLiteral("A"));
    EXPECT_EQ(run.level(2).ParamByName(QStringLiteral("PARAMETER1")).AsString(), QStringLiteral("A1"));

    int opened1 = 0, opened2 = 0;
    bool openingSeen = false;
    // Added after open(), so the first opening is not counted. Both expressions after the
    // condition belong to it, joined by the comma.
    run.level(1).addObserver([&](db::DataEvent e, int) {
        if (e == db::DataEvent::Opened) ++opened1, openingSeen = run.aru.Opening;
    });
    run.level(2).addObserver([&](db::DataEvent e, int) { opened2 += e == db::DataEvent::Opened; });

    // The second A row has the same code: nothing below moves.
    run.level(0).Next();
    EXPECT_EQ((std::pair { opened1, opened2 }), (std::pair { 0, 0 }));
    // C: both levels below follow, the lowest under C's first row.
    run.level(0).Next();
    // Level 2 depends on both upper codes and both have changed, yet it is opened once, not once
    // for each.
    EXPECT_EQ((std::pair { opened1, opened2 }), (std::pair { 1, 1 }));
    EXPECT_TRUE(openingSeen);
    EXPECT_FALSE(run.aru.Opening);
    EXPECT_EQ(run.codes(1), (QStringList { "C1" }));
    EXPECT_EQ(run.codes(2), (QStringList { "C1x" }));
    EXPECT_FALSE(run.aru.LevelParamsChanged(1));
    EXPECT_FALSE(run.aru.LevelParamsChanged(2));
    // A move in the middle level leaves the upper one alone.
    run.level(0).First();
    opened1 = opened2 = 0;
    run.level(1).Next();
    EXPECT_EQ(run.code(1), QStringLiteral("A2"));
    EXPECT_EQ((std::pair { opened1, opened2 }), (std::pair { 0, 1 }));
    EXPECT_TRUE(run.codes(2).isEmpty());
}

TEST_F(AruLevels, AnUpperLevelWithoutRowsGivesNullParametersAndNoRows)
{
    DrlRun run(*dm);
    // The query still gives four rows, but a sum of 0 hides each of them, so the levels below have
    // no upper row to take a code from.
    run.sum(0, 0)->Formula = QStringLiteral("0");
    run.open();
    EXPECT_TRUE(run.level(0).IsEmpty());
    // In SQL a comparison with null is never true, so T.P0 = NULL finds nothing, while the query
    // itself opens without an error.
    EXPECT_TRUE(run.level(1).ParamByName(QStringLiteral("PARAMETER0")).IsNull());
    EXPECT_TRUE(run.level(1).Active());
    EXPECT_TRUE(run.level(1).IsEmpty());
    EXPECT_TRUE(run.level(2).IsEmpty());
    EXPECT_EQ(drlErrorOf([&] { run.aru.OpenLevels(0, 3); }), QStringLiteral("Out of bounds"));
}

TEST_F(AruLevels, AnUpperRowWithoutACodeGivesANullParameterAndNoRows)
{
    DrlRun run(*dm);
    // The row without a code has KOGUS 3, so it is not hidden as a zero row and level 0 can stand
    // on it.
    run.sql[0] = drlRows({ "KOOD", "NIMI", "KOGUS" },
        { { "'A'", "'Alfa'", "10.0" }, { "NULL", "'Tühi'", "3.0" }, { "'B'", "'Beeta'", "1.0" } }, QString());
    run.open(2);
    int opened = 0;
    run.level(1).addObserver([&](db::DataEvent e, int) { opened += e == db::DataEvent::Opened; });
    run.level(0).Next();
    EXPECT_TRUE(run.level(0).FieldByName(QStringLiteral("KOOD"))->IsNull());
    EXPECT_TRUE(run.level(1).ParamByName(QStringLiteral("PARAMETER0")).IsNull());
    EXPECT_TRUE(run.level(1).IsEmpty());
    // Null given and null wanted count as equal; otherwise the level would look out of date for as
    // long as this row stayed current.
    EXPECT_FALSE(run.aru.LevelParamsChanged(1));
    // From no code to a code and back to one: each is a change.
    run.level(0).Next();
    EXPECT_EQ(run.codes(1), (QStringList { "B1" }));
    run.level(0).First();
    EXPECT_EQ(run.codes(1), (QStringList { "A1", "A2" }));
    // Three openings: from A to null, from null to B, and from B straight back to A, since First()
    // does not stop on the row between.
    EXPECT_EQ(opened, 3);
}

TEST_F(AruLevels, SumsComeFromTheFormulasOverTheRowAndTheUpperRowsAndThePeriod)
{
    DrlRun run(*dm);
    run.sum(1, 0)->Formula = QStringLiteral("KOGUS * 2");
    // A formula of blanks is treated as none, yet SUM1 keeps its field because another formula
    // follows at SUM2.
    run.sum(1, 1)->Formula = QStringLiteral("  ");
    run.sum(1, 2)->Formula = QStringLiteral("GRUPP0:KOGUS + KOGUS");
    // Dates enter a formula as day numbers counted from 30 December 1899.
    run.sum(2, 1)->Formula = QStringLiteral("ALGUSKUUPAEV");
    // 46053 - 46023 + 1 = 31, the last 1 being the KOGUS of A1.
    run.sum(2, 2)->Formula = QStringLiteral("LOPUKUUPAEV - ALGUSKUUPAEV + GRUPP1:KOGUS");
    run.open();
    EXPECT_EQ(run.value(1, "SUM0").toDouble(), 2.0);
    EXPECT_TRUE(run.value(1, "SUM1").isNull()); // a blank formula
    EXPECT_EQ(run.value(1, "SUM2").toDouble(), 11.0); // A's 10 + A1's 1
    EXPECT_EQ(run.value(2, "SUM1").toDouble(), 46023.0); // 1 January 2026 as a day number
    EXPECT_EQ(run.value(2, "SUM2").toDouble(), 31.0);
    // The lower level reads the row the upper one stands on now.
    run.level(0).Last();
    EXPECT_EQ(run.value(1, "SUM2").toDouble(), 8.0); // C's 5 + C1's 3
    // C0 stays in view although its own KOGUS is 0: SUM2 is 5 + 0, and one sum other than zero
    // keeps a row when no column hides its zeros.
    run.level(1).Next();
    EXPECT_EQ(run.code(1), QStringLiteral("C0"));
    EXPECT_EQ(run.value(1, "SUM0").toDouble(), 0.0);
    EXPECT_EQ(run.value(1, "SUM2").toDouble(), 5.0);
    // SumCount is the index of the last column with a formula, not the number of them: formulas at
    // 0 and 2 give 2, and a single one at 0 gives 0. Columns after it get no field, so level 0 has
    // no SUM1.
    EXPECT_EQ(run.group(1).SumCount, 2);
    EXPECT_EQ(run.group(0).SumCount, 0);
    EXPECT_EQ(run.level(0).FindField(QStringLiteral("SUM1")), nullptr);
}

TEST_F(AruLevels, ZeroRowsAndZeroSumsAreHiddenAsTheGroupSays)
{
    // Two rules work apart. HideZeroRows drops a row when all its sums are zero or null. HideZero
    // on a column drops the row when that one sum is zero, whatever the others are. C0 with KOGUS
    // 0 is tried against both; C1 with 3 goes only when no formula is left. A blank formula under
    // HideZero drops nothing by itself, as the last case shows.
    struct Case {
        const char *name;
        bool hideZeroRows;
        const char *formula0;
        bool hideZero0;
        const char *formula1;
        QStringList shown; // level 1 under C
    } cases[] = {
        { "zero rows hidden", true, "KOGUS", false, "", { "C1" } },
        { "zero rows shown", false, "KOGUS", false, "", { "C1", "C0" } },
        { "a zero sum hides its row", false, "KOGUS", true, "", { "C1" } },
        { "even beside a sum that is not zero", false, "KOGUS", true, "1", { "C1" } },
        { "one sum that is not zero keeps the row", true, "KOGUS", false, "1", { "C1", "C0" } },
        { "no formula is all zero", true, "", true, "", {} },
        { "no formula, zero rows shown", false, "", true, "", { "C1", "C0" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrlRun run(*dm);
        run.group(1).HideZeroRows = c.hideZeroRows;
        run.sum(1, 0)->Formula = QString::fromLatin1(c.formula0);
        run.sum(1, 0)->HideZero = c.hideZero0;
        run.sum(1, 1)->Formula = QString::fromLatin1(c.formula1);
        run.open(2);
        run.level(0).Last();
        EXPECT_EQ(run.codes(1), c.shown);
    }
}

TEST_F(AruLevels, ABadFormulaIsToldOnceWithItsRowAndItsSumsStayNull)
{
    DrlRun run(*dm);
    // A failed sum is null and counts as zero, so with zero rows hidden C1 would vanish together
    // with its error.
    run.group(1).HideZeroRows = false;
    run.sum(1, 0)->Formula = QStringLiteral("10 / (KOGUS - 3)");
    run.open(2);
    // A1 has KOGUS 1: 10 / (1 - 3) = -5.
    EXPECT_EQ(run.value(1, "SUM0").toDouble(), -5.0);
    // C1 divides by zero: moving to C re-opens level 1 and ends with the
    // error, the level's rows all there.
    const QString expected = QStringLiteral("Formula: 10 / (KOGUS - 3)\r\nError: ")
        + FormulaErrorText(TEvalExpError(eeDivideByZero, 0)) + QStringLiteral(" (rida: C1)");
    EXPECT_EQ(drlErrorOf([&] { run.level(0).Last(); }), expected);
    EXPECT_FALSE(run.aru.Opening);
    EXPECT_EQ(run.codes(1), (QStringList { "C1", "C0" }));
    EXPECT_TRUE(run.value(1, "SUM0").isNull());
    run.level(1).Last();
    // C0 has KOGUS 0: 10 / (0 - 3). The failure on C1 does not stop the later rows from being
    // worked out.
    EXPECT_NEAR(run.value(1, "SUM0").toDouble(), -10.0 / 3, 1e-9);
    // Back and again: no second message.
    EXPECT_EQ(drlErrorOf([&] { run.level(0).First(); }), QString());
    EXPECT_EQ(drlErrorOf([&] { run.level(0).Last(); }), QString());
    EXPECT_EQ(run.codes(1), (QStringList { "C1", "C0" }));
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(AruLevels, ADatabaseErrorInTheSameOpeningLeavesTheFormulaToBeToldWhenMetAgain)
{
    DrlRun run(*dm);
    // Fails on each row of level 0 whatever its values, so a formula error is already waiting when
    // level 1 is opened.
    run.sum(0, 0)->Formula = QStringLiteral("1 / 0");
    // Keeps the rows with their null sums. Without them PARAMETER0 would be null, and the query of
    // level 1 would have no row on which to divide by zero.
    run.group(0).HideZeroRows = false;
    run.sql[1] = QStringLiteral("SELECT 'X' AS KOOD, 'x' AS NIMI, 1 / 0 AS KOGUS FROM RDB$DATABASE "
                                "WHERE CAST(:PARAMETER0 AS VARCHAR(5)) = 'A'");
    const QString error = drlErrorOf([&] { run.open(2); });
    EXPECT_FALSE(error.startsWith(QStringLiteral("Formula:"))) << error.toStdString();
    EXPECT_FALSE(error.isEmpty());
    // The user was told of the database error and not of the formula, so the flag must stay off
    // and the waiting text must go; a flag left on would silence the formula from then on.
    EXPECT_FALSE(run.aru.FormulaErrorRaised);
    EXPECT_TRUE(run.aru.PendingFormulaError.isEmpty());
}

TEST_F(AruLevels, ABadFormulaMetWhileAGridReadsOnIsShownOnceAfterTheRead)
{
    DrlRun run(*dm);
    // Row by row: 10 / 3, then 10 / 0 fails, then 10 / -7 for B and 10 / -2 for C. B is in view
    // here because this formula does not give zero for it.
    run.sum(0, 0)->Formula = QStringLiteral("10 / (KOGUS - 7)");
    run.open(1);
    // The first row opened fine; the second (7) fails as the grid reads on.
    EXPECT_NO_THROW(run.level(0).FetchAll());
    EXPECT_EQ(run.codes(0), (QStringList { "A", "B", "C" })); // A's second row counts as all zero
    EXPECT_TRUE(script().shown().empty());
    // The message waits for the event loop, which gets at most ten rounds to deliver it; the loop
    // ends early once it is shown.
    for (int i = 0; i < 10 && script().shown().empty(); ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].title, QStringLiteral("Viga"));
    EXPECT_TRUE(script().shown()[0].text.startsWith(QStringLiteral("Formula: 10 / (KOGUS - 7)\r\nError: ")));
    EXPECT_TRUE(script().shown()[0].text.endsWith(QStringLiteral(" (rida: A)")));
}

TEST_F(AruLevels, VariablesNamingNoGroupOrSourceOrColumnAreRefused)
{
    DrlRun run(*dm);
    run.open(2);
    // A name without a group is looked up in the current group's query, which is why PUUDUB is
    // missed in QU1.
    run.aru.CurrentGroup = &run.group(1);
    bool found = true;
    // The part before the colon picks the group and the part after it the field. Two levels are
    // open here, so the query of GRUPP3 is there but closed.
    struct Case {
        const char *name;
        const char *message;
    } cases[] = {
        { "GRUPP9:KOGUS", "Tundmatu grupp: GRUPP9" },
        { "grupp0:KOGUS", "Tundmatu grupp: grupp0" }, // a group's name is matched exactly
        { "GRUPP0:KOGUS:X", "Ootamatu muutujanimi: GRUPP0" },
        { "GRUPP3:KOGUS", "QU3: Dataset not open" }, // a group without a level
        { "PUUDUB", "QU1: Field 'PUUDUB' not found" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(drlErrorOf([&] { run.aru.ResolveAruVariable(QString::fromLatin1(c.name), found); }),
            QString::fromLatin1(c.message))
            << c.name;
    EXPECT_EQ(run.aru.ResolveAruVariable(QStringLiteral("GRUPP0:KOGUS"), found), 10.0);
    EXPECT_TRUE(found);
    // Without a current group, a bare name has no query to be looked up in.
    run.aru.CurrentGroup = nullptr;
    EXPECT_EQ(drlErrorOf([&] { run.aru.ResolveAruVariable(QStringLiteral("KOGUS"), found); }),
        QStringLiteral("Tundmatu andmeallikas: KOGUS"));

    // In a formula the message names the formula and the row.
    DrlRun bad(*dm);
    bad.sum(0, 0)->Formula = QStringLiteral("GRUPP9:KOGUS");
    bad.group(0).HideZeroRows = false;
    EXPECT_EQ(drlErrorOf([&] { bad.open(1); }),
        QStringLiteral("Formula: GRUPP9:KOGUS\r\nError: Tundmatu grupp: GRUPP9 (rida: A)"));
    EXPECT_EQ(bad.codes(0), (QStringList { "A", "A", "B", "C" }));
}

TEST_F(AruLevels, ThePrintoutHasABandPerLevelAndTheSumsOfTheWidestLevel)
{
    DrlRun run(*dm);
    run.aru.Header->Title = QStringLiteral("Liikumised");
    run.aru.StartText = QStringLiteral("01.01.2026");
    run.aru.EndText = QStringLiteral("31.01.2026");
    run.aru.Params = MakeAruParamList(LaoAruParamDefs());
    AruParam *first = (*run.aru.Params)[0];
    first->SetText(QStringLiteral(" 1;2 "));
    run.sum(1, 2)->Formula = QStringLiteral("KOGUS");
    run.sum(1, 2)->Title = QStringLiteral("Kokku");
    run.sum(1, 2)->ShowTotal = true;
    run.group(1).ShowCode = false;
    run.group(2).ShowCode = false;
    run.group(3).ShowCode = true; // the first unused group still counts for the code
    run.group(0).ShowCode = false;
    run.open();
    // The last formula of level 1 stands at index 2, so the widest level needs 3 places, the empty
    // one at SUM1 included; the other two levels need 1.
    EXPECT_EQ(run.aru.MaxSumColumns(), 3);

    TfmLBaasQReport report;
    run.aru.FillAruPrint(report);
    EXPECT_EQ(report.QuickRep1->ReportTitle, QStringLiteral("Liikumised"));
    EXPECT_EQ(report.qrlAruParams->Caption,
        QStringLiteral("Kuupäev: 01.01.2026 kuni 31.01.2026 & ") + first->GetCaption()
            + QStringLiteral(" : 1;2"));
    EXPECT_EQ(report.LastLevel(), 2);
    EXPECT_EQ(report.GetGroupBand(3), nullptr);
    EXPECT_TRUE(static_cast<bool>(report.QuickRep1->BeforePrint));

    // This second report only works out the widths to expect: FitColumnWidths changes the three
    // numbers passed to it, and they are used below as it leaves them.
    TfmLBaasQReport fitted;
    int code = 70, name = 140, sum = 90;
    fitted.FitColumnWidths(3, 3, sum, name, true, code, true);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        QStringList fields;
        int nameWidth = 0;
        for (report::PrintItem *item : report.GetGroupBand(j)->Items())
            if (auto *text = dynamic_cast<report::DBText *>(item)) {
                fields << text->DataField;
                if (text->DataField == QStringLiteral("NIMI")) nameWidth = text->Width;
            }
        // The sums from the right; a blank formula prints empty, places
        // beyond a level's last formula keep no field.
        EXPECT_EQ(fields,
            j == 1 ? (QStringList { "NIMI", "SUM2", "SUM1", "SUM0" }) : (QStringList { "NIMI", "SUM0" }));
        // With its code hidden, a level's name takes the code's place and a gap of 5 as well, less
        // an indent of 15 for each level. Widths of 140 and 70 would give 215, 200 and 185.
        EXPECT_EQ(nameWidth, name + code + 5 - 15 * j);
    }
    EXPECT_NE(report.GetFooterBand(1), nullptr); // the total of SUM2
    EXPECT_EQ(report.GetFooterBand(0), nullptr);

    // With no group showing its code the names keep their plain width.
    run.group(3).ShowCode = false;
    TfmLBaasQReport plain;
    run.aru.FillAruPrint(plain);
    // Set back to the starting widths, as the first fit may have changed them. The last argument
    // now says that no code is shown.
    code = 70, name = 140, sum = 90;
    fitted.FitColumnWidths(3, 3, sum, name, true, code, false);
    for (int j = 0; j < 3; ++j)
        for (report::PrintItem *item : plain.GetGroupBand(j)->Items())
            if (auto *text = dynamic_cast<report::DBText *>(item);
                text && text->DataField == QStringLiteral("NIMI")) {
                EXPECT_EQ(text->Width, name) << j;
            }
}

TEST_F(AruLevels, CodesAndNamesShowAsTheirBasisWants)
{
    auto ladu = std::make_unique<TdmLaduMainData>(*dm);
    LaoAruanne aru;
    db::MemTable t;
    for (const char *name : { "KOOD", "NIMI", "DOK_TEG_NR", "ART_ID" })
        t.addField(QLatin1String(name), db::FieldType::String, 40);
    for (const char *name : { "DOK_KUUP", "PARTII_TOOTM_AEG", "KOLBLIK_KUNI" })
        t.addField(QLatin1String(name), db::FieldType::Date);
    t.CreateDataSet();
    // Leaves exactly one row, with null in each field not named, so nothing carries over from the
    // case before.
    const auto row = [&](const std::vector<std::pair<const char *, QVariant>> &values) {
        t.EmptyTable();
        t.Append();
        for (const auto &[name, value] : values)
            t.FieldByName(QLatin1String(name))->setValue(value);
        t.Post();
    };
    // Day 0 of the date numbering, which is shown as no date although the field holding it is not
    // null.
    const QDate nullDate(1899, 12, 30);
    const db::Field &kood = *t.FieldByName(QStringLiteral("KOOD"));
    const db::Field &nimi = *t.FieldByName(QStringLiteral("NIMI"));
    using Text = std::function<QString()>;
    // Wrapped as functions because the text must be asked for after a case's row is filled in, not
    // while the cases are listed.
    const Text code = [&] { return aru.ShowKoodText(kood, true); };
    const Text dokName = [&] { return aru.ShowDokNimiText(nimi, true); };
    // With the last argument true the article is left out of the text, as suits a batch under its
    // article; false puts it in.
    const Text batchCode = [&] { return aru.ShowPartiiKoodText(kood, true, true); };
    const Text batchCodeArt = [&] { return aru.ShowPartiiKoodText(kood, true, false); };
    const Text batchName = [&] { return aru.ShowPartiiNimiText(nimi, true, true); };
    const Text batchNameArt = [&] { return aru.ShowPartiiNimiText(nimi, true, false); };
    const Text country = [&] { return aru.ShowRiikNimiText(nimi, true); };
    const Text cnUnit = [&] { return aru.ShowKnYhikNimiText(nimi, true); };
    const Text artClass = [&] { return aru.ShowArtKlassNimiText(nimi, true); };
    // A code of -1 means no key. A document number already in the name is not added again, and
    // parts that are null leave no comma behind. A batch with a name gets labels before its dates;
    // without a name the date stands alone.
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, QVariant>> row;
        const Text &text;
        QString expected;
    } cases[] = {
        { "a code", { { "KOOD", "K1" } }, code, "K1" },
        { "the null key", { { "KOOD", "-1" } }, code, "(null)" },
        { "document, number and date",
            { { "NIMI", " Arve " }, { "DOK_TEG_NR", "123" }, { "DOK_KUUP", QDate(2026, 1, 5) } }, dokName,
            "Arve 123, 05.01.2026" },
        { "a number the name holds", { { "NIMI", "Arve 123" }, { "DOK_TEG_NR", "123" } }, dokName,
            "Arve 123" },
        { "no name", { { "DOK_TEG_NR", "9" }, { "DOK_KUUP", QDate(2026, 1, 5) } }, dokName, "9, 05.01.2026" },
        { "batch under an article", { { "KOOD", "P1" }, { "NIMI", "Partii 1" }, { "ART_ID", "ART" } },
            batchCode, "Partii 1" },
        { "batch without a name", { { "KOOD", "P1" }, { "ART_ID", "ART" } }, batchCode, "(null)" },
        { "batch naming its article", { { "KOOD", "P1" }, { "NIMI", "Partii 1" }, { "ART_ID", " ART " } },
            batchCodeArt, "A:ART, P:Partii 1" },
        { "batch dates",
            { { "NIMI", "L5" }, { "PARTII_TOOTM_AEG", QDate(2026, 1, 2) },
                { "KOLBLIK_KUNI", QDate(2027, 1, 2) } },
            batchName, "L5, Toodetud: 02.01.2026, Kõlblik: 02.01.2027" },
        { "batch dates without a name",
            { { "PARTII_TOOTM_AEG", nullDate }, { "KOLBLIK_KUNI", QDate(2027, 1, 2) } }, batchName,
            "02.01.2027" },
        { "batch name with its article", { { "NIMI", "L5" }, { "ART_ID", "ART" } }, batchNameArt,
            "Art: ART, Partii: L5" },
        { "nameless batch with its article", { { "ART_ID", "ART" } }, batchNameArt,
            "Art: ART, Partii: (null)" },
        { "a country", { { "KOOD", "ZQ" } }, country, "Zeta riik" },
        { "no country", {}, country, "" },
        { "a unit", { { "KOOD", "ZKG" } }, cnUnit, "kg neto" },
        { "an article class", { { "KOOD", "7" } }, artClass, "Kaubad" },
        { "no article class", { { "KOOD", "-1" } }, artClass, "" },
    };
    for (const Case &c : cases) {
        row(c.row);
        EXPECT_EQ(c.text(), c.expected) << c.name;
    }

    // A date key without a date.
    db::MemTable dates;
    dates.addField(QStringLiteral("KOOD"), db::FieldType::Date);
    dates.CreateDataSet();
    dates.Append();
    dates.FieldByName(QStringLiteral("KOOD"))->setAsDate(nullDate);
    dates.Post();
    EXPECT_EQ(aru.ShowKoodText(*dates.FieldByName(QStringLiteral("KOOD")), true), QStringLiteral("(null)"));
}

TEST_F(AruLevels, BoundLevelsShowTheirTextsAndLetGoWithTheRecord)
{
    auto run = std::make_unique<DrlRun>(*dm);
    // With basis 17 the level holds batches, so the KOOD field shows the row's name in place of
    // the code.
    run->group(1).Basis = 17;
    run->open(2);
    db::Field *kood0 = run->level(0).FieldByName(QStringLiteral("KOOD"));
    db::Field *kood1 = run->level(1).FieldByName(QStringLiteral("KOOD"));
    EXPECT_TRUE(static_cast<bool>(kood0->OnGetText));
    EXPECT_EQ(kood1->Text(), QStringLiteral("A yks")); // a batch shows its name
    EXPECT_FALSE(static_cast<bool>(run->level(0).FieldByName(QStringLiteral("NIMI"))->OnGetText));
    // Takes off the text handlers, the working out of the sums and the filter together; a handler
    // left on a query would still call into the report.
    run->aru.UnbindLevelEvents();
    EXPECT_FALSE(static_cast<bool>(kood1->OnGetText));
    EXPECT_FALSE(static_cast<bool>(run->level(1).OnCalcFields));
    EXPECT_FALSE(run->level(1).Filtered);
    run->level(0).Next();
    EXPECT_EQ(run->code(1), QStringLiteral("A1")); // no longer followed
}

} // namespace arulevelstest
