#pragma once

#include "platform/db/dberror.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace db
{

// What the server declares a parameter to be, once the statement is
// prepared; Unknown when it leaves the type to the value (a bare "?").
enum class ParamType { Unknown, Text, Integer, Number, Date, Time, Timestamp, Boolean, Blob };

// One named parameter of a statement (":NAME" in the SQL text). A name used
// several times in the text is one parameter. Output parameters of an
// EXECUTE PROCEDURE are read the same way after the call.
class Param
{
public:
    explicit Param(const QString &name = QString())
        : m_name(name)
    {
    }

    const QString &Name() const { return m_name; }
    bool IsNull() const { return !m_value.isValid() || m_value.isNull(); }
    void Clear() { m_value = QVariant(); }
    const QVariant &Value() const { return m_value; }
    void setValue(const QVariant &v) { m_value = v; }

    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QString AsString() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    void setAsInteger(int v) { m_value = v; }
    void setAsLargeInt(qint64 v) { m_value = v; }
    void setAsFloat(double v) { m_value = v; }
    void setAsCurrency(double v) { m_value = v; }
    void setAsString(const QString &v) { m_value = v; }
    void setAsDate(const QDate &v) { m_value = v.isValid() ? QVariant(v) : QVariant(); }
    void setAsDateTime(const QDateTime &v) { m_value = v.isValid() ? QVariant(v) : QVariant(); }
    void setAsBoolean(bool v) { m_value = v; }
    void setAsBytes(const QByteArray &v) { m_value = v; }

private:
    QString m_name;
    QVariant m_value;
};

// The parameters of a statement in their order of first use.
class Params
{
public:
    int Count() const { return int(m_items.size()); }
    Param &operator[](int i);
    const Param &operator[](int i) const;
    Param &ParamByName(const QString &name); // raises "Parameter NAME not found"
    const Param &ParamByName(const QString &name) const;
    Param *FindParam(const QString &name);
    const Param *FindParam(const QString &name) const;
    QStringList names() const;

    // Rebuilds the list from names, keeping the values of names that remain.
    void reset(const QStringList &names);
    void clearValues();

private:
    std::vector<Param> m_items;
};

// Turns ":NAME" markers outside quotes and comments into "?" and lists the
// names in their order of use (a name may repeat). "::" is kept as it is.
struct ParsedSql {
    QString sql; // with "?" markers
    QStringList positions; // parameter name of each "?", in order
    QStringList names; // distinct names in order of first use
};
ParsedSql parseParams(const QString &sql);

// The text as an SQL string literal: in single quotes, every quote inside
// doubled ("it's" gives 'it''s'). For the few statements that cannot take a
// parameter (DDL such as ALTER USER ... PASSWORD, a procedure argument inside
// a select list); values a user types are bound as parameters instead.
QString QuoteLiteral(const QString &text);

// A date as SQL text for the same few statements: '31.12.2024' in quotes,
// the form the server always reads as day, month, year whatever the
// client's settings; NULL for an invalid date.
QString DateLiteral(const QDate &date);

} // namespace db
