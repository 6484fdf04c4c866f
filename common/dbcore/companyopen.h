#pragma once

#include <QSet>
#include <QString>

namespace db
{
class Transaction;
}

// 0 for "EE" or no country, 1 for "FI", -1 for any other regulation country.
int GetRegulationCountryKind(const QString &countryCode);
// True for 1 and -1: the regulation country is not Estonia.
bool IsPlusMinusOne(int value);

// The company database's path on the server: the data folder, a separator
// unless it ends in one, and the file name. A folder written with
// backslashes only (a Windows server) gets "\", any other "/".
QString CompanyDatabasePath(const QString &dataDir, const QString &fileName);

// The names of the user tables of the database (views and system tables left
// out), trimmed and upper-cased, read in the given transaction.
QSet<QString> ReadUserTableNames(db::Transaction &transaction);
