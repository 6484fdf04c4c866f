#pragma once

#include "platform/db/dberror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace Firebird
{
class IAttachment;
class IStatus;
class IMaster;
class IUtil;
class IStatement;
class IMessageMetadata;
}

namespace db
{

class Transaction;
namespace fb
{
class TextCodec;

// A prepared statement whose owner let it go, with what its describing
// needs, waiting on its attachment for the next statement of the same text.
struct KeptStatement {
    Firebird::IStatement *stmt = nullptr;
    Firebird::IMessageMetadata *in = nullptr;
    Firebird::IMessageMetadata *out = nullptr;
    unsigned type = 0;
    bool hasCursor = false;
};
}

// Prepares the Firebird client before its first use: unless FIREBIRD is
// already set, points it at a root of the suite's own whose firebird.conf
// says ServerMode = SuperClassic, so that several processes can open one
// database file with the embedded engine, and FIREBIRD_LOCK (unless set) at
// the user's own lock folder beside it (see fbenv.h). Called by every
// Database before it touches the client library; programs may call it
// earlier.
void prepareClientEnvironment();
Firebird::IMaster *master();

// One attachment to one database. The database name is a bare path for the
// embedded engine or host[/port]:path for a server. Parameters are written
// as the connection strings of the programs: "user_name=X", "password=Y",
// "lc_ctype=UTF8", "sql_role_name=ADMINN". "force_write=0|1" sets whether the
// database file is written through to the disk at every commit and
// "set_page_buffers=N" the page cache each attachment gets (both its owner
// only; the settings stay with the file).
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString DatabaseName;
    QStringList Params;

    // Value of one "name=value" entry of Params, empty when absent.
    QString param(const QString &name) const;
    void setParam(const QString &name, const QString &value);

    void Connect();
    void Disconnect(); // rolls back every active transaction of this database
    bool Connected() const;

    // The character set of the attachment (lc_ctype, "NONE" when not given)
    // in which texts travel; decides how text columns are converted.
    QString charSet() const;

    // Role granted to the attachment, read from the server after connecting
    // ("NONE" when the role was refused or not asked for).
    QString currentRole();
    QString currentUser();

    // Creates a new database file (UTF8 by default) and leaves this object
    // connected to it.
    void CreateDatabase(const QString &charSet = QStringLiteral("UTF8"), int pageSize = 8192);
    // Drops the connected database.
    void DropDatabase();

    // Called by Connect and Disconnect, and by a transaction that finds the
    // connection gone; lets windows and data modules follow.
    std::function<void(Database &)> AfterConnect;
    std::function<void(Database &)> BeforeDisconnect;

    // The transaction that queries and statements use when they are given
    // none of their own.
    Transaction *DefaultTransaction = nullptr;

    // Internal access for the rest of the layer.
    Firebird::IAttachment *attachment() const;
    // The attachment is served by the engine in this process (a database
    // opened by its path), not by a server over the network.
    bool servedInProcess() const;
    void registerTransaction(Transaction *t);
    void unregisterTransaction(Transaction *t);
    // Raises "Database not connected" (naming the database) when it is not.
    void checkConnected() const;
    // Changes with every new attachment, unique in the process: statements
    // prepared on an earlier attachment prepare again.
    quint64 connectionId() const;
    const fb::TextCodec &codec() const;
    // A call failed because the server or the network went away: forget the
    // attachment and every transaction handle (nothing can be rolled back).
    void connectionLost();

    // Prepared statements kept by their text (as sent) after their owners
    // let them go: a module made for every document prepares the same texts
    // each time, and a prepare costs many times what running them does.
    // Only statements that asked to be kept come here (fb::Statement); a
    // few of each text and a bounded number in all are held, the rest are
    // freed. They go with the attachment, and before any DDL runs on it, so
    // that no held statement keeps an object in use or runs an old version.
    bool takeKeptStatement(const QByteArray &sql, fb::KeptStatement &out);
    void keepStatement(const QByteArray &sql, const fb::KeptStatement &statement);
    void dropKeptStatements();
    int keptStatementCount() const;
    // Moves on before every statement of this layer that changes the
    // definitions on the attachment: what was read of a table's columns
    // for the attachment is read again after it.
    quint64 definitionsStamp() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Splits "host[/port]:path" into its parts; a bare path gives an empty host.
struct DatabaseLocation {
    QString host;
    QString port;
    QString path;
    bool isRemote() const { return !host.isEmpty(); }
};
DatabaseLocation parseDatabaseName(const QString &name);

} // namespace db
