#pragma once

// What the parts of the admin library share among themselves: running a
// statement, asking the catalogue, and saying a server's error in the
// tool's own words.

#include "platform/db/dberror.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db
{
class Database;
}

namespace admin::detail
{

// One statement in a transaction of its own, committed.
void execute(db::Database &database, const QString &sql);

// Whether a select with these parameters (name, text value) gives a row.
bool hasRow(db::Database &database, const QString &sql, const QList<QPair<QString, QString>> &params = {});
// The first column of the first row as a trimmed text, empty without a row.
QString firstValue(
    db::Database &database, const QString &sql, const QList<QPair<QString, QString>> &params = {});

// A checked (upper-case, plain) name in double quotes for DDL.
QString identifier(const QString &checkedName);

// The errors that a user of the tool can cause, in the tool's own words
// with the names of the objects: a refused name or password, a server that
// cannot be reached, a file the server cannot open or create, a missing
// permission, a duplicate row, a row that another one lacks. Any other
// error is passed on as the server said it. `databaseName` is the database
// of the work, `user` the database user who did it.
[[noreturn]] void throwInOwnWords(const db::DbError &error, const QString &databaseName, const QString &user);

// Runs `work`, turning its database errors into the tool's words.
template <typename Work>
auto inOwnWords(const QString &databaseName, const QString &user, Work &&work) -> decltype(work())
{
    try {
        return work();
    } catch (const db::DbError &e) {
        throwInOwnWords(e, databaseName, user);
    }
}

} // namespace admin::detail
