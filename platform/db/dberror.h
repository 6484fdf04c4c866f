#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace db
{

// Every failure of the database layer, the server's own errors and the
// layer's checks alike. Callers branch on gdsCode exactly as the server
// reports it (335544472 unknown user or password, 335544466 foreign key ...).
// The message stays as the layer or the server wrote it (English), for logs
// and for code that matches on it; userText() is what a user reads.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, int sqlCode = 0, long gdsCode = 0);

    // Marks the error as one about a field that the message names by its
    // name; the user's text names it by its caption instead, where it has one.
    DbError &aboutField(const QString &name, const QString &caption);

    const QString &message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }

    // The same error with what was being done in front of its message
    // ("<context>: <message>"), for where it leaves a layer; the server's
    // codes stay, so callers still branch on them.
    DbError withContext(const QString &context) const;

    // For an exception the database's own code raised (SQLCODE -836): the
    // text it was raised with, without the exception's name and the place in
    // the trigger or procedure, as a user should read it. Any other error:
    // the whole message.
    QString raisedText() const;

    // The error in Estonian, as a box shows it: the contexts as they were
    // given, then the layer's or the server's text translated (an exception
    // of the database's own code as it was raised). A text the translation
    // does not know stays as it is.
    QString userText() const;

    // The attachment is gone (the server stopped, the network broke, an
    // administrator ended the connection): nothing more can be done on it,
    // and no answer of the program's own may stand in for this error.
    bool isConnectionLost() const;
    // Another transaction holds the row (or the wait for it ran out): the
    // one error the modules may answer as "someone else is editing".
    bool isLockConflict() const;

private:
    QString m_message;
    QStringList m_contexts; // outermost first
    QString m_core; // the message without the contexts
    QString m_fieldName;
    QString m_fieldCaption;
    int m_sqlCode;
    long m_gdsCode;
};

// Firebird status codes that the programs branch on.
namespace gds
{
constexpr long login = 335544472; // unknown user name or password
constexpr long foreign_key = 335544466; // violation of FOREIGN KEY constraint
constexpr long unique_key = 335544665; // violation of PRIMARY or UNIQUE KEY constraint
constexpr long unique_index = 335544349; // duplicate value in a unique index (not a constraint)
constexpr long lock_conflict = 335544345; // lock conflict on no wait transaction
constexpr long lock_timeout = 335544510; // lock time-out on wait transaction
constexpr long update_conflict = 335544451; // update conflicts with concurrent update
constexpr long deadlock = 335544336; // deadlock / update conflict
constexpr long no_priv = 335544352; // no permission for an operation
constexpr long io_error = 335544344; // I/O error on a database file
constexpr long network_error = 335544721; // unable to complete network request to host
constexpr long exception = 335544517; // a PSQL exception was raised
constexpr long net_read_err = 335544726; // error reading data from the connection
constexpr long net_write_err = 335544727; // error writing data to the connection
constexpr long conn_lost = 335544741; // connection lost to database
constexpr long pipe_lost = 335544648; // connection lost to pipe server
constexpr long shutdown = 335544528; // database shutdown
constexpr long att_shutdown = 335544856; // connection shutdown (also: killed by an administrator)
constexpr long not_valid = 335544347; // validation error for column (a null in a NOT NULL one)
constexpr long check_constraint = 335544558; // operation violates CHECK constraint
constexpr long arith_except = 335544321; // numeric overflow or string truncation

// The codes of a connection that is gone, and of a row another transaction
// holds; DbError::isConnectionLost and isLockConflict ask these.
bool isConnectionLostCode(long gdsCode);
bool isLockConflictCode(long gdsCode);
} // namespace gds

// The Estonian text of a message of this layer, the way userText() words a
// layer error: "Field 'X' must have a value" reads Väli "X" peab olema
// täidetud. A leading dataset name ("quArve: ") is left out; an unknown
// message comes back unchanged.
QString EstonianLayerText(const QString &message);
// The Estonian text of an error the server raised, by its code and its
// message; an error it does not know reads "Andmebaasi viga" with the
// server's text below.
QString EstonianServerText(long gdsCode, const QString &message);

// Raised by a Before... event of a dataset to abandon the operation without
// an error message (the rows stay as they were).
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

} // namespace db
