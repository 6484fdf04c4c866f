/*
 * Reads a column by name from a dataset's or a statement's current row and turns a null into the
 * type's empty value. The strict dataset reads all go through field, and the statement reads
 * through columnOf; both raise an error that says where the name was looked for. The optional
 * reads go through optionalField instead, which answers a closed dataset or an absent column with
 * nullptr. The describe functions supply the "where" of the messages, from the dataset's name or
 * else from a shortened statement.
 */
#include "platform/db/columns.h"

#include "platform/db/dberror.h"
#include "platform/db/field.h"

#include <QRegularExpression>

namespace db::col
{

namespace
{

// The start of a statement and its from clause, which is what a reader of
// the log searches the sources for.
QString sqlShape(const QString &text)
{
    // Line breaks and runs of blanks are folded, so the statement fits on one line of a message.
    const QString sql = text.simplified();
    if (sql.isEmpty()) return QString();
    static const QRegularExpression from(
        QStringLiteral("\\bfrom\\b"), QRegularExpression::CaseInsensitiveOption);
    const qsizetype at = sql.indexOf(from);
    // A from clause within the first 41 characters is covered by the plain cut at 80. One that
    // starts at 200 gives the first 30 characters, the dots, and 50 characters from "from" on.
    if (at < 0 || at <= 40) return sql.left(80);
    return sql.left(30) + QStringLiteral(" ... ") + sql.mid(at).left(50);
}

// Most datasets carry a name for messages; a query without one is known by
// its statement.
QString describe(const DataSet &ds)
{
    if (!ds.Name.isEmpty()) return ds.Name;
    if (const auto *q = dynamic_cast<const Query *>(&ds))
        if (const QString shape = sqlShape(q->sqlText()); !shape.isEmpty()) return shape;
    return QStringLiteral("(unnamed dataset)");
}

QString describe(const SqlStatement &st)
{
    const QString shape = sqlShape(st.SQL());
    return shape.isEmpty() ? QStringLiteral("(empty statement)") : shape;
}

// Being noreturn, it lets callers use the pointer or index after their check without another
// branch.
[[noreturn]] void missing(const QString &where, const QString &name)
{
    throw DbError(QStringLiteral("%1: column '%2' not found").arg(where, name));
}

int columnOf(const SqlStatement &st, const QString &name)
{
    const int i = st.FieldIndex(name);
    if (i < 0) missing(describe(st), name);
    return i;
}

} // namespace

const Field &field(const DataSet &ds, const QString &name)
{
    // A closed dataset is reported as such, so that it is not taken for a misspelt name.
    if (!ds.Active())
        throw DbError(QStringLiteral("%1: not open, column '%2' cannot be read").arg(describe(ds), name));
    const Field *f = ds.FindField(name);
    if (!f) missing(describe(ds), name);
    return *f;
}

QString text(const DataSet &ds, const QString &name)
{
    const Field &f = field(ds, name);
    // The name is checked before the null, so a misspelling raises even where the value would be
    // empty.
    return f.IsNull() ? QString() : f.AsString();
}

QString trimmed(const DataSet &ds, const QString &name)
{
    return text(ds, name).trimmed();
}

int integer(const DataSet &ds, const QString &name)
{
    const Field &f = field(ds, name);
    return f.IsNull() ? 0 : f.AsInteger();
}

double number(const DataSet &ds, const QString &name)
{
    const Field &f = field(ds, name);
    return f.IsNull() ? 0.0 : f.AsFloat();
}

QDate date(const DataSet &ds, const QString &name)
{
    const Field &f = field(ds, name);
    return f.IsNull() ? QDate() : f.AsDate();
}

bool isNull(const DataSet &ds, const QString &name)
{
    return field(ds, name).IsNull();
}

const Field *optionalField(const DataSet &ds, const QString &name)
{
    return ds.Active() ? ds.FindField(name) : nullptr;
}

QString optionalText(const DataSet &ds, const char *name)
{
    const Field *f = optionalField(ds, name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

int optionalInteger(const DataSet &ds, const char *name)
{
    const Field *f = optionalField(ds, name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

int optionalInteger(const DataSet &ds, const char *name, int fallback)
{
    const Field *f = optionalField(ds, name);
    // The fallback replaces a null as well as an absent column, but a stored 0 is returned as 0.
    return f && !f->IsNull() ? f->AsInteger() : fallback;
}

double optionalNumber(const DataSet &ds, const char *name)
{
    const Field *f = optionalField(ds, name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

QDate optionalDate(const DataSet &ds, const char *name)
{
    const Field *f = optionalField(ds, name);
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

bool optionalIsNull(const DataSet &ds, const char *name)
{
    const Field *f = optionalField(ds, name);
    return !f || f->IsNull();
}

int integerIfRow(const DataSet *ds, const char *name)
{
    // The result does not tell "no row" from a null or a stored 0; a caller that needs the
    // difference has to test for the row itself.
    if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
    return integer(*ds, name);
}

QString text(const SqlStatement &st, const QString &name)
{
    // The index is looked up anew at each read, so nothing has to be kept in step when the
    // statement's text changes.
    const int i = columnOf(st, name);
    return st.IsNull(i) ? QString() : st.AsString(i);
}

int integer(const SqlStatement &st, const QString &name)
{
    const int i = columnOf(st, name);
    return st.IsNull(i) ? 0 : st.AsInteger(i);
}

double number(const SqlStatement &st, const QString &name)
{
    const int i = columnOf(st, name);
    return st.IsNull(i) ? 0.0 : st.AsFloat(i);
}

QDate date(const SqlStatement &st, const QString &name)
{
    const int i = columnOf(st, name);
    return st.IsNull(i) ? QDate() : st.AsDate(i);
}

} // namespace db::col
