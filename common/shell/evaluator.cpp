#include "common/shell/evaluator.h"

#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/vektor.h"

#include <QVarLengthArray>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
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
    const int code = error.code >= 0 && error.code < count ? error.code : 0;
    QString text = _(QString::fromLatin1(texts[code]));
    if (!error.detail.isEmpty()) text += QStringLiteral("  ") + error.detail;
    return text.left(TEvalExpError::MaxTextLength);
}

// ---- shared pieces -------------------------------------------------------------

namespace
{

enum ArithOperator { opPlus = 1, opMinus = 2, opTimes = 3, opDivide = 4 };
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
        for (int i = 0; i < values.Count(); ++i)
            delete static_cast<double *>(values.At(i));
        for (int i = 0; i < operators.Count(); ++i)
            delete static_cast<Operator *>(operators.At(i));
    }

    void pushValue(double value)
    {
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
    if (qint64(length) < qint64(end) - start) throw TEvalExpError(eeInvalidLength, start - 1);
    if (start > end) return false;
    if (start < 0 || start >= length) throw TEvalExpError(eeInvalidLength, start - 1);
    end = std::min(end, length - 1);
    return true;
}

// The ")" matching the "(" at index, not looking past last. Parentheses
// inside single quotes do not count when quotes is set.
int matchingParen(const QString &text, int index, int last, bool quotes)
{
    int depth = 0;
    bool inQuotes = false;
    for (int i = index; i <= last; ++i) {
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
    if (decimalChar != u'.' && !decimalChar.isNull()) token.replace(decimalChar, QLatin1Char('.'));
    const QByteArray bytes = token.left(255).toLatin1();
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char *endPointer = nullptr;
    const double value = strtod_l(bytes.constData(), &endPointer, cLocale);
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
        if (right == 0) throw TEvalExpError(eeDivideByZero, op.position);
        return double(l / r);
    }
    throw TEvalExpError(eeSyntaxError, op.position);
}

// Values and operators in text order. Each run of "*" and "/" is reduced from
// left to right before the "+" or "-" in front of it, and those are applied
// from left to right: the same operations, in the same order, as taking the
// first operator unless the second one binds tighter, without rescanning.
double reduce(const EvalLists &lists)
{
    double result = lists.value(0);
    const Operator *pending = nullptr;
    double term = result;
    for (int i = 0; i < lists.operators.Count(); ++i) {
        const Operator &op = lists.op(i);
        const double next = lists.value(i + 1);
        if (op.code == opTimes || op.code == opDivide) {
            term = applyOperator(term, op, next);
        } else {
            result = pending ? applyOperator(result, *pending, term) : term;
            pending = &op;
            term = next;
        }
    }
    return pending ? applyOperator(result, *pending, term) : term;
}

// ---- built-in functions ---------------------------------------------------------

bool isZero(double value)
{
    return std::fabs(value) <= 1e-12;
}

double applyTwo(double left, int code, double right)
{
    return applyOperator(left, Operator { code, 0 }, right);
}

