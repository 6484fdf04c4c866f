#pragma once

#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QDate>
#include <QString>

// Typed reads of a column of the current row, by name. A misspelt name is a
// fault of the program, not of the data, so it raises at once, naming the
// dataset and the column, rather than reading as empty and letting a wrong
// figure through. A null reads as the type's empty value: text "", integer
// and number 0, date invalid.
//
// Amounts are stored as doubles, rounded by the module that writes them
// where its rules round, so `money` reads them as stored: rounding them here
// again would move figures that files and reports compare byte for byte.
//
// The `optional...` reads are for the few datasets of a family where one of
// them lacks a column (or is not open at all): an absent column then reads
// as the empty value. Use them only there, so that a misspelling elsewhere
// still fails loudly.
//
// The reads live in a namespace of their own so that argument-dependent
// lookup never pulls them in beside a file's own `text` or `date`.
namespace db::col
{

// The field named, or a raised DbError naming the dataset and the column.
const Field &field(const DataSet &ds, const QString &name);
inline const Field &field(const DataSet &ds, const char *name)
{
    return field(ds, QLatin1String(name));
}

// Text as stored, untrimmed (CHAR columns keep their padding: trim where a
// padded code is compared).
QString text(const DataSet &ds, const QString &name);
inline QString text(const DataSet &ds, const char *name)
{
    return text(ds, QLatin1String(name));
}
QString trimmed(const DataSet &ds, const QString &name);
inline QString trimmed(const DataSet &ds, const char *name)
{
    return trimmed(ds, QLatin1String(name));
}
int integer(const DataSet &ds, const QString &name);
inline int integer(const DataSet &ds, const char *name)
{
    return integer(ds, QLatin1String(name));
}
double number(const DataSet &ds, const QString &name);
inline double number(const DataSet &ds, const char *name)
{
    return number(ds, QLatin1String(name));
}
inline double money(const DataSet &ds, const QString &name)
{
    return number(ds, name);
}
inline double money(const DataSet &ds, const char *name)
{
    return number(ds, QLatin1String(name));
}
QDate date(const DataSet &ds, const QString &name);
inline QDate date(const DataSet &ds, const char *name)
{
    return date(ds, QLatin1String(name));
}
bool isNull(const DataSet &ds, const QString &name);
inline bool isNull(const DataSet &ds, const char *name)
{
    return isNull(ds, QLatin1String(name));
}

// Absent column or closed dataset: the empty value (nullptr for the field).
const Field *optionalField(const DataSet &ds, const QString &name);
inline const Field *optionalField(const DataSet &ds, const char *name)
{
    return optionalField(ds, QLatin1String(name));
}
QString optionalText(const DataSet &ds, const char *name);
int optionalInteger(const DataSet &ds, const char *name);
// The same with the value the caller stands for an absent column, a closed
// dataset or a null (a priority that defaults to "normal", say).
int optionalInteger(const DataSet &ds, const char *name, int fallback);
double optionalNumber(const DataSet &ds, const char *name);
QDate optionalDate(const DataSet &ds, const char *name);
bool optionalIsNull(const DataSet &ds, const char *name); // absent counts as null

// For a list that may show no row at all (no dataset yet, not open, or
// empty), where "no row" is an answer of its own: 0 then. With a row the
// name is checked as by `integer`.
int integerIfRow(const DataSet *ds, const char *name);

// The same reads over a statement's current row. Its own by-name reads raise
// on a misspelt name too, but without saying which statement; these name it.
QString text(const SqlStatement &st, const QString &name);
inline QString text(const SqlStatement &st, const char *name)
{
    return text(st, QLatin1String(name));
}
int integer(const SqlStatement &st, const QString &name);
inline int integer(const SqlStatement &st, const char *name)
{
    return integer(st, QLatin1String(name));
}
double number(const SqlStatement &st, const QString &name);
inline double number(const SqlStatement &st, const char *name)
{
    return number(st, QLatin1String(name));
}
inline double money(const SqlStatement &st, const char *name)
{
    return number(st, QLatin1String(name));
}
QDate date(const SqlStatement &st, const QString &name);
inline QDate date(const SqlStatement &st, const char *name)
{
    return date(st, QLatin1String(name));
}

} // namespace db::col
