/*
 * Parses, binds and evaluates the expressions of a report. Parse has ExprParser turn the text into
 * a tree of nodes, Bind stores in the nodes the datasets and functions their names stand for, and
 * Evaluate walks the tree, which it refuses to do before a Bind has succeeded. Syntax errors and
 * unknown datasets or functions are thrown as ExpressionError, whereas trouble during evaluation
 * travels up the tree as an error value. Names of datasets, fields and functions are kept in upper
 * case from the parser on, and lookups rely on that.
 */
#include "platform/report/expression.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/wholenumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace report
{

// --- values -------------------------------------------------------------------------

ExprValue ExprValue::integer(qint64 v)
{
    ExprValue r;
    r.m_type = Type::Integer;
    r.m_int = v;
    return r;
}

ExprValue ExprValue::number(double v)
{
    ExprValue r;
    r.m_type = Type::Float;
    r.m_float = v;
    return r;
}

ExprValue ExprValue::text(const QString &v)
{
    ExprValue r;
    r.m_type = Type::Text;
    r.m_text = v;
    return r;
}

ExprValue ExprValue::dateTime(const QDateTime &v)
{
    // An invalid date becomes the default value, the same one that fieldValue gives for a null
    // field.
    if (!v.isValid()) return {};
    ExprValue r;
    r.m_type = Type::DateTime;
    r.m_date = v;
    return r;
}

ExprValue ExprValue::boolean(bool v)
{
    ExprValue r;
    r.m_type = Type::Boolean;
    // Kept as 0 or 1 in the integer member, so asInteger and asFloat read it without a case of its
    // own.
    r.m_int = v ? 1 : 0;
    return r;
}

ExprValue ExprValue::error(const QString &message)
{
    ExprValue r;
    r.m_type = Type::Error;
    // The message shares the member of Text, but display gives an empty string for an error; only
    // the type tells the two apart.
    r.m_text = message;
    return r;
}

// Floats are rounded, halves away from zero: 2.5 gives 3 and -2.5 gives -3. Texts, dates, nulls
// and errors give 0.
qint64 ExprValue::asInteger() const
{
    switch (m_type) {
    case Type::Integer:
    case Type::Boolean:
        return m_int;
    case Type::Float:
        // Beyond the integers the nearest one is the end of the range: an
        // unchecked conversion would make up a number.
        if (const std::optional<qint64> whole = rtl::wholeInt64(std::round(m_float))) return *whole;
        // Must come before the sign test, since NaN < 0 is false and would yield the largest
        // integer.
        if (std::isnan(m_float)) return 0;
        return m_float < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    default:
        return 0;
    }
}

double ExprValue::asFloat() const
{
    switch (m_type) {
    case Type::Integer:
    case Type::Boolean:
        return double(m_int);
    case Type::Float:
        return m_float;
    default:
        return 0;
    }
}

bool ExprValue::asBoolean() const
{
    switch (m_type) {
    case Type::Integer:
    case Type::Boolean:
        return m_int != 0;
    case Type::Float:
        return m_float != 0;
    case Type::Text:
        // Only emptiness counts, so the text 'False' is true.
        return !m_text.isEmpty();
    case Type::DateTime:
        return true;
    default:
        return false;
    }
}

// The mask applies to integers and floats only; the other types ignore it.
QString ExprValue::display(const QString &mask) const
{
    const rtl::FormatSettings &fs = rtl::formatSettings();
    switch (m_type) {
    case Type::Integer:
        return mask.isEmpty() ? QString::number(m_int) : db::formatFloat(mask, double(m_int));
    case Type::Float:
        if (!mask.isEmpty()) return db::formatFloat(mask, m_float);
        {
            // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as
            // 0.3.
            QString s = QString::number(m_float, 'g', 15);
            // The 'g' form turns to an exponent for very small and very large numbers. 0.00001
            // comes as "1e-05", is redone as "0.0000100000" and then trimmed to "0.00001".
            // Anything that rounds to nothing in ten decimals ends up as zeros.
            if (s.contains(QLatin1Char('e'))) s = QString::number(m_float, 'f', 10);
            // Zeros are trimmed only behind a decimal point, otherwise 100 would become 1.
            if (s.contains(QLatin1Char('.'))) {
                while (s.endsWith(QLatin1Char('0')))
                    s.chop(1);
                if (s.endsWith(QLatin1Char('.'))) s.chop(1);
            }
            // Comes last, because the trimming above looks for a plain point.
            return s.replace(QLatin1Char('.'), fs.DecimalSeparator);
        }
    case Type::Text:
        return m_text;
    case Type::DateTime:
        // A time of exactly midnight is left out; fieldValue gives pure dates that time, so they
        // print without one.
        if (m_date.time() == QTime(0, 0)) return db::formatDateTime(fs.ShortDateFormat, m_date);
        return db::formatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, m_date);
    case Type::Boolean:
        return m_int ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return {};
    }
}

