#pragma once

#include <QString>
#include <QStringList>

namespace db
{

class Database;

// Splits a script into statements at the current terminator (";" at first,
// changed by "SET TERM x ;"), outside quotes and comments. Empty statements
// and SET TERM lines are dropped.
QStringList splitScript(const QString &script);

// Runs a script's statements in order on the database, committing after each
// DDL statement, as isql does; COMMIT and ROLLBACK in the text act on the
// script's transaction. A failing statement raises DbError with its text and
// the script's name, after rolling back what was not committed.
void executeScript(Database &db, const QString &script, const QString &scriptName = QString());

} // namespace db
