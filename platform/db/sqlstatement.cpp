/*
 * Runs one statement on a transaction and walks its rows forward. ExecQuery prepares when needed,
 * executes and lands on the first row; Next moves on until Eof. The readers share one check, which
 * needs both the eof flag and the row state of the underlying statement to agree that a row is
 * there. A listener on the transaction closes the cursor or releases the statement when the
 * transaction ends or goes away.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/fbstatement.h"
#include "platform/db/transaction.h"

namespace db
{

// The listener number is set only while tra is, and both are cleared together.
struct SqlStatement::Impl {
    fb::Statement stmt;
    Transaction *tra = nullptr;
    int listener = 0;
    // Starts true, so that reading a value before ExecQuery raises an error.
    bool eof = true;
    // The ParamCheck value the current text was last parsed with.
    bool paramCheck = true;

    void attach(Transaction *t)
    {
        // Leaves the former transaction first, so that at most one listener points at this object.
        detach();
        tra = t;
        if (t)
            listener = t->addListener([this](Transaction::Event e) {
                // The end of a transaction closes the cursor but keeps the statement prepared for
                // another run. Any other event releases the statement and drops the pointer, so
                // that detach does not call a transaction that is gone.
                if (e == Transaction::Event::Ending) {
                    stmt.closeCursor();
                    eof = true;
                } else {
                    stmt.unprepare();
                    eof = true;
                    tra = nullptr;
                    listener = 0;
                }
            });
    }

    void detach()
    {
        if (tra && listener) tra->removeListener(listener);
        listener = 0;
        tra = nullptr;
    }

    void checkTransaction() const
    {
        if (!tra) throw DbError(QStringLiteral("Statement has no transaction"));
    }
};

SqlStatement::SqlStatement(Transaction *t)
    : d(std::make_unique<Impl>())
{
    d->attach(t);
}

SqlStatement::~SqlStatement()
{
    // The listener captured the Impl, so it has to be removed before the Impl is freed.
    d->detach();
}

Database *SqlStatement::database() const
{
    return d->tra ? d->tra->DefaultDatabase() : nullptr;
}

Transaction *SqlStatement::transaction() const
{
    return d->tra;
}

void SqlStatement::setTransaction(Transaction *t)
{
    // Setting the same transaction again keeps the prepared statement and an open cursor.
    if (t == d->tra) return;
    d->stmt.unprepare();
    d->eof = true;
    d->attach(t);
}

void SqlStatement::setKeepPrepared(bool on)
{
    d->stmt.setKeepPrepared(on);
}

void SqlStatement::setSQL(const QString &sql)
{
    d->stmt.setSql(sql, ParamCheck);
    d->paramCheck = ParamCheck;
    d->eof = true;
}

QString SqlStatement::SQL() const
{
    return d->stmt.sql();
}

void SqlStatement::Prepare()
{
    d->checkTransaction();
    // ParamCheck is a plain public field, so a change to it is noticed only here and in params. If
    // the text was set with it on and it was then turned off, the text is parsed again before
    // preparing.
    if (d->paramCheck != ParamCheck) setSQL(d->stmt.sql());
    // Repeated runs with new parameter values on the same transaction skip this step.
    if (!d->stmt.isPreparedFor(d->tra)) d->stmt.prepare(d->tra);
}

bool SqlStatement::Prepared() const
{
    return d->stmt.isPreparedFor(d->tra);
}

void SqlStatement::Unprepare()
{
    d->stmt.unprepare();
    d->eof = true;
}

Params &SqlStatement::params()
{
    if (d->paramCheck != ParamCheck) setSQL(d->stmt.sql());
    return d->stmt.params();
}

void SqlStatement::ExecQuery()
{
    Prepare();
    // Set before executing, so that a failed run leaves no row of an earlier one readable.
    d->eof = true;
    d->stmt.execute(d->tra);
    // A select has its first row fetched at once, and Eof is true when there is none. Without a
    // cursor, the outputs of the execution itself count as the one row.
    if (d->stmt.cursorOpen())
        d->eof = !d->stmt.fetch();
    else
        d->eof = !d->stmt.hasRow();
}

void SqlStatement::Next()
{
    // With no cursor, the single output row is used up by the first call, so a loop of "while not
    // Eof, Next" runs once for EXECUTE PROCEDURE.
    if (!d->stmt.cursorOpen()) {
        d->eof = true;
        d->stmt.setHasRow(false);
        return;
    }
    d->eof = !d->stmt.fetch();
}

bool SqlStatement::Eof() const
{
    return d->eof;
}

void SqlStatement::Close()
{
    d->stmt.closeCursor();
    d->eof = true;
}

bool SqlStatement::Open() const
{
    return d->stmt.cursorOpen();
}

int SqlStatement::RowsAffected() const
{
    return int(d->stmt.rowsAffected());
}

int SqlStatement::FieldCount() const
{
    return d->stmt.columnCount();
}

QString SqlStatement::FieldName(int i) const
{
    // Needs a valid index but no current row, unlike the value readers.
    if (i < 0 || i >= d->stmt.columnCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(i));
    return d->stmt.column(i).name;
}

FieldDef SqlStatement::fieldDef(int i) const
{
    if (i < 0 || i >= d->stmt.columnCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(i));
    return d->stmt.fieldDefs()[size_t(i)];
}

int SqlStatement::FieldIndex(const QString &name) const
{
    return d->stmt.columnIndex(name);
}

// Turns the -1 of a missing name into an error; the readers that take a name go through here.
int SqlStatement::checkedIndex(const QString &name) const
{
    const int i = d->stmt.columnIndex(name);
    if (i < 0) throw DbError(QStringLiteral("Field %1 not found").arg(name));
    return i;
}

namespace
{

inline void checkRow(const fb::Statement &s, bool eof, int i)
{
    // The index is tested first, so a wrong one is reported as such even when there is no row.
    if (i < 0 || i >= s.columnCount()) throw DbError(QStringLiteral("Field index %1 out of range").arg(i));
    if (eof || !s.hasRow())
        throw DbError(QStringLiteral("No current row: the statement is closed or at its end"));
}

} // namespace

bool SqlStatement::IsNull(int i) const
{
    checkRow(d->stmt, d->eof, i);
    return d->stmt.isNull(i);
}

QVariant SqlStatement::Value(int i) const
{
    checkRow(d->stmt, d->eof, i);
    return d->stmt.value(i);
}

int SqlStatement::AsInteger(int i) const
{
    checkRow(d->stmt, d->eof, i);
    // Read as 64 bits and then narrowed, so that 3000000000 raises an error instead of wrapping to
    // a negative number. AsLargeInt gives such values unchanged.
    const qint64 v = d->stmt.asInt64(i);
    if (v < INT_MIN || v > INT_MAX)
        throw DbError(QStringLiteral("Field %1: value %2 does not fit an integer").arg(FieldName(i)).arg(v));
    return int(v);
}

qint64 SqlStatement::AsLargeInt(int i) const
{
    checkRow(d->stmt, d->eof, i);
    return d->stmt.asInt64(i);
}

double SqlStatement::AsFloat(int i) const
{
    checkRow(d->stmt, d->eof, i);
    return d->stmt.asDouble(i);
}

QString SqlStatement::AsString(int i) const
{
    checkRow(d->stmt, d->eof, i);
    return d->stmt.asString(i);
}

QDate SqlStatement::AsDate(int i) const
{
    checkRow(d->stmt, d->eof, i);
    return d->stmt.asDate(i);
}

QDateTime SqlStatement::AsDateTime(int i) const
{
    checkRow(d->stmt, d->eof, i);
    return d->stmt.asDateTime(i);
}

QByteArray SqlStatement::AsBytes(int i) const
{
    checkRow(d->stmt, d->eof, i);
    return d->stmt.asBytes(i);
}

} // namespace db