bool builtinFunction(const QString &name, const std::vector<double> &args, double &result)
{
    const QString upper = name.toUpper();
    const int count = int(args.size());
    auto expect = [&](int least, int most) {
        if (count < least) throw TEvalExpError(eeMissingParameter, 0, name);
        if (most >= 0 && count > most) throw TEvalExpError(eeExtraParameter, 0, name);
    };
    auto one = [&](double (*rounding)(double)) {
        expect(1, 1);
        result = rounding(args[0]);
        return true;
    };

    if (upper == u"MIN") {
        expect(1, -1);
        result = args[0];
        for (double a : args)
            if (a < result) result = a;
        return true;
    }
    if (upper == u"MAX") {
        expect(1, -1);
        result = args[0];
        for (double a : args)
            if (a > result) result = a;
        return true;
    }
    if (upper == u"SUM" || upper == u"AVE") {
        expect(1, -1);
        double sum = 0;
        for (double a : args)
            sum = applyTwo(sum, opPlus, a);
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
        result = !isZero(args[0]) ? args[1] : (count == 3 ? args[2] : 0.0);
        return true;
    }
    if (upper == u"AND") {
        expect(1, -1);
        result = std::none_of(args.begin(), args.end(), isZero) ? 1 : 0;
        return true;
    }
    if (upper == u"OR") {
        expect(1, -1);
        result = std::all_of(args.begin(), args.end(), isZero) ? 0 : 1;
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

// The call whose name starts at nameStart and whose "(" is at paren; close
// receives the index of its ")".
double functionCall(const Context &ctx, int nameStart, int paren, int to, const QString &token, int &close)
{
    const QString &text = ctx.text;

    if (ctx.evalDollarFunction) {
        const int mark = text.mid(nameStart, paren - nameStart).indexOf(ctx.functionMark);
        if (mark >= 0) {
            const int markPos = nameStart + mark;
            close = matchingParen(text, paren, to, true);
            if (close < 0) throw TEvalExpError(eeMissingCloseParen, nameStart, token);
            bool found = false;
            const double value
                = ctx.evalDollarFunction(text.mid(markPos, to - markPos + 1), found, ctx.functionContext);
            if (!found) throw TEvalExpError(eeUnknownFunction, markPos);
            return value;
        }
    }

    const QString name = text.mid(nameStart, paren - nameStart);
    close = matchingParen(text, paren, to, false);
    if (close < 0) throw TEvalExpError(eeMissingCloseParen, nameStart, token);

    std::vector<double> args;
    int depth = 0;
    int argStart = paren + 1;
    for (int k = paren + 1; k <= close; ++k) {
        const QChar c = text[k];
        if (k == close || (depth == 0 && c == ctx.argumentSeparator)) {
            args.push_back(arithmetic(ctx, argStart, k - 1));
            argStart = k + 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        }
    }

    if (ctx.evalUserFunction) {
        bool found = false;
        const double value
            = ctx.evalUserFunction(name, args.data(), int(args.size()), found, ctx.functionContext);
        if (found) return value;
    }
    double value = 0;
    if (builtinFunction(name, args, value)) return value;
    throw TEvalExpError(eeUnknownFunction, nameStart, name);
}

double variableValue(const Context &ctx, const QString &name, int nameStart, int position)
{
    if (!ctx.evalVariable) throw TEvalExpError(eeMissingEvalVariable, position, name);
    bool found = true;
    const double value = ctx.evalVariable(name, found, ctx.variableContext);
    if (!found) throw TEvalExpError(eeUnknownVariable, nameStart, name);
    return value;
}

double arithmetic(const Context &ctx, int from, int to)
{
    if (from > to) return 0;
    const QString &text = ctx.text;
    NestingGuard guard(text, from);
    EvalLists lists;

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
    const auto current = [&chars, &token]() -> const QString & {
        token.resize(0);
        token.append(QStringView(chars.data(), chars.size()));
        return token;
    };
    int tokenStart = from;
    bool exponentDigit = false;

    for (int i = from; i <= to; ++i) {
        const QChar c = text[i];
        if (isBlank(c)) continue;
        const int op = arithOperatorOf(c);

        switch (state) {
        case Operand:
            if (c == u'+' || c == u'-' || IsAsciiDigit(c)) {
                startToken(c);
                tokenStart = i;
                state = Number;
            } else if (c == u'(') {
                const int close = matchingParen(text, i, to, false);
                if (close < 0) throw TEvalExpError(eeMissingCloseParen, to + 1, current());
                lists.pushValue(arithmetic(ctx, i + 1, close - 1));
                i = close;
                state = AfterGroup;
            } else if (c == u'*' || c == u'/' || c == u'^') {
                throw TEvalExpError(eeUnexpectedOperation, i, current());
            } else if (c == u')') {
                throw TEvalExpError(eeUnexpectedSymbol, i, current());
            } else {
                startToken(c);
                tokenStart = i;
                state = Name;
            }
            break;

        case Number:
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
            if (!op) throw TEvalExpError(eeOperationExpected, i, current());
            lists.pushOperator(op, i);
            state = Operand;
            break;
        }
        if (chars.size() > EvalMaxNameLength) throw TEvalExpError(eeNameTooLong, i, current());
    }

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
    if (left == right) return 0;
    const double tolerance = std::max(std::min(std::fabs(left), std::fabs(right)) * 1e-12, 1e-12);
    if (std::fabs(left - right) <= tolerance) return 0;
    return left < right ? -1 : 1;
}

bool compare(double left, int code, double right)
{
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
    while (i <= to && isBlank(text[i]))
        ++i;
    return i;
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

    int length = 0;
    for (int i = from; i <= last; ++i)
        if (!isBlank(text[i]) && ++length > EvalMaxNameLength) throw TEvalExpError(eeNameTooLong, i, text);

    int signStart = -1;
    int signEnd = -1;
    int code = 0;
    for (int i = from; i <= last; ++i) {
        const QChar c = text[i];
        if (!isComparisonChar(c)) continue;
        if (signStart >= 0) throw TEvalExpError(eeUnexpectedSymbol, i, text);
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
        const bool twoChars = second == u'=' || (c != u'=' && second == u'>');
        if (twoChars) signEnd = i = after;
    }

    if (signStart < 0) {
        const QString name = withoutBlanks(text, from, last);
        if (ctx.evalBoolVariable) {
            bool found = false;
            const bool value = ctx.evalBoolVariable(name, found, ctx.boolContext);
            if (found) return value;
        }
        if (name.compare(u"TRUE", Qt::CaseInsensitive) == 0) return true;
        if (name.compare(u"FALSE", Qt::CaseInsensitive) == 0) return false;
        throw TEvalExpError(eeUnknownVariable, from, text);
    }

    if (skipBlanks(text, signEnd + 1, last) > last) throw TEvalExpError(eeUnexpectedEnd, signEnd + 1, text);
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
            if (i <= to && text[i] == c) ++i;
            operandExpected = true;
            continue;
        }

        bool negate = false;
        if (text[i] == u'!') {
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
            if (i > to) break;
        }

        const QChar c = text[i];
        if (isComparisonChar(c) || c == u'&' || c == u'|' || c == u'!')
            throw TEvalExpError(eeUnexpectedOperation, i, text);

        bool value = false;
        if (c == u'(') {
            const int close = matchingParen(text, i, to, true);
            if (close < 0) throw TEvalExpError(eeMissingCloseParen, i, text);
            value = condition(ctx, i + 1, close - 1);
            i = close + 1;
        } else {
            value = plainOperand(ctx, i, to, i);
        }
        lists.pushValue(negate ? !value : value);
        operandExpected = false;
    }

    if (lists.values.Count() != lists.operators.Count() + 1) throw TEvalExpError(eeSyntaxError, to + 1, text);
    bool result = lists.value(0) != 0;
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
    int depth = 0;
    bool inQuotes = false;
};

