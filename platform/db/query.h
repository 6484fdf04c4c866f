#pragma once

#include "platform/db/dataset.h"
#include "platform/db/params.h"

#include <QStringList>
#include <memory>

namespace Firebird
{
class IStatement;
class IResultSet;
class IMessageMetadata;
}

namespace db
{

class Database;
class Transaction;

// A prepared statement on one transaction, read forward only without keeping
// rows: the lightweight path for statements that return one row or are walked
// once (procedure calls, counts, bulk reads). The SQL text may span several
// lines and carries ":NAME" parameters.
class SqlStatement
{
public:
    explicit SqlStatement(Transaction *t = nullptr);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    Database *database() const;
    Transaction *transaction() const;
    void setTransaction(Transaction *t);

    void setSQL(const QString &sql);
    QString SQL() const;
    bool ParamCheck = true; // off: ":" in the text is not a parameter (EXECUTE BLOCK bodies)

    void Prepare();
    bool Prepared() const;
    void Unprepare();
    // Keeps the prepared statement on the attachment for the next statement
    // of the same text once this one lets it go (Transaction::KeepsPrepared
    // does the same for every statement of a transaction).
    void setKeepPrepared(bool on);

    Params &params();
    Param &ParamByName(const QString &name) { return params().ParamByName(name); }

    // Runs the statement. A select opens a cursor positioned on its first row
    // (Eof when none); EXECUTE PROCEDURE and RETURNING make their outputs
    // readable through the fields at once.
    void ExecQuery();
    void Next(); // next row of a select
    bool Eof() const;
    void Close(); // closes the cursor; the statement stays prepared
    bool Open() const; // a cursor is open
    int RowsAffected() const;

    int FieldCount() const;
    QString FieldName(int i) const;
    FieldDef fieldDef(int i) const;
    int FieldIndex(const QString &name) const; // -1 when absent

    // Values of the current row; these read the fetched row buffer directly.
    bool IsNull(int i) const;
    bool IsNull(const QString &name) const { return IsNull(checkedIndex(name)); }
    QVariant Value(int i) const;
    QVariant Value(const QString &name) const { return Value(checkedIndex(name)); }
    int AsInteger(int i) const;
    qint64 AsLargeInt(int i) const;
    double AsFloat(int i) const;
    QString AsString(int i) const;
    QDate AsDate(int i) const;
    QDateTime AsDateTime(int i) const;
    QByteArray AsBytes(int i) const;
    int AsInteger(const QString &n) const { return AsInteger(checkedIndex(n)); }
    qint64 AsLargeInt(const QString &n) const { return AsLargeInt(checkedIndex(n)); }
    double AsFloat(const QString &n) const { return AsFloat(checkedIndex(n)); }
    QString AsString(const QString &n) const { return AsString(checkedIndex(n)); }
    QDate AsDate(const QString &n) const { return AsDate(checkedIndex(n)); }
    QDateTime AsDateTime(const QString &n) const { return AsDateTime(checkedIndex(n)); }
    QByteArray AsBytes(const QString &n) const { return AsBytes(checkedIndex(n)); }

