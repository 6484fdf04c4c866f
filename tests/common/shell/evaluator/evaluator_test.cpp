/*
 * Checks the formula evaluator from plain arithmetic up to conditions, choices and functions,
 * together with its text helpers. A formula goes in with callbacks for variables, truth values and
 * functions, and a context pointer comes back to most of them, so a test's own data needs no
 * globals. Failures arrive as TEvalExpError with a code, a position in the caller's text and a
 * detail. The last part runs formulas with the store of read formulas off and on and demands the
 * same value, error and order of callback questions.
 */
#include "common/shell/evaluator.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace evaluatortest
{

namespace
{

// The variables of one test: numbers for the arithmetic, truth values for
// conditions, and formulas that a variable stands for (evaluated on demand,
// as the pay calculation does).
struct Variables {
    std::map<QString, double> numbers;
    std::map<QString, bool> truths;
    // Wins over an entry of the same name in numbers, because lookupNumber looks here first.
    std::map<QString, QString> formulas;
    // Names in the order lookupNumber was asked for them, repeats and unknown names included.
    // Truth lookups are not recorded.
    QStringList asked;
};

// Declared ahead because lookupNumber and formulaOf call each other when a variable stands for a
// formula.
double formulaOf(const QString &text, Variables *vars);

double lookupNumber(const QString &name, bool &found, void *context)
{
    auto *vars = static_cast<Variables *>(context);
    vars->asked << name;
    // This path leaves found as the evaluator handed it over, and the NETO case relies on that
    // counting as found. The new evaluation starts inside one that is still running, with the same
    // variables.
    if (auto it = vars->formulas.find(name); it != vars->formulas.end()) return formulaOf(it->second, vars);
    auto it = vars->numbers.find(name);
    found = it != vars->numbers.end();
    return found ? it->second : 0;
}

bool lookupTruth(const QString &name, bool &found, void *context)
{
    auto *vars = static_cast<Variables *>(context);
    auto it = vars->truths.find(name);
    found = it != vars->truths.end();
    return found && it->second;
}

// The way the entry engine calls it: ";" between arguments, "?" and ":"
// around choices, "$" for marked functions.
double formulaOf(const QString &text, Variables *vars)
{
    // The range 0 to -1 means the whole text. Without variables both lookups are null, so a name
    // in arithmetic raises eeMissingEvalVariable instead of being looked up.
    return EvalFormulaValue(text, 0, -1, vars ? lookupNumber : nullptr, vars, QLatin1Char(','), nullptr,
        nullptr, QLatin1Char(';'), vars ? lookupTruth : nullptr, vars, QLatin1Char('?'), QLatin1Char(':'),
        nullptr, QLatin1Char('$'));
}

// Returns the error that the call raised. When nothing is raised the result has code -1, which
// matches none of the expected codes, so the comparison that follows fails. Exceptions of
// unrelated types pass through to the test.
TEvalExpError errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const TEvalExpError &e) {
        return e;
    }
    return TEvalExpError(-1, -1, QStringLiteral("no error"));
}

Variables sample()
{
    Variables vars;
    // AB exists beside A and B to show that "A B" is read as one name, and K.1 to show that a
    // point may be part of a name.
    vars.numbers = { { QStringLiteral("A"), 2 }, { QStringLiteral("B"), 3 }, { QStringLiteral("AB"), 5 },
        { QStringLiteral("ZERO"), 0 }, { QStringLiteral("K.1"), 7 } };
    vars.truths = { { QStringLiteral("JAH"), true }, { QStringLiteral("EI"), false } };
    return vars;
}

struct ValueCase {
    const char *formula;
    double value;
};

// Catches the error per case, so one failing formula is reported with its position and the
// remaining ones still run.
void expectValues(std::initializer_list<ValueCase> cases, Variables *vars = nullptr)
{
    for (const ValueCase &c : cases) {
        try {
            EXPECT_DOUBLE_EQ(formulaOf(QString::fromUtf8(c.formula), vars), c.value) << c.formula;
        } catch (const TEvalExpError &e) {
            ADD_FAILURE() << c.formula << ": " << e.what() << " at " << e.position;
        }
    }
}

struct ErrorCase {
    const char *formula;
    int code;
    int position;
    const char *detail; // nullptr: the whole formula
};

// Code, position and detail are compared separately, so a wrong position shows even when the code
// is right. Positions count characters from 0 in the formula.
void expectErrors(std::initializer_list<ErrorCase> cases, Variables *vars = nullptr)
{
    for (const ErrorCase &c : cases) {
        const QString formula = QString::fromUtf8(c.formula);
        const TEvalExpError e = errorOf([&] { formulaOf(formula, vars); });
        EXPECT_EQ(e.code, c.code) << c.formula << ": " << e.what();
        EXPECT_EQ(e.position, c.position) << c.formula;
        EXPECT_EQ(e.detail, c.detail ? QString::fromUtf8(c.detail) : formula) << c.formula;
    }
}

} // namespace

// ---- arithmetic ---------------------------------------------------------------------

TEST(Evaluator, PrecedenceAndAssociativity)
{
    // Several cases separate the right grouping from a wrong one: 10-4-3 is 3 from the left but
    // would be 9 from the right, 8/2/2 is 2 and not 8, and 1-2*3*4 is 1-24 = -23.
    expectValues({
        { "2+3*4", 14 },
        { "(2+3)*4", 20 },
        { "10-4-3", 3 },
        { "8-2-1", 5 },
        { "8/2/2", 2 },
        { "2*3+4*5", 26 },
        { "1-2*3*4", -23 },
        { "2+3*4-6/3", 12 },
        { "1-2+3", 2 },
        { "12/4*3", 9 },
        { "((2))*(1+2)", 6 },
        { "(1+2)*(3+4)/7", 3 },
    });
}

