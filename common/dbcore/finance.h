#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDate;

namespace db
{
class Query;
class DataSet;
} // namespace db

// Small helpers shared by the finance units of the main data module.
namespace finance
{

// The date as the quoted SQL literal 'dd.mm.yyyy'; empty for no date.
QString DateToSQLStr(const QDate &date);

// The message of an error of the ordinary error classes (database and
// application errors, anything derived from std::exception).
QString ErrorMessage(const std::exception &e);

// Gives an editable query the insert, modify, delete and refresh
// statements over the columns of one table, keyed by keyColumns.
void MakeEditable(
    db::Query &query, const QString &table, const QStringList &columns, const QStringList &keyColumns);

// Fills the key from the generator when a row is posted without one; runs
// after the query's own BeforePost rule.
void KeyFromGenerator(db::Query &query, const QString &keyField, const QString &generator);

// Adds a handler after the one already there.
void ChainAfterOpen(db::DataSet &dataSet, const std::function<void(db::DataSet &)> &handler);

} // namespace finance
