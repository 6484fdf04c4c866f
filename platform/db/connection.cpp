/*
 * Opens, holds and ends one Firebird attachment together with what depends on it. Connect and
 * CreateDatabase build a parameter block from Params, attach, give the attachment a new id, set
 * the text codec and then call AfterConnect. Disconnect and DropDatabase run BeforeDisconnect,
 * roll back, free the kept statements and only then end the attachment; connectionLost clears the
 * same things without a server call of its own. Transactions are registered here so that they can
 * be told when the attachment goes, and prepared statements are lent out and taken back by their
 * SQL text.
 */
#include "platform/db/connection.h"

#include "platform/db/fbutil.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <ibase.h>

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

namespace db
{

namespace
{

// Ids start at 1, which leaves 0 to mean "no attachment", and an ended id is not given out again.
std::atomic<quint64> g_nextConnectionId { 1 };
std::mutex g_aliveMutex;
// The ids of the attachments now open, guarded by the mutex above. Through it an id can be tested
// without touching a Database that may already be destroyed.
std::unordered_set<quint64> g_alive;

quint64 newConnectionId()
{
    const quint64 id = g_nextConnectionId++;
    std::lock_guard lock(g_aliveMutex);
    g_alive.insert(id);
    return id;
}

void connectionEnded(quint64 id)
{
    std::lock_guard lock(g_aliveMutex);
    g_alive.erase(id);
}

// "name=value" entries; a name may carry the isc_dpb_ prefix.
QString entryName(const QString &entry)
{
    // Both "lc_ctype=UTF8" and "isc_dpb_lc_ctype=UTF8" give "lc_ctype"; the prefix cut off is 8
    // characters long.
    QString n = entry.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    if (n.startsWith(QLatin1String("isc_dpb_"))) n = n.mid(8);
    return n;
}

// A user name and a password reach the server exactly as typed; blanks
// around other values are layout.
QString entryValue(const QString &entry)
{
    // Only the first equals sign separates, so "password=a=b" keeps the whole "a=b" as its value.
    const int eq = entry.indexOf(QLatin1Char('='));
    if (eq < 0) return QString();
    const QString name = entry.left(eq).trimmed().toLower();
    const QString value = entry.mid(eq + 1);
    if (name == QLatin1String("password") || name == QLatin1String("user_name")
        || name == QLatin1String("user"))
        return value;
    return value.trimmed();
}

QString firebirdName(const QString &databaseName)
{
    const DatabaseLocation loc = parseDatabaseName(databaseName);
    // A remote name is put together as host/port:path, or host:path when no port was given.
    if (loc.isRemote())
        return loc.host + (loc.port.isEmpty() ? QString() : QLatin1Char('/') + loc.port) + QLatin1Char(':')
            + loc.path;
    // A relative path would be resolved by the engine against its own idea
    // of the current folder; aliases (no slash) are left to databases.conf.
    if (loc.path.contains(QLatin1Char('/')) && QFileInfo(loc.path).isRelative())
        return QFileInfo(loc.path).absoluteFilePath();
    return loc.path;
}

// Whether the attachment is served by the engine in this process: every
// layer that reports itself through the implementation item is the engine
// or the dispatcher, none a network client or server.
bool attachmentInProcess(Firebird::IAttachment *att)
{
    const unsigned char items[] = { isc_info_implementation, isc_info_end };
    unsigned char buf[64] = {};
    try {
        fb::Status st;
        att->getInfo(st.wrapper(), sizeof items, items, sizeof buf, buf);
    } catch (const Firebird::FbException &) {
        // When the question cannot be answered, the attachment counts as not served in this
        // process.
        return false;
    }
    if (buf[0] != isc_info_implementation) return false;
    const unsigned length = unsigned(buf[1]) | unsigned(buf[2]) << 8;
    // The reply is an item byte, two length bytes with the low one first, a count, and then a pair
    // of bytes for each layer. The length and the count are both checked against the buffer before
    // the loop reads by them.
    if (length < 1 || 3 + length > sizeof buf) return false;
    const unsigned count = buf[3];
    if (count == 0 || 1 + 2 * count > length) return false;
    for (unsigned i = 0; i < count; ++i) {
        // The second byte of each pair is the class: with two layers these are bytes 5 and 7. One
        // class outside the list is enough for a false answer.
        switch (buf[4 + 2 * i + 1]) {
        case isc_info_db_class_access:
        case isc_info_db_class_y_valve:
        case isc_info_db_class_classic_access:
        case isc_info_db_class_server_access:
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

bool fb::connectionAlive(quint64 id)
{
    std::lock_guard lock(g_aliveMutex);
    return id != 0 && g_alive.count(id) != 0;
}

// The state behind a Database. A non-null att is the one sign of being connected; the other fields
// may keep the values of an earlier attachment.
struct Database::Impl {
    Firebird::IAttachment *att = nullptr;
    quint64 connectionId = 0;
    // The last attachment ended by the server or the network, not by us:
    // what is tried on it afterwards fails as a lost connection too.
    bool lost = false;
    bool inProcess = false;
    fb::TextCodec codec;
    // These pointers are not owned; an entry must be unregistered before its transaction is
    // destroyed.
    std::vector<Transaction *> transactions;
    // The statements kept for reuse, by the text sent to the server. A few of
    // one text serve the modules alive at once; the bound in all keeps texts
    // that are made anew each time from growing the attachment's memory.
    static constexpr int kKeptOfOneText = 4;
    static constexpr int kKeptInAll = 256;
    // A statement that has been lent out is not in here, so two users never share one handle.
    QHash<QByteArray, std::vector<fb::KeptStatement>> kept;
    // The sum of all list lengths, kept by hand: each change to the lists has to change it too.
    int keptCount = 0;
    // Raised by dropKeptStatements, so that a holder of a prepared statement can compare stamps
    // and see that it was prepared before the drop.
    quint64 definitionsStamp = 0;

    // Frees a kept statement on a live attachment, or only lets go of the
    // handles when the attachment is gone.
    static void discard(fb::KeptStatement &k, bool live)
    {
        if (k.stmt && live) {
            fb::Status status;
            try {
                // A successful free also gives up the reference. The pointer is cleared so that
                // the release below does not do it again; after a failed free the release is still
                // needed.
                k.stmt->free(status.wrapper());
                k.stmt = nullptr; // released by a successful free
            } catch (const Firebird::FbException &) {
            }
        }
        fb::release(k.stmt);
        fb::release(k.in);
        fb::release(k.out);
    }

    void discardKept(bool live)
    {
        for (auto &list : kept)
            for (fb::KeptStatement &k : list)
                discard(k, live);
        kept.clear();
        keptCount = 0;
    }

    // Before the attachment goes: what was not committed is rolled back; a
    // transaction the server has already lost only forgets its handle.
    void rollbackActiveTransactions()
    {
        // Unregistering a transaction changes the list, so the loop walks a copy.
        const auto copy = transactions;
        for (Transaction *t : copy) {
            if (!t->InTransaction()) continue;
            try {
                t->Rollback();
            } catch (const DbError &) {
                t->forgetHandle();
            }
        }
    }

    // Builds the attachment's parameter block from Params.
    QByteArray dpb(const QStringList &params, bool creating, const QString &dbCharSet, int pageSize)
    {
        return fb::call([&](Firebird::ThrowStatusWrapper *st) {
            Firebird::IXpbBuilder *b = fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
            // Disposes the builder on every way out, including the error for an unknown parameter.
            struct Guard {
                Firebird::IXpbBuilder *b;
                ~Guard() { b->dispose(); }
            } guard { b };
            for (const QString &entry : params) {
                // Blank entries are passed over, while an unknown name raises, so a mistyped
                // parameter is not silently ignored.
                if (entry.trimmed().isEmpty()) continue;
                const QString name = entryName(entry);
                const QByteArray value = entryValue(entry).toUtf8();
                if (name == QLatin1String("user_name") || name == QLatin1String("user"))
                    b->insertString(st, isc_dpb_user_name, value.constData());
                else if (name == QLatin1String("password"))
                    b->insertString(st, isc_dpb_password, value.constData());
                else if (name == QLatin1String("lc_ctype"))
                    b->insertString(st, isc_dpb_lc_ctype, value.constData());
                else if (name == QLatin1String("sql_role_name") || name == QLatin1String("role"))
                    b->insertString(st, isc_dpb_sql_role_name, value.constData());
                else if (name == QLatin1String("num_buffers"))
                    b->insertInt(st, isc_dpb_num_buffers, value.toInt());
                else if (name == QLatin1String("set_page_buffers"))
                    b->insertInt(st, isc_dpb_set_page_buffers, value.toInt());
                else if (name == QLatin1String("force_write"))
                    b->insertInt(st, isc_dpb_force_write, value.toInt() != 0 ? 1 : 0);
                else if (name == QLatin1String("sql_dialect"))
                    continue; // always dialect 3
                else
                    throw DbError(QStringLiteral("Unknown connection parameter: %1").arg(entry.trimmed()));
            }
            // Set after the loop and whatever Params say, as an sql_dialect entry is skipped
            // above.
            b->insertInt(st, isc_dpb_sql_dialect, 3);
            // The page size and the character set count only for a new database; Connect passes
            // placeholders for them.
            if (creating) {
                b->insertInt(st, isc_dpb_page_size, pageSize);
                b->insertString(st, isc_dpb_set_db_charset, dbCharSet.toUtf8().constData());
            }
            // The bytes are copied here because the buffer belongs to the builder, which the guard
            // disposes on return.
            return QByteArray(reinterpret_cast<const char *>(b->getBuffer(st)), int(b->getBufferLength(st)));
        });
    }
};

Database::Database()
    : d(std::make_unique<Impl>())
{
}

Database::~Database()
{
    try {
        Disconnect();
    } catch (const DbError &) {
        // Nothing can be reported from a destructor; the attachment is gone.
    }
    // After an ordinary Disconnect nothing is left to discard. These steps matter when it raised
    // early, for example from BeforeDisconnect, and they make no server call.
    d->discardKept(false);
    if (d->att) {
        d->att->release();
        d->att = nullptr;
    }
    const auto transactions = d->transactions;
    // Transactions may outlive the database object and must drop their pointer to it.
    for (Transaction *t : transactions)
        t->databaseGone();
}

QString Database::param(const QString &name) const
{
    QString n = name.trimmed().toLower();
    if (n.startsWith(QLatin1String("isc_dpb_"))) n = n.mid(8);
    // The first matching entry counts. An absent parameter and one with an empty value both read
    // as an empty string.
    for (const QString &entry : Params)
        if (entryName(entry) == n) return entryValue(entry);
    return QString();
}

void Database::setParam(const QString &name, const QString &value)
{
    QString n = name.trimmed().toLower();
    if (n.startsWith(QLatin1String("isc_dpb_"))) n = n.mid(8);
    // An entry is replaced in its place whether or not it carries the prefix: setting "lc_ctype"
    // rewrites an "isc_dpb_lc_ctype=..." entry rather than adding a second one.
    for (QString &entry : Params)
        if (entryName(entry) == n) {
            entry = name.trimmed() + QLatin1Char('=') + value;
            return;
        }
    Params.append(name.trimmed() + QLatin1Char('=') + value);
}

void Database::Connect()
{
    // Connecting twice does nothing, so the handlers run once for each attachment.
    if (d->att) return;
    if (DatabaseName.trimmed().isEmpty()) throw DbError(QStringLiteral("Database name is empty"));
    // The block is built before attaching, so a wrong parameter raises while nothing is open yet.
    const QByteArray dpb = d->dpb(Params, false, QString(), 0);
    const QByteArray name = firebirdName(DatabaseName).toUtf8();
    d->att = fb::call([&](Firebird::ThrowStatusWrapper *st) {
        return fb::provider()->attachDatabase(st, name.constData(), unsigned(dpb.size()),
            reinterpret_cast<const unsigned char *>(dpb.constData()));
    });
    // Each attachment gets its own id, which tells things made on an earlier attachment of the
    // same object from those of this one.
    d->connectionId = newConnectionId();
    d->lost = false;
    d->inProcess = attachmentInProcess(d->att);
    // The codec is set before AfterConnect, whose handler may already run statements that need it.
    d->codec.setCharSet(param(QStringLiteral("lc_ctype")));
    if (AfterConnect) AfterConnect(*this);
}

void Database::CreateDatabase(const QString &charSet, int pageSize)
{
    // Unlike Connect, this raises when already connected, since returning quietly would pass for a
    // database having been created.
    if (d->att) throw DbError(QStringLiteral("Database %1 is already connected").arg(DatabaseName));
    if (DatabaseName.trimmed().isEmpty()) throw DbError(QStringLiteral("Database name is empty"));
    const QByteArray dpb
        = d->dpb(Params, true, charSet.isEmpty() ? QStringLiteral("UTF8") : charSet, pageSize);
    const QByteArray name = firebirdName(DatabaseName).toUtf8();
    d->att = fb::call([&](Firebird::ThrowStatusWrapper *st) {
        return fb::provider()->createDatabase(st, name.constData(), unsigned(dpb.size()),
            reinterpret_cast<const unsigned char *>(dpb.constData()));
    });
    d->connectionId = newConnectionId();
    d->lost = false;
    d->inProcess = attachmentInProcess(d->att);
    d->codec.setCharSet(param(QStringLiteral("lc_ctype")));
    if (AfterConnect) AfterConnect(*this);
}

void Database::Disconnect()
{
    if (!d->att) {
        // An explicit disconnect settles an earlier loss: from here on checkConnected reports "not
        // connected" instead of "lost".
        d->lost = false;
        return;
    }
    // The handler comes first because it may still use the attachment; transactions and statements
    // have to go before the detach, as they live on it.
    if (BeforeDisconnect) BeforeDisconnect(*this);
    d->rollbackActiveTransactions();
    d->discardKept(true);
    // The id ends before the detach, so it no longer counts as alive even when the detach fails.
    connectionEnded(d->connectionId);
    fb::Status status;
    try {
        d->att->detach(status.wrapper());
        d->att = nullptr; // released by a successful detach
    } catch (const Firebird::FbException &e) {
        // The attachment is let go after a failed detach too. A connection that was already lost
        // is no error here, since being disconnected is what was asked for.
        DbError err = fb::toDbError(e.getStatus());
        d->att->release();
        d->att = nullptr;
        if (!fb::isConnectionLost(err.gdsCode())) throw err;
    }
}

void Database::connectionLost()
{
    if (!d->att) return;
    if (BeforeDisconnect) {
        // The loss has already happened, so an error from the handler must not stop the clearing
        // below.
        try {
            BeforeDisconnect(*this);
        } catch (...) {
        }
    }
    const auto transactions = d->transactions;
    for (Transaction *t : transactions)
        t->forgetHandle();
    // With false the handles are only released; freeing them would call a server that no longer
    // answers.
    d->discardKept(false);
    connectionEnded(d->connectionId);
    d->att->release();
    d->att = nullptr;
    d->lost = true;
}

void Database::DropDatabase()
{
    checkConnected();
    if (BeforeDisconnect) BeforeDisconnect(*this);
    d->rollbackActiveTransactions();
    d->discardKept(true);
    // When the drop fails, the call raises before the pointer is cleared, so the object stays
    // connected, but its transactions are already rolled back and its kept statements gone.
    fb::call([&](Firebird::ThrowStatusWrapper *st) { d->att->dropDatabase(st); });
    d->att = nullptr; // released by a successful drop
    connectionEnded(d->connectionId);
}

bool Database::Connected() const
{
    return d->att != nullptr;
}

void Database::checkConnected() const
{
    if (d->att) return;
    // A loss carries the conn_lost code, so callers can tell it from a database that was never
    // opened.
    if (d->lost)
        throw DbError(
            QStringLiteral("Connection to database %1 was lost").arg(DatabaseName), 0, gds::conn_lost);
    throw DbError(QStringLiteral("Database %1 is not connected").arg(DatabaseName));
}

QString Database::charSet() const
{
    return d->codec.charSet();
}

const fb::TextCodec &Database::codec() const
{
    return d->codec;
}

bool Database::takeKeptStatement(const QByteArray &sql, fb::KeptStatement &out)
{
    const auto it = d->kept.find(sql);
    if (it == d->kept.end() || it->empty()) return false;
    // The statement kept last is handed out and taken off the list, so the caller now owns its
    // handles and has to return or free them.
    out = it->back();
    it->pop_back();
    // Empty lists are removed, or texts used once would go on filling the hash.
    if (it->empty()) d->kept.erase(it);
    --d->keptCount;
    return true;
}

void Database::keepStatement(const QByteArray &sql, const fb::KeptStatement &statement)
{
    // The handles pass to this object in every case: they are kept, freed, or merely released when
    // there is no attachment.
    fb::KeptStatement k = statement;
    if (!d->att) {
        Impl::discard(k, false);
        return;
    }
    // Texts made anew each time would fill the room for good; starting
    // afresh costs the few that are used again one prepare each.
    if (d->keptCount >= Impl::kKeptInAll) d->discardKept(true);
    // The reference is taken only after the store may have been emptied, since clearing the hash
    // would leave it dangling.
    std::vector<fb::KeptStatement> &list = d->kept[sql];
    // A fifth statement of the same text is freed at once instead of being stored.
    if (int(list.size()) >= Impl::kKeptOfOneText) {
        Impl::discard(k, true);
        return;
    }
    list.push_back(k);
    ++d->keptCount;
}

void Database::dropKeptStatements()
{
    // The stamp rises even without an attachment, so statements prepared earlier are outdated
    // either way.
    ++d->definitionsStamp;
    d->discardKept(d->att != nullptr);
}

quint64 Database::definitionsStamp() const
{
    return d->definitionsStamp;
}

int Database::keptStatementCount() const
{
    return d->keptCount;
}

quint64 Database::connectionId() const
{
    return d->att ? d->connectionId : 0;
}

Firebird::IAttachment *Database::attachment() const
{
    return d->att;
}

bool Database::servedInProcess() const
{
    return d->att && d->inProcess;
}

void Database::registerTransaction(Transaction *t)
{
    // Registering the same transaction again changes nothing.
    if (std::find(d->transactions.begin(), d->transactions.end(), t) == d->transactions.end())
        d->transactions.push_back(t);
}

void Database::unregisterTransaction(Transaction *t)
{
    d->transactions.erase(
        std::remove(d->transactions.begin(), d->transactions.end(), t), d->transactions.end());
}

namespace
{

QString readContext(Database &db, const char *sql)
{
    // Checked first, so that a lost or closed connection raises its own message before a
    // transaction is started.
    db.checkConnected();
    // A short read-only transaction of its own keeps the question apart from the caller's
    // transactions.
    Transaction t(&db);
    t.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("read") };
    SqlStatement s(&t);
    s.setSQL(QString::fromLatin1(sql));
    s.ExecQuery();
    QString v = s.Eof() ? QString() : s.AsString(0).trimmed();
    s.Close();
    t.Commit();
    return v;
}

} // namespace

QString Database::currentRole()
{
    const QString r = readContext(*this, "select current_role from rdb$database");
    // Firebird answers NONE for a connection without a role, and an empty answer is given the same
    // name.
    return r.isEmpty() ? QStringLiteral("NONE") : r;
}

QString Database::currentUser()
{
    return readContext(*this, "select current_user from rdb$database");
}

} // namespace db