TEST(Evaluator, NumbersSignsAndBlanks)
{
    // A sign directly after an operator belongs to the number, so 2--3 is 2-(-3) = 5. An
    // unfinished number is read as far as it makes sense: 1e gives 1. A lone minus, empty
    // parentheses and an empty text give 0.
    expectValues({
        { "2--3", 5 },
        { "2*-3", -6 },
        { "-2*+3", -6 },
        { "1,5*2", 3 }, // the caller's decimal character
        { "1.5*2", 3 }, // and the point as well
        { "1 2", 12 }, // blanks inside a number are skipped
        { " 7 \t\r\n", 7 },
        { "1.2.3", 1.2 }, // the longest valid leading part
        { "1e3", 1000 },
        { "1E-2*100", 1 },
        { "2,5e+1", 25 },
        { "1e", 1 },
        { "-", 0 },
        { "()", 0 },
        { "", 0 },
    });
}

TEST(Evaluator, DecimalCharacterIsTheCallersChoice)
{
    // With "." as the decimal character a comma is no number character at all.
    const auto eval = [](const QString &text, QChar decimal) {
        // Calls EvalArithmetic directly, because formulaOf fixes the decimal character to a comma.
        return EvalArithmetic(text, 0, -1, nullptr, nullptr, decimal, nullptr, nullptr, QLatin1Char(';'),
            nullptr, QLatin1Char('$'));
    };
    EXPECT_DOUBLE_EQ(eval(QStringLiteral("0.5+1.25"), QLatin1Char('.')), 1.75);
    EXPECT_DOUBLE_EQ(eval(QStringLiteral("0,5+1,25"), QLatin1Char(',')), 1.75);
    EXPECT_EQ(errorOf([&] { eval(QStringLiteral("0,5"), QLatin1Char('.')); }).code, eeUnexpectedSymbol);
}

TEST(Evaluator, VariablesThroughTheCallback)
{
    Variables vars = sample();
    // "A B*2" is 10 because the blank disappears and AB, which is 5, is asked for.
    expectValues({ { "A+B*2", 8 }, { "A B*2", 10 }, { "K.1-A", 5 }, { "(A+B)*A", 10 } }, &vars);

    // The calls above have filled the list, so it is emptied to see this formula's questions
    // alone.
    vars.asked.clear();
    formulaOf(QStringLiteral(" A \t B + B"), &vars);
    EXPECT_EQ(vars.asked, (QStringList { QStringLiteral("AB"), QStringLiteral("B") }));

    // a variable that is itself a formula re-enters the evaluator
    vars.formulas[QStringLiteral("NETO")] = QStringLiteral("A*100-B");
    // NETO is 2*100-3 = 197 and half of that is 98.5, so the inner formula is worked out as a unit
    // before the division.
    expectValues({ { "NETO/2", 98.5 } }, &vars);
}

TEST(Evaluator, RangesAreCountedInTheCallersText)
{
    // Characters 2 to 6 hold 1+7/0. The letters around them are no valid part of the formula, so
    // reading outside the range would show as an error.
    const QString text = QStringLiteral("xx1+7/0yy");
    const auto eval = [&](int start, int end) {
        return EvalArithmetic(text, start, end, nullptr, nullptr, QLatin1Char(','), nullptr, nullptr,
            QLatin1Char(';'), nullptr, QLatin1Char('$'));
    };
    // The end is inclusive: 2 to 4 covers 1+7.
    EXPECT_DOUBLE_EQ(eval(2, 4), 8);
    EXPECT_DOUBLE_EQ(eval(5, 4), 0); // an empty range
    const TEvalExpError division = errorOf([&] { eval(2, 6); });
    EXPECT_EQ(division.code, eeDivideByZero);
    // The slash is character 5 of the whole text, not 3, its place within the range, so a caller
    // can mark it in what was typed.
    EXPECT_EQ(division.position, 5);
    const TEvalExpError pastTheEnd = errorOf([&] { eval(0, 20); });
    EXPECT_EQ(pastTheEnd.code, eeInvalidLength);
    // A range that leaves the text has no character to point at, hence -1.
    EXPECT_EQ(pastTheEnd.position, -1);
    EXPECT_EQ(errorOf([&] { eval(12, 13); }).code, eeInvalidLength);
}

// ---- functions -------------------------------------------------------------------------

TEST(Evaluator, BuiltInFunctions)
{
    // A number counts as true when its distance from 0 exceeds 1e-12, so IF(-1;5;6) takes 5, while
    // 1e-13 in IF and 1e-12 itself in OR count as false. ROUNDBANK sends an exact half to the even
    // digit: 0,125 to 0.12 and 0,375 to 0.38. ROUNDCENT, ROUND1 and ROUND1000 send it away from
    // zero, as -2,5 to -3. ROUNDTO rounds the number of steps: 7/5 = 1.4 gives one step, 5, and
    // 7,5/5 = 1.5 gives two, 10. The CUT functions drop digits towards zero.
    expectValues({
        { "MIN(3;1;2)", 1 },
        { "MAX(3;1;2)", 3 },
        { "min(2;-1)", -1 },
        { "SUM(1;2;3)", 6 },
        { "SUM(1+1;2*3)", 8 },
        { "AVE(1;2)", 1.5 },
        { "ABS(-2,5)", 2.5 },
        { "POW(2;10)", 1024 },
        { "IF(0;1)", 0 },
        { "IF(1;5;6)", 5 },
        { "IF(0;5;6)", 6 },
        { "IF(1e-13;5;6)", 6 }, // not above the zero tolerance
        { "IF(-1;5;6)", 5 },
        { "AND(1;2)", 1 },
        { "AND(1;0)", 0 },
        { "OR(0;1e-12)", 0 },
        { "OR(0;2)", 1 },
        { "ROUNDBANK(0,125)", 0.12 },
        { "ROUNDBANK(0,375)", 0.38 },
        { "ROUNDCENT(0,125)", 0.13 },
        { "ROUNDCENT(-2,3451)", -2.35 },
        { "ROUND1(-2,5)", -3 },
        { "ROUND1(2,4)", 2 },
        { "ROUND1000(1500)", 2000 },
        { "ROUND1000(1499)", 1000 },
        { "ROUNDTO(7;5)", 5 },
        { "ROUNDTO(7,5;5)", 10 },
        { "ROUNDTO(1,26;0,05)", 1.25 },
        { "CUTCENT(2,349)", 2.34 },
        { "CUTCENT(-2,349)", -2.34 },
        { "CUT1(-2,9)", -2 },
        { "CUT1000(1999)", 1000 },
        { "MAX(MIN(5;3);2)*2", 6 },
        { "MIN()", 0 }, // an empty argument is 0
        { "SUM(1;;2)", 3 },
        { "2*(ABS(-1)+1)", 4 },
    });
}