// --- functions ----------------------------------------------------------------------

void FunctionRegistry::Register(ExprFunction function)
{
    function.Name = function.Name.toUpper();
    Unregister(function.Name);
    m_functions.push_back(std::move(function));
}

void FunctionRegistry::Unregister(const QString &name)
{
    const QString upper = name.toUpper();
    std::erase_if(m_functions, [&](const ExprFunction &f) { return f.Name == upper; });
}

// The pointer leads into the vector, so it holds only until the next Register or Unregister. Code
// that needs the function for longer copies its Call, as bindNode does.
const ExprFunction *FunctionRegistry::Find(const QString &name) const
{
    const QString upper = name.toUpper();
    for (const ExprFunction &f : m_functions)
        if (f.Name == upper) return &f;
    return nullptr;
}

std::vector<ExprFunction> FunctionRegistry::All() const
{
    return m_functions;
}

FunctionRegistry &Functions()
{
    // The built-in functions are registered once, at the first call, before anyone else can get at
    // the registry. They refuse arguments with an error value rather than an exception, so a
    // misuse shows up in evaluation and not in Bind.
    static FunctionRegistry registry = [] {
        FunctionRegistry r;
        const QString group = QStringLiteral("Report");
        r.Register({ QStringLiteral("PAGENUMBER"), QStringLiteral("PAGENUMBER|Page number"), group, QString(),
            [](const std::vector<ExprValue> &args, Report *report) {
                if (!args.empty()) return ExprValue::error(QStringLiteral("PAGENUMBER takes no arguments"));
                // Evaluate may be given no report; the page number is then 0.
                return ExprValue::integer(report ? report->PageNumber() : 0);
            } });
        // The engine prints one column.
        r.Register({ QStringLiteral("COLUMNNUMBER"), QStringLiteral("COLUMNNUMBER|Column number"), group,
            QString(), [](const std::vector<ExprValue> &args, Report *) {
                if (!args.empty()) return ExprValue::error(QStringLiteral("COLUMNNUMBER takes no arguments"));
                return ExprValue::integer(1);
            } });
        r.Register({ QStringLiteral("REPORTTITLE"), QStringLiteral("REPORTTITLE|Report title"), group,
            QString(), [](const std::vector<ExprValue> &args, Report *report) {
                if (!args.empty()) return ExprValue::error(QStringLiteral("REPORTTITLE takes no arguments"));
                return ExprValue::text(report ? report->ReportTitle : QString());
            } });
        return r;
    }();
    return registry;
}

// --- the tree -----------------------------------------------------------------------

struct Expression::Node {
    // A literal needs only value. Unary has one operand in args and Binary two, left before right,
    // and evaluateNode indexes them without checking.
    enum class Kind { Literal, Field, Call, Unary, Binary };
    Kind kind = Kind::Literal;
    ExprValue value; // Literal
    QString name; // Field: dataset; Call: function; Unary, Binary: operator
    QString field; // Field
    std::vector<std::unique_ptr<Node>> args; // Call; operands of Unary and Binary
    // Bound.
    db::DataSet *dataSet = nullptr;
    // A copy of the registered function, so the node goes on working if the registry changes after
    // Bind.
    std::function<ExprValue(const std::vector<ExprValue> &, Report *)> call;
    // Set once the node and everything below it are bound, so the flag of the root speaks for the
    // whole tree.
    bool bound = false;
};