double formulaValue(const Context &ctx, int from, int to)
{
    const QString &text = ctx.text;
    int mark = -1;
    if (!ctx.conditionMark.isNull()) {
        OuterScanner scanner;
        for (int i = from; i <= to && mark < 0; ++i)
            if (scanner.step(text[i]) && text[i] == ctx.conditionMark) mark = i;
    }
    if (mark < 0) return arithmetic(ctx, from, to);

    NestingGuard guard(text, from);
    const bool chosen = condition(ctx, from, mark - 1);

    int alternative = -1;
    OuterScanner scanner;
    int open = 1;
    for (int i = mark + 1; i <= to; ++i) {
        const QChar c = text[i];
        if (!scanner.step(c)) continue;
        if (c == ctx.conditionMark) {
            ++open;
        } else if (c == ctx.alternativeMark && --open == 0) {
            alternative = i;
            break;
        }
    }

    if (chosen) return formulaValue(ctx, mark + 1, alternative >= 0 ? alternative - 1 : to);
    if (alternative < 0) return 0;
    return formulaValue(ctx, alternative + 1, to);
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
    if (!normaliseRange(text, start, end)) return 0;
    return formulaValue(ctx, start, end);
}

bool EvalCondition(const QString &text, int start, int end, TEvalVariableFunc evalVariable,
    void *variableContext, QChar decimalChar, TEvalUserFunctionFunc evalUserFunction, void *functionContext,
    QChar argumentSeparator, TEvalBoolVariableFunc evalBoolVariable, void *boolContext,
    TEvalDollarFunctionFunc evalDollarFunction, QChar functionMark)
{
    const Context ctx { text, evalVariable, variableContext, decimalChar, evalUserFunction, functionContext,
        argumentSeparator, evalBoolVariable, boolContext, QChar(), QChar(), evalDollarFunction,
        functionMark };
    if (!normaliseRange(text, start, end)) return condition(ctx, 0, -1);
    return condition(ctx, start, end);
}

double EvalArithmetic(const QString &text, int start, int end, TEvalVariableFunc evalVariable,
    void *variableContext, QChar decimalChar, TEvalUserFunctionFunc evalUserFunction, void *functionContext,
    QChar argumentSeparator, TEvalDollarFunctionFunc evalDollarFunction, QChar functionMark)
{
    const Context ctx { text, evalVariable, variableContext, decimalChar, evalUserFunction, functionContext,
        argumentSeparator, nullptr, nullptr, QChar(), QChar(), evalDollarFunction, functionMark };
    if (!normaliseRange(text, start, end)) return 0;
    return arithmetic(ctx, start, end);
}

int FindClosingParen(const QString &text, int index)
{
    if (index < 0 || index >= text.size() || text[index] != u'(')
        throw TEvalExpError(eeUnexpectedSymbol, index);
    return matchingParen(text, index, int(text.size()) - 1, true);
}

void SplitToStrings(
    const QString &text, QStringList &list, const QString &delimiters, bool upperCase, int start)
{
    list.clear();
    QString piece;
    auto add = [&] {
        if (!piece.isEmpty()) list.append(upperCase ? piece.toUpper() : piece);
        piece.clear();
    };
    for (int i = std::max(start, 1) - 1; i < text.size(); ++i) {
        if (delimiters.contains(text[i])) {
            add();
        } else {
            piece += text[i];
        }
    }
    add();
}

bool SplitFunctionCall(const QString &text, QString &name, QStringList &list, const QString &delimiters)
{
    list.clear();
    name.clear();
    const int open = int(text.indexOf(u'('));
    if (open < 0) {
        name = text;
        return true;
    }
    name = text.left(open);
    const int close = FindClosingParen(text, open);
    if (close < 0) return false;

    int depth = 0;
    bool inQuotes = false;
    // An argument is the text between two delimiters, taken whole.
    int pieceStart = open + 1;
    auto add = [&](int end) {
        const QStringView trimmed = QStringView(text).mid(pieceStart, end - pieceStart).trimmed();
        if (!trimmed.isEmpty()) list.append(trimmed.toString());
    };
    for (int i = open + 1; i < close; ++i) {
        const QChar c = text[i];
        if (c == u'\'' && depth == 0) {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
            } else if (depth == 0 && delimiters.contains(c)) {
                add(i);
                pieceStart = i + 1;
            }
        }
    }
    if (inQuotes || depth != 0) {
        list.clear();
        return false;
    }
    add(close);
    return true;
}