namespace
{

// Keeps the last call of each kind, so a test can see what the evaluator passed and not just what
// came back.
struct CallLog {
    QString name;
    std::vector<double> args;
    QString dollarText;
};

double userFunction(const QString &name, const double *arguments, int count, bool &found, void *context)
{
    auto *log = static_cast<CallLog *>(context);
    log->name = name;
    // Copied because the log is read after the evaluation has ended, when the evaluator's argument
    // array can no longer be relied on.
    log->args.assign(arguments, arguments + count);
    if (name == u"MIN") { // replaces the built-in
        found = true;
        return 42;
    }
    if (name == u"KOKKU") {
        found = true;
        // Uses two arguments without looking at count, so a test formula has to pass both.
        return arguments[0] + arguments[1];
    }
    // found is left as handed over, and the MAX check relies on that meaning not found, which lets
    // the built-in answer.
    return 0;
}

double dollarFunction(const QString &text, bool &found, void *context)
{
    auto *log = static_cast<CallLog *>(context);
    log->dollarText = text;
    // Written for both outcomes, since 100 is returned for refused names too and must then be
    // ignored.
    found = text.startsWith(QStringLiteral("$SALDO"));
    return 100;
}

double withFunctions(const QString &text, CallLog &log)
{
    // No variable callback is given, so these formulas are limited to numbers and functions.
    return EvalArithmetic(text, 0, -1, nullptr, nullptr, QLatin1Char(','), userFunction, &log,
        QLatin1Char(';'), dollarFunction, QLatin1Char('$'));
}

} // namespace

TEST(Evaluator, CallersFunctionsComeFirst)
{
    CallLog log;
    EXPECT_DOUBLE_EQ(withFunctions(QStringLiteral("MIN(1;2)"), log), 42);
    // Arguments arrive as finished values: 2*3 is passed as 6, the call gives 6 + 1 = 7 and the
    // formula 8.
    EXPECT_DOUBLE_EQ(withFunctions(QStringLiteral("KOKKU(2*3;1)+1"), log), 8);
    EXPECT_EQ(log.name, QStringLiteral("KOKKU"));
    EXPECT_EQ(log.args, (std::vector<double> { 6, 1 }));
    // not the caller's: the built-ins answer
    EXPECT_DOUBLE_EQ(withFunctions(QStringLiteral("MAX(1;2)"), log), 2);
    // MAX in the log shows that the caller's function was asked before the built-in answered.
    EXPECT_EQ(log.name, QStringLiteral("MAX"));
}

TEST(Evaluator, MarkedFunctions)
{
    CallLog log;
    // The letter before the marker is skipped, and the callback sees the text from the marker to
    // the end. The evaluator finds the closing parenthesis itself, passing over the quoted one,
    // and goes on with +1: 2*100+1 = 201.
    EXPECT_DOUBLE_EQ(withFunctions(QStringLiteral("2*K$SALDO(1;'x)')+1"), log), 201);
    EXPECT_EQ(log.dollarText, QStringLiteral("$SALDO(1;'x)')+1"));

    const TEvalExpError refused = errorOf([&] { withFunctions(QStringLiteral("1+ $X(1)"), log); });
    EXPECT_EQ(refused.code, eeUnknownFunction);
    // Points at the marker itself, behind the blank.
    EXPECT_EQ(refused.position, 3);
    EXPECT_TRUE(refused.detail.isEmpty());

    // The missing parenthesis is an error even though the callback would accept this name.
    const TEvalExpError unclosed = errorOf([&] { withFunctions(QStringLiteral("1+$SALDO(1"), log); });
    EXPECT_EQ(unclosed.code, eeMissingCloseParen);
    EXPECT_EQ(unclosed.position, 2);
}

// ---- conditions and choices --------------------------------------------------------------

TEST(Evaluator, Choices)
{
    // Without a second branch a failed condition gives 0, and an empty branch is 0 as well. In a
    // nested choice the inner one takes the first colon: in "A>0 ? B>5 ? 1 : 2 : 3" A>0 holds and
    // B>5 fails, so the result is 2. Arithmetic binds tighter than a comparison, so A+B>5 compares
    // 5 with 5 and fails.
    Variables vars = sample(); // A = 2, B = 3
    expectValues(
        {
            { "A>1 ? 10 : 20", 10 },
            { "A>5 ? 10 : 20", 20 },
            { "A>5 ? 10", 0 },
            { "A>1 ? 10", 10 },
            { "A>0 ? B>5 ? 1 : 2 : 3", 2 },
            { "A>5 ? B>0 ? 1 : 2 : 3", 3 },
            { "A>5 ? 1 : B>2 ? 2 : 3", 2 },
            { "TRUE ? 1 : 2", 1 },
            { "false ? 1 : 2", 2 },
            { "JAH ? A*2 : 0", 4 },
            { "EI ? 1 : 2", 2 },
            { "MAX(A;B)>=3 ? MAX(A;B) : 0", 3 },
            { "A+B>5 ? 1 : 0", 0 },
            { "A+B>4 ? 1 : 0", 1 },
            { "A>1 ? (1) : 2", 1 },
            { "A>1 ?: 2", 0 },
        },
        &vars);
}

