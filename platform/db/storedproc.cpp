/*
 * Calls a stored procedure by name, building the EXECUTE PROCEDURE text from the parameters the
 * system tables list for it. Prepare does the lookup and keeps its result for as long as the name,
 * the connection and the transaction stay the same. Callers work on a parameter list of this
 * object's own; ExecProc copies the inputs from it into the statement and afterwards extends it
 * with the outputs.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/fbstatement.h"
#include "platform/db/transaction.h"

namespace db
{

struct StoredProc::Impl {
    Database *db = nullptr;
    Transaction *tra = nullptr;
    int listener = 0;
    fb::Statement stmt;
    QString preparedName; // StoredProcName the statement was built for
    // The connection the statement was built on; a different id makes Prepare build it again.
    quint64 connectionId = 0;
    QStringList inputs;
    Params params; // inputs, then outputs after ExecProc

    // A null transaction only removes the listener, which is how the destructor uses it.
    void attach(Transaction *t)
    {
        if (tra && listener) tra->removeListener(listener);
        listener = 0;
        tra = t;
        if (t)
            listener = t->addListener([this](Transaction::Event e) {
                // Just the destruction matters here: a commit or rollback leaves the statement
                // prepared for the next call.
                if (e == Transaction::Event::Destroyed) {
                    stmt.unprepare();
                    tra = nullptr;
                    listener = 0;
                }
            });
    }

    // The transaction set explicitly wins over the database's default one. With neither it throws,
    // so the result is never null, whereas the public transaction() gives only the one that was
    // set.
    Transaction *transaction() const
    {
        if (tra) return tra;
        if (db && db->DefaultTransaction) return db->DefaultTransaction;
        throw DbError(QStringLiteral("Stored procedure has no transaction"));
    }
};

StoredProc::StoredProc(Database *db, Transaction *t)
    : d(std::make_unique<Impl>())
{
    d->db = db;
    d->attach(t);
}

StoredProc::~StoredProc()
{
    d->attach(nullptr);
}

void StoredProc::setDatabase(Database *db)
{
    d->db = db;
    d->stmt.unprepare();
}

void StoredProc::setTransaction(Transaction *t)
{
    if (t != d->tra) {
        d->stmt.unprepare();
        d->attach(t);
    }
}

Transaction *StoredProc::transaction() const
{
    return d->tra;
}

namespace
{

// The name as the system tables hold it: unquoted names are upper case.
QString storedName(const QString &name)
{
    const QString n = name.trimmed();
    // The size test keeps a lone quote, which both starts and ends with one, out of this branch.
    // get_rate becomes GET_RATE, while "My ""x"" Proc" loses its outer quotes and becomes My "x"
    // Proc.
    if (n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')) && n.size() >= 2)
        return n.mid(1, n.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return n.toUpper();
}

} // namespace

void StoredProc::Prepare()
{
    Transaction *t = d->transaction();
    Database *db = t->DefaultDatabase();
    if (!db) throw DbError(QStringLiteral("Transaction has no database"));
    db->checkConnected();
    const QString name = storedName(StoredProcName);
    if (name.isEmpty()) throw DbError(QStringLiteral("Stored procedure name is empty"));
    // All three must hold, as the same name on another connection may stand for a procedure with
    // other parameters.
    if (d->preparedName == StoredProcName && d->connectionId == db->connectionId()
        && d->stmt.isPreparedFor(t))
        return;

    SqlStatement q(t);
    // The left join gives a procedure without parameters one row of nulls, so that no row at all
    // means there is no such procedure. Rows come in parameter order because the call passes its
    // inputs by position. Procedures inside packages are left out.
    q.setSQL(
        QStringLiteral("select p.rdb$parameter_name, p.rdb$parameter_type from rdb$procedures r "
                       "left join rdb$procedure_parameters p on p.rdb$procedure_name = r.rdb$procedure_name "
                       "where r.rdb$procedure_name = :NAME and r.rdb$package_name is null "
                       "order by p.rdb$parameter_type, p.rdb$parameter_number"));
    q.ParamByName(QStringLiteral("NAME")).setAsString(name);
    q.ExecQuery();
    if (q.Eof()) throw DbError(QStringLiteral("Stored procedure %1 not found").arg(StoredProcName.trimmed()));
    QStringList inputs;
    // Skips the null row of a procedure without parameters and keeps the inputs, type 0. Trimming
    // removes the padding of system names.
    for (; !q.Eof(); q.Next())
        if (!q.IsNull(0) && q.AsInteger(1) == 0) inputs << q.AsString(0).trimmed();
    q.Close();

    QStringList markers;
    for (const QString &in : inputs)
        markers << QLatin1Char(':') + fb::quoteIdentifier(in);
    QString sql = QStringLiteral("execute procedure ") + fb::quoteIdentifier(name);
    // Inputs ID and DAY of PAY give "execute procedure PAY(:ID, :DAY)", each name passed through
    // quoteIdentifier; without inputs the parentheses are left out.
    if (!markers.isEmpty()) sql += QLatin1Char('(') + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Quoted markers keep names that are not plain identifiers.
    d->stmt.setSql(sql, true);
    d->stmt.prepare(t);
    d->inputs = inputs;
    // Recorded only after prepare has succeeded, so a failed attempt is not taken for a finished
    // one.
    d->preparedName = StoredProcName;
    d->connectionId = db->connectionId();
    d->params.reset(inputs);
}

Params &StoredProc::params()
{
    Database *db = d->tra ? d->tra->DefaultDatabase() : d->db;
    // Prepares on first use or after a change of name, so that the inputs can be found by name
    // before ExecProc. While not connected, the list is returned as it stands.
    if (d->preparedName != StoredProcName && db && db->Connected()) Prepare();
    return d->params;
}

Param &StoredProc::ParamByName(const QString &name)
{
    return params().ParamByName(name);
}

void StoredProc::ExecProc()
{
    Prepare();
    Transaction *t = d->transaction();
    // Outputs of an earlier call go; inputs keep their values.
    d->params.reset(d->inputs);
    // The statement knows only the inputs, which is why the outputs had to leave the list before
    // this copy by name.
    for (int i = 0; i < d->params.Count(); ++i)
        d->stmt.params().ParamByName(d->params[i].Name()).setValue(d->params[i].Value());
    d->stmt.execute(t);
    QStringList names = d->inputs;
    for (int i = 0; i < d->stmt.columnCount(); ++i)
        names << d->stmt.column(i).name;
    d->params.reset(names);
    // Without a row, the outputs are still listed by name but get no value from this call.
    if (d->stmt.hasRow())
        for (int i = 0; i < d->stmt.columnCount(); ++i)
            d->params.ParamByName(d->stmt.column(i).name).setValue(d->stmt.value(i));
}

} // namespace db
