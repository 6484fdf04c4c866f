/*
 * Turns the text of a script into single statements and runs them in order through one reused
 * statement object and one local transaction. Splitting is a single scan that copies quoted text
 * and comments whole, so a terminator inside them does not cut. Client commands are dropped and
 * plain COMMIT and ROLLBACK are done on the transaction object; what remains goes to the server.
 * The first DbError from a statement stops the run.
 */
#include "platform/db/script.h"

#include "platform/db/connection.h"
#include "platform/db/fbstatement.h"
#include "platform/db/transaction.h"

#include <ibase.h>

#include <QRegularExpression>

namespace db
{

namespace
{

// Leading blanks and comments of a statement go; comments inside stay.
QString stripLeading(const QString &s)
{
    int i = 0;
    const int n = int(s.size());
    for (;;) {
        while (i < n && s[i].isSpace())
            ++i;
        // Only the two comment openers are tested, since skipQuoted also passes over quoted text,
        // which has to stay. For "-- a", a new line and "SELECT 1 " the result is "SELECT 1".
        if (i + 1 < n
            && ((s[i] == QLatin1Char('-') && s[i + 1] == QLatin1Char('-'))
                || (s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')))) {
            i += fb::skipQuoted(s, i);
            continue;
        }
        break;
    }
    return s.mid(i).trimmed();
}

const QRegularExpression &setTermRe()
{
    // The statement has already been cut at the old terminator: "SET TERM ^ ;" arrives as "SET
    // TERM ^" and captures "^", and "SET TERM ; ^" later captures ";".
    static const QRegularExpression re(
        QStringLiteral("^SET\\s+TERM\\s+(\\S+)"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const int n = int(script.size());
    int i = 0;
    auto finish = [&] {
        const QString stmt = stripLeading(current);
        // Cleared before the returns below, so the next statement starts empty whichever way this
        // one ends.
        current.clear();
        if (stmt.isEmpty()) return;
        const QRegularExpressionMatch m = setTermRe().match(stmt);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out << stmt;
    };
    while (i < n) {
        // Tested before the terminator, so that a ";" in a string or comment stays part of the
        // statement.
        if (const int q = fb::skipQuoted(script, i)) {
            current += QStringView(script).mid(i, q);
            i += q;
            continue;
        }
        // The terminator may be longer than one character and is compared with case. It is never
        // empty, as the pattern captures at least one character, so the scan moves on.
        if (QStringView(script).mid(i).startsWith(term)) {
            i += int(term.size());
            finish();
            continue;
        }
        current += script[i];
        ++i;
    }
    // The last statement may lack a terminator.
    finish();
    return out;
}

namespace
{

// isql's own commands that have no meaning for the server.
bool isClientCommand(const QString &stmt)
{
    static const QRegularExpression re(
        QStringLiteral(
            "^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL|LIST|STATS|PLAN|PLANONLY|COUNT|WARNINGS|"
            "HEADING|BLOB|BLOBDISPLAY|WIDTH|TIME|ROWCOUNT|EXEC|SQLDA_DISPLAY)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(stmt).hasMatch();
}

// True for the first word alone or followed by just the second, in any case and spacing: "commit
// Work" matches COMMIT and WORK, while a statement with more words does not.
bool isWord(const QString &stmt, const char *a, const char *b = nullptr)
{
    QStringList words = stmt.simplified().split(QLatin1Char(' '));
    if (words.isEmpty() || words[0].compare(QLatin1String(a), Qt::CaseInsensitive) != 0) return false;
    if (words.size() == 1) return true;
    return words.size() == 2 && b && words[1].compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void executeScript(Database &db, const QString &script, const QString &scriptName)
{
    db.checkConnected();
    const QStringList statements = splitScript(script);
    Transaction t(&db);
    fb::Statement stmt;
    for (const QString &sql : statements) {
        if (isClientCommand(sql)) continue;
        try {
            if (isWord(sql, "COMMIT", "WORK")) {
                if (t.InTransaction()) t.Commit();
                continue;
            }
            if (isWord(sql, "ROLLBACK", "WORK")) {
                if (t.InTransaction()) t.Rollback();
                continue;
            }
            // PSQL bodies use ":name" for their variables.
            stmt.setSql(sql, false);
            stmt.execute(&t);
            if (stmt.cursorOpen()) stmt.closeCursor();
            // Firebird makes new objects usable by later statements once their DDL is committed.
            // The commit also takes the data changes pending before it, so a later ROLLBACK does
            // not undo those.
            if (stmt.statementType() == isc_info_sql_stmt_ddl) t.Commit();
        } catch (const DbError &e) {
            stmt.unprepare();
            if (t.InTransaction()) {
                // A rollback that fails as well must not replace the first error, which is the one
                // that tells what went wrong.
                try {
                    t.Rollback();
                } catch (const DbError &) {
                    t.forgetHandle();
                }
            }
            QString where = scriptName.isEmpty() ? QString() : scriptName + QStringLiteral(": ");
            throw DbError(
                where + e.message() + QStringLiteral("\nStatement:\n") + sql, e.sqlCode(), e.gdsCode());
        }
    }
    stmt.unprepare();
    if (t.InTransaction()) t.Commit();
}

} // namespace db