TEST(Evaluator, ComparisonSignsAndTolerance)
{
    // Both <> and >> test for difference, = and == for equality, and a blank inside a sign is
    // dropped. Near 1000000 the tolerance is 1e6 * 1e-12 = 1e-6, so a difference of 1e-7 still
    // counts as equal and 1e-4 does not. Operands that are equal within the tolerance are neither
    // less nor greater, as with 0.3 and 0.1+0.2.
    const struct {
        const char *condition;
        bool result;
    } cases[] = {
        { "2<3", true },
        { "3<3", false },
        { "3<=3", true },
        { "2<>3", true },
        { "3<>3", false },
        { "3>2", true },
        { "3>3", false },
        { "3>=3", true },
        { "2>>3", true },
        { "3>>3", false },
        { "3=3", true },
        { "3==3", true },
        { "2=3", false },
        { "2 < = 3", true },
        { "0.1+0.2=0.3", true },
        { "1=1.0000000000001", true }, // within 1e-12
        { "1=1.000000001", false },
        { "1000000=1000000.0000001", true }, // relative to the smaller side
        { "1000000=1000000.0001", false },
        { "0.3>0.1+0.2", false },
        { "0.3<0.1+0.2", false },
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.condition);
        // Called directly to get the truth value itself; through formulaOf a condition shows just
        // in the branch it picks.
        EXPECT_EQ(EvalCondition(text, 0, -1, nullptr, nullptr, QLatin1Char('.'), nullptr, nullptr,
                      QLatin1Char(';'), nullptr, nullptr, nullptr, QLatin1Char('$')),
            c.result)
            << c.condition;
    }
}

TEST(Evaluator, LogicalOperatorsApplyFromLeftToRight)
{
    Variables vars = sample(); // A = 2
    // The signs & and | have the same rank, and doubled ones mean the same as single ones. A !
    // covers the whole comparison after it: !A>5 is !(2>5), which is true, and a second ! turns it
    // back.
    expectValues(
        {
            { "A=2 | A=5 & A=3 ? 1 : 0", 0 }, // (A=2 | A=5) & A=3
            { "A=3 & A=5 | A=2 ? 1 : 0", 1 },
            { "A=2 && A<3 ? 1 : 0", 1 },
            { "A=1 || A=2 ? 1 : 0", 1 },
            { "!A>5 ? 1 : 0", 1 },
            { "!!A>5 ? 1 : 0", 0 },
            { "! ! !TRUE ? 1 : 0", 0 },
            { "TRUE & !FALSE ? 1 : 0", 1 },
            { "!(A>1 | A<0) ? 1 : 0", 0 },
            { "(A>1 & (EI | JAH)) ? 1 : 0", 1 },
        },
        &vars);
}

TEST(Evaluator, ConditionOperandsAreAllEvaluated)
{
    // no short circuit: an error on the right side still counts
    Variables vars = sample();
    // Position 8 is the slash, so the right operand was worked out although TRUE had already
    // settled the answer.
    expectErrors({ { "TRUE | 1/ZERO>0 ? 1 : 0", eeDivideByZero, 8, "" } }, &vars);
}

// ---- errors ---------------------------------------------------------------------------

TEST(Evaluator, ArithmeticErrors)
{
    // A missing variable callback is noticed where the name ends: in "1+B C" at 5, the end of the
    // text, with the name joined to BC. Errors about a function's name or its number of arguments
    // point at the first letter of the name, while a division points at its slash, also inside
    // arguments: 7 in "SUM(1;2/0)". The blank in "1+MAX (1;2)" stays in the name, which makes "MAX
    // " unknown. A divisor of 1e-999 underflows to 0 and counts as zero.
    expectErrors({
        { "-A", eeUnexpectedSymbol, 1, "-" },
        { "-(1)", eeUnexpectedSymbol, 1, "-" },
        { "2a", eeUnexpectedSymbol, 1, "2" },
        { "2(1)", eeUnexpectedSymbol, 1, "2" },
        { "1+)", eeUnexpectedSymbol, 2, "1" },
        { "2^2", eeUnexpectedSymbol, 1, "2" },
        { "1e*2", eeUnexpectedSymbol, 2, "1e" },
        { "1e+*2", eeExponentExpected, 3, "1e+" },
        { "1+*2", eeUnexpectedOperation, 2, "1" },
        { "^2", eeUnexpectedOperation, 0, "" },
        { "7/0", eeDivideByZero, 1, "" },
        { "7/(1-1)", eeDivideByZero, 1, "" },
        { "1/1e-999", eeDivideByZero, 1, "" },
        { "1+(2*(3/0))", eeDivideByZero, 7, "" },
        { "SUM(1;2/0)", eeDivideByZero, 7, "" },
        { "2+", eeSyntaxError, 2, "2" },
        { " ", eeSyntaxError, 1, "" },
        { "(2", eeMissingCloseParen, 2, "" },
        { "1+((2)", eeMissingCloseParen, 6, "1" },
        { "MAX(1;2", eeMissingCloseParen, 0, "MAX" },
        { "(2)3+1", eeOperationExpected, 3, "" },
        { "MAX(1) 2", eeOperationExpected, 7, "MAX" },
        { "A+1", eeMissingEvalVariable, 1, "A" },
        { "1+B C", eeMissingEvalVariable, 5, "BC" },
        { "FOO(1)", eeUnknownFunction, 0, "FOO" },
        { "1+MAX (1;2)", eeUnknownFunction, 2, "MAX " },
        { "IF(1)", eeMissingParameter, 0, "IF" },
        { "POW(2)", eeMissingParameter, 0, "POW" },
        { "ABS(1;2)", eeExtraParameter, 0, "ABS" },
        { "IF(1;2;3;4)", eeExtraParameter, 0, "IF" },
        { "ROUND1(1;2)", eeExtraParameter, 0, "ROUND1" },
    });

    Variables vars = sample();
    // With a callback present, an unknown name is reported at its first character, not at its end
    // as in "A+1" above.
    expectErrors({ { "A+X1", eeUnknownVariable, 2, "X1" }, { "(1+A)*Q", eeUnknownVariable, 6, "Q" } }, &vars);
}

TEST(Evaluator, RoundToWithStepZeroIsADivisionByZero)
{
    Variables vars = sample();
    // The step may be a computed zero, such as ZERO*3. The position is 0 in both cases, although
    // the second call starts at character 2, so the detail with the name as typed is what
    // identifies the function.
    expectErrors({ { "ROUNDTO(5;0)", eeDivideByZero, 0, "ROUNDTO" },
                     { "1+roundto(A;ZERO*3)", eeDivideByZero, 0, "roundto" } },
        &vars);
}