namespace
{

using Node = Expression::Node;

// Also bounds the recursion over long chains. "1+1+1..." is parsed in a loop, which MaxDepth does
// not count, yet each operator puts the tree one level deeper for bindNode and evaluateNode. At
// 8000 characters that makes about 4000 levels.
constexpr int MaxExpressionLength = 8000;
// Counts grammar levels, not brackets. One pair of brackets goes from parseOr down to parsePrimary
// and back, which costs 8 levels, so 11 nested pairs pass and the twelfth fails. A repeated NOT or
// sign costs one level each.
constexpr int MaxDepth = 100;

// For a String the text is the content without its quotes, with doubled quotes made single. The
// position counts from 0 and is where the token starts.
struct Token {
    enum class Kind { End, Number, String, Name, Op, LParen, RParen, Comma, Dot };
    Kind kind = Kind::End;
    QString text;
    int pos = 0;
};

// A recursive descent parser with one token of lookahead: m_tok is the token to be judged next and
// m_pos stands just behind it. Each parse method leaves m_tok on the first token it did not use.
// Precedence follows from the calls, from loosest to tightest: OR, AND, NOT, comparison, + and -,
// * and /, sign.
class ExprParser
{
public:
    explicit ExprParser(const QString &text)
        : m_text(text)
    {
        // Loads the first token, so a bad first character throws from the constructor already.
        next();
    }

    std::unique_ptr<Node> parseAll()
    {
        auto root = parseOr(0);
        // Anything left over is an error: "1 2" stops at the second number with unexpected "2" at
        // 3.
        if (m_tok.kind != Token::Kind::End) fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        return root;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // The place reported is the start of the current token, counted from 1, so a method must
        // call this before it moves on.
        throw ExpressionError(QStringLiteral("%1 at %2 in \"%3\"").arg(what).arg(m_tok.pos + 1).arg(m_text));
    }

