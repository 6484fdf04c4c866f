#pragma once

#include "platform/db/dberror.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace Firebird
{
class ITransaction;
}

namespace db
{

class Database;

// One transaction on one database. Params are the transaction options as the
// programs write them, one per entry: "read_committed", "rec_version",
// "no_rec_version", "concurrency", "consistency", "wait", "nowait",
// "lock_timeout=10", "read", "write". No Params means concurrency, wait,
// write. Destroying an active transaction rolls it back.
// The options most transactions of the programs use: read committed, seeing
// the latest committed version, and waiting for a locked row or not.
QStringList ReadCommittedWait();
QStringList ReadCommittedNoWait();
// Reading only, the latest committed versions: the engine counts such a
// transaction as committed from its start, so one left open for a whole
// session holds back no collection of old record versions.
QStringList ReadCommittedReadOnly();

class Transaction
{
public:
    explicit Transaction(Database *db = nullptr);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    QStringList Params;
    // Statements prepared on this transaction are kept prepared on the
    // attachment when their owners let them go, for the next statement of
    // the same text (Database::keepStatement): for the work of modules that
    // are made again for every document.
    bool KeepsPrepared = false;

    Database *DefaultDatabase() const;
    void setDefaultDatabase(Database *db);

    void StartTransaction();
    void Commit();
    void Rollback();
    void CommitRetaining();
    void RollbackRetaining();
    bool InTransaction() const;
    bool Active() const { return InTransaction(); }

    // Starts the transaction when it is not active; used by datasets that
    // open on a transaction the caller has not started.
    void ensureStarted();

    // While set, this object is the owner's transaction under another name:
    // it starts, ends and runs its statements in the owner's, and its
    // datasets and statements hear when that one ends. For modules with a
    // transaction of their own whose work is one unit with another
    // module's. Refused while this one is active on its own; nullptr ends
    // the sharing, as the owner's end does, and neither leaves the owner's
    // transaction other than it was.
    void shareWith(Transaction *owner);
    Transaction *sharedWith() const;

    // Internal: the live Firebird handle (starts nothing).
    Firebird::ITransaction *handle() const;
    // Called by the database when it disconnects: the handle is gone.
    void forgetHandle();
    // Called by a database that is being destroyed before this transaction.
    void databaseGone();

    // Datasets and statements on this transaction hear when it ends (commit
    // or rollback, not the retaining forms; their cursors close) and when the
    // object is destroyed (they drop their pointer to it).
    enum class Event { Ending, Destroyed };
    int addListener(std::function<void(Event)> listener);
    void removeListener(int handle);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The unit of work of one operation on a transaction.
//
// Own (the constructor with startNow): the scope starts the transaction when
// startNow and it is not active; commit() commits it, and leaving without
// commit() rolls it back, also one that was running before the scope.
//
// Join: an operation that may run inside its caller's unit of work or on its
// own. A transaction that is already active is used and left to its owner:
// commit(), commitRetaining() and rollback() do nothing, nor does leaving,
// also by an error. One that is not active is started here and finished here:
// commit() commits it, leaving without commit() rolls it back; a transaction
// that something else has ended in the meantime is not touched again.
class TransactionScope
{
public:
    enum Mode { Join };

    explicit TransactionScope(Transaction &t, bool startNow = true);
    TransactionScope(Transaction &t, Mode mode);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    // Whether the scope finishes the transaction: always in the own mode,
    // and in the join mode when the scope started it.
    bool ownsTransaction() const { return m_owns; }

    void commit();
    void commitRetaining();
    // Rolls back now rather than when the scope is left (before a message to
    // the user, say); an error of the rollback reaches the caller.
    void rollback();

private:
    bool finishes() const;

    Transaction &m_t;
    bool m_join = false;
    bool m_owns = true;
    bool m_done = false;
};

// A savepoint inside a transaction (started when idle): the work done under
// it is kept with release() or taken back with rollback(), without touching
// what the transaction held before. Left without either it is taken back.
// The name is a program constant.
class Savepoint
{
public:
    Savepoint(Transaction &t, const QString &name);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    // Raises when the savepoint cannot be released (the transaction is gone).
    void release();
    // False when the savepoint was gone (something committed or rolled back
    // the transaction on the way); no error reaches the caller.
    bool rollback();

private:
    void run(const QString &verb);

    Transaction &m_t;
    QString m_name;
    bool m_done = false;
};

// GEN_ID(name, step) in its own statement on the transaction.
qint64 GenId(Transaction &t, const QString &generator, qint64 step = 1);

} // namespace db