TEST(Evaluator, ConditionErrorsCarryTheWholeFormula)
{
    Variables vars = sample();
    // A comparison has two sides, so 1<A<3 stops at its second sign. In "(A+B)>5" the parentheses
    // make the evaluator look for a truth value inside them and fail at character 1, whereas
    // "A+B>5" without them is a valid comparison. A null detail stands for the full formula, which
    // the errors found in a condition carry.
    expectErrors(
        {
            { "1<A<3 ? 1 : 0", eeUnexpectedSymbol, 3, nullptr },
            { "X ? 1 : 2", eeUnknownVariable, 0, nullptr },
            { "A>1 & X ? 1 : 2", eeUnknownVariable, 6, nullptr },
            // an operand that starts with "(" is a nested condition
            { "(A+B)>5 ? 1 : 0", eeUnknownVariable, 1, nullptr },
            { "A> ? 1 : 0", eeUnexpectedEnd, 2, nullptr },
            { "A>1 & B= ? 1 : 0", eeUnexpectedEnd, 8, nullptr },
            { "A>1 & ? 1 : 0", eeSyntaxError, 5, nullptr }, { "?1:2", eeSyntaxError, 0, nullptr },
            { "<1 ? 1 : 0", eeUnexpectedOperation, 0, nullptr },
            { "A>1 & |B>1 ? 1 : 0", eeUnexpectedOperation, 6, nullptr },
            { "A>1 & !!B>1 ? 1 : 0", eeUnexpectedOperation, 7, nullptr },
            { "A>1 & !=B ? 1 : 0", eeUnexpectedOperation, 7, nullptr },
            { "(A>1) B ? 1 : 0", eeUnexpectedOperation, 6, nullptr },
            { "A>1 ! B>1 ? 1 : 0", eeUnexpectedOperation, 4, nullptr },
            { "(A>1 ? 1 : 0", eeMissingCloseParen, 12, "" }, // no choice inside parentheses
        },
        &vars);
}

TEST(Evaluator, Limits)
{
    Variables vars = sample();
    // One character over the limit. The name starts at 2, so the first character that does not fit
    // is at 2 + EvalMaxNameLength.
    const QString longName(EvalMaxNameLength + 1, QLatin1Char('N'));
    const TEvalExpError name = errorOf([&] { formulaOf(QStringLiteral("1+") + longName, &vars); });
    EXPECT_EQ(name.code, eeNameTooLong);
    EXPECT_EQ(name.position, 2 + EvalMaxNameLength);

    // The limit also holds for the digits of a number and, further down, for an operand of a
    // condition.
    const QString longNumber(EvalMaxNameLength + 1, QLatin1Char('1'));
    EXPECT_EQ(errorOf([&] { formulaOf(longNumber, &vars); }).code, eeNameTooLong);

    const QString longOperand = longName + QStringLiteral(" ? 1 : 0");
    EXPECT_EQ(errorOf([&] { formulaOf(longOperand, &vars); }).code, eeNameTooLong);

    // a name just at the limit is still asked for
    vars.numbers[QString(EvalMaxNameLength, QLatin1Char('N'))] = 4;
    EXPECT_DOUBLE_EQ(formulaOf(QString(EvalMaxNameLength, QLatin1Char('N')), &vars), 4);
}

TEST(Evaluator, DeepNestingEndsInAnErrorNotAStackOverflow)
{
    Variables vars = sample();
    const auto nested = [](int depth, const QString &open, const QString &inner, const QString &close) {
        return open.repeated(depth) + inner + close.repeated(depth);
    };
    // One level below the limit must still work, so that the guard does not cut off formulas that
    // are allowed.
    EXPECT_DOUBLE_EQ(
        formulaOf(
            nested(EvalMaxNesting - 1, QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")")), &vars),
        1);

    const QString deepGroups = nested(10000, QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"));
    // Too much nesting shares its code with overlong names, so a caller cannot tell the two apart
    // by code.
    EXPECT_EQ(errorOf([&] { formulaOf(deepGroups, &vars); }).code, eeNameTooLong);
    const QString deepCalls = nested(10000, QStringLiteral("ABS("), QStringLiteral("1"), QStringLiteral(")"));
    EXPECT_EQ(errorOf([&] { formulaOf(deepCalls, &vars); }).code, eeNameTooLong);
    const QString deepConditions
        = nested(10000, QStringLiteral("("), QStringLiteral("TRUE"), QStringLiteral(")"))
        + QStringLiteral("?1:0");
    EXPECT_EQ(errorOf([&] { formulaOf(deepConditions, &vars); }).code, eeNameTooLong);
    // Choices nest without parentheses: the branch after each question mark is read as a choice
    // again, one level deeper.
    const QString deepChoices = QStringLiteral("TRUE?").repeated(10000) + QStringLiteral("1");
    EXPECT_EQ(errorOf([&] { formulaOf(deepChoices, &vars); }).code, eeNameTooLong);

    // a variable defined through itself
    vars.formulas[QStringLiteral("X")] = QStringLiteral("X+1");
    // Each lookup of X starts another EvalFormulaValue call inside the one before, so the depth
    // has to be counted across calls. A count kept per call would not stop this.
    EXPECT_EQ(errorOf([&] { formulaOf(QStringLiteral("X"), &vars); }).code, eeNameTooLong);
    // and the evaluator is usable again afterwards
    EXPECT_DOUBLE_EQ(formulaOf(QStringLiteral("(((2)))"), &vars), 2);
}

TEST(Evaluator, HugeValuesBecomeInfinityNotErrors)
{
    Variables vars = sample();
    // Overflow follows floating-point rules: 1e999 reads as infinity, and the difference of two
    // infinities is not a number.
    EXPECT_TRUE(std::isinf(formulaOf(QStringLiteral("1e999"), &vars)));
    EXPECT_TRUE(std::isinf(formulaOf(QStringLiteral("POW(10;999)"), &vars)));
    EXPECT_TRUE(std::isinf(formulaOf(QStringLiteral("1e308*10"), &vars)));
    EXPECT_TRUE(std::isnan(formulaOf(QStringLiteral("1e999-1e999"), &vars)));
    EXPECT_DOUBLE_EQ(formulaOf(QStringLiteral("1e-999"), &vars), 0);
    // Two equal infinities need to match as they are, because their difference is not a number and
    // lies within no tolerance.
    EXPECT_DOUBLE_EQ(formulaOf(QStringLiteral("1e999=1e999 ? 1 : 0"), &vars), 1);
    EXPECT_DOUBLE_EQ(formulaOf(QStringLiteral("1e999>1 ? 1 : 0"), &vars), 1);
    EXPECT_DOUBLE_EQ(formulaOf(QStringLiteral("ROUND1(1e999)>0 ? 1 : 0"), &vars), 1);
}

