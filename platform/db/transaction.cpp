/*
 * Runs Firebird transactions: option texts become a parameter buffer, the buffer starts a
 * transaction on the database's attachment, and the handle stays with the object until it is ended
 * or forgotten. An object that shares an owner passes starts and ends on to it and hears of the
 * owner's end through a listener. Listeners hear of a commit or rollback before the engine call,
 * while the handle is still live. Scopes, savepoints and generator reads are built on top, the
 * last two as ordinary SQL statements.
 */
#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/fbutil.h"
#include "platform/db/query.h"

#include <ibase.h>

namespace db
{

QStringList ReadCommittedWait()
{
    return { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait") };
}

QStringList ReadCommittedNoWait()
{
    return { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") };
}

QStringList ReadCommittedReadOnly()
{
    return { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("read") };
}

namespace
{

struct TpbOption {
    const char *name;
    unsigned char tag;
};

// Options that are a bare tag. lock_timeout is missing because it carries a number, which buildTpb
// parses on its own.
const TpbOption kTpbOptions[] = {
    { "consistency", isc_tpb_consistency },
    { "concurrency", isc_tpb_concurrency },
    { "read_committed", isc_tpb_read_committed },
    { "rec_version", isc_tpb_rec_version },
    { "no_rec_version", isc_tpb_no_rec_version },
    { "wait", isc_tpb_wait },
    { "nowait", isc_tpb_nowait },
    { "read", isc_tpb_read },
    { "write", isc_tpb_write },
    { "no_auto_undo", isc_tpb_no_auto_undo },
    { "ignore_limbo", isc_tpb_ignore_limbo },
    { "autocommit", isc_tpb_autocommit },
    { "restart_requests", isc_tpb_restart_requests },
};

// An empty list gives an empty buffer, which leaves the engine's defaults in force. Case, outer
// spaces and the prefix do not matter: " ISC_TPB_Lock_Timeout = 10" is trimmed and lowered, loses
// its first 8 characters, and yields the name "lock_timeout" and 10 seconds.
QByteArray buildTpb(const QStringList &params)
{
    if (params.isEmpty()) return QByteArray();
    return fb::call([&](Firebird::ThrowStatusWrapper *st) {
        Firebird::IXpbBuilder *b = fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        // The builder is not reference counted, so the guard disposes of it also when a bad option
        // throws out of the loop.
        struct Guard {
            Firebird::IXpbBuilder *b;
            ~Guard() { b->dispose(); }
        } guard { b };
        for (const QString &raw : params) {
            QString entry = raw.trimmed().toLower();
            if (entry.isEmpty()) continue;
            if (entry.startsWith(QLatin1String("isc_tpb_"))) entry = entry.mid(8);
            const QString name = entry.section(QLatin1Char('='), 0, 0).trimmed();
            if (name == QLatin1String("lock_timeout")) {
                bool ok = false;
                const int seconds = entry.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
                // Zero is accepted; "lock_timeout" without a value fails here too, as an empty
                // text is no number.
                if (!ok || seconds < 0)
                    throw DbError(QStringLiteral("Invalid transaction parameter: %1").arg(raw.trimmed()));
                b->insertInt(st, isc_tpb_lock_timeout, seconds);
                continue;
            }
            // A bare tag given a value, such as "wait=5", matches nothing and is refused as
            // unknown.
            bool known = false;
            for (const TpbOption &o : kTpbOptions)
                if (name == QLatin1String(o.name) && !entry.contains(QLatin1Char('='))) {
                    b->insertTag(st, o.tag);
                    known = true;
                    break;
                }
            if (!known) throw DbError(QStringLiteral("Unknown transaction parameter: %1").arg(raw.trimmed()));
        }
        // The bytes are copied here, before the guard disposes of the builder that owns them.
        return QByteArray(reinterpret_cast<const char *>(b->getBuffer(st)), int(b->getBufferLength(st)));
    });
}

} // namespace

struct Transaction::Impl {
    Database *db = nullptr;
    Firebird::ITransaction *tra = nullptr;
    // The attachment tra was started on; InTransaction compares it with the database's present
    // one.
    quint64 connectionId = 0;
    Transaction *owner = nullptr; // shareWith
    int ownerListener = 0;
    std::vector<std::pair<int, std::function<void(Event)>>> listeners;
    int nextListener = 1;

    // As the round runs over a copy, a listener removed during it is still called once, and one
    // added waits for the next event.
    void notify(Event e)
    {
        // A listener may remove itself while it is called.
        const auto copy = listeners;
        for (const auto &l : copy)
            l.second(e);
    }
};

Transaction::Transaction(Database *db)
    : d(std::make_unique<Impl>())
{
    setDefaultDatabase(db);
}

Transaction::~Transaction()
{
    // Sharing ends first, so that the check below asks about this object's own handle and the
    // owner's transaction is not rolled back.
    shareWith(nullptr);
    if (InTransaction()) {
        try {
            Rollback();
        } catch (const DbError &) {
            forgetHandle();
        }
    }
    fb::release(d->tra);
    d->notify(Event::Destroyed);
    if (d->db) d->db->unregisterTransaction(this);
}

Database *Transaction::DefaultDatabase() const
{
    return d->db;
}

void Transaction::setDefaultDatabase(Database *db)
{
    if (db == d->db) return;
    if (InTransaction()) throw DbError(QStringLiteral("Cannot change the database of an active transaction"));
    fb::release(d->tra);
    if (d->db) d->db->unregisterTransaction(this);
    d->db = db;
    if (db) db->registerTransaction(this);
}

void Transaction::shareWith(Transaction *owner)
{
    if (owner == d->owner) return;
    if (owner == this) throw DbError(QStringLiteral("A transaction cannot share itself"));
    if (owner && owner->DefaultDatabase() != DefaultDatabase())
        throw DbError(QStringLiteral("A transaction shares only one of its own database"));
    // Asked only when nothing is shared yet: otherwise InTransaction would answer for the present
    // owner.
    if (owner && !d->owner && InTransaction())
        throw DbError(QStringLiteral("Cannot share another transaction while this one is active"));
    if (d->owner) {
        d->owner->removeListener(d->ownerListener);
        d->owner = nullptr;
        d->ownerListener = 0;
        // What was open on the owner's transaction is no longer on this one.
        d->notify(Event::Ending);
    }
    if (!owner) return;
    d->owner = owner;
    // The owner's commit or rollback leaves the sharing in place; only its destruction clears the
    // pointer, before the listeners run. They hear Ending in both cases, since this object itself
    // lives on.
    d->ownerListener = owner->addListener([this](Event e) {
        if (e == Event::Destroyed) {
            d->owner = nullptr;
            d->ownerListener = 0;
        }
        d->notify(Event::Ending);
    });
}

Transaction *Transaction::sharedWith() const
{
    return d->owner;
}

void Transaction::StartTransaction()
{
    if (d->owner) return d->owner->StartTransaction();
    if (InTransaction()) throw DbError(QStringLiteral("Transaction is already active"));
    if (!d->db) throw DbError(QStringLiteral("Transaction has no database"));
    d->db->checkConnected();
    fb::release(d->tra); // a handle of an earlier attachment
    const QByteArray tpb = buildTpb(Params);
    Firebird::IAttachment *att = d->db->attachment();
    try {
        d->tra = fb::call([&](Firebird::ThrowStatusWrapper *st) {
            return att->startTransaction(
                st, unsigned(tpb.size()), reinterpret_cast<const unsigned char *>(tpb.constData()));
        });
    } catch (const DbError &e) {
        if (fb::isConnectionLost(e.gdsCode())) d->db->connectionLost();
        throw;
    }
    d->connectionId = d->db->connectionId();
}

void Transaction::ensureStarted()
{
    if (!InTransaction()) StartTransaction();
}

bool Transaction::InTransaction() const
{
    if (d->owner) return d->owner->InTransaction();
    // A handle alone is not enough: one started under connection id 3 counts as inactive once the
    // database reports 4, and the next StartTransaction releases it.
    return d->tra && d->db && d->db->connectionId() == d->connectionId;
}

namespace
{

enum class EndKind { Commit, Rollback, CommitRetaining, RollbackRetaining };

} // namespace

// tra refers to the field in Impl, so a successful commit or rollback clears it there, while the
// retaining kinds keep it. After an ordinary failure the handle also stays, and the caller can
// still roll back.
static void endTransaction(Transaction &t, Firebird::ITransaction *&tra, Database *db, EndKind kind)
{
    fb::Status status;
    try {
        switch (kind) {
        case EndKind::Commit:
            tra->commit(status.wrapper());
            tra = nullptr; // released by a successful commit
            break;
        case EndKind::Rollback:
            tra->rollback(status.wrapper());
            tra = nullptr;
            break;
        case EndKind::CommitRetaining:
            tra->commitRetaining(status.wrapper());
            break;
        case EndKind::RollbackRetaining:
            tra->rollbackRetaining(status.wrapper());
            break;
        }
    } catch (const Firebird::FbException &e) {
        DbError err = fb::toDbError(e.getStatus());
        if (fb::isConnectionLost(err.gdsCode())) {
            // The handle is dropped before the database is told of the loss. Listeners that Commit
            // or Rollback already notified hear Ending a second time here.
            t.forgetHandle();
            if (db) db->connectionLost();
        }
        throw err;
    }
}

void Transaction::Commit()
{
    if (d->owner) return d->owner->Commit();
    if (!InTransaction()) throw DbError(QStringLiteral("Transaction is not active"));
    d->notify(Event::Ending);
    endTransaction(*this, d->tra, d->db, EndKind::Commit);
}

void Transaction::Rollback()
{
    if (d->owner) return d->owner->Rollback();
    if (!InTransaction()) throw DbError(QStringLiteral("Transaction is not active"));
    d->notify(Event::Ending);
    endTransaction(*this, d->tra, d->db, EndKind::Rollback);
}

// No Ending is sent, as the handle stays valid for further work.
void Transaction::CommitRetaining()
{
    if (d->owner) return d->owner->CommitRetaining();
    if (!InTransaction()) throw DbError(QStringLiteral("Transaction is not active"));
    endTransaction(*this, d->tra, d->db, EndKind::CommitRetaining);
}

void Transaction::RollbackRetaining()
{
    if (d->owner) return d->owner->RollbackRetaining();
    if (!InTransaction()) throw DbError(QStringLiteral("Transaction is not active"));
    endTransaction(*this, d->tra, d->db, EndKind::RollbackRetaining);
}

Firebird::ITransaction *Transaction::handle() const
{
    if (d->owner) return d->owner->handle();
    return InTransaction() ? d->tra : nullptr;
}

// Commits and rolls back nothing: listeners are told, then the handle is let go.
void Transaction::forgetHandle()
{
    if (!d->tra) return;
    d->notify(Event::Ending);
    fb::release(d->tra);
}

void Transaction::databaseGone()
{
    forgetHandle();
    // Cleared so that the destructor does not unregister from a database that no longer exists.
    d->db = nullptr;
}

int Transaction::addListener(std::function<void(Event)> listener)
{
    // Handles count up from 1 and are not reused, so removing 0 or an old handle does nothing.
    const int h = d->nextListener++;
    d->listeners.emplace_back(h, std::move(listener));
    return h;
}

void Transaction::removeListener(int handle)
{
    std::erase_if(d->listeners, [handle](const auto &l) { return l.first == handle; });
}

// --- TransactionScope

TransactionScope::TransactionScope(Transaction &t, bool startNow)
    : m_t(t)
{
    if (startNow) m_t.ensureStarted();
}

TransactionScope::TransactionScope(Transaction &t, Mode)
    : m_t(t)
    , m_join(true)
    , m_owns(!t.InTransaction())
{
    if (m_owns) m_t.StartTransaction();
}

TransactionScope::~TransactionScope()
{
    if (m_done || !m_owns || !m_t.InTransaction()) return;
    try {
        m_t.Rollback();
    } catch (const DbError &) {
        m_t.forgetHandle();
    }
}

bool TransactionScope::finishes() const
{
    // In the own mode committing a transaction that is not active is an
    // error; a joined one that the work itself ended is not ended again.
    return m_owns && (!m_join || m_t.InTransaction());
}

void TransactionScope::commit()
{
    // When the commit throws, m_done stays false and the destructor rolls back.
    if (finishes()) m_t.Commit();
    m_done = true;
}

void TransactionScope::commitRetaining()
{
    if (finishes()) m_t.CommitRetaining();
    // The transaction is still running, and leaving the scope no longer rolls it back.
    m_done = true;
}

void TransactionScope::rollback()
{
    // Unlike commit(), this accepts an idle transaction in both modes.
    if (m_owns && m_t.InTransaction()) m_t.Rollback();
    m_done = true;
}

// --- savepoints

Savepoint::Savepoint(Transaction &t, const QString &name)
    : m_t(t)
    , m_name(name)
{
    m_t.ensureStarted();
    run(QStringLiteral("savepoint "));
}

Savepoint::~Savepoint()
{
    if (!m_done) rollback();
}

void Savepoint::run(const QString &verb)
{
    SqlStatement s(&m_t);
    // The same few texts run around every post that re-reads its row.
    s.setKeepPrepared(true);
    s.setSQL(verb + fb::quoteIdentifier(m_name));
    s.ExecQuery();
    s.Close();
}

void Savepoint::release()
{
    // Set before the statement runs, so a failed release is not followed by a rollback in the
    // destructor.
    m_done = true;
    run(QStringLiteral("release savepoint "));
}

bool Savepoint::rollback()
{
    m_done = true;
    try {
        run(QStringLiteral("rollback to savepoint "));
    } catch (...) {
        return false;
    }
    try {
        // Rolling back to a savepoint leaves it standing, so it is released as well. A failure
        // here is ignored because the work is already undone.
        run(QStringLiteral("release savepoint "));
    } catch (...) {
    }
    return true;
}

// --- generators

qint64 GenId(Transaction &t, const QString &generator, qint64 step)
{
    const QString name = generator.trimmed();
    if (name.isEmpty()) throw DbError(QStringLiteral("Generator name is empty"));
    t.ensureStarted();
    SqlStatement s(&t);
    // rdb$database has exactly one row, so the generator advances once. Generators stand outside
    // transactions: a rollback does not give the number back, and a step of 0 reads the value
    // without moving it.
    s.setSQL(
        QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(fb::quoteIdentifier(name)).arg(step));
    s.ExecQuery();
    const qint64 v = s.AsLargeInt(0);
    s.Close();
    return v;
}

} // namespace db