    void next()
    {
        const int n = int(m_text.size());
        while (m_pos < n && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_tok = Token();
        m_tok.pos = m_pos;
        // At the end the token stays End, however often this is called.
        if (m_pos >= n) return;
        const QChar c = m_text.at(m_pos);
        if (c.isDigit()) {
            int end = m_pos;
            while (end < n && m_text.at(end).isDigit())
                ++end;
            // The point belongs to the number only when a digit follows. "1.5" is one token, while
            // "1." is a number and a dot, which the parser then rejects. Exponents are not read
            // either: "1e5" splits into 1 and the name e5.
            if (end + 1 < n && m_text.at(end) == QLatin1Char('.') && m_text.at(end + 1).isDigit()) {
                ++end;
                while (end < n && m_text.at(end).isDigit())
                    ++end;
            }
            m_tok.kind = Token::Kind::Number;
            m_tok.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString value;
            int i = m_pos + 1;
            for (;;) {
                if (i >= n) {
                    m_tok.text = c;
                    // The token's position was set before the text was read, so the message points
                    // to the opening quote.
                    fail(QStringLiteral("unterminated text"));
                }
                if (m_text.at(i) == c) {
                    // A doubled quote stands for one: 'it''s' gives it's. The other kind of quote
                    // needs no doubling.
                    if (i + 1 < n && m_text.at(i + 1) == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                value += m_text.at(i++);
            }
            m_tok.kind = Token::Kind::String;
            m_tok.text = value;
            m_pos = i + 1;
            return;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int end = m_pos;
            while (end < n && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == QLatin1Char('_')))
                ++end;
            m_tok.kind = Token::Kind::Name;
            m_tok.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return;
        }
        m_tok.text = c;
        ++m_pos;
        switch (c.unicode()) {
        case '(':
            m_tok.kind = Token::Kind::LParen;
            return;
        case ')':
            m_tok.kind = Token::Kind::RParen;
            return;
        case ',':
            m_tok.kind = Token::Kind::Comma;
            return;
        case '.':
            m_tok.kind = Token::Kind::Dot;
            return;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
            m_tok.kind = Token::Kind::Op;
            return;
        case '<':
        case '>':
            m_tok.kind = Token::Kind::Op;
            // Joins <=, >= and <> into one token. The characters must touch and stand in this
            // order; "=>" becomes two operators and fails in the parser.
            if (m_pos < n
                && (m_text.at(m_pos) == QLatin1Char('=')
                    || (c == QLatin1Char('<') && m_text.at(m_pos) == QLatin1Char('>')))) {
                m_tok.text += m_text.at(m_pos);
                ++m_pos;
            }
            return;
        default:
            break;
        }
        // Reached only by a character that starts no token.
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    bool isWord(const char *word) const
    {
        // Only names qualify, so a quoted 'OR' stays a text.
        return m_tok.kind == Token::Kind::Name
            && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char *op) const
    {
        return m_tok.kind == Token::Kind::Op && m_tok.text == QLatin1String(op);
    }

    static std::unique_ptr<Node> binary(const QString &op, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Binary;
        node->name = op;
        node->args.push_back(std::move(l));
        node->args.push_back(std::move(r));
        return node;
    }

    // Called by parseOr, parseNot, parseUnary and parsePrimary. Every way in which the grammar
    // recurses passes through one of them, so the levels between can do without the check.
    void deeper(int depth) const
    {
        if (depth > MaxDepth) fail(QStringLiteral("expression nested too deep"));
    }

    std::unique_ptr<Node> parseOr(int depth)
    {
        deeper(depth);
        auto left = parseAnd(depth + 1);
        while (isWord("OR")) {
            next();
            // The tree so far becomes the left operand, so equal operators group from the left.
            // The same loop in parseAdd makes 8 - 3 - 2 into (8 - 3) - 2 = 3.
            left = binary(QStringLiteral("OR"), std::move(left), parseAnd(depth + 1));
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd(int depth)
    {
        auto left = parseNot(depth + 1);
        while (isWord("AND")) {
            next();
            left = binary(QStringLiteral("AND"), std::move(left), parseNot(depth + 1));
        }
        return left;
    }

    std::unique_ptr<Node> parseNot(int depth)
    {
        deeper(depth);
        // NOT stands above comparison, so NOT a.x = 1 means NOT (a.x = 1). It calls itself, which
        // allows NOT NOT.
        if (isWord("NOT")) {
            next();
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Unary;
            node->name = QStringLiteral("NOT");
            node->args.push_back(parseNot(depth + 1));
            return node;
        }
        return parseCompare(depth + 1);
    }

    std::unique_ptr<Node> parseCompare(int depth)
    {
        auto left = parseAdd(depth + 1);
        // An if and not a loop: comparisons do not chain, and 1 < 2 < 3 fails at the second "<".
        if (isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">=")) {
            const QString op = m_tok.text;
            next();
            left = binary(op, std::move(left), parseAdd(depth + 1));
        }
        return left;
    }

    std::unique_ptr<Node> parseAdd(int depth)
    {
        auto left = parseMul(depth + 1);
        // The operands come from parseMul, which is why 1 + 2 * 3 gives 7.
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            next();
            left = binary(op, std::move(left), parseMul(depth + 1));
        }
        return left;
    }

    std::unique_ptr<Node> parseMul(int depth)
    {
        auto left = parseUnary(depth + 1);
        while (isOp("*") || isOp("/")) {
            const QString op = m_tok.text;
            next();
            left = binary(op, std::move(left), parseUnary(depth + 1));
        }
        return left;
    }

    std::unique_ptr<Node> parseUnary(int depth)
    {
        deeper(depth);
        // A sign binds tighter than * and /, and several may follow each other: 2 - -3 gives 5.
        // The sign is never part of the number token.
        if (isOp("-") || isOp("+")) {
            const QString op = m_tok.text;
            next();
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Unary;
            node->name = op;
            node->args.push_back(parseUnary(depth + 1));
            return node;
        }
        return parsePrimary(depth + 1);
    }

    std::unique_ptr<Node> parsePrimary(int depth)
    {
        deeper(depth);
        auto node = std::make_unique<Node>();
        switch (m_tok.kind) {
        case Token::Kind::Number: {
            bool ok = false;
            if (m_tok.text.contains(QLatin1Char('.'))) {
                node->value = ExprValue::number(m_tok.text.toDouble(&ok));
            } else {
                const qint64 v = m_tok.text.toLongLong(&ok);
                // A whole number beyond the 64-bit range is kept as a float: 9223372036854775808
                // is one too many. Since the sign is applied afterwards, the smallest integer
                // written out is a float as well.
                node->value = ok ? ExprValue::integer(v) : ExprValue::number(m_tok.text.toDouble(&ok));
            }
            if (!ok) fail(QStringLiteral("bad number"));
            next();
            return node;
        }
        case Token::Kind::String:
            node->value = ExprValue::text(m_tok.text);
            next();
            return node;
        case Token::Kind::LParen: {
            next();
            auto inner = parseOr(depth + 1);
            if (m_tok.kind != Token::Kind::RParen) fail(QStringLiteral("\")\" expected"));
            next();
            // Brackets leave no node of their own; the shape of the tree already carries the
            // grouping.
            return inner;
        }
        case Token::Kind::Name:
            break;
        default:
            fail(m_tok.kind == Token::Kind::End ? QStringLiteral("unexpected end")
                                                : QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        }
        // Folding to upper case here makes names match in the registry, in collect and for the
        // resolver, however they were typed.
        const QString name = m_tok.text.toUpper();
        next();
        // Tested before the dot, so neither word can be the name of a dataset.
        if (name == QLatin1String("TRUE") || name == QLatin1String("FALSE")) {
            node->value = ExprValue::boolean(name == QLatin1String("TRUE"));
            return node;
        }
        if (m_tok.kind == Token::Kind::Dot) {
            next();
            if (m_tok.kind != Token::Kind::Name) fail(QStringLiteral("field name expected"));
            node->kind = Node::Kind::Field;
            node->name = name;
            node->field = m_tok.text.toUpper();
            next();
            return node;
        }
        // A name without a dot is a function call, with or without brackets: PAGENUMBER and
        // PAGENUMBER() give the same node.
        node->kind = Node::Kind::Call;
        node->name = name;
        if (m_tok.kind == Token::Kind::LParen) {
            next();
            // Empty brackets are allowed, but a comma must be followed by an argument: F(1,) fails
            // at the closing bracket.
            if (m_tok.kind != Token::Kind::RParen) {
                for (;;) {
                    node->args.push_back(parseOr(depth + 1));
                    if (m_tok.kind == Token::Kind::Comma) {
                        next();
                        continue;
                    }
                    break;
                }
            }
            if (m_tok.kind != Token::Kind::RParen) fail(QStringLiteral("\")\" expected"));
            next();
        }
        return node;
    }

    QString m_text;
    int m_pos = 0;
    Token m_tok;
};

// Gathers each name once, in the order of first appearance. For a Field node the name is the
// dataset, for a Call the function.
void collect(const Node &node, Node::Kind kind, std::vector<QString> &out)
{
    if (node.kind == kind && std::find(out.begin(), out.end(), node.name) == out.end())
        out.push_back(node.name);
    for (const auto &arg : node.args)
        collect(*arg, kind, out);
}

void collectFields(const Node &node, const QString &dataSet, std::vector<QString> &out)
{
    if (node.kind == Node::Kind::Field && node.name == dataSet
        && std::find(out.begin(), out.end(), node.field) == out.end())
        out.push_back(node.field);
    for (const auto &arg : node.args)
        collectFields(*arg, dataSet, out);
}

// Ties names to objects from the top down and throws at the first unknown one. The root is marked
// last, so a first Bind that throws leaves an expression which Evaluate refuses. Field names are
// not looked up here; that waits for fieldValue.
void bindNode(Node &node, const DataSetResolver &resolve, const FunctionRegistry &functions)
{
    if (node.kind == Node::Kind::Field) {
        // The node holds a plain pointer and does not own the dataset, which has to outlive every
        // evaluation.
        node.dataSet = resolve ? resolve(node.name) : nullptr;
        if (!node.dataSet) throw ExpressionError(QStringLiteral("unknown dataset %1").arg(node.name));
    } else if (node.kind == Node::Kind::Call) {
        const ExprFunction *f = functions.Find(node.name);
        if (!f || !f->Call) throw ExpressionError(QStringLiteral("unknown function %1").arg(node.name));
        node.call = f->Call;
    }
    for (auto &arg : node.args)
        bindNode(*arg, resolve, functions);
    node.bound = true;
}

ExprValue fieldValue(const Node &node)
{
    db::DataSet *ds = node.dataSet;
    // A closed or empty dataset gives a null value. This comes before the field lookup, so a wrong
    // field name is reported only once there is a record.
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    const db::Field *f = ds->FindField(node.field);
    if (!f) return ExprValue::error(QStringLiteral("no field %1.%2").arg(node.name, node.field));
    if (f->IsNull()) return {};
    switch (f->DataType()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        return ExprValue::integer(f->AsLargeInt());
    case db::FieldType::Float:
        return ExprValue::number(f->AsFloat());
    case db::FieldType::Date:
        return ExprValue::dateTime(QDateTime(f->AsDate(), QTime(0, 0)));
    case db::FieldType::Time:
    case db::FieldType::DateTime:
        return ExprValue::dateTime(f->AsDateTime());
    case db::FieldType::Boolean:
        return ExprValue::boolean(f->AsBoolean());
    case db::FieldType::Blob:
        // A null blob has already returned as null above; only one with content is an error.
        return ExprValue::error(QStringLiteral("%1.%2 is binary").arg(node.name, node.field));
    default:
        return ExprValue::text(f->AsString());
    }
}

// Answers -1, 0 or 1, or a value of the same sign, from the first pairing below that fits; the
// order of the tests decides how mixed types compare.
int compareValues(const ExprValue &a, const ExprValue &b)
{
    // Integers beyond 2^53 are told apart only as integers.
    if (a.type() == ExprValue::Type::Integer && b.type() == ExprValue::Type::Integer)
        return a.asInteger() < b.asInteger() ? -1 : (a.asInteger() > b.asInteger() ? 1 : 0);
    // An integer against a float is compared as floats. NaN is neither less nor greater, so it
    // comes out as equal to any number.
    if (a.isNumber() && b.isNumber()) {
        const double x = a.asFloat();
        const double y = b.asFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.type() == ExprValue::Type::DateTime && b.type() == ExprValue::Type::DateTime)
        return a.asDateTime() < b.asDateTime() ? -1 : (b.asDateTime() < a.asDateTime() ? 1 : 0);
    // Against a boolean the other side counts by its truth: TRUE = 'x' holds, since the text is
    // not empty.
    if (a.type() == ExprValue::Type::Boolean || b.type() == ExprValue::Type::Boolean)
        return int(a.asBoolean()) - int(b.asBoolean());
    // Everything else compares as displayed, with case. 10 = '10' holds, but 9 > '10' does too,
    // because the characters decide. A null value displays as nothing and so equals an empty text.
    return QString::compare(a.display(), b.display());
}

// Evaluates operands before their operator and hands back the first error met, without evaluating
// further. It expects a bound tree, since a Call node uses its function unchecked.
ExprValue evaluateNode(const Node &node, Report *report)
{
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.value;
    case Node::Kind::Field:
        return fieldValue(node);
    case Node::Kind::Call: {
        std::vector<ExprValue> args;
        args.reserve(node.args.size());
        for (const auto &arg : node.args)
            args.push_back(evaluateNode(*arg, report));
        // Errors among the arguments are passed on to the function, which decides what to do with
        // them.
        return node.call(args, report);
    }
    case Node::Kind::Unary: {
        const ExprValue v = evaluateNode(*node.args[0], report);
        if (v.isError()) return v;
        // Stands before the null test, so NOT of a null value is True, while a sign before a null
        // value leaves it null.
        if (node.name == QLatin1String("NOT")) return ExprValue::boolean(!v.asBoolean());
        if (v.isNull()) return v;
        if (!v.isNumber())
            return ExprValue::error(QStringLiteral("%1 of a value that is not a number").arg(node.name));
        if (node.name == QLatin1String("+")) return v;
        if (v.type() != ExprValue::Type::Integer) return ExprValue::number(-v.asFloat());
        // The smallest integer has no opposite among the integers.
        qint64 negated = 0;
        // Can happen for a value from a field, a function or a calculation. Unlike + - * below, it
        // answers with an error and does not go over to floats.
        if (__builtin_sub_overflow(qint64(0), v.asInteger(), &negated))
            return ExprValue::error(QStringLiteral("- of %1 is out of range").arg(v.asInteger()));
        return ExprValue::integer(negated);
    }
    case Node::Kind::Binary:
        break;
    }
    const QString &op = node.name;
    const ExprValue a = evaluateNode(*node.args[0], report);
    if (a.isError()) return a;
    // The right side is not evaluated once the left one decides, so FALSE AND 1 / 0 = 1 gives
    // False and no error. An error on the left still wins.
    if (op == QLatin1String("AND") && !a.asBoolean()) return ExprValue::boolean(false);
    if (op == QLatin1String("OR") && a.asBoolean()) return ExprValue::boolean(true);
    const ExprValue b = evaluateNode(*node.args[1], report);
    if (b.isError()) return b;
    // Here the left side has not decided, so the result is the truth of the right side alone.
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) return ExprValue::boolean(b.asBoolean());
    if (op == QLatin1String("=")) return ExprValue::boolean(compareValues(a, b) == 0);
    if (op == QLatin1String("<>")) return ExprValue::boolean(compareValues(a, b) != 0);
    if (op == QLatin1String("<")) return ExprValue::boolean(compareValues(a, b) < 0);
    if (op == QLatin1String(">")) return ExprValue::boolean(compareValues(a, b) > 0);
    if (op == QLatin1String("<=")) return ExprValue::boolean(compareValues(a, b) <= 0);
    if (op == QLatin1String(">=")) return ExprValue::boolean(compareValues(a, b) >= 0);
    // A text on either side of + joins the texts.
    if (op == QLatin1String("+") && (a.type() == ExprValue::Type::Text || b.type() == ExprValue::Type::Text))
        return ExprValue::text(a.display() + b.display());
    // Null counts as 0 in arithmetic, so null + 5 gives 5. Texts joined by + have already returned
    // above.
    const bool numbers = (a.isNumber() || a.isNull()) && (b.isNumber() || b.isNull());
    if (!numbers) return ExprValue::error(QStringLiteral("%1 of values that are not numbers").arg(op));
    // Null does not make the sum a float: null + null is the integer 0.
    const bool integers = a.type() != ExprValue::Type::Float && b.type() != ExprValue::Type::Float;
    if (op == QLatin1String("/")) {
        // A null divisor reads as 0 and gives this error as well.
        if (b.asFloat() == 0) return ExprValue::error(QStringLiteral("division by zero"));
        // Division yields a float even for two integers: 6 / 4 is 1.5 and 6 / 3 is the float 2,
        // which displays as "2".
        return ExprValue::number(a.asFloat() / b.asFloat());
    }
    if (integers) {
        const qint64 x = a.asInteger();
        const qint64 y = b.asInteger();
        qint64 r = 0;
        bool overflow = false;
        if (op == QLatin1String("+"))
            overflow = __builtin_add_overflow(x, y, &r);
        else if (op == QLatin1String("-"))
            overflow = __builtin_sub_overflow(x, y, &r);
        else
            overflow = __builtin_mul_overflow(x, y, &r);
        // An integer result that overflows is worked out again below as a float:
        // 9223372036854775807 + 1 gives about 9.22e18, exact only to the precision of a double.
        if (!overflow) return ExprValue::integer(r);
    }
    const double x = a.asFloat();
    const double y = b.asFloat();
    if (op == QLatin1String("+")) return ExprValue::number(x + y);
    if (op == QLatin1String("-")) return ExprValue::number(x - y);
    // Only * is left at this point, as it is in the last branch of the integer case.
    return ExprValue::number(x * y);
}

} // namespace

// These are defaulted here, where Node is complete, because destroying or replacing the tree needs
// its full definition.
Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

// The result still has to be bound, even when it names no dataset or function. The length is
// checked before anything is scanned.
Expression Expression::Parse(const QString &text)
{
    if (text.size() > MaxExpressionLength) throw ExpressionError(QStringLiteral("expression too long"));
    if (text.trimmed().isEmpty()) throw ExpressionError(QStringLiteral("empty expression"));
    Expression e;
    e.m_text = text;
    e.m_root = ExprParser(text).parseAll();
    return e;
}

void Expression::Bind(const DataSetResolver &resolve, const FunctionRegistry &functions)
{
    if (m_root) bindNode(*m_root, resolve, functions);
}

// Works without Bind, so a caller can learn which datasets to provide first. The names come in
// upper case.
std::vector<QString> Expression::DataSetNames() const
{
    std::vector<QString> out;
    if (m_root) collect(*m_root, Node::Kind::Field, out);
    return out;
}

std::vector<QString> Expression::FunctionNames() const
{
    std::vector<QString> out;
    if (m_root) collect(*m_root, Node::Kind::Call, out);
    return out;
}

std::vector<QString> Expression::FieldNames(const QString &dataSet) const
{
    std::vector<QString> out;
    // The given name is trimmed and folded like the parser's own names, otherwise the comparison
    // in collectFields would miss.
    if (m_root) collectFields(*m_root, dataSet.trimmed().toUpper(), out);
    return out;
}

// Leaves the tree unchanged and reads the fields anew each time, so one bound expression can serve
// record after record.
ExprValue Expression::Evaluate(Report *report) const
{
    if (!m_root || !m_root->bound) return ExprValue::error(QStringLiteral("expression not bound"));
    return evaluateNode(*m_root, report);
}

} // namespace report