TEST(Evaluator, CallbackErrorsPassThroughUnchanged)
{
    // The return type is spelled out because a body that just throws would be deduced as void and
    // not fit the callback.
    const auto failing
        = [](const QString &, bool &, void *) -> double { throw EAppError(QStringLiteral("katki")); };
    try {
        EvalArithmetic(QStringLiteral("(1+X)*2"), 0, -1, failing, nullptr, QLatin1Char(','), nullptr, nullptr,
            QLatin1Char(';'), nullptr, QLatin1Char('$'));
        // Reached when the callback's exception was swallowed on its way out.
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("katki"));
    }
}

// ---- error texts ------------------------------------------------------------------------

TEST(Evaluator, ErrorTexts)
{
    // The index is the error code, so the order is part of the check, and the wording is compared
    // letter by letter.
    const char *const texts[] = {
        "Undefined error code",
        "Invalid expression length",
        "Unexpected symbol \"(\" ",
        "Unexpected operation symbol",
        "Operation symbol expected",
        "Unexpected symbol",
        "Value of exponential part expected",
        "Divide by zero",
        "Unexpected end of expression",
        "Invalid or unrecognized variable name",
        "Missing EvalVariable function",
        "Missing \")\" symbol",
        "Unresolved or unexpected syntax error",
        "Unknown function",
        "Extra parameter in function call",
        "Missing parameter in function call",
        "Unknown comparsion code",
        "Unexpected unary operation",
        "Variable or function name length exeeds limit",
    };
    for (int code = 0; code <= 18; ++code)
        EXPECT_EQ(FormulaErrorText(TEvalExpError(code, 0)), QString::fromLatin1(texts[code])) << code;
    // Codes past the table or below 0 fall back to the text of code 0.
    EXPECT_EQ(FormulaErrorText(TEvalExpError(19, 0)), QStringLiteral("Undefined error code"));
    EXPECT_EQ(FormulaErrorText(TEvalExpError(-3, 0)), QStringLiteral("Undefined error code"));

    const TEvalExpError unknown(eeUnknownVariable, 4, QStringLiteral("PALK"));
    // Two blanks join the text and the detail. Without a detail, as in the loop above, nothing is
    // added.
    EXPECT_EQ(FormulaErrorText(unknown), QStringLiteral("Invalid or unrecognized variable name  PALK"));
    EXPECT_EQ(unknown.message(), FormulaErrorText(unknown));
    EXPECT_STREQ(unknown.what(), "Invalid or unrecognized variable name  PALK");

    // The detail is cut to 2047 characters and the whole message as well. With the error text in
    // front, the end of the detail falls away.
    const TEvalExpError longDetail(eeSyntaxError, 0, QString(5000, QLatin1Char('x')));
    EXPECT_EQ(longDetail.detail.size(), 2047);
    EXPECT_EQ(FormulaErrorText(longDetail).size(), 2047);
}

TEST(Evaluator, ErrorTextIsTranslated)
{
    // The translator stays in force for later calls, so it is taken out again before the check
    // below.
    setTranslator([](const QString &text) {
        return text == u"Divide by zero" ? QStringLiteral("Nulliga jagamine") : text;
    });
    const QString text = FormulaErrorText(TEvalExpError(eeDivideByZero, 1, QStringLiteral("7")));
    setTranslator({});
    // The translator matches the bare text, so the detail must be added after translation.
    EXPECT_EQ(text, QStringLiteral("Nulliga jagamine  7"));
}

// ---- helpers -------------------------------------------------------------------------------

TEST(Evaluator, FindClosingParen)
{
    // From 0 the inner pair is skipped and the match is at 6; from 2 the inner pair itself is
    // matched at 4.
    EXPECT_EQ(FindClosingParen(QStringLiteral("(a(b)c)d"), 0), 6);
    EXPECT_EQ(FindClosingParen(QStringLiteral("(a(b)c)d"), 2), 4);
    EXPECT_EQ(FindClosingParen(QStringLiteral("(')')"), 0), 4); // quoted parentheses do not count
    EXPECT_EQ(FindClosingParen(QStringLiteral("((a)"), 0), -1);
    // This text does have its closing parenthesis, so -2 marks one too long to search, distinct
    // from -1 for a parenthesis left open.
    EXPECT_EQ(
        FindClosingParen(QStringLiteral("(") + QString(1000000, QLatin1Char('x')) + QStringLiteral(")"), 0),
        -2);
    // A start on something other than an open parenthesis is an error and not a result, and a
    // start past the end is treated alike.
    const TEvalExpError notOpen = errorOf([] { FindClosingParen(QStringLiteral("a(b)"), 0); });
    EXPECT_EQ(notOpen.code, eeUnexpectedSymbol);
    EXPECT_EQ(notOpen.position, 0);
    EXPECT_TRUE(notOpen.detail.isEmpty());
    EXPECT_EQ(errorOf([] { FindClosingParen(QStringLiteral("()"), 5); }).code, eeUnexpectedSymbol);
}

