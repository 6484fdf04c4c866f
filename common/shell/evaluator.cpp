/*
 * Evaluates formulas held as text: arithmetic with variables and functions supplied through
 * callbacks, truth conditions, and choices that pick one of two formulas. EvalFormulaValue looks
 * for a Program already read from the same text; ProgramReader records one when there is none and
 * ProgramRun walks it, while a text that cannot be recorded goes to formulaValue, which reads it
 * character by character. EvalCondition and EvalArithmetic read the text directly. Both ways share
 * the scanning, number, operator and callback helpers, and have to agree on results, callback
 * order and errors. The nesting counter and the store of programs belong to the thread, and faults
 * leave as TEvalExpError.
 */
#include "common/shell/evaluator.h"

#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/vektor.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <locale.h>
#include <memory>
#include <vector>

// ---- the error ---------------------------------------------------------------

TEvalExpError::TEvalExpError(int code, int position, const QString &detail)
    : code(code)
    , position(position)
    , detail(detail.left(MaxTextLength))
{
}

QString TEvalExpError::message() const
{
    return FormulaErrorText(*this);
}

const char *TEvalExpError::what() const noexcept
{
    // Building the text can throw, which a noexcept function must not let out, so a fixed literal
    // stands in. The pointer returned otherwise refers to m_what and holds until the next call or
    // the end of the error object.
    try {
        m_what = message().toStdString();
    } catch (...) {
        return "formula error";
    }
    return m_what.c_str();
}