    int checkedIndex(const QString &name) const; // raises "Field NAME not found"

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A modify that writes only the columns an edit changed, in place of a
// ModifySQL that writes every column: the update of a head of a hundred
// columns costs the server a third more than one of the dozen a post
// changes, and a column left out keeps what the table holds. Each set of
// columns is its own statement, prepared once for the query.
struct ChangedColumnsModify {
    QString table;
    QStringList columns; // those the whole modify writes, each a field's name
    QString where; // finds the row: "KEY = :OLD_KEY"
    QString returning; // the list after RETURNING, or empty
    // The whole modify this stands for: a caller that gives the query a
    // ModifySQL of its own gets that one.
    QString wholeRow;
    bool empty() const { return table.isEmpty(); }
};

// An insert that names only the columns a new row gives a value, in place
// of an InsertSQL that names every column: a column left out takes what
// an explicit NULL would, unless it has a default, so those with one stay
// named whatever the row holds. Each set of columns is its own statement,
// prepared once for the query.
struct GivenColumnsInsert {
    QString table;
    QStringList columns; // those the whole insert writes, each a field's name
    QStringList defaulted; // the columns with a default, named always
    QString returning; // the list after RETURNING, or empty
    QString wholeRow; // the insert this stands for, as ChangedColumnsModify's
    bool empty() const { return table.isEmpty(); }
};

// Insert, modify, delete and refresh statements of an editable query. Their
// parameters name the query's fields: ":FIELD" takes the new value,
// ":OLD_FIELD" the value as it was read.
struct UpdateSql {
    QString InsertSQL;
    QString ModifySQL;
    QString DeleteSQL;
    QString RefreshSQL; // optional: re-reads a posted row (":FIELD" of the new row)
    // false: an inserted row is not re-read, for an insert whose RETURNING
    // gives back all the refresh would (a modify is still refreshed).
    bool RefreshInserted = true;
    // Where set and ModifySQL is still its wholeRow, a post of an edited row
    // writes those of its columns whose values differ from the row as it was
    // read (or as its last post left it), the first of them when none does,
    // so that the table's update triggers run as before. A column that
    // names no field of the query is always written.
    ChangedColumnsModify ChangedOnly {};
    // Where set and InsertSQL is still its wholeRow, a post of a new row
    // names the columns whose cells hold a value, those with a default and
    // those that name no field of the query (the first column when there
    // is none), and takes back the same list as the whole insert.
    GivenColumnsInsert GivenOnly {};
};

// A select kept in memory as it is fetched (on demand), editable through its
// update statements, with parameters, master-detail and ExecSQL for
// statements that return nothing. Opening starts the transaction when it is
// not active.
class Query : public DataSet
{
public:
    explicit Query(Database *db = nullptr, Transaction *t = nullptr);
    ~Query() override;

    Database *database() const;
    void setDatabase(Database *db);
    Transaction *transaction() const;
    void setTransaction(Transaction *t);

    // The select (or any statement for ExecSQL). Changing it closes the query.
    QStringList SQL;
    void setSQL(const QString &sql);
    QString sqlText() const;
    bool ParamCheck = true;

    Params &params();
    Param &ParamByName(const QString &name);
    void Prepare();
    // The type the server declares for a parameter; prepares the query.
    ParamType ParamTypeOf(const QString &name);

    void ExecSQL();
    int RowsAffected() const;

    // Opens with the select's fields and no rows, without running it: for a
    // select its caller knows finds none (the rows of a document not yet
    // saved), which would cost a round trip to learn so. Rows are appended
    // and posted as after Open; Refresh runs the select.
    void OpenEmpty();

    UpdateSql Update; // empty statements make the query read-only for that action

    // Values of the RETURNING clause of an ExecSQL, by name.
    QVariant returning(const QString &name) const;

protected:
    void internalOpen(std::vector<FieldDef> &defs) override;
    bool internalFetch(Row &row) override;
    void internalClose() override;
    void internalPost(const Row &oldRow, Row &newRow, bool inserting) override;
    void internalDelete(const Row &row) override;
    void masterChanged() override;
    void newRowDefaults(Row &row) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// EXECUTE PROCEDURE name(:inputs) with the output parameters readable by
// name after ExecProc. Input parameter names come from the procedure's
// declaration in the database.
class StoredProc
{
public:
    explicit StoredProc(Database *db = nullptr, Transaction *t = nullptr);
    ~StoredProc();

    QString StoredProcName;
    void setDatabase(Database *db);
    void setTransaction(Transaction *t);
    Transaction *transaction() const;

    Params &params(); // inputs, then outputs after ExecProc
    Param &ParamByName(const QString &name);
    void Prepare();
    void ExecProc();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Runs the query afresh and gives the named integer of its first row, 0 when
// it returns none: the answer of a procedure that makes, edits or deletes
// one thing.
int FirstIntOf(Query &query, const char *field);

} // namespace db