TEST(Evaluator, SplitToStrings)
{
    // The old entry shows that the list is replaced and not added to.
    QStringList list { QStringLiteral("old") };
    // Either delimiter ends a piece, empty pieces are dropped and blanks are kept, as in " d".
    SplitToStrings(QStringLiteral("ab;;c, d;"), list, QStringLiteral(";,"), false, 1);
    EXPECT_EQ(list, (QStringList { QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral(" d") }));
    // The last argument is a start position counted from 1: character 3 is the first semicolon, so
    // ab is left out. Passing true turns the pieces into capitals.
    SplitToStrings(QStringLiteral("ab;cd;ef"), list, QStringLiteral(";"), true, 3);
    EXPECT_EQ(list, (QStringList { QStringLiteral("CD"), QStringLiteral("EF") }));
    SplitToStrings(QString(), list, QStringLiteral(";"), false, 1);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Evaluator, SplitFunctionCall)
{
    QString name = QStringLiteral("old");
    QStringList list;
    // Semicolons inside quotes or inner parentheses do not split, blanks around an argument are
    // trimmed, the blank last argument is dropped and the text after the closing parenthesis is
    // ignored.
    ASSERT_TRUE(SplitFunctionCall(
        QStringLiteral("SALDO( 2110 ; 'a;b' ; MAX(1;2) ; )tail"), name, list, QStringLiteral(";")));
    EXPECT_EQ(name, QStringLiteral("SALDO"));
    EXPECT_EQ(
        list, (QStringList { QStringLiteral("2110"), QStringLiteral("'a;b'"), QStringLiteral("MAX(1;2)") }));

    // A name without parentheses is a valid call with no arguments, and the entries from the
    // previous call are cleared.
    ASSERT_TRUE(SplitFunctionCall(QStringLiteral("KUUPAEV"), name, list, QStringLiteral(";")));
    EXPECT_EQ(name, QStringLiteral("KUUPAEV"));
    EXPECT_TRUE(list.isEmpty());

    // Any of several delimiters ends an argument.
    ASSERT_TRUE(SplitFunctionCall(QStringLiteral("F(a,b;c)"), name, list, QStringLiteral(";,")));
    EXPECT_EQ(list, (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));

    EXPECT_FALSE(SplitFunctionCall(QStringLiteral("F(1;2"), name, list, QStringLiteral(";")));
    // The quote opened after a swallows the closing parenthesis, so the call has no end.
    EXPECT_FALSE(SplitFunctionCall(QStringLiteral("F(a'b)'"), name, list, QStringLiteral(";")));
    EXPECT_FALSE(SplitFunctionCall(QStringLiteral("F((a')'))"), name, list, QStringLiteral(";")));
}

} // namespace evaluatortest

// ---- formulas kept once read ------------------------------------------------------------

namespace
{

// Everything an evaluation shows its caller: the value or the error, and each
// question asked of the callbacks, in order.
struct Outcome {
    double value = 0;
    // Code and position keep -1 when no error was raised.
    int code = -1;
    int position = -1;
    QString detail;
    QStringList asked;
    bool operator==(const Outcome &o) const
    {
        // A NaN differs from itself, so two of them are matched by hand. Other values must be
        // identical, with no tolerance.
        const bool sameValue = (std::isnan(value) && std::isnan(o.value)) || value == o.value;
        return sameValue && code == o.code && position == o.position && detail == o.detail
            && asked == o.asked;
    }
};

// Lets gtest print both outcomes when they differ; for a type it cannot stream it would show raw
// bytes.
std::ostream &operator<<(std::ostream &out, const Outcome &o)
{
    return out << o.value << " error " << o.code << " at " << o.position << " '" << o.detail.toStdString()
               << "' asked " << o.asked.join(QLatin1Char(',')).toStdString();
}

struct KeptWorld {
    std::map<QString, double> numbers;
    QStringList asked;
};

double keptNumber(const QString &name, bool &found, void *context)
{
    auto *world = static_cast<KeptWorld *>(context);
    // The prefixes v:, b:, f: and $: tell the callbacks apart in one list, so a changed order
    // between different callbacks shows too.
    world->asked << QStringLiteral("v:") + name;
    const auto it = world->numbers.find(name);
    found = it != world->numbers.end();
    return found ? it->second : 0;
}

bool keptTruth(const QString &name, bool &found, void *context)
{
    auto *world = static_cast<KeptWorld *>(context);
    world->asked << QStringLiteral("b:") + name;
    found = name == u"JAH" || name == u"EI";
    return name == u"JAH";
}

double keptFunction(const QString &name, const double *arguments, int count, bool &found, void *context)
{
    auto *world = static_cast<KeptWorld *>(context);
    QStringList args;
    for (int k = 0; k < count; ++k)
        args << QString::number(arguments[k]);
    // Recorded before the name is judged, so calls that then fall to a built-in, such as
    // MAX(A;B;C), are listed with their argument values as well.
    world->asked << QStringLiteral("f:") + name + QLatin1Char('(') + args.join(QLatin1Char(';'))
            + QLatin1Char(')');
    found = name == u"KOKKU";
    // found guards the read of the first argument, so a call to another function without arguments
    // does no harm here.
    return found ? arguments[0] * 10 : 0;
}

double keptMarked(const QString &text, bool &found, void *context)
{
    auto *world = static_cast<KeptWorld *>(context);
    world->asked << QStringLiteral("$:") + text;
    // For $SALDO the result is 100 + A*2, which is 104 with A = 2, and the inner formula's
    // question about A joins the same list.
    found = text.startsWith(u"$SALDO");
    // a marked function that evaluates a formula of its own, as the entry's
    // functions do
    return found ? 100
            + EvalFormulaValue(QStringLiteral("A*2"), 0, -1, keptNumber, world, QLatin1Char(','), nullptr,
                nullptr, QLatin1Char(';'), nullptr, nullptr, QChar(), QChar(), nullptr, QChar())
                 : 0;
}

Outcome keptOutcome(
    const QString &text, KeptWorld &world, QChar decimal = QLatin1Char(','), bool marked = true)
{
    Outcome outcome;
    // Emptied first, so one world can serve several runs and each outcome holds just its own
    // questions.
    world.asked.clear();
    try {
        outcome.value = EvalFormulaValue(text, 0, -1, keptNumber, &world, decimal, keptFunction, &world,
            QLatin1Char(';'), keptTruth, &world, QLatin1Char('?'), QLatin1Char(':'),
            marked ? keptMarked : nullptr, QLatin1Char('$'));
    } catch (const TEvalExpError &e) {
        outcome.code = e.code;
        outcome.position = e.position;
        outcome.detail = e.detail;
    }
    // Taken after the try block, so the questions asked before an error are part of the outcome
    // too.
    outcome.asked = world.asked;
    return outcome;
}

// Turns the store off for the reference reading and back on afterwards,
// also when an expectation fails.
struct TextsOnly {
    TextsOnly() { SetEvalFormulasKept(false); }
    // Switches the store on without looking at its earlier state, so the tests take keeping as the
    // normal setting.
    ~TextsOnly() { SetEvalFormulasKept(true); }
};

} // namespace

