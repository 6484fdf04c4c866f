#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace db
{
class DataSet;
}

// The expressions that stored print forms compute their texts with. They are
// data, never code: a small language of literals, dataset fields
// (DATASET.FIELD), the operators + - * / = <> < > <= >= AND OR NOT and calls
// of the functions registered by name. Nothing else can be named, so a form
// can read only the datasets it is given and call only what the program
// registered.
namespace report
{

class Report;

// One value of an expression.
class ExprValue
{
public:
    enum class Type { Null, Integer, Float, Text, DateTime, Boolean, Error };

    ExprValue() = default;
    static ExprValue integer(qint64 v);
    static ExprValue number(double v);
    static ExprValue text(const QString &v);
    static ExprValue dateTime(const QDateTime &v);
    static ExprValue boolean(bool v);
    static ExprValue error(const QString &message);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isError() const { return m_type == Type::Error; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Float; }

    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const { return m_date; }
    // The text of a text value, the message of an error.
    QString asText() const { return m_text; }

    // As printed: numbers with the program's decimal separator (through the
    // mask when one is given, e.g. "#,##0.00"), dates in the short date
    // format, an error or a null as nothing.
    QString display(const QString &mask = QString()) const;

private:
    Type m_type = Type::Null;
    qint64 m_int = 0;
    double m_float = 0;
    QString m_text;
    QDateTime m_date;
};

// A text that is not a valid expression, or names what is not there.
class ExpressionError : public std::runtime_error
{
public:
    explicit ExpressionError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A function that expressions may call. Its arguments are evaluated first;
// it checks their number and types itself and answers an error value when
// they do not fit. The report is the one being prepared (nullptr when an
// expression is evaluated outside a report).
struct ExprFunction {
    QString Name;
    // "NAME(<arg>,...)|what it does", as the designer lists it.
    QString Description;
    QString Group;
    // One letter per argument kind, as the designer's function list shows it.
    QString ArgDescription;
    std::function<ExprValue(const std::vector<ExprValue> &args, Report *report)> Call;
};

// Functions by name, case-insensitive. Registering a name again replaces it.
class FunctionRegistry
{
public:
    void Register(ExprFunction function);
    void Unregister(const QString &name);
    const ExprFunction *Find(const QString &name) const;
    std::vector<ExprFunction> All() const;

private:
    std::vector<ExprFunction> m_functions;
};

// The program-wide registry, holding from the start the report functions
// PAGENUMBER, COLUMNNUMBER and REPORTTITLE.
FunctionRegistry &Functions();

using DataSetResolver = std::function<db::DataSet *(const QString &name)>;

// A parsed expression. Parse checks the syntax only; Bind resolves its
// datasets and functions and raises ExpressionError for a name that is not
// there. Evaluating an unbound expression gives an error value.
class Expression
{
public:
    Expression();
    ~Expression();
    Expression(Expression &&) noexcept;
    Expression &operator=(Expression &&) noexcept;

    // Raises ExpressionError with the position of the fault.
    static Expression Parse(const QString &text);

    void Bind(const DataSetResolver &resolve, const FunctionRegistry &functions = Functions());
    // The dataset names it reads, upper case, each once.
    std::vector<QString> DataSetNames() const;
    // The function names it calls, upper case, each once.
    std::vector<QString> FunctionNames() const;
    // The fields it reads of the dataset (name in any case), upper case,
    // each once.
    std::vector<QString> FieldNames(const QString &dataSet) const;

    ExprValue Evaluate(Report *report = nullptr) const;
    QString Text() const { return m_text; }

    struct Node;

private:
    std::unique_ptr<Node> m_root;
    QString m_text;
};

} // namespace report
