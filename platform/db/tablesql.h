#pragma once

// Statements and keys of editable datasets: one place builds the insert,
// modify and delete statements of a table and fills a new row's key from
// its generator.

#include "platform/db/query.h"

#include <QString>
#include <QStringList>

namespace db
{
class DataSet;

// The column names of a comma-separated list ("PART_ID,NIMI,KOOD").
QStringList ColumnList(const char *commaSeparated);

// Insert, modify and delete statements of a table that write every listed
// column and find the row by the key columns' old values.
UpdateSql TableUpdateSql(const QString &table, const QStringList &columns, const QStringList &keys);

// The modify of the listed columns, found by the key columns' old values,
// as one that writes only those an edit changed (UpdateSql::ChangedOnly);
// wholeRow is the modify that writes them all, returning what both take
// back.
ChangedColumnsModify ChangedColumnsOf(const QString &table, const QStringList &columns,
    const QStringList &keys, const QString &wholeRow, const QStringList &returning = {});

// What a table's statements write: every column, or a modify only those an
// edit changed (UpdateSql::ChangedOnly) and an insert only those a new row
// gives a value and those with a default (UpdateSql::GivenOnly; for a
// table, not a view, whose defaults are read once for the attachment).
enum class TableWrites { EveryColumn = 0, ChangedColumns = 1, GivenColumns = 2 };
constexpr TableWrites operator|(TableWrites a, TableWrites b)
{
    return TableWrites(int(a) | int(b));
}
constexpr bool operator&(TableWrites a, TableWrites b)
{
    return (int(a) & int(b)) != 0;
}

// Gives the query insert, modify and delete statements on the table for the
// fields it has once opened, leaving out the named ones (joined or
// computed columns) and its lookup and calculated fields; the key fields
// find the row by their values as read.
// Called from the query's AfterOpen, so the statements follow the columns
// the table really has. The refresh statement stays as it is.
// takeBackInserted: the insert returns the columns it wrote, so that what the
// table's insert triggers set reaches the row, and the next modify, which
// writes every column, keeps it instead of clearing it.
void SetTableUpdateSql(Query &query, const QString &table, const QStringList &keyFields,
    const QStringList &notStored, bool takeBackInserted = false);
// The same, the insert returning the named columns alone ("*" every one it
// writes): those the table's insert triggers set, where the caller knows
// them, the others staying as they were written. Every column returned is a
// value the engine sends back and the row takes again.
void SetTableUpdateSql(Query &query, const QString &table, const QStringList &keyFields,
    const QStringList &notStored, const QStringList &takeBack, TableWrites writes = TableWrites::EveryColumn);

// Gives a new row its key from the generator when it has none, in the
// transaction of the query the row belongs to; the row is stored with the
// key it shows.
void AssignGeneratedKey(DataSet &dataSet, const QString &keyField, const QString &generator);

} // namespace db