TEST(Evaluator, KeptFormulasGiveWhatTheirTextsGive)
{
    const char *const formulas[] = {
        // arithmetic, numbers, blanks and names
        "1 + 2 * 3 - 4 / 8",
        "A * (B + C) - -2",
        "2,5e+1 * A",
        "1.5 + 1,5",
        "A B + 1",
        "K.1 * 2",
        "()+1",
        "((A))*(B)",
        "1e",
        "+5",
        "5 * -A",
        // functions: the caller's first, the built-ins, arguments in order
        "KOKKU(A;B) + MAX(A;B;C)",
        "MIN(A*2;B) + ABS(0-C)",
        "ROUNDTO(A;0)",
        "IF(A>1;2;3)",
        "NOPE(A;B)",
        "SUM(A;(B);KOKKU(C))",
        "ROUNDCENT(1/3)+CUT1(B/A)",
        "AVE(A;B)*AND(A;0)",
        "MAX()",
        // marked functions: the rest of the text reaches the callback
        "2*K$SALDO(1;'x)')+A",
        "1+ $X(1)",
        "$SALDO(A)*$SALDO(B)",
        // choices and conditions: every operand asked, one branch taken
        "A > 1 ? B : C",
        "A < 1 ? B : C",
        "JAH & A=2 | EI ? 1 : 0",
        "!EI & !(A<>2) ? B*2 : 0",
        "A>=2 ? B>3 ? 1 : 2 : 3",
        "EI ? 1",
        "(A=2) | (B>>3) ? A : B",
        "TRUE ? FALSE ? 1 : 2 : 3",
        "0.1+0.2 = 0.3 ? 1 : 0",
        "A <= B & B >= C ? KOKKU(A) : $SALDO(1)",
        // errors: where they are raised and after what was asked
        "A + ",
        "A + * B",
        "A / (B - 3)",
        "A + (B",
        "X + 1",
        "A ) + 1",
        "2 3",
        "(A)B",
        "1e+",
        "A ? ? 1 : 2",
        "MUU ? 1 : 2",
        "A < ? 1 : 2",
        "A = B = C ? 1 : 0",
        "JAH EI ? 1 : 0",
        "A + (B * (C - ) ) ? 1 : 2",
        "EI ? 1 + * : 2",
        "JAH ? 1 + * : 2",
        "KOKKU(A;B",
        "A & B ? 1 : 0",
        "!A ? 1 : 0",
        "ROUNDTO(A)",
        "1+$SALDO(1",
        "A = ? 1 : 0",
        "(A ? 1 : 0",
    };
    for (const char *formula : formulas) {
        const QString text = QString::fromUtf8(formula);
        // The same text runs under both decimal characters and with and without the marked
        // callback, so a formula kept for one setting must not answer for another.
        for (const QChar decimal : { QLatin1Char(','), QLatin1Char('.') })
            for (const bool marked : { true, false }) {
                KeptWorld world;
                world.numbers = { { QStringLiteral("A"), 2 }, { QStringLiteral("B"), 3 },
                    { QStringLiteral("C"), -4 }, { QStringLiteral("K.1"), 7 } };
                Outcome fromText;
                {
                    // Gives the reference reading. The inner block ends its life before the runs
                    // that are compared with it.
                    const TextsOnly textsOnly;
                    fromText = keptOutcome(text, world, decimal, marked);
                }
                // This run has the store on and may fill it, and the next can use what is kept.
                // Both must match the plain reading.
                EXPECT_EQ(keptOutcome(text, world, decimal, marked), fromText) << formula;
                EXPECT_EQ(keptOutcome(text, world, decimal, marked), fromText) << formula << " (kept)";
            }
    }
}

TEST(Evaluator, KeptFormulasAskTheirVariablesAgain)
{
    KeptWorld world;
    world.numbers = { { QStringLiteral("A"), 2 }, { QStringLiteral("B"), 3 }, { QStringLiteral("C"), 4 } };
    const QString price = QStringLiteral("A * B + KOKKU(C)");
    const QString choice = QStringLiteral("A > 2 ? B : C");
    // 2*3 + 4*10 = 46, and A > 2 fails for 2, so the choice below gives C = 4.
    EXPECT_DOUBLE_EQ(keptOutcome(price, world).value, 46);
    EXPECT_DOUBLE_EQ(keptOutcome(choice, world).value, 4);
    world.numbers[QStringLiteral("A")] = 5;
    world.numbers[QStringLiteral("C")] = 1;
    // Now 5*3 + 1*10 = 25 and the choice moves to B = 3. A store that kept results and not just
    // the read formula would repeat 46 and 4.
    EXPECT_DOUBLE_EQ(keptOutcome(price, world).value, 25);
    EXPECT_DOUBLE_EQ(keptOutcome(choice, world).value, 3);
    // a variable that goes away is missed as it would be in the text
    world.numbers.erase(QStringLiteral("B"));
    // B is character 4 of "A * B + KOKKU(C)", so a kept formula has to remember where its names
    // stood in the text.
    const Outcome missed = keptOutcome(price, world);
    EXPECT_EQ(missed.code, eeUnknownVariable);
    EXPECT_EQ(missed.position, 4);
    EXPECT_EQ(missed.detail, QStringLiteral("B"));
    // the same text read with another decimal character is another formula
    EXPECT_DOUBLE_EQ(keptOutcome(QStringLiteral("1,5 + 1"), world, QLatin1Char(',')).value, 2.5);
    EXPECT_EQ(keptOutcome(QStringLiteral("1,5 + 1"), world, QLatin1Char('.')).code, eeUnexpectedSymbol);
    // Asked again to show that the failed reading with a point has not replaced the one with a
    // comma.
    EXPECT_DOUBLE_EQ(keptOutcome(QStringLiteral("1,5 + 1"), world, QLatin1Char(',')).value, 2.5);
}
