#pragma once

// Home country, base currency and the collation clause of the connections.
// The country operations and the currency operations are members of
// TdmMainData (maindata.h); the free functions below serve the SQL builders
// of every subsystem.

#include <QDate>
#include <QString>
#include <cstddef>

class QObject;

namespace db
{
class Database;
class DataSet;
class SqlStatement;
} // namespace db

// The day the books changed from the kroon to the euro.
inline constexpr int BaseCurrencyChangeYear = 2011;
QDate BaseCurrencyChangeDate(); // 2011-01-01

// "COLLATE DE_DE" for a connection whose "lc_ctype" is exactly "ISO8859_1",
// else an empty text.
QString GetDbCollateClause(const db::Database &database);

// The clause remembered at the last connect of the database the component
// works on: the main data module's dbMainData or dbFirma. Anything else (a
// memory table, a connection of another module, a window, no component at
// all) gives an empty text. Callers put it between a column and the
// comparison: "NIMI " + clause + " CONTAINING 'x'".
QString GetCollateClause(const db::DataSet *component);
QString GetCollateClause(const db::SqlStatement *component);
QString GetCollateClause(const QObject *component);
QString GetCollateClause(std::nullptr_t);
// The column with the component's clause after it, one blank between
// ("A.NIMI COLLATE DE_DE"), or the column alone.
QString CollatedColumn(const QString &column, const db::DataSet *component);