QString FormulaErrorText(const TEvalExpError &error)
{
    // The texts are the system's own, spelling included: stored formulas and
    // language files refer to them as they are.
    static const char *const texts[] = {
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
    const int count = int(sizeof(texts) / sizeof(texts[0]));
    // The error code is the index into texts, so the entries must keep their order. There are 19
    // of them: code 18 gives the last, while 19 or -1 falls back to entry 0.
    const int code = error.code >= 0 && error.code < count ? error.code : 0;
    QString text = _(QString::fromLatin1(texts[code]));
    if (!error.detail.isEmpty()) text += QStringLiteral("  ") + error.detail;
    return text.left(TEvalExpError::MaxTextLength);
}

// ---- shared pieces -------------------------------------------------------------

namespace
{

// The codes start at 1 so that 0 from arithOperatorOf can mean "no operator".
enum ArithOperator { opPlus = 1, opMinus = 2, opTimes = 3, opDivide = 4 };
// Continues after the arithmetic codes, so an Operator's code is unambiguous whichever list it
// stands in.
enum LogicOperator {
    opLess = 5,
    opLessEqual,
    opGreater,
    opGreaterEqual,
    opEqual,
    opNotEqual,
    opAnd,
    opOr,
    opNot
};

// What one evaluation needs, handed down unchanged through the recursion. It refers to the
// caller's text rather than copying it, so it must not outlive the call. The entry points fill it
// by position: a member added or moved here has to be added or moved in all three.
struct Context {
    const QString &text;
    TEvalVariableFunc evalVariable;
    void *variableContext;
    QChar decimalChar;
    TEvalUserFunctionFunc evalUserFunction;
    void *functionContext;
    QChar argumentSeparator;
    TEvalBoolVariableFunc evalBoolVariable;
    void *boolContext;
    QChar conditionMark;
    QChar alternativeMark;
    TEvalDollarFunctionFunc evalDollarFunction;
    QChar functionMark;
};

bool isBlank(QChar c)
{
    // Just these four characters are blanks. A no-break space, for instance, would start or
    // continue a name.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int arithOperatorOf(QChar c)
{
    switch (c.unicode()) {
    case u'+':
        return opPlus;
    case u'-':
        return opMinus;
    case u'*':
        return opTimes;
    case u'/':
        return opDivide;
    default:
        return 0;
    }
}

// Both ends belong to the range, and from greater than to gives an empty text. "IS PAID" becomes
// "ISPAID", the form in which truth names reach the callback.
QString withoutBlanks(const QString &text, int from, int to)
{
    QString result;
    for (int i = from; i <= to; ++i)
        if (!isBlank(text[i])) result += text[i];
    return result;
}

// Nesting depth of the evaluator on this thread, across callbacks that
// evaluate formulas of their own, so that endless nesting or a variable
// defined through itself ends in an error rather than a stack overflow.
thread_local int nestingDepth = 0;

class NestingGuard
{
public:
    NestingGuard(const QString &text, int position)
    {
        // The check comes before the increment: when a constructor throws, its destructor does not
        // run, so a count raised first would never be lowered again. The detail is up to 80
        // characters of the formula from the position on.
        if (nestingDepth >= EvalMaxNesting)
            throw TEvalExpError(eeNameTooLong, position, text.mid(std::max(position, 0), 80));
        ++nestingDepth;
    }
    ~NestingGuard() { --nestingDepth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
};

// The operand and operator lists of one level; the elements belong to it and
// are freed on every way out, errors included.
struct Operator {
    int code;
    int position;
};

class EvalLists
{
public:
    EvalLists() = default;
    EvalLists(const EvalLists &) = delete;
    EvalLists &operator=(const EvalLists &) = delete;
    ~EvalLists()
    {
        // Vektor hands its elements back as untyped pointers, so each list has to delete its
        // elements under the type they were created with.
        for (int i = 0; i < values.Count(); ++i)
            delete static_cast<double *>(values.At(i));
        for (int i = 0; i < operators.Count(); ++i)
            delete static_cast<Operator *>(operators.At(i));
    }

    void pushValue(double value)
    {
        // The unique_ptr owns the element until Insert has returned, so an exception there does
        // not leak it; only then does the list take over. Index -1 appends, which keeps the
        // elements in text order.
        auto element = std::make_unique<double>(value);
        values.Insert(element.get(), -1);
        element.release();
    }
    void pushOperator(int code, int position)
    {
        auto element = std::make_unique<Operator>(Operator { code, position });
        operators.Insert(element.get(), -1);
        element.release();
    }
    double value(int index) const { return *static_cast<double *>(values.At(index)); }
    const Operator &op(int index) const { return *static_cast<Operator *>(operators.At(index)); }

    Vektor values;
    Vektor operators;
};

// Ranges given by callers: an end below zero runs to the end of the text. A
// range that starts outside the text is refused; one whose end lies past the
// text is cut to it, so nothing outside the text is ever read. False for an
// empty range.
bool normaliseRange(const QString &text, int &start, int &end)
{
    const int length = int(text.size());
    if (end < 0) end = length - 1;
    // Computed in 64 bits so that extreme bounds cannot overflow. The length of the range is
    // judged here, not its end: with a text of 5 characters, 3 to 8 passes and is cut to 3 to 4
    // below, while 3 to 9 is refused.
    if (qint64(length) < qint64(end) - start) throw TEvalExpError(eeInvalidLength, start - 1);
    // Tested before the start is checked, so an empty text, or a start just past the last
    // character with an open end, counts as an empty range and not as an error.
    if (start > end) return false;
    if (start < 0 || start >= length) throw TEvalExpError(eeInvalidLength, start - 1);
    end = std::min(end, length - 1);
    return true;
}

// The ")" matching the "(" at index, not looking past last. Parentheses
// inside single quotes do not count when quotes is set.
int matchingParen(const QString &text, int index, int last, bool quotes)
{
    // The first character seen is the "(" at index, which brings the depth to 1. In "(a(b)c)" it
    // runs 1, 2, 1, 0 and the result is index 6. For "(')')" the result is 4 when quotes count and
    // 2 when they do not.
    int depth = 0;
    bool inQuotes = false;
    for (int i = index; i <= last; ++i) {
        // A limit on the distance searched. Callers in the evaluator test for a negative result,
        // so -2 is treated as a missing parenthesis.
        if (i - index >= 1000000) return -2;
        const QChar c = text[i];
        if (quotes && c == u'\'') {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                if (--depth == 0) return i;
            }
        }
    }
    return -1;
}

// ---- numbers ----------------------------------------------------------------------

// The longest valid leading part, read the same way whatever the process
// locale says about decimal points.
double numberValue(QString token, QChar decimalChar)
{
    // token is the function's own copy, so the caller's text keeps its decimal character. With ","
    // as that character, "1,5" becomes "1.5".
    if (decimalChar != u'.' && !decimalChar.isNull()) token.replace(decimalChar, QLatin1Char('.'));
    const QByteArray bytes = token.left(255).toLatin1();
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char *endPointer = nullptr;
    const double value = strtod_l(bytes.constData(), &endPointer, cLocale);
    // Whatever follows the valid part is ignored: "1.2.3" gives 1.2 and "5e" gives 5. A token
    // without any valid part, such as a lone "+", gives 0.
    return endPointer == bytes.constData() ? 0.0 : value;
}

// One operation in extended precision, stored as a double.
double applyOperator(double left, const Operator &op, double right)
{
    const long double l = left;
    const long double r = right;
    switch (op.code) {
    case opPlus:
        return double(l + r);
    case opMinus:
        return double(l - r);
    case opTimes:
        return double(l * r);
    case opDivide:
        // Raised here so that a zero divisor ends in an error at the "/" and not in an infinity
        // that later steps would carry on.
        if (right == 0) throw TEvalExpError(eeDivideByZero, op.position);
        return double(l / r);
    }
    throw TEvalExpError(eeSyntaxError, op.position);
}

// Values and operators in text order. Each run of "*" and "/" is reduced from
// left to right before the "+" or "-" in front of it, and those are applied
// from left to right: the same operations, in the same order, as taking the
// first operator unless the second one binds tighter, without rescanning.
// There is one value more than operators.
template <class ValueAt, class OperatorAt> double reduceInOrder(int operators, ValueAt value, OperatorAt op)
{
    // result holds what is finished, term the run of "*" and "/" being built, and pending the sign
    // between them. For 2+3*4-5: "+" makes result 2 and term 3, "*" makes term 12, "-" makes
    // result 14 and term 5, and the return gives 14-5 = 9.
    double result = value(0);
    // Points at the caller's own Operator, which is why op has to return a reference that stays
    // valid for the whole loop.
    const Operator *pending = nullptr;
    double term = result;
    for (int i = 0; i < operators; ++i) {
        const Operator &next = op(i);
        const double right = value(i + 1);
        if (next.code == opTimes || next.code == opDivide) {
            term = applyOperator(term, next, right);
        } else {
            result = pending ? applyOperator(result, *pending, term) : term;
            pending = &next;
            term = right;
        }
    }
    return pending ? applyOperator(result, *pending, term) : term;
}

double reduce(const EvalLists &lists)
{
    return reduceInOrder(
        lists.operators.Count(), [&](int i) { return lists.value(i); },
        [&](int i) -> const Operator & { return lists.op(i); });
}

// ---- built-in functions ---------------------------------------------------------

bool isZero(double value)
{
    // Decides truth for IF, AND and OR. A rounding remainder such as 1e-13 counts as false.
    return std::fabs(value) <= 1e-12;
}

double applyTwo(double left, int code, double right)
{
    return applyOperator(left, Operator { code, 0 }, right);
}

// False means the name is no built-in, which the caller reports; a known name with a wrong number
// of arguments throws at once. Names are compared in upper case, so "min" and "MIN" are the same
// function.
bool builtinFunction(const QString &name, const double *args, int count, double &result)
{
    const QString upper = name.toUpper();
    // A negative most means no upper limit. The position is given as 0 because only the name is
    // known here; the name goes into the detail instead.
    auto expect = [&](int least, int most) {
        if (count < least) throw TEvalExpError(eeMissingParameter, 0, name);
        if (most >= 0 && count > most) throw TEvalExpError(eeExtraParameter, 0, name);
    };
    // Covers functions of one argument that are plain rounding routines. It returns true so that a
    // branch below can end with it.
    auto one = [&](double (*rounding)(double)) {
        expect(1, 1);
        result = rounding(args[0]);
        return true;
    };

    if (upper == u"MIN") {
        expect(1, -1);
        // Reading the first argument is allowed because expect has already refused an empty list.
        result = args[0];
        for (int k = 0; k < count; ++k)
            if (args[k] < result) result = args[k];
        return true;
    }
    if (upper == u"MAX") {
        expect(1, -1);
        result = args[0];
        for (int k = 0; k < count; ++k)
            if (args[k] > result) result = args[k];
        return true;
    }
    if (upper == u"SUM" || upper == u"AVE") {
        expect(1, -1);
        double sum = 0;
        // Goes through applyOperator so that each partial sum is narrowed to a double, as with "+"
        // signs written out in a formula.
        for (int k = 0; k < count; ++k)
            sum = applyTwo(sum, opPlus, args[k]);
        result = upper == u"SUM" ? sum : double(static_cast<long double>(sum) / count);
        return true;
    }
    if (upper == u"ABS") {
        expect(1, 1);
        result = std::fabs(args[0]);
        return true;
    }
    if (upper == u"POW") {
        expect(2, 2);
        result = std::pow(args[0], args[1]);
        return true;
    }
    if (upper == u"IF") {
        expect(2, 3);
        // Every argument was evaluated before the call, so IF chooses between finished values:
        // with A = 0, IF(A,1/A,0) still raises the division by zero. A choice written with marks
        // evaluates just the branch taken. Without a third argument a false test gives 0.
        result = !isZero(args[0]) ? args[1] : (count == 3 ? args[2] : 0.0);
        return true;
    }
    if (upper == u"AND") {
        expect(1, -1);
        result = std::none_of(args, args + count, isZero) ? 1 : 0;
        return true;
    }
    if (upper == u"OR") {
        expect(1, -1);
        result = std::all_of(args, args + count, isZero) ? 0 : 1;
        return true;
    }
    if (upper == u"ROUNDBANK") return one(RoundMoney);
    if (upper == u"ROUNDCENT") return one(RoundTo2Dec);
    if (upper == u"ROUND1") return one(RoundHalfAway);
    if (upper == u"ROUND1000") return one(RoundToThousand);
    if (upper == u"CUTCENT") return one(TruncTo2Dec);
    if (upper == u"CUT1") return one(TruncToInt);
    if (upper == u"CUT1000") return one(TruncToThousand);
    if (upper == u"ROUNDTO") {
        expect(2, 2);
        // A step of 0 is a division by zero of the formula, not a failure of
        // the rounding routine.
        if (args[1] == 0) throw TEvalExpError(eeDivideByZero, 0, name);
        result = RoundTo(args[0], args[1]);
        return true;
    }
    return false;
}

// ---- arithmetic -------------------------------------------------------------------

double arithmetic(const Context &ctx, int from, int to);

// A function's value once its arguments are known: the caller's functions
// first, then the built-ins.
double callValue(const Context &ctx, const QString &name, int nameStart, const double *args, int count)
{
    if (ctx.evalUserFunction) {
        // Starts as false, so the callback has to claim a function by setting it. Being asked
        // first, a callback can put its own function in place of a built-in such as MIN; a name it
        // leaves unclaimed goes on to the built-ins.
        bool found = false;
        const double value = ctx.evalUserFunction(name, args, count, found, ctx.functionContext);
        if (found) return value;
    }
    double value = 0;
    if (builtinFunction(name, args, count, value)) return value;
    throw TEvalExpError(eeUnknownFunction, nameStart, name);
}

// The call whose name starts at nameStart and whose "(" is at paren; close
// receives the index of its ")".
double functionCall(const Context &ctx, int nameStart, int paren, int to, const QString &token, int &close)
{
    const QString &text = ctx.text;

    // A name containing the function mark belongs to the caller, and its arguments are not
    // evaluated here. Without the callback the mark is an ordinary character of the name.
    if (ctx.evalDollarFunction) {
        const int mark = text.mid(nameStart, paren - nameStart).indexOf(ctx.functionMark);
        if (mark >= 0) {
            const int markPos = nameStart + mark;
            // Quotes count here, so a quoted argument may contain a parenthesis. In ordinary calls
            // further down a quote has no special meaning.
            close = matchingParen(text, paren, to, true);
            if (close < 0) throw TEvalExpError(eeMissingCloseParen, nameStart, token);
            bool found = false;
            // The callback receives the text from the mark to the end of the range, not just to
            // its ")". With "$" as the mark, "$F(A)+1" is passed whole, while close points at the
            // ")" so that the caller resumes at "+1".
            const double value
                = ctx.evalDollarFunction(text.mid(markPos, to - markPos + 1), found, ctx.functionContext);
            if (!found) throw TEvalExpError(eeUnknownFunction, markPos);
            return value;
        }
    }

    // Taken from the text as it stands, blanks before the "(" included, whereas token has had its
    // blanks removed.
    const QString name = text.mid(nameStart, paren - nameStart);
    close = matchingParen(text, paren, to, false);
    if (close < 0) throw TEvalExpError(eeMissingCloseParen, nameStart, token);

    std::vector<double> args;
    int depth = 0;
    int argStart = paren + 1;
    for (int k = paren + 1; k <= close; ++k) {
        const QChar c = text[k];
        // A separator counts at depth 0 only, so with ";" the call F(1;G(2;3)) has two arguments,
        // 1 and G(2;3). The closing parenthesis ends the last argument, which means that even F()
        // passes one argument, an empty range worth 0.
        if (k == close || (depth == 0 && c == ctx.argumentSeparator)) {
            args.push_back(arithmetic(ctx, argStart, k - 1));
            argStart = k + 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        }
    }

    return callValue(ctx, name, nameStart, args.data(), int(args.size()));
}

double variableValue(const Context &ctx, const QString &name, int nameStart, int position)
{
    // The two errors point at different places: a missing callback at position, just after the
    // name, and an unknown name at its first character.
    if (!ctx.evalVariable) throw TEvalExpError(eeMissingEvalVariable, position, name);
    // Starts as true, unlike the flag for functions: the callback has to clear it for a name it
    // does not know.
    bool found = true;
    const double value = ctx.evalVariable(name, found, ctx.variableContext);
    if (!found) throw TEvalExpError(eeUnknownVariable, nameStart, name);
    return value;
}

double arithmetic(const Context &ctx, int from, int to)
{
    // An empty range is worth 0, so "()" gives 0. A range of blanks alone goes on to the count
    // check at the end and raises eeSyntaxError.
    if (from > to) return 0;
    const QString &text = ctx.text;
    NestingGuard guard(text, from);
    EvalLists lists;

    // Operand waits for a value and AfterGroup for the operator after a closing parenthesis. The
    // states between them collect a token, whose value is pushed when an operator or the end of
    // the range finishes it.
    enum State { Operand, Number, ExponentSign, ExponentDigits, Name, AfterGroup };
    State state = Operand;
    // The number or name collected last, without blanks. Collected a
    // character at a time in place and made a text only when it is read: a
    // row's formulas are read again at every change, and growing a text for
    // each name a character at a time was most of reading them.
    QVarLengthArray<QChar, 64> chars;
    QString token;
    const auto startToken = [&chars](QChar c) {
        chars.clear();
        chars.append(c);
    };
    // Refills token and returns a reference to it, so a reference from one call changes with the
    // next. Nested arithmetic has its own chars and token and leaves this one alone.
    const auto current = [&chars, &token]() -> const QString & {
        token.resize(0);
        token.append(QStringView(chars.data(), chars.size()));
        return token;
    };
    int tokenStart = from;
    bool exponentDigit = false;

    for (int i = from; i <= to; ++i) {
        const QChar c = text[i];
        // Skipped within tokens as well: "12 3" is read as 123 and "A B" as the name AB.
        if (isBlank(c)) continue;
        const int op = arithOperatorOf(c);

        switch (state) {
        case Operand:
            // A sign where a value is expected becomes the first character of a number, so 3*-2
            // gives -6. It cannot stand before a name: "-A" raises eeUnexpectedSymbol at the A.
            if (c == u'+' || c == u'-' || IsAsciiDigit(c)) {
                startToken(c);
                tokenStart = i;
                state = Number;
            } else if (c == u'(') {
                const int close = matchingParen(text, i, to, false);
                if (close < 0) throw TEvalExpError(eeMissingCloseParen, to + 1, current());
                lists.pushValue(arithmetic(ctx, i + 1, close - 1));
                // Continues behind the group, whose contents the nested call has already dealt
                // with.
                i = close;
                state = AfterGroup;
            } else if (c == u'*' || c == u'/' || c == u'^') {
                throw TEvalExpError(eeUnexpectedOperation, i, current());
            } else if (c == u')') {
                throw TEvalExpError(eeUnexpectedSymbol, i, current());
            } else {
                // Any character without another meaning starts a name, a decimal point included; a
                // number has to begin with a digit or a sign.
                startToken(c);
                tokenStart = i;
                state = Name;
            }
            break;

        case Number:
            // The point is accepted beside the caller's decimal character, so with "," both 1,5
            // and 1.5 are read as 1.5.
            if (IsAsciiDigit(c) || c == u'.' || c == ctx.decimalChar) {
                chars.append(c);
            } else if (c == u'e' || c == u'E') {
                chars.append(c);
                exponentDigit = false;
                state = ExponentSign;
            } else if (op) {
                lists.pushValue(numberValue(current(), ctx.decimalChar));
                lists.pushOperator(op, i);
                state = Operand;
            } else {
                throw TEvalExpError(eeUnexpectedSymbol, i, current());
            }
            break;

        case ExponentSign:
            // Directly after the "e" a sign belongs to the exponent: 2e+3 is 2000, not a sum.
            if (IsAsciiDigit(c) || c == u'+' || c == u'-') {
                exponentDigit = IsAsciiDigit(c);
                chars.append(c);
                state = ExponentDigits;
            } else {
                throw TEvalExpError(eeUnexpectedSymbol, i, current());
            }
            break;

        case ExponentDigits:
            if (IsAsciiDigit(c)) {
                chars.append(c);
                exponentDigit = true;
            } else if (op) {
                // Reached when the exponent so far is a sign without digits, as in "1e+*2".
                if (!exponentDigit) throw TEvalExpError(eeExponentExpected, i, current());
                lists.pushValue(numberValue(current(), ctx.decimalChar));
                lists.pushOperator(op, i);
                state = Operand;
            } else {
                throw TEvalExpError(eeUnexpectedSymbol, i, current());
            }
            break;

        case Name:
            if (op) {
                // The callback is asked as soon as the name ends, so in "A+)" the value of A is
                // fetched before the fault at ")" is raised. That order is why a faulty text
                // cannot simply be refused in advance.
                lists.pushValue(variableValue(ctx, current(), tokenStart, i));
                lists.pushOperator(op, i);
                state = Operand;
            } else if (c == u'(') {
                int close = i;
                lists.pushValue(functionCall(ctx, tokenStart, i, to, current(), close));
                i = close;
                state = AfterGroup;
            } else if (c == u')') {
                throw TEvalExpError(eeUnexpectedSymbol, i, current());
            } else {
                chars.append(c);
            }
            break;

        case AfterGroup:
            // "(1)2" and "(1)(2)" end here: a multiplication sign is never implied.
            if (!op) throw TEvalExpError(eeOperationExpected, i, current());
            lists.pushOperator(op, i);
            state = Operand;
            break;
        }
        // The limit counts the characters without blanks and holds for numbers as well as names.
        if (chars.size() > EvalMaxNameLength) throw TEvalExpError(eeNameTooLong, i, current());
    }

    // The end of the range finishes a token just as an operator does. In Operand and AfterGroup
    // nothing is waiting to be pushed.
    switch (state) {
    case Number:
    case ExponentSign:
    case ExponentDigits:
        lists.pushValue(numberValue(current(), ctx.decimalChar));
        break;
    case Name:
        lists.pushValue(variableValue(ctx, current(), tokenStart, to + 1));
        break;
    case Operand:
    case AfterGroup:
        break;
    }

    // Catches a missing operand: "A+" leaves one value and one operator. It also guarantees the
    // first value, which reduce reads without asking.
    if (lists.values.Count() != lists.operators.Count() + 1)
        throw TEvalExpError(eeSyntaxError, to + 1, current());
    return reduce(lists);
}

// ---- conditions --------------------------------------------------------------------

bool isComparisonChar(QChar c)
{
    return c == u'<' || c == u'>' || c == u'=';
}

bool isLogicChar(QChar c)
{
    return c == u'!' || c == u'&' || c == u'|';
}

// -1, 0 or 1. Values this close count as equal, so 0.1+0.2 = 0.3 holds.
int compareValues(double left, double right)
{
    // Handles equal infinities too, whose difference below would not be a number.
    if (left == right) return 0;
    // Relative for large values, with 1e-12 as the least tolerance. At 1000000 it is 0.000001, so
    // 1000000 and 1000000.0000001 are equal, whereas 1 and 1.0000001 differ.
    const double tolerance = std::max(std::min(std::fabs(left), std::fabs(right)) * 1e-12, 1e-12);
    if (std::fabs(left - right) <= tolerance) return 0;
    return left < right ? -1 : 1;
}

bool compare(double left, int code, double right)
{
    // Every sign is decided from the same order, so values within the tolerance satisfy "<=" and
    // ">=" but neither "<" nor ">".
    const int order = compareValues(left, right);
    switch (code) {
    case opLess:
        return order < 0;
    case opLessEqual:
        return order <= 0;
    case opGreater:
        return order > 0;
    case opGreaterEqual:
        return order >= 0;
    case opEqual:
        return order == 0;
    case opNotEqual:
        return order != 0;
    }
    throw TEvalExpError(eeUnknownComparison, -1);
}

int skipBlanks(const QString &text, int i, int to)
{
    // Gives to + 1 when nothing but blanks is left, so the result has to be checked against the
    // end before it is used as an index.
    while (i <= to && isBlank(text[i]))
        ++i;
    return i;
}

// The comparison sign of the operand from..last: its code, and where the
// sign starts and ends (signStart stays -1 without one). A second sign raises
// code 5.
int comparisonAt(const QString &text, int from, int last, int &signStart, int &signEnd)
{
    // Callers pass signStart as -1; with a value of 0 or more the first sign found would count as
    // a second one.
    int code = 0;
    for (int i = from; i <= last; ++i) {
        const QChar c = text[i];
        if (!isComparisonChar(c)) continue;
        if (signStart >= 0) throw TEvalExpError(eeUnexpectedSymbol, i, text);
        // The two characters of a sign may have blanks between them: "A < = B" is read as "A<=B".
        const int after = skipBlanks(text, i + 1, last);
        const QChar second = after <= last ? text[after] : QChar();
        signStart = signEnd = i;
        if (c == u'<' && second == u'=') {
            code = opLessEqual;
        } else if (c == u'<' && second == u'>') {
            code = opNotEqual;
        } else if (c == u'<') {
            code = opLess;
        } else if (c == u'>' && second == u'=') {
            code = opGreaterEqual;
        } else if (c == u'>' && second == u'>') {
            code = opNotEqual;
        } else if (c == u'>') {
            code = opGreater;
        } else {
            code = opEqual;
        }
        // "==" is taken as one sign meaning equal. "=>" is not: its ">" is met on the next round
        // as a second sign and refused. Moving i past the second character is what keeps a proper
        // pair from being refused the same way.
        const bool twoChars = second == u'=' || (c != u'=' && second == u'>');
        if (twoChars) signEnd = i = after;
    }

    return code;
}

// A truth operand that is no comparison: the caller's, else a truth constant.
bool truthValue(const Context &ctx, const QString &name, int from)
{
    // The callback comes first and may give even TRUE a meaning of its own. A bare "1" is no truth
    // constant and raises eeUnknownVariable unless the callback accepts it.
    if (ctx.evalBoolVariable) {
        bool found = false;
        const bool value = ctx.evalBoolVariable(name, found, ctx.boolContext);
        if (found) return value;
    }
    if (name.compare(u"TRUE", Qt::CaseInsensitive) == 0) return true;
    if (name.compare(u"FALSE", Qt::CaseInsensitive) == 0) return false;
    throw TEvalExpError(eeUnknownVariable, from, ctx.text);
}

bool condition(const Context &ctx, int from, int to);

// One operand that is not negated and does not start with "(": a comparison
// or a truth operand, up to the next "!", "&" or "|". next receives the index
// after it.
bool plainOperand(const Context &ctx, int from, int to, int &next)
{
    const QString &text = ctx.text;
    int last = from;
    while (last <= to && !isLogicChar(text[last]))
        ++last;
    next = last;
    --last;

    // The length limit covers the whole operand, both sides and the sign together, without blanks:
    // "A + B > 10" counts as 6. It is checked before anything is evaluated.
    int length = 0;
    for (int i = from; i <= last; ++i)
        if (!isBlank(text[i]) && ++length > EvalMaxNameLength) throw TEvalExpError(eeNameTooLong, i, text);

    int signStart = -1;
    int signEnd = -1;
    const int code = comparisonAt(text, from, last, signStart, signEnd);
    if (signStart < 0) return truthValue(ctx, withoutBlanks(text, from, last), from);

    // A comparison without a right side, such as "A>", is refused before the left side is
    // evaluated and its callbacks are asked.
    if (skipBlanks(text, signEnd + 1, last) > last) throw TEvalExpError(eeUnexpectedEnd, signEnd + 1, text);
    // Left before right, so that the callbacks are asked in text order; ProgramRun::truth keeps to
    // the same order.
    const double left = arithmetic(ctx, from, signStart - 1);
    const double right = arithmetic(ctx, signEnd + 1, last);
    return compare(left, code, right);
}

bool condition(const Context &ctx, int from, int to)
{
    const QString &text = ctx.text;
    NestingGuard guard(text, from);
    while (to >= from && isBlank(text[to]))
        --to;
    EvalLists lists;

    // Operands and logical operators have to alternate; this tells which of the two the next
    // character must begin.
    bool operandExpected = true;
    int i = from;
    for (;;) {
        i = skipBlanks(text, i, to);
        if (i > to) break;

        if (!operandExpected) {
            const QChar c = text[i];
            // A "!" here would combine nothing; it is refused like any other
            // character that is no logical operator.
            if (c != u'&' && c != u'|') throw TEvalExpError(eeUnexpectedOperation, i, text);
            lists.pushOperator(c == u'&' ? opAnd : opOr, i);
            ++i;
            // The doubled forms mean the same as the single ones: "A && B" equals "A & B".
            if (i <= to && text[i] == c) ++i;
            operandExpected = true;
            continue;
        }

        bool negate = false;
        if (text[i] == u'!') {
            // Before the first operand any run of "!" is accepted and each one reverses the last,
            // so "!!A" is A. Later operands take a single "!": "A & !!B" raises
            // eeUnexpectedOperation.
            if (lists.values.Count() == 0) {
                while (i <= to && (text[i] == u'!' || isBlank(text[i]))) {
                    if (text[i] == u'!') negate = !negate;
                    ++i;
                }
            } else {
                negate = true;
                i = skipBlanks(text, i + 1, to);
                if (i <= to && (isComparisonChar(text[i]) || isLogicChar(text[i])))
                    throw TEvalExpError(eeUnexpectedOperation, i, text);
            }
            i = skipBlanks(text, i, to);
            // A "!" with nothing after it leaves no value behind, so the count check after the
            // loop reports it.
            if (i > to) break;
        }

        const QChar c = text[i];
        if (isComparisonChar(c) || c == u'&' || c == u'|' || c == u'!')
            throw TEvalExpError(eeUnexpectedOperation, i, text);

        bool value = false;
        // An opening parenthesis at this place starts an inner condition, not arithmetic: in
        // "(A+B)>3" the part "A+B" is read as a truth operand.
        if (c == u'(') {
            const int close = matchingParen(text, i, to, true);
            if (close < 0) throw TEvalExpError(eeMissingCloseParen, i, text);
            value = condition(ctx, i + 1, close - 1);
            i = close + 1;
        } else {
            // i goes in by value as the start and also receives the index after the operand, at
            // which the loop goes on.
            value = plainOperand(ctx, i, to, i);
        }
        // Truth is kept as 1 or 0 in the list of doubles, which is why it is read back below by
        // comparing with 0.
        lists.pushValue(negate ? !value : value);
        operandExpected = false;
    }

    if (lists.values.Count() != lists.operators.Count() + 1) throw TEvalExpError(eeSyntaxError, to + 1, text);
    bool result = lists.value(0) != 0;
    // "&" and "|" bind equally and are applied from left to right: A|B&C means (A|B)&C, which is
    // false whenever C is false. All operands have been evaluated by now, so a true left side does
    // not spare the right side its callbacks or errors.
    for (int k = 0; k < lists.operators.Count(); ++k) {
        const bool next = lists.value(k + 1) != 0;
        result = lists.op(k).code == opAnd ? (result && next) : (result || next);
    }
    return result;
}

// ---- choices ----------------------------------------------------------------------

// Walks a range keeping track of single quotes and parentheses: a mark counts
// only outside both.
class OuterScanner
{
public:
    // True when the character at the current step is at the outermost level.
    bool step(QChar c)
    {
        // A quote matters outside parentheses only; within them it is ordinary text and
        // parentheses go on being counted.
        if (c == u'\'' && depth == 0) {
            inQuotes = !inQuotes;
            return false;
        }
        if (inQuotes) return false;
        if (c == u'(') {
            ++depth;
            return false;
        }
        if (c == u')') {
            --depth;
            return false;
        }
        return depth == 0;
    }

private:
    // Both carry over from one character to the next, so every character of the range has to be
    // passed to step, in order and once.
    int depth = 0;
    bool inQuotes = false;
};

// The outermost choice mark of text[from..to], or -1: both the evaluation
// from the text and the reading into a kept formula split a formula there.
int outerConditionMark(const Context &ctx, const QString &text, int from, int to)
{
    // A null mark switches choices off, and the whole range is then arithmetic.
    if (ctx.conditionMark.isNull()) return -1;
    // In the test below step comes before the comparison with the mark, because it has to see each
    // character to keep its state right.
    OuterScanner scanner;
    for (int i = from; i <= to; ++i)
        if (scanner.step(text[i]) && text[i] == ctx.conditionMark) return i;
    return -1;
}

// The alternative mark that closes the choice opened at mark, or -1.
int alternativeMarkOf(const Context &ctx, const QString &text, int mark, int to)
{
    OuterScanner scanner;
    // Counts the choices still open, so that an inner choice uses up its own alternative. With "?"
    // and ":" as marks, "A?B?1:2:3" opened at index 1 gives 7, the second ":". In "A?B?1:2" the
    // single ":" belongs to the inner choice and the result is -1.
    int open = 1;
    for (int i = mark + 1; i <= to; ++i) {
        const QChar c = text[i];
        if (!scanner.step(c)) continue;
        if (c == ctx.conditionMark) {
            ++open;
        } else if (c == ctx.alternativeMark && --open == 0) {
            return i;
        }
    }
    return -1;
}

double formulaValue(const Context &ctx, int from, int to)
{
    const QString &text = ctx.text;
    const int mark = outerConditionMark(ctx, text, from, to);
    if (mark < 0) return arithmetic(ctx, from, to);

    // Guards the choice itself, as endless alternatives nest through this function; plain
    // arithmetic has a guard of its own.
    NestingGuard guard(text, from);
    const bool chosen = condition(ctx, from, mark - 1);

    const int alternative = alternativeMarkOf(ctx, text, mark, to);

    // Only the chosen part is evaluated, so with "?" and ":" as marks "A=0?0:1/A" divides by
    // nothing when A is 0. Either part may be a choice again: in "A?1:B?2:3" the alternative is
    // "B?2:3".
    if (chosen) return formulaValue(ctx, mark + 1, alternative >= 0 ? alternative - 1 : to);
    if (alternative < 0) return 0;
    return formulaValue(ctx, alternative + 1, to);
}

// ---- formulas read once ------------------------------------------------------------

// A formula read into its operands and operators, kept by its text, so that
// a form's formulas, evaluated again at every change, are not read from their
// texts each time. Walking it asks the callbacks the same questions in the
// same order, enters the same nesting and raises the same errors as reading
// the text does. A text that cannot be read whole is not kept: where reading
// it fails depends on what was evaluated before the fault, so it is read
// from its text at every evaluation.
struct ProgramOperand {
    enum Kind : unsigned char { Number, Variable, Group, Call, Marked };
    Kind kind = Number;
    double number = 0;
    int start = 0; // the name's first character; a marked function's mark
    int position = 0; // a variable's: where a missing variable callback is reported
    int first = 0; // a group's arithmetic; a call's first argument in Program::arguments
    int count = 0; // a call's arguments
    QString name; // a variable's or function's name; a marked function's text
};

// Has operators + 1 operands, stored side by side from firstOperand. An empty range has none, so
// from and to have to be compared before an operand is read; from is also the position a nesting
// error reports.
struct ProgramArithmetic {
    int from;
    int to;
    int firstOperand;
    int firstOperator;
    int operators;
};

struct ProgramTruth {
    enum Kind : unsigned char { Inner, Comparison, Name };
    Kind kind = Name;
    bool negate = false;
    int code = 0;
    int left = -1; // the inner condition; the comparison's left side
    int right = -1;
    int from = 0;
    QString name;
};

struct ProgramCondition {
    int from;
    int firstOperand;
    int operands;
    int firstLogic; // operands - 1 of them
};

// A plain arithmetic (condition < 0) or a choice; a choice without its
// alternative (no < 0) gives 0 when its condition fails.
struct ProgramFormula {
    int from = 0;
    int arithmetic = -1;
    int condition = -1;
    int yes = -1;
    int no = -1;
};

// The parts refer to each other by index and not by pointer, since the vectors move their elements
// while they grow. A part is added after the parts it consists of, so the outermost formula comes
// last and root is its index.
struct Program {
    std::vector<ProgramOperand> operands;
    std::vector<Operator> operators;
    std::vector<int> arguments;
    std::vector<ProgramArithmetic> arithmetics;
    std::vector<ProgramTruth> truths;
    std::vector<int> logic;
    std::vector<ProgramCondition> conditions;
    std::vector<ProgramFormula> formulas;
    int root = -1;
};

// Reads a text the way the evaluation below does, recording instead of
// evaluating; each method gives the index of what it read, or -1 where
// reading the text would raise an error.
class ProgramReader
{
public:
    ProgramReader(const Context &ctx, Program &program)
        : ctx(ctx)
        , text(ctx.text)
        , p(program)
    {
    }

    int formula(int from, int to);

private:
    // Deeper than any evaluation goes: the nesting limit stops it first.
    struct Level {
        // Within the initialisers depth means the parameter: the reader's counter is raised, its
        // new value copied into the member, and counter bound to the original so that the
        // destructor can lower it again.
        explicit Level(int &depth)
            : depth(++depth)
            , counter(depth)
        {
        }
        ~Level() { --counter; }
        // Too deep a text yields -1 and is not recorded, which sends it to the direct reading,
        // where NestingGuard raises the proper error.
        bool tooDeep() const { return depth > EvalMaxNesting + 2; }
        int depth;
        int &counter;
    };

    int arithmetic(int from, int to);
    bool readArithmetic(int from, int to, std::vector<ProgramOperand> &operands, std::vector<Operator> &ops);
    bool call(int nameStart, int paren, int to, std::vector<ProgramOperand> &operands, int &close);
    int condition(int from, int to);
    bool plainOperand(int from, int to, int &next, ProgramTruth &truth);

    const Context &ctx;
    const QString &text;
    Program &p;
    int depth = 0;
};

int ProgramReader::formula(int from, int to)
{
    const Level level(depth);
    if (level.tooDeep()) return -1;
    const int mark = outerConditionMark(ctx, text, from, to);
    ProgramFormula f;
    f.from = from;
    if (mark < 0) {
        f.arithmetic = arithmetic(from, to);
        if (f.arithmetic < 0) return -1;
    } else {
        f.condition = condition(from, mark - 1);
        if (f.condition < 0) return -1;
        const int alternative = alternativeMarkOf(ctx, text, mark, to);
        // Both parts are read although an evaluation uses one. A fault in either gives -1 and
        // leaves the text to formulaValue, which looks only at the part chosen: with "?" and ":"
        // as marks, "A?1:2+)" still gives 1 while A is true.
        f.yes = formula(mark + 1, alternative >= 0 ? alternative - 1 : to);
        if (f.yes < 0) return -1;
        if (alternative >= 0 && (f.no = formula(alternative + 1, to)) < 0) return -1;
    }
    p.formulas.push_back(f);
    return int(p.formulas.size()) - 1;
}

int ProgramReader::arithmetic(int from, int to)
{
    const Level level(depth);
    if (level.tooDeep()) return -1;
    // Collected locally because nested groups and arguments append their own operands to the
    // program meanwhile. Adding them in one block afterwards keeps the operands of one arithmetic
    // next to each other, as ProgramArithmetic requires.
    std::vector<ProgramOperand> operands;
    std::vector<Operator> ops;
    // An empty range is recorded without operands; ProgramRun gives 0 for it without looking for
    // any.
    if (from <= to && !readArithmetic(from, to, operands, ops)) return -1;
    p.arithmetics.push_back({ from, to, int(p.operands.size()), int(p.operators.size()), int(ops.size()) });
    p.operands.insert(p.operands.end(), operands.begin(), operands.end());
    p.operators.insert(p.operators.end(), ops.begin(), ops.end());
    return int(p.arithmetics.size()) - 1;
}

// The states and their characters of arithmetic() above.
bool ProgramReader::readArithmetic(
    int from, int to, std::vector<ProgramOperand> &operands, std::vector<Operator> &ops)
{
    // Has to accept exactly the texts that arithmetic() accepts and return false where that
    // throws. A rule changed in one has to be changed in the other, or a formula's value would
    // depend on whether it was recorded.
    enum State { Operand, Number, ExponentSign, ExponentDigits, Name, AfterGroup };
    State state = Operand;
    QVarLengthArray<QChar, 64> chars;
    int tokenStart = from;
    bool exponentDigit = false;
    const auto token = [&chars] { return QString(chars.data(), chars.size()); };
    const auto start = [&](QChar c, int at, State next) {
        chars.clear();
        chars.append(c);
        tokenStart = at;
        state = next;
    };
    const auto number = [&] {
        ProgramOperand o;
        // Converted once, at reading time, so the value depends on the decimal character; that is
        // why the character is part of ProgramKey.
        o.number = numberValue(token(), ctx.decimalChar);
        operands.push_back(o);
    };
    // The variable is only noted, not asked for. Both positions are kept so that an error at run
    // time points to the same place as the direct reading would.
    const auto variable = [&](int position) {
        ProgramOperand o;
        o.kind = ProgramOperand::Variable;
        o.start = tokenStart;
        o.position = position;
        o.name = token();
        operands.push_back(std::move(o));
    };

    for (int i = from; i <= to; ++i) {
        const QChar c = text[i];
        if (isBlank(c)) continue;
        const int op = arithOperatorOf(c);
        switch (state) {
        case Operand:
            if (c == u'+' || c == u'-' || IsAsciiDigit(c)) {
                start(c, i, Number);
            } else if (c == u'(') {
                const int close = matchingParen(text, i, to, false);
                if (close < 0) return false;
                ProgramOperand o;
                o.kind = ProgramOperand::Group;
                o.first = arithmetic(i + 1, close - 1);
                if (o.first < 0) return false;
                operands.push_back(o);
                i = close;
                state = AfterGroup;
            } else if (c == u'*' || c == u'/' || c == u'^' || c == u')') {
                return false;
            } else {
                start(c, i, Name);
            }
            break;
        case Number:
            if (IsAsciiDigit(c) || c == u'.' || c == ctx.decimalChar) {
                chars.append(c);
            } else if (c == u'e' || c == u'E') {
                chars.append(c);
                exponentDigit = false;
                state = ExponentSign;
            } else if (!op) {
                return false;
            } else {
                number();
                ops.push_back({ op, i });
                state = Operand;
            }
            break;
        case ExponentSign:
            if (!IsAsciiDigit(c) && c != u'+' && c != u'-') return false;
            exponentDigit = IsAsciiDigit(c);
            chars.append(c);
            state = ExponentDigits;
            break;
        case ExponentDigits:
            if (IsAsciiDigit(c)) {
                chars.append(c);
                // arithmetic() raises two different errors here; the reader need not tell them
                // apart, since the direct reading will raise the right one.
                exponentDigit = true;
            } else if (!op || !exponentDigit) {
                return false;
            } else {
                number();
                ops.push_back({ op, i });
                state = Operand;
            }
            break;
        case Name:
            if (op) {
                variable(i);
                ops.push_back({ op, i });
                state = Operand;
            } else if (c == u'(') {
                int close = i;
                if (!call(tokenStart, i, to, operands, close)) return false;
                i = close;
                state = AfterGroup;
            } else if (c == u')') {
                return false;
            } else {
                chars.append(c);
            }
            break;
        case AfterGroup:
            if (!op) return false;
            ops.push_back({ op, i });
            state = Operand;
            break;
        }
        if (chars.size() > EvalMaxNameLength) return false;
    }

    if (state == Number || state == ExponentSign || state == ExponentDigits) number();
    if (state == Name) variable(to + 1);
    // The same count check as in arithmetic(); it also ensures that a recorded, non-empty
    // arithmetic has a first operand.
    return operands.size() == ops.size() + 1;
}

bool ProgramReader::call(int nameStart, int paren, int to, std::vector<ProgramOperand> &operands, int &close)
{
    ProgramOperand o;
    o.start = nameStart;
    if (ctx.evalDollarFunction) {
        const int mark = text.mid(nameStart, paren - nameStart).indexOf(ctx.functionMark);
        if (mark >= 0) {
            close = matchingParen(text, paren, to, true);
            if (close < 0) return false;
            o.kind = ProgramOperand::Marked;
            o.start = nameStart + mark;
            // Keeps the text to the end of the range, the same text functionCall passes to the
            // callback.
            o.name = text.mid(o.start, to - o.start + 1);
            operands.push_back(std::move(o));
            return true;
        }
    }
    o.kind = ProgramOperand::Call;
    o.name = text.mid(nameStart, paren - nameStart);
    close = matchingParen(text, paren, to, false);
    if (close < 0) return false;
    // Held back until all arguments are read, since nested calls add their own to p.arguments in
    // the meantime. first is taken after that, so the indices of this call stand together.
    std::vector<int> arguments;
    int nested = 0;
    int argStart = paren + 1;
    for (int k = paren + 1; k <= close; ++k) {
        const QChar c = text[k];
        if (k == close || (nested == 0 && c == ctx.argumentSeparator)) {
            const int argument = arithmetic(argStart, k - 1);
            if (argument < 0) return false;
            arguments.push_back(argument);
            argStart = k + 1;
        } else if (c == u'(') {
            ++nested;
        } else if (c == u')') {
            --nested;
        }
    }
    o.first = int(p.arguments.size());
    o.count = int(arguments.size());
    p.arguments.insert(p.arguments.end(), arguments.begin(), arguments.end());
    operands.push_back(std::move(o));
    return true;
}

// The operands and operators of condition() above.
int ProgramReader::condition(int from, int to)
{
    const Level level(depth);
    if (level.tooDeep()) return -1;
    const int guardFrom = from;
    while (to >= from && isBlank(text[to]))
        --to;
    // Local for the same reason as in arithmetic: an inner condition writes its truths and logic
    // to the program before this one is complete.
    std::vector<ProgramTruth> operands;
    std::vector<int> logic;
    bool operandExpected = true;
    int i = from;
    for (;;) {
        i = skipBlanks(text, i, to);
        if (i > to) break;
        if (!operandExpected) {
            const QChar c = text[i];
            if (c != u'&' && c != u'|') return -1;
            logic.push_back(c == u'&' ? opAnd : opOr);
            ++i;
            if (i <= to && text[i] == c) ++i;
            operandExpected = true;
            continue;
        }
        ProgramTruth truth;
        if (text[i] == u'!') {
            if (operands.empty()) {
                while (i <= to && (text[i] == u'!' || isBlank(text[i]))) {
                    if (text[i] == u'!') truth.negate = !truth.negate;
                    ++i;
                }
            } else {
                truth.negate = true;
                i = skipBlanks(text, i + 1, to);
                if (i <= to && (isComparisonChar(text[i]) || isLogicChar(text[i]))) return -1;
            }
            i = skipBlanks(text, i, to);
            // Ends with fewer operands than needed, so the count check below rejects a trailing
            // "!".
            if (i > to) break;
        }
        const QChar c = text[i];
        if (isComparisonChar(c) || c == u'&' || c == u'|' || c == u'!') return -1;
        if (c == u'(') {
            const int close = matchingParen(text, i, to, true);
            if (close < 0) return -1;
            truth.kind = ProgramTruth::Inner;
            truth.left = condition(i + 1, close - 1);
            if (truth.left < 0) return -1;
            i = close + 1;
        } else if (!plainOperand(i, to, i, truth)) {
            return -1;
        }
        operands.push_back(std::move(truth));
        operandExpected = false;
    }
    // Refuses an empty condition too, so ProgramRun::condition can read its first value without a
    // check.
    if (operands.size() != logic.size() + 1) return -1;
    p.conditions.push_back({ guardFrom, int(p.truths.size()), int(operands.size()), int(p.logic.size()) });
    p.truths.insert(p.truths.end(), operands.begin(), operands.end());
    p.logic.insert(p.logic.end(), logic.begin(), logic.end());
    return int(p.conditions.size()) - 1;
}

bool ProgramReader::plainOperand(int from, int to, int &next, ProgramTruth &truth)
{
    int last = from;
    while (last <= to && !isLogicChar(text[last]))
        ++last;
    next = last;
    --last;
    int length = 0;
    for (int i = from; i <= last; ++i)
        if (!isBlank(text[i]) && ++length > EvalMaxNameLength) return false;
    int signStart = -1;
    int signEnd = -1;
    // comparisonAt is shared with the evaluation and reports a second sign by throwing; here that
    // just means the text is not recorded.
    try {
        truth.code = comparisonAt(text, from, last, signStart, signEnd);
    } catch (const TEvalExpError &) {
        return false;
    }
    truth.from = from;
    if (signStart < 0) {
        truth.kind = ProgramTruth::Name;
        truth.name = withoutBlanks(text, from, last);
        return true;
    }
    if (skipBlanks(text, signEnd + 1, last) > last) return false;
    truth.kind = ProgramTruth::Comparison;
    truth.left = arithmetic(from, signStart - 1);
    // The right side is not read once the left has failed, and the final test on right then covers
    // both sides.
    truth.right = truth.left < 0 ? -1 : arithmetic(signEnd + 1, last);
    return truth.right >= 0;
}

// Evaluates a program read from the context's text.
class ProgramRun
{
public:
    // The context is that of the present evaluation, so the callbacks may differ from those in
    // place when the text was read. The program holds nothing of them except that marked functions
    // were recognised.
    ProgramRun(const Context &ctx, const Program &program)
        : ctx(ctx)
        , p(program)
    {
    }

    double formula(int index) const
    {
        const ProgramFormula &f = p.formulas[size_t(index)];
        if (f.condition < 0) return arithmetic(f.arithmetic);
        // Entered for a choice and not for plain arithmetic, as in formulaValue, so the nesting
        // limit is reached at the same depth both ways.
        NestingGuard guard(ctx.text, f.from);
        if (condition(f.condition)) return formula(f.yes);
        return f.no < 0 ? 0 : formula(f.no);
    }

private:
    double arithmetic(int index) const
    {
        const ProgramArithmetic &a = p.arithmetics[size_t(index)];
        if (a.from > a.to) return 0;
        NestingGuard guard(ctx.text, a.from);
        QVarLengthArray<double, 16> values;
        // One round more than there are operators. All operands are evaluated in text order before
        // any operator is applied, so a failing callback is reported ahead of a division by zero
        // to its left, as in the direct reading.
        for (int k = 0; k <= a.operators; ++k)
            values.append(operand(p.operands[size_t(a.firstOperand + k)]));
        const Operator *ops = p.operators.data() + a.firstOperator;
        return reduceInOrder(
            a.operators, [&](int i) { return values[i]; }, [&](int i) -> const Operator & { return ops[i]; });
    }

    double operand(const ProgramOperand &o) const
    {
        switch (o.kind) {
        case ProgramOperand::Number:
            return o.number;
        case ProgramOperand::Variable:
            return variableValue(ctx, o.name, o.start, o.position);
        case ProgramOperand::Group:
            return arithmetic(o.first);
        case ProgramOperand::Marked: {
            bool found = false;
            // The callback is present here: a Marked operand is recorded only when there is one,
            // and ProgramKey keeps programs read with and without it apart.
            const double value = ctx.evalDollarFunction(o.name, found, ctx.functionContext);
            if (!found) throw TEvalExpError(eeUnknownFunction, o.start);
            return value;
        }
        case ProgramOperand::Call:
            break;
        }
        QVarLengthArray<double, 8> args;
        for (int k = 0; k < o.count; ++k)
            args.append(arithmetic(p.arguments[size_t(o.first + k)]));
        return callValue(ctx, o.name, o.start, args.constData(), o.count);
    }

    bool condition(int index) const
    {
        const ProgramCondition &c = p.conditions[size_t(index)];
        NestingGuard guard(ctx.text, c.from);
        QVarLengthArray<bool, 8> values;
        // No operand is skipped once the outcome is settled, so that the callbacks and errors
        // match those of the direct reading.
        for (int k = 0; k < c.operands; ++k) {
            const ProgramTruth &t = p.truths[size_t(c.firstOperand + k)];
            const bool value = truth(t);
            values.append(t.negate ? !value : value);
        }
        bool result = values[0];
        // Logic entry k - 1 joins value k to the result so far, from left to right and without
        // precedence.
        for (int k = 1; k < c.operands; ++k)
            result = p.logic[size_t(c.firstLogic + k - 1)] == opAnd ? (result && values[k])
                                                                    : (result || values[k]);
        return result;
    }

    bool truth(const ProgramTruth &t) const
    {
        if (t.kind == ProgramTruth::Inner) return condition(t.left);
        if (t.kind == ProgramTruth::Comparison) {
            const double left = arithmetic(t.left);
            const double right = arithmetic(t.right);
            return compare(left, t.code, right);
        }
        return truthValue(ctx, t.name, t.from);
    }

    const Context &ctx;
    const Program &p;
};

// The programs of this thread by their text and the marks they were read
// with; a text that could not be read whole is kept without one. Callers
// that evaluate texts of their own making (a sum typed into a field) are
// few, so the store is simply emptied when it is full.
struct ProgramKey {
    // Everything the reading depends on belongs in this key: the text, the range and the marks. A
    // new setting that changes how a text is read has to be added here, or a program read under
    // the old setting would be used.
    QString text;
    int start;
    int end;
    char16_t marks[5];
    bool marked;
    bool operator==(const ProgramKey &other) const
    {
        // The short members are compared first, so the text is compared only when all of them
        // agree.
        return start == other.start && end == other.end && marked == other.marked
            && std::equal(std::begin(marks), std::end(marks), std::begin(other.marks)) && text == other.text;
    }
};

size_t qHash(const ProgramKey &key, size_t seed = 0)
{
    // Leaves out marked, which is allowed: equal keys still have equal hashes, and two keys
    // differing only there are told apart by the comparison.
    return qHashMulti(seed, key.text, key.start, key.end, key.marks[0], key.marks[1], key.marks[2],
        key.marks[3], key.marks[4]);
}

constexpr int ProgramStoreSize = 2000;
constexpr int LongestKeptText = 4000;

struct ProgramStore {
    QHash<ProgramKey, std::shared_ptr<const Program>> programs;
    bool enabled = true;
};

ProgramStore &programStore()
{
    // One store for each thread, so no lock is needed; a formula used on two threads is read once
    // on each.
    thread_local ProgramStore store;
    return store;
}

std::shared_ptr<const Program> programOf(const Context &ctx, int start, int end)
{
    ProgramStore &store = programStore();
    // The difference is one less than the number of characters, so a range of 4000 characters is
    // kept and one of 4001 is not.
    if (!store.enabled || end - start >= LongestKeptText) return nullptr;
    ProgramKey key { ctx.text, start, end,
        { ctx.decimalChar.unicode(), ctx.argumentSeparator.unicode(), ctx.conditionMark.unicode(),
            ctx.alternativeMark.unicode(), ctx.functionMark.unicode() },
        ctx.evalDollarFunction != nullptr };
    // A stored null is a result too: it says that the text is known to be unreadable, which saves
    // trying to read it again at each evaluation.
    if (const auto it = store.programs.constFind(key); it != store.programs.constEnd()) return it.value();
    auto program = std::make_shared<Program>();
    ProgramReader reader(ctx, *program);
    program->root = reader.formula(start, end);
    if (program->root < 0) program.reset();
    // A callback may evaluate formulas of its own and so empty the store while a program is
    // running. The shared_ptr held by the running evaluation keeps that program alive.
    if (store.programs.size() >= ProgramStoreSize) store.programs.clear();
    store.programs.insert(std::move(key), program);
    return program;
}

} // namespace

// ---- entry points ------------------------------------------------------------------

double EvalFormulaValue(const QString &text, int start, int end, TEvalVariableFunc evalVariable,
    void *variableContext, QChar decimalChar, TEvalUserFunctionFunc evalUserFunction, void *functionContext,
    QChar argumentSeparator, TEvalBoolVariableFunc evalBoolVariable, void *boolContext, QChar conditionMark,
    QChar alternativeMark, TEvalDollarFunctionFunc evalDollarFunction, QChar functionMark)
{
    const Context ctx { text, evalVariable, variableContext, decimalChar, evalUserFunction, functionContext,
        argumentSeparator, evalBoolVariable, boolContext, conditionMark, alternativeMark, evalDollarFunction,
        functionMark };
    // An empty range gives 0 before the store is consulted. Otherwise start and end now lie within
    // the text, which the scanning functions rely on when they index it.
    if (!normaliseRange(text, start, end)) return 0;
    if (const std::shared_ptr<const Program> program = programOf(ctx, start, end))
        return ProgramRun(ctx, *program).formula(program->root);
    return formulaValue(ctx, start, end);
}

// Applies to the calling thread alone and returns the former setting, so that a caller can restore
// it. Switching off also drops the stored programs, so switching on again begins with an empty
// store.
bool SetEvalFormulasKept(bool kept)
{
    ProgramStore &store = programStore();
    const bool before = store.enabled;
    store.enabled = kept;
    if (!kept) store.programs.clear();
    return before;
}

bool EvalCondition(const QString &text, int start, int end, TEvalVariableFunc evalVariable,
    void *variableContext, QChar decimalChar, TEvalUserFunctionFunc evalUserFunction, void *functionContext,
    QChar argumentSeparator, TEvalBoolVariableFunc evalBoolVariable, void *boolContext,
    TEvalDollarFunctionFunc evalDollarFunction, QChar functionMark)
{
    // Both choice marks stay null, as a condition contains no choice of its own.
    const Context ctx { text, evalVariable, variableContext, decimalChar, evalUserFunction, functionContext,
        argumentSeparator, evalBoolVariable, boolContext, QChar(), QChar(), evalDollarFunction,
        functionMark };
    // Passes a range known to be empty, for which condition raises eeSyntaxError at position 0: an
    // empty condition is an error, unlike an empty formula, which is 0.
    if (!normaliseRange(text, start, end)) return condition(ctx, 0, -1);
    return condition(ctx, start, end);
}

double EvalArithmetic(const QString &text, int start, int end, TEvalVariableFunc evalVariable,
    void *variableContext, QChar decimalChar, TEvalUserFunctionFunc evalUserFunction, void *functionContext,
    QChar argumentSeparator, TEvalDollarFunctionFunc evalDollarFunction, QChar functionMark)
{
    // The truth callback and the choice marks are left empty because arithmetic consults none of
    // them; a choice mark in the text would be an ordinary character.
    const Context ctx { text, evalVariable, variableContext, decimalChar, evalUserFunction, functionContext,
        argumentSeparator, nullptr, nullptr, QChar(), QChar(), evalDollarFunction, functionMark };
    if (!normaliseRange(text, start, end)) return 0;
    return arithmetic(ctx, start, end);
}

int FindClosingParen(const QString &text, int index)
{
    // Index has to stand on the "(" itself, since matchingParen begins counting there. Parentheses
    // in quotes are passed over, and a negative result means that no match was found.
    if (index < 0 || index >= text.size() || text[index] != u'(')
        throw TEvalExpError(eeUnexpectedSymbol, index);
    return matchingParen(text, index, int(text.size()) - 1, true);
}
