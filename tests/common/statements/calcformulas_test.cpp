/*
 * Tests the formulas of a calculated statement: references between sums, comparisons inside
 * variables, rounding, tax constants, hide-if expressions and links to cached statements.
 * FormulaAruanne leaves out the journal pass, takes its balances from the test and counts
 * evaluations; a run then computes each sum on demand, following references through other rows.
 * Failures are checked by comparing the whole message, which Head, Chain and Unknown put together.
 * The last suite uses real databases for the company figures and shows that a statement keeps what
 * it has read.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/shell/evaluator.h"
#include "common/statements/arucache.h"
#include "common/statements/calcaruanne.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <gtest/gtest.h>
#include <map>

namespace calcformulas_test
{

const QString Nl = QStringLiteral("\n");

// Journal values are set by the tests; the company figures answer what the
// test put in and count how often they were read.
class FormulaAruanne : public TCalcAruanne
{
public:
    // The texts fill the sums from Sum(1) upwards. Row numbers are not checked here, so a test can
    // add the same number twice on purpose.
    TCalcAruMasterRida *Add(qint32 nr, const QString &text, const QStringList &sums = {})
    {
        auto *row = static_cast<TCalcAruMasterRida *>(CreateRow());
        row->ReaNr = nr;
        row->ReaString = text;
        int i = 1;
        for (const QString &s : sums)
            row->Sum(i++) = s;
        InsertRow(row);
        return row;
    }
    bool Calc(const TCalcRunArgs &args = {}) { return Calculate(args); }
    // Opens the protected computation to tests that call it with an index of their own choice.
    double Compute(TCalcAruMasterRida &row, int n) { return ComputeSum(row, n); }

    int evaluations = 0;
    std::map<QString, double> taxConstants;
    // The code and the day of the latest request, so a test can see how a variable name was taken
    // apart.
    QString taxAsked;
    QDate taxDay;

protected:
    // Does nothing, so the Journal values a test sets are still there when the formulas are
    // computed.
    void RunJournalPass(const QList<TCalcAruMasterRida *> &) override { }
    double ComputeSum(TCalcAruMasterRida &row, int n) override
    {
        // Counts real evaluations only, so column title rows, blank texts, labels and sums already
        // computed are left out. The check must come before the inherited call, which marks the
        // sum as computed. The range test stands first because it guards the index n - 1.
        if (n >= 1 && n <= TAruMasterRida::SumCount && !row.OnVeerutiitel && !row.Container.Computed[n - 1]) {
            const QString text = row.Sum(n).trimmed();
            if (!text.isEmpty() && !text.startsWith(QLatin1Char('\''))) ++evaluations;
        }
        return TCalcAruanne::ComputeSum(row, n);
    }
    double TaxConstant(const QString &code, bool &found, const QDate &date) override
    {
        taxAsked = code;
        taxDay = date;
        const auto it = taxConstants.find(code);
        // A code the test did not set is reported as not found, which is different from a constant
        // of 0.
        found = it != taxConstants.end();
        return found ? it->second : 0;
    }
};

// The last line of a report about an unresolved name: the evaluator's text, then the name once
// more.
QString Unknown(const QString &name)
{
    return FormulaErrorText(TEvalExpError(eeUnknownVariable, 0, name)) + QStringLiteral(" : ") + name;
}

// The first line of a formula error report.
QString Head(const QString &row, int n, const char *kind = "tekkis viga")
{
    // The row is passed as number, tab and text, such as "10\tRaha", the form in which reports
    // name it.
    return QStringLiteral("Rea: ") + row + QStringLiteral(" summa: Sum") + QString::number(n)
        + QStringLiteral(" arvutamisel ") + QString::fromUtf8(kind) + QLatin1Char(':');
}

// One line of the list of sums that were waiting for each other when the error came.
QString Chain(const QString &row, int n)
{
    return Nl + row + QStringLiteral(" summa: Sum") + QString::number(n);
}

// Row 10 refers to a later sum of its own and to row 20, so the sums cannot simply be computed
// from left to right; each must be fetched when a formula asks for it.
TEST(CalcFormulas, SumsAreComputedOnceOnDemandWithFactorAndSign)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    FormulaAruanne aru;
    auto *first = aru.Add(10, QStringLiteral("Raha"),
        { QStringLiteral("Sum2*2"), QStringLiteral("AlgsaldoBPK + 1"),
            QStringLiteral("R20:Sum1 + R20:LoppsaldoBPK"), QStringLiteral("'Seis"), QStringLiteral("  ") });
    // Sum2 becomes 5 + 1 = 6, and Sum1, which asks for it first, 6 * 2 = 12.
    first->Container.Journal(1) = 5;
    auto *second = aru.Add(20, QStringLiteral("Pank"), { QStringLiteral("LoppsaldoBPK") });
    // Factor and sign change apply to the finished sum: 3 * 2 with the sign turned is -6. The
    // balance itself stays 3, so Sum3 of row 10 is -6 + 3 = -3.
    second->Koef = 2;
    second->MuudaMark = 1;
    second->Container.Journal(3) = 3;
    // A column title has no formulas, not even broken ones.
    auto *title = aru.Add(30, QStringLiteral("Veerud"), { QStringLiteral("1/0") });
    title->OnVeerutiitel = 1;
    // The choice and the decimal comma of the formula language.
    auto *choice = aru.Add(40, QStringLiteral("Valik"),
        { QStringLiteral("R10:Sum1 > 10 ? 1,5 : 2"), QStringLiteral("R10:Sum1 < 10 ? 1 : 2,25") });

    ASSERT_TRUE(aru.Calc());
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_EQ(first->Container.Sums[1], 6);
    EXPECT_EQ(first->Container.Sums[0], 12);
    EXPECT_EQ(second->Container.Sums[0], -6);
    EXPECT_EQ(first->Container.Sums[2], -3);
    EXPECT_EQ(first->Container.Sums[3], 0);
    // A label has the value 0 and still counts as computed.
    EXPECT_TRUE(first->Container.Computed[3]);
    EXPECT_EQ(title->Container.Sums[0], 0);
    // Sum1 of row 10 is 12, so the first choice takes 1,5, and the second, whose condition fails,
    // takes 2,25.
    EXPECT_EQ(choice->Container.Sums[0], 1.5);
    EXPECT_EQ(choice->Container.Sums[1], 2.25);
    // Every formula once: row 10's three, row 20's one and row 40's two.
    EXPECT_EQ(aru.evaluations, 6);

    // After the run the statement module reads values through the same door.
    bool found = false;
    EXPECT_EQ(ExEvalVariable(QStringLiteral("R20:Sum1"), found, &aru), -6);
    EXPECT_TRUE(found);
    // Outside an evaluation a name without a row belongs to none.
    EXPECT_EQ(ExEvalVariable(QStringLiteral("Sum1"), found, &aru), 0);
    EXPECT_FALSE(found);
    // Reading a computed sum again evaluates nothing.
    EXPECT_EQ(aru.evaluations, 6);

    try {
        // Without a statement to read from, a variable is an error rather than an unknown name.
        ExEvalVariable(QStringLiteral("Sum1"), found, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("ExEvalVariable: puudub ptParam"));
    }
    // Set beforehand to show that the function call does not clear it: without a statement ROUNDTO
    // still counts as known and gives 0.
    found = true;
    const double argument = 1;
    EXPECT_EQ(ExEvalFunction(QStringLiteral("ROUNDTO"), &argument, 1, found, nullptr), 0);
    EXPECT_TRUE(found);
    // Sums run from 1 to 15, so these are the nearest indexes outside. The negative index after
    // the loop gives 0 without an error.
    for (int n : { 0, 16 }) {
        try {
            aru.Compute(*first, n);
            ADD_FAILURE() << n;
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Ootamatu summa indeks: ") + QString::number(n));
        }
    }
    EXPECT_EQ(aru.Compute(*first, -3), 0);
}

// A comparison written into a variable acts as a filter and not as a truth value: the variable
// keeps its value when the comparison holds and becomes 0 when it does not. With a balance of 7,
// "LoppsaldoBPK>0" gives 7; with -7 it gives 0.
TEST(CalcFormulas, ComparisonsInVariables)
{
    struct Case {
        double balance;
        const char *variable;
        bool found;
        double value;
    };
    // The bound takes a decimal comma, and a single ! means the same as !=. A failed comparison is
    // still a found variable with value 0, while a malformed one is not found.
    const Case cases[] = {
        { 7, "R10:LoppsaldoBPK>0", true, 7 },
        { -7, "R10:LoppsaldoBPK>0", true, 0 },
        { 5, "R10:LoppsaldoBPK>=5,0", true, 5 },
        { 5, "R10:LoppsaldoBPK>5", true, 0 },
        { 5, "R10:LoppsaldoBPK <= 5", true, 5 },
        { 5, "R10:LoppsaldoBPK<5", true, 0 },
        { 5, "R10:LoppsaldoBPK=5", true, 5 },
        { 5, "R10:LoppsaldoBPK==5", true, 5 },
        { 5.5, "R10:LoppsaldoBPK=5,5", true, 5.5 },
        { -2, "R10:LoppsaldoBPK!0", true, -2 },
        { -2, "R10:LoppsaldoBPK!=0", true, -2 },
        { 0, "R10:LoppsaldoBPK!=0", true, 0 },
        // No bound, or one that is no number, is 0.
        { 3, "R10:LoppsaldoBPK>", true, 3 },
        { 3, "R10:LoppsaldoBPK<x", true, 0 },
        { 3, "R10:LoppsaldoBPK>2abc", true, 3 },
        // Written wrong: not a variable at all.
        { 3, "R10:LoppsaldoBPK<>0", false, 0 },
        { 3, "R10:LoppsaldoBPK=<5", false, 0 },
        { 3, "R10:LoppsaldoBPK>5=", false, 0 },
        { 3, "R10:LoppsaldoBPK>5<", false, 0 },
        { 3, "R10:Loppsaldobpk>0", false, 0 },
        { 3, "R11:LoppsaldoBPK", false, 0 },
    };
    for (const Case &c : cases) {
        FormulaAruanne aru;
        aru.Add(10, QStringLiteral("Raha"))->Container.Journal(3) = c.balance;
        // A second row with the same number: the first one must be used, and a result of 1000
        // would show that the wrong row was taken.
        aru.Add(10, QStringLiteral("Teine kümnes"))->Container.Journal(3) = 1000;
        // Starts with the opposite of the expected answer, so the call has to set it in either
        // case.
        bool found = !c.found;
        const double value = ExEvalVariable(QString::fromUtf8(c.variable), found, &aru);
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(value, c.value);
    }

    // The evaluator hands the comparison over with the name.
    ui::ScopedService<ui::ScriptedUiService> boxes;
    FormulaAruanne aru;
    // The comparison ends with its bound, and the addition follows. With 5.5 the first sum is 5.5
    // + 1 = 6.5; the second filter fails, leaving 0 + 1 = 1.
    auto *row = aru.Add(10, QStringLiteral("Raha"),
        { QStringLiteral("LoppsaldoBPK >= 5,5 + 1"), QStringLiteral("LoppsaldoBPK > 5,5 + 1"),
            QStringLiteral("LoppsaldoBPK<>0") });
    row->Container.Journal(3) = 5.5;
    // The malformed third sum fails the run, but the two sums before it keep their values.
    EXPECT_FALSE(aru.Calc());
    EXPECT_EQ(row->Container.Sums[0], 6.5);
    EXPECT_EQ(row->Container.Sums[1], 1);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().text,
        Head(QStringLiteral("10\tRaha"), 3) + Chain(QStringLiteral("10\tRaha"), 3) + Nl
            + Unknown(QStringLiteral("LoppsaldoBPK<>0")));
}

TEST(CalcFormulas, PrecisionStepAndRoundTo)
{
    struct Case {
        int tapsus;
        const char *formula;
        double value;
    };
    // The precision gives the step: 0 means 0.01, 1 means 1 and 2 means 1000, and an unknown 7
    // falls back to 0.01. ROUNDTO uses that step unless a second argument gives another, and a
    // third one is ignored. Halves go away from zero: 1250 with step 100 is 12.5 steps, which
    // gives 1300.
    for (const Case &c : {
             Case { 0, "TAPSUS", 0.01 },
             Case { 1, "TAPSUS", 1 },
             Case { 2, "TAPSUS", 1000 },
             Case { 7, "TAPSUS", 0.01 },
             Case { 2, "ROUNDTO(1499)", 1000 },
             Case { 2, "ROUNDTO(1500)", 2000 },
             Case { 2, "ROUNDTO(-1500)", -2000 },
             Case { 1, "ROUNDTO(2,5)", 3 },
             Case { 2, "ROUNDTO(1234,5678; 0,01)", 1234.57 },
             Case { 2, "ROUNDTO(1234,5678; 0,01; 7)", 1234.57 },
             Case { 0, "ROUNDTO(LoppsaldoBPK; 100)", 1300 },
         }) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        FormulaAruanne aru;
        auto *row = aru.Add(10, QStringLiteral("Raha"), { QString::fromUtf8(c.formula) });
        row->Container.Journal(3) = 1250;
        TCalcRunArgs args;
        args.Tapsus = c.tapsus;
        SCOPED_TRACE(c.formula);
        ASSERT_TRUE(aru.Calc(args));
        // Compared with a small tolerance, because multiples of 0.01 are not exact in binary.
        EXPECT_DOUBLE_EQ(row->Container.Sums[0], c.value);
    }

    // A step of 0 is the formula's own division by zero.
    ui::ScopedService<ui::ScriptedUiService> boxes;
    FormulaAruanne aru;
    auto *row = aru.Add(10, QStringLiteral("Raha"), { QStringLiteral("ROUNDTO(5;0)") });
    EXPECT_FALSE(aru.Calc());
    // A failed sum stays open instead of passing for a computed 0.
    EXPECT_FALSE(row->Container.Computed[0]);
    // The error carries the name of the function, which the report repeats at its end.
    const QString divide = FormulaErrorText(TEvalExpError(eeDivideByZero, 0, QStringLiteral("ROUNDTO")));
    EXPECT_EQ(boxes->last().text,
        Head(QStringLiteral("10\tRaha"), 1) + Chain(QStringLiteral("10\tRaha"), 1) + Nl + divide
            + QStringLiteral(" : ROUNDTO"));
}

TEST(CalcFormulas, TaxConstantsByCodeAndDateChoice)
{
    const QDate perAlgus(2025, 1, 1), perLopp(2025, 12, 31), vpAlgus(2024, 1, 1), vpLopp(2024, 12, 31);
    struct Case {
        const char *name;
        bool vordlus;
        const char *code;
        QDate day;
    };
    // The code ends at the first dot and the rest chooses the day: Apa is the start of the period,
    // Vpa and Vpl the start and end of the comparison period. Other endings, wrong case included,
    // mean the end of the period, and so does a comparison day when there is no comparison.
    for (const Case &c : {
             Case { "MAKSU_MAAR_KM", true, "KM", perLopp },
             Case { "MAKSU_MAAR_KM.Apl", true, "KM", perLopp },
             Case { "MAKSU_MAAR_KM.Apa", true, "KM", perAlgus },
             Case { "MAKSU_MAAR_KM.Vpl", true, "KM", vpLopp },
             Case { "MAKSU_MAAR_KM.Vpa", true, "KM", vpAlgus },
             // Without a comparison period its dates are empty.
             Case { "MAKSU_MAAR_KM.Vpl", false, "KM", perLopp },
             Case { "MAKSU_MAAR_KM.Vpa", false, "KM", perLopp },
             Case { "MAKSU_MAAR_KM.vpl", true, "KM", perLopp },
             Case { "MAKSU_MAAR_SM.X.Apa", true, "SM", perLopp },
             // A dot in front belongs to the code.
             Case { "MAKSU_MAAR_.Apa", true, ".Apa", perLopp },
         }) {
        FormulaAruanne aru;
        // Only this code has a value. The others are asked for all the same, which shows how the
        // name was split, but must come back as not found.
        aru.taxConstants[QStringLiteral("KM")] = 0.24;
        aru.Run.PerAlgus = rtl::toDateTime(perAlgus);
        aru.Run.PerLopp = rtl::toDateTime(perLopp);
        aru.Run.VPerAlgus = rtl::toDateTime(vpAlgus);
        aru.Run.VPerLopp = rtl::toDateTime(vpLopp);
        aru.Run.Vordlus = c.vordlus;
        bool found = false;
        const double value = ExEvalVariable(QString::fromUtf8(c.name), found, &aru);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aru.taxAsked, QString::fromUtf8(c.code));
        EXPECT_EQ(aru.taxDay, c.day);
        EXPECT_EQ(found, aru.taxAsked == u"KM");
        EXPECT_EQ(value, found ? 0.24 : 0);
    }
}

TEST(CalcFormulas, RecursionIsReportedWithItsCycle)
{
    const QString raha = QStringLiteral("10\tRaha"), pank = QStringLiteral("20\tPank");
    // The closing line names the sum that was reached a second time, which need not be the one the
    // run began with.
    const auto tail = [](const QString &row, int n) {
        return Nl + QStringLiteral("Rekursioon aruande kirjelduses: ") + row + QStringLiteral(" summa: Sum")
            + QString::number(n);
    };
    struct Case {
        QStringList raha, pank;
        QString text;
    };
    // The waiting sums are listed with the latest first. In the third case Sum1 of row 10 needs
    // Sum2, that needs Sum1 of row 20, and this asks for Sum2 again. The heading names Sum1, where
    // the run began, but the closing line names Sum2, where the circle closes.
    for (const Case &c : {
             Case { { QStringLiteral("Sum1 + 1") }, {},
                 Head(raha, 1, "leiti rekursioon") + Chain(raha, 1) + tail(raha, 1) },
             Case { { QStringLiteral("R20:Sum2") }, { QString(), QStringLiteral("R10:Sum1*2") },
                 Head(raha, 1, "leiti rekursioon") + Chain(pank, 2) + Chain(raha, 1) + tail(raha, 1) },
             // A cycle further in: the sum that waits for it is listed last.
             Case { { QStringLiteral("Sum2"), QStringLiteral("R20:Sum1"), QStringLiteral("1") },
                 { QStringLiteral("R10:Sum2 + R10:Sum3") },
                 Head(raha, 1, "leiti rekursioon") + Chain(pank, 1) + Chain(raha, 2) + Chain(raha, 1)
                     + tail(raha, 2) },
         }) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        FormulaAruanne aru;
        auto *first = aru.Add(10, QStringLiteral("Raha"), c.raha);
        aru.Add(20, QStringLiteral("Pank"), c.pank);
        EXPECT_FALSE(aru.Calc());
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().text, c.text);
        // A sum caught in a cycle must not be marked as computed, or a later read would accept its
        // 0 as a result.
        EXPECT_FALSE(first->Container.Computed[0]);
    }
}

TEST(CalcFormulas, UndefinedReferencesEndTheFormulaWithTheChain)
{
    const QString raha = QStringLiteral("10\tRaha");
    struct Case {
        QStringList sums;
        QString text;
    };
    // In the third case Sum2 fails on its division, yet the report ends by calling Sum2 unknown,
    // because that is how the formula waiting for it sees the failure. A row number that cannot be
    // read ends the formula with the conversion message instead.
    for (const Case &c : {
             Case { { QStringLiteral("R7:Sum1 + 1") },
                 Head(raha, 1) + Chain(raha, 1) + Nl + Unknown(QStringLiteral("R7:Sum1")) },
             Case { { QStringLiteral("Summa") },
                 Head(raha, 1) + Chain(raha, 1) + Nl + Unknown(QStringLiteral("Summa")) },
             // The sum it waited for failed first and is listed before it.
             Case { { QStringLiteral("Sum2"), QStringLiteral("1/0") },
                 Head(raha, 1) + Chain(raha, 2) + Chain(raha, 1) + Nl + Unknown(QStringLiteral("Sum2")) },
             // A row number that is no number is not absorbed.
             Case { { QStringLiteral("Rx:Sum1") },
                 Head(raha, 1) + Chain(raha, 1) + Nl + QStringLiteral("Sobimatu väärtus täisarvule: x") },
         }) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        FormulaAruanne aru;
        aru.Add(10, QStringLiteral("Raha"), c.sums);
        EXPECT_FALSE(aru.Calc());
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().text, c.text);
    }
}

TEST(CalcFormulas, RowVisibility)
{
    struct Case {
        const char *what;
        bool naita, nullid, titel;
        double sum;
        const char *peidaKui;
        bool shown;
    };
    // A row switched off stays hidden whatever its expression says. Without an expression, a row
    // is hidden when its sums are within 0.0001 of zero, that margin included, unless zeros are to
    // be shown or it is a column title. An expression that is true hides the row, and a blank one
    // counts as none.
    for (const Case &c : {
             Case { "not shown", false, true, false, 5, "", false },
             Case { "not shown whatever the expression", false, true, false, 5, "FALSE", false },
             Case { "zeros", true, false, false, 0, "", false },
             Case { "within the margin", true, false, false, 0.0001, "", false },
             Case { "within the margin below", true, false, false, -0.0001, "  ", false },
             Case { "past the margin", true, false, false, 0.00011, "", true },
             Case { "negative", true, false, false, -0.0002, "", true },
             Case { "zeros shown", true, true, false, 0, "", true },
             Case { "column title", true, false, true, 0, "", true },
             Case { "hidden by the expression", true, true, false, 5, "Sum1 > 0", false },
             Case { "kept by the expression", true, false, false, 5, "Sum1 > 10", true },
             Case { "expression over another row", true, true, false, 5, "R20:Sum1 = 7 & Sum1 = 5", false },
         }) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        FormulaAruanne aru;
        auto *row = aru.Add(10, QStringLiteral("Raha"), { QStringLiteral("1") });
        row->Naita = c.naita;
        row->NaitaNullid = c.nullid;
        row->OnVeerutiitel = c.titel;
        row->PeidaKui = QString::fromUtf8(c.peidaKui);
        row->Container.Sums[0] = c.sum;
        // Marking the sum as computed keeps the case's value; otherwise the formula "1" would be
        // evaluated and replace it.
        row->Container.Computed[0] = true;
        auto *other = aru.Add(20, QStringLiteral("Pank"));
        other->Container.Sums[0] = 7;
        // Row 20 holds 7, so the last case's expression is true for both rows together, and row 10
        // is hidden.
        other->Container.Computed[0] = true;
        EXPECT_EQ(aru.IsRowIncluded(0), c.shown) << c.what;
        EXPECT_TRUE(boxes->messages().empty()) << c.what;
    }

    // The walk asks for the row it stands on.
    FormulaAruanne aru;
    aru.Add(10, QStringLiteral("Raha"))->NaitaNullid = 0;
    aru.Add(20, QStringLiteral("Pank"));
    // Both rows have only zeros, but row 10 alone is set to hide them, so one row is left.
    EXPECT_EQ(aru.GetVisibleCount(), 1);
    EXPECT_EQ(aru.FirstVisible(), aru.GetRow(1));
    EXPECT_TRUE(aru.IsRowIncluded(-1));
    // The walk has passed the last visible row, so the index -1, which stands for its current row,
    // no longer names one.
    EXPECT_EQ(aru.NextVisible(), nullptr);
    EXPECT_FALSE(aru.IsRowIncluded(-1));
}

TEST(CalcFormulas, HideIfComputesAnotherRowsSumOnItsOwnRow)
{
    // Row 20's sum is not computed yet (its run failed before it): the
    // hide-if expression of row 10 computes it, over row 20's own balance.
    FormulaAruanne aru;
    auto *row = aru.Add(10, QStringLiteral("Raha"));
    row->PeidaKui = QStringLiteral("R20:Sum1 > 0");
    // Tells the two balances apart: if the sum of row 20 were computed over this row, it would be
    // -100, the condition would fail and the row would stay visible.
    row->Container.Journal(3) = -100;
    auto *other = aru.Add(20, QStringLiteral("Pank"), { QStringLiteral("LoppsaldoBPK") });
    other->Container.Journal(3) = 40;
    EXPECT_FALSE(aru.IsRowIncluded(0));
    EXPECT_EQ(other->Container.Sums[0], 40);
    EXPECT_TRUE(other->Container.Computed[0]);
}

// A hide-if expression is evaluated whenever the visible rows are walked, so one that fails could
// bring up the same message again and again. The test expects one message per run and a row that
// stays visible.
TEST(CalcFormulas, FailingHideIfIsReportedOncePerRun)
{
    struct Case {
        const char *peidaKui;
        QString fault;
    };
    const TEvalExpError syntax(eeUnexpectedEnd, 0, QStringLiteral("Sum1 >"));
    // An evaluator error is reported with its text and the expression, while the failed conversion
    // of the row number is reported only as an unknown fault.
    for (const Case &c : {
             Case { "Sum1 >",
                 QStringLiteral("alusel tekkis viga:\n") + FormulaErrorText(syntax)
                     + QStringLiteral("  : Sum1 >") },
             Case { "Rx:Sum1 > 0", QStringLiteral("alusel tekkis tundmatu viga") },
         }) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        FormulaAruanne aru;
        auto *row = aru.Add(10, QStringLiteral("Raha"), { QStringLiteral("0") });
        // The sum is 0 and zeros are not to be shown, so only the failing expression keeps this
        // row visible.
        row->NaitaNullid = 0;
        row->PeidaKui = QString::fromUtf8(c.peidaKui);
        ASSERT_TRUE(aru.Calc());
        SCOPED_TRACE(c.peidaKui);
        EXPECT_EQ(aru.GetVisibleCount(), 1);
        EXPECT_EQ(aru.GetVisibleCount(), 1);
        // The column count looks at visible rows too, 2 columns and one sum, and must not repeat
        // the message.
        EXPECT_EQ(aru.GetColumnCount(), 3);
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        EXPECT_EQ(boxes->last().text,
            QStringLiteral("Rea: 10\tRaha peitmisvajaduse hindamisel avaldise:\" \n")
                + QString::fromUtf8(c.peidaKui) + QStringLiteral("\" \n") + c.fault);
        // A new run evaluates it again.
        ASSERT_TRUE(aru.Calc());
        EXPECT_EQ(aru.GetVisibleCount(), 1);
        // Calculating again forgets that the failure was reported, so the next walk adds a second
        // message.
        EXPECT_EQ(boxes->messages().size(), 2u);
    }
}

TEST(CalcFormulas, EmployeeAverageCountsWholeMonths)
{
    struct Case {
        QDate start, end, first, last;
    };
    // Days up to the 15th and from the 16th on are treated differently. A start on the 15th keeps
    // its month and one on the 16th moves to the next; an end on the 15th falls back to the
    // previous month and one on the 16th completes its own. From 20 January to 10 April this
    // leaves February and March. When no month remains, the last day lies before the first, as
    // with 1 April and 31 March.
    for (const Case &c : {
             Case { { 2025, 1, 1 }, { 2025, 12, 31 }, { 2025, 1, 1 }, { 2025, 12, 31 } },
             Case { { 2025, 1, 20 }, { 2025, 4, 10 }, { 2025, 2, 1 }, { 2025, 3, 31 } },
             Case { { 2025, 1, 15 }, { 2025, 4, 16 }, { 2025, 1, 1 }, { 2025, 4, 30 } },
             Case { { 2025, 12, 16 }, { 2026, 1, 15 }, { 2026, 1, 1 }, { 2025, 12, 31 } },
             Case { { 2024, 2, 2 }, { 2024, 2, 29 }, { 2024, 2, 1 }, { 2024, 2, 29 } },
             Case { { 2025, 3, 20 }, { 2025, 3, 25 }, { 2025, 4, 1 }, { 2025, 3, 31 } },
             Case { { 2025, 3, 5 }, { 2025, 3, 10 }, { 2025, 3, 1 }, { 2025, 2, 28 } },
         }) {
        QDate first, last;
        EmployeeAverageMonths(c.start, c.end, first, last);
        EXPECT_EQ(first, c.first) << c.start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(last, c.last) << c.end.toString(Qt::ISODate).toStdString();
    }
}

// One statement of the cache, whose values the test gives.
class LinkedAru : public TdmCachedAruBaas
{
public:
    double GetValue(const QString &reference, bool &found) override
    {
        // The reference arrives without the "Oma12:" in front, and any other reference is unknown
        // to this statement.
        found = reference == u"R5:Sum3";
        return found ? 1250.5 : 0;
    }
};

TEST(CalcFormulas, ValueLinksReadTheStatementCache)
{
    SetKujuAruMaker(
        QStringLiteral("KUJUARU"), [](const QString &, qint32 aruId, qint32 omaYld, const QStringList &) {
            auto m = std::make_unique<LinkedAru>();
            m->AruTyyp = QStringLiteral("KUJUARU");
            m->Register(aruId, omaYld);
            m->Release(true);
            return std::unique_ptr<TdmCachedAruBaas>(std::move(m));
        });
    // Runs a one-formula statement and also passes on the sum when the run fails, so the caller
    // has to look at the returned flag first.
    const auto run = [](const QString &formula, double &value) {
        FormulaAruanne aru;
        auto *row = aru.Add(10, QStringLiteral("Raha"), { formula });
        const bool ok = aru.Calc();
        value = row->Container.Sums[0];
        return ok;
    };
    ui::ScopedService<ui::ScriptedUiService> boxes;
    double value = -1;
    // Without a cache a link names nothing.
    EXPECT_FALSE(run(QStringLiteral("Oma12:R5:Sum3"), value));
    EXPECT_TRUE(boxes->last().text.endsWith(Unknown(QStringLiteral("Oma12:R5:Sum3"))));

    CreateKujuAruCache({});
    EXPECT_TRUE(run(QStringLiteral("Oma12:R5:Sum3 * 2"), value));
    // 1250.5 * 2.
    EXPECT_EQ(value, 2501);
    // A comparison does not apply to a link.
    EXPECT_TRUE(run(QStringLiteral("Oma12:R5:Sum3>5000"), value));
    // 1250.5 is not above 5000, so a comparison on a row's own value would have given 0 here.
    EXPECT_EQ(value, 1250.5);
    EXPECT_FALSE(run(QStringLiteral("Oma12:R9:Sum1"), value));
    EXPECT_TRUE(boxes->last().text.endsWith(Unknown(QStringLiteral("Oma12:R9:Sum1"))));
    // The cache and the maker outlive the statement that used them, so both are cleared for the
    // tests that follow.
    ClearKujuAruCache();
    SetKujuAruMaker(QStringLiteral("KUJUARU"), {});
}

// The company figures as the program reads them: hours worked and cars from
// the company database, the capitalisation limit and tax constants from the
// common one.
class CalcFigures : public companytest::ProgramSuite<CalcFigures>
{
public:
    static void makeCompanies()
    {
        // Only the hours of February and March, 320 + 336 = 656, belong to the employee average
        // tested below. The 999 entries lie in months that must be left out, so one counted by
        // mistake is easy to see. The cars differ in use and in dates, with an empty date leaving
        // that end open.
        addCompany({ .code = QStringLiteral("FORM"),
            .file = QStringLiteral("formulas.fdb"),
            .seed = {
                // Working-time totals of two persons: only the period's
                // end and the actual hours count here.
                QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, ISIK_KOGUNIMI) values (1, 'Esimene')"),
                QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, ISIK_KOGUNIMI) values (2, 'Teine')"),
                QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values "
                               "(1, '2025-01-01', '2025-01-31')"),
                QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values "
                               "(2, '2025-02-01', '2025-02-28')"),
                QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values "
                               "(3, '2025-03-01', '2025-03-31')"),
                QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values "
                               "(4, '2025-04-01', '2025-04-30')"),
                QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values "
                               "(5, '2024-03-01', '2024-03-31')"),
                QStringLiteral(
                    "insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE) values (1, 1, 999)"),
                QStringLiteral(
                    "insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE) values (1, 2, 320)"),
                QStringLiteral(
                    "insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE) values (1, 3, 336)"),
                QStringLiteral(
                    "insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE) values (1, 4, 999)"),
                QStringLiteral(
                    "insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE) values (1, 5, 999)"),
                QStringLiteral(
                    "insert into SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE, ALATES_KUUP, "
                    "KUNI_KUUP) values (1, '111AAA', 1, '2024-01-01', null)"),
                // The same car again: counted once.
                QStringLiteral(
                    "insert into SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE, ALATES_KUUP, "
                    "KUNI_KUUP) values (2, '111AAA', 1, '2025-06-01', null)"),
                QStringLiteral(
                    "insert into SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE, ALATES_KUUP, "
                    "KUNI_KUUP) values (3, '222BBB', 1, null, '2025-03-01')"),
                QStringLiteral(
                    "insert into SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE, ALATES_KUUP, "
                    "KUNI_KUUP) values (4, '333CCC', 2, '2026-01-01', null)"),
                QStringLiteral(
                    "insert into SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE, ALATES_KUUP, "
                    "KUNI_KUUP) values (5, '444DDD', 2, '2023-01-01', '2024-12-31')"),
            } });
        // Two limits with different start dates, so that the period and the comparison period must
        // each pick their own: 5000 from 2025 and 2000 before.
        commonSql(QStringLiteral("insert into PV_ARVELE_ALAMPIIR (FIR_KOOD, KEHTIV_ALATES, SUMMA, VAL_KOOD) "
                                 "values ('FORM', '2020-01-01', 2000, 'EUR')"));
        commonSql(QStringLiteral("insert into PV_ARVELE_ALAMPIIR (FIR_KOOD, KEHTIV_ALATES, SUMMA, VAL_KOOD) "
                                 "values ('FORM', '2025-01-01', 5000, 'EUR')"));
        // The rate changes on 1 April 2025, between the two days the test asks for.
        commonSql(QStringLiteral("insert into MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
                                 "values ('TST_KM', '2024-01-01', 22)"));
        commonSql(QStringLiteral("insert into MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
                                 "values ('TST_KM', '2025-04-01', 24)"));
    }
};

TEST_F(CalcFigures, CompanyFiguresAreReadOncePerRun)
{
    db::Transaction tr(&dm->dbFirma);
    tr.Params = db::ReadCommittedWait();
    db::SqlStatement q(&tr);
    TCalcAruanne aru;
    // The ten names become Sum1 to Sum10, and the expected values below follow the same order.
    const QStringList names = { QStringLiteral("KeskmTootajaidPer"), QStringLiteral("KeskmTootajaidVPer"),
        QStringLiteral("AutodeArv100ePer"), QStringLiteral("AutodeArvEmePer"),
        QStringLiteral("AutodeArv100eVPer"), QStringLiteral("AutodeArvEmeVPer"),
        QStringLiteral("PvArveleAlampiirPer"), QStringLiteral("PvArveleAlampiirVPer"),
        QStringLiteral("MAKSU_MAAR_TST_KM"), QStringLiteral("MAKSU_MAAR_TST_KM.Vpl") };
    auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
    row->ReaNr = 10;
    for (int n = 1; n <= names.size(); ++n)
        row->Sum(n) = names[n - 1];
    aru.InsertRow(row);
    TCalcRunArgs args;
    args.Query = &q;
    // The employees of February and March; no whole month in the comparison.
    args.PerAlgus = rtl::toDateTime(QDate(2025, 1, 20));
    args.PerLopp = rtl::toDateTime(QDate(2025, 4, 10));
    args.VPerAlgus = rtl::toDateTime(QDate(2024, 3, 20));
    args.VPerLopp = rtl::toDateTime(QDate(2024, 3, 25));
    // Needed for the figures of the comparison period, whose dates would otherwise count as empty.
    args.Vordlus = true;
    args.EsitusValuuta = QStringLiteral("EUR");
    ASSERT_TRUE(aru.Calculate(args)) << script().last().text.toStdString();
    EXPECT_FALSE(tr.InTransaction());

    const double workHours = dm->Rates->CountWorkHours(QDate(2025, 2, 1), QDate(2025, 3, 31));
    // The average divides by these hours, so a calendar without working time would make the
    // comparison meaningless.
    ASSERT_GT(workHours, 0);
    // 656 hours over the working time of two months, then 0 because the comparison has no whole
    // month. Cars of use 1 are 111AAA and 222BBB in both periods; of use 2 only 444DDD counts, in
    // the comparison, as its dates end in 2024. The limits and tax rates follow by date: 5000 and
    // 2000, then 24 on 10 April 2025 and 22 on 25 March 2024.
    const double expected[] = { 656 / workHours, 0, 2, 0, 2, 1, 5000, 2000, 24, 22 };
    for (int n = 1; n <= names.size(); ++n)
        EXPECT_DOUBLE_EQ(row->Container.Sums[n - 1], expected[n - 1]) << names[n - 1].toStdString();

    // Read once: what the database says later does not change the run.
    companySql(QStringLiteral("insert into SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE) "
                              "values (6, '555EEE', 2)"));
    companySql(
        QStringLiteral("insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE) values (2, 3, 1000)"));
    bool found = false;
    // The new car has use 2 and no dates, so a fresh read would give 1; the statement still
    // answers with the 0 it read during the run.
    EXPECT_EQ(ExEvalVariable(QStringLiteral("AutodeArvEmePer"), found, &aru), 0);
    EXPECT_DOUBLE_EQ(ExEvalVariable(QStringLiteral("KeskmTootajaidPer"), found, &aru), 656 / workHours);
    TCalcAruanne next;
    // The run parameters are copied but not the figures already read, so this statement asks the
    // database itself. It finds the new car and 656 + 1000 = 1656 hours.
    next.Run = aru.Run;
    EXPECT_EQ(ExEvalVariable(QStringLiteral("AutodeArvEmePer"), found, &next), 1);
    EXPECT_DOUBLE_EQ(ExEvalVariable(QStringLiteral("KeskmTootajaidPer"), found, &next), 1656 / workHours);
    // Takes the added rows out again, leaving the company as it was seeded.
    companySql(QStringLiteral("delete from SOIDUAUTOD where SOIDUAUTOD_ID = 6"));
    companySql(QStringLiteral("delete from TOOAEG_KOKKU where TA_KOKKU_TUNDE = 1000"));
}

} // namespace calcformulas_test
