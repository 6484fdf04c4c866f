/*
 * Serves a local socket from its own thread, reading JSON messages with a length in front and
 * answering them from state the test sets. run() accepts connections, cuts the bytes into frames
 * and passes each to handle(), which records what the program did and replies to creations and
 * reads. The test's side shares that state under m_lock and leaves the sockets to run(): outgoing
 * bytes wait in m_outbox until its next turn. The constructor starts the thread and the destructor
 * ends it.
 */
#include "tests/support/hub/hubstandin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace hubstandin
{

// Goes through all the writes instead of stopping at the first match, so a later one wins: 1 and
// then 2 under one name gives 2.
QJsonValue Answer::value(const QString &name) const
{
    QJsonValue found(QJsonValue::Undefined);
    for (const Write &w : writes)
        if (w.name == name) found = w.value;
    return found;
}

int Answer::status() const
{
    // A value that is not a JSON number counts as no status and gives -1 too.
    const QJsonValue v = value(QStringLiteral("Status"));
    return v.isDouble() ? v.toInt() : -1;
}

// The condition is tested before the deadline, so one that already holds gives true even with a
// timeout of 0.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

HubStandIn::HubStandIn(const QString &folder, uint socketMode)
    : m_path(QDir(folder).filePath(QStringLiteral("hub")))
    , m_mode(socketMode)
{
    // The folder must exist before the thread starts, since run() puts the socket in it.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    start();
    // Waits for run() to set up the socket, so a test can connect as soon as the constructor
    // returns.
    m_ready.acquire();
}

HubStandIn::~HubStandIn()
{
    // run() looks at the flag once a turn. The wait is needed because the thread uses the members,
    // and a QThread must not be destroyed while it runs.
    m_stop = true;
    wait();
}

QByteArray HubStandIn::frame(const QByteArray &json)
{
    // The length is big-endian and leaves out its own four bytes: {"a":1} is 7 bytes long and goes
    // out as 0, 0, 0, 7 and the text.
    char size[4];
    qToBigEndian(quint32(json.size()), size);
    return QByteArray(size, 4) + json;
}

void HubStandIn::setActiveSessions(int count)
{
    QMutexLocker lock(&m_lock);
    m_sessions = count;
}

void HubStandIn::failRead(const QString &name, qint32 code)
{
    QMutexLocker lock(&m_lock);
    m_readFailures[name] = code;
}

void HubStandIn::setSilent(bool silent)
{
    QMutexLocker lock(&m_lock);
    m_silent = silent;
}

void HubStandIn::refuseClass(const QString &classId, qint32 code)
{
    QMutexLocker lock(&m_lock);
    if (code)
        m_classRefusals[classId] = code;
    else
        m_classRefusals.remove(classId);
}

QList<Object> HubStandIn::objects() const
{
    QMutexLocker lock(&m_lock);
    return m_objects;
}

// objects() takes the lock itself and returns a copy. Locking here as well would deadlock, as
// QMutex is not recursive by default.
QList<Object> HubStandIn::live(const QString &classId) const
{
    QList<Object> result;
    for (const Object &o : objects())
        if (o.classId == classId && !o.released) result << o;
    return result;
}

QList<Write> HubStandIn::writes(int object) const
{
    QMutexLocker lock(&m_lock);
    QList<Write> result;
    for (const Write &w : m_writes)
        if (w.object == object) result << w;
    return result;
}

QJsonValue HubStandIn::lastWrite(int object, const QString &name) const
{
    // Writes get no answer: one the program has sent may still be on its way.
    QDeadlineTimer deadline(2000);
    // writes() holds the lock only while it copies, so the server thread can record between tries.
    // The loop runs no events: a write that needs this thread's event loop will not come during
    // the wait.
    for (;;) {
        QJsonValue found(QJsonValue::Undefined);
        for (const Write &w : writes(object))
            if (w.name == name) found = w.value;
        if (!found.isUndefined() || deadline.hasExpired()) return found;
        QThread::msleep(1);
    }
}

int HubStandIn::readCount(const QString &name) const
{
    QMutexLocker lock(&m_lock);
    return m_reads.value(name);
}

int HubStandIn::connectionCount() const
{
    QMutexLocker lock(&m_lock);
    return m_connections;
}

Answer HubStandIn::fire(int object, int dispId, const QStringList &args, int timeoutMs)
{
    qsizetype first = 0;
    int ev = 0;
    {
        QMutexLocker lock(&m_lock);
        // The mark is taken before the event is queued, so no write it causes is missed. With 4
        // writes recorded so far, collecting starts at index 4.
        first = m_writes.size();
        ev = ++m_events;
        QJsonObject message;
        message.insert(QStringLiteral("t"), QStringLiteral("event"));
        message.insert(QStringLiteral("ev"), ev);
        message.insert(QStringLiteral("obj"), object);
        message.insert(QStringLiteral("dispid"), dispId);
        message.insert(QStringLiteral("args"), QJsonArray::fromStringList(args));
        m_outbox << frame(QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
    Answer answer;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QMutexLocker lock(&m_lock);
        // Messages on one connection are handled in order, so writes sent before "done" are
        // already recorded when it is seen.
        if (m_done.contains(ev)) {
            answer.done = true;
            break;
        }
        // Sleeping with the lock held would keep handle() from recording the very message awaited.
        lock.unlock();
        QThread::msleep(1);
    }
    // The loop's lock has ended with its scope, also after the break. On a timeout the writes made
    // so far are still returned, with done false.
    QMutexLocker lock(&m_lock);
    for (qsizetype i = first; i < m_writes.size(); ++i)
        if (m_writes[i].object == object) answer.writes << m_writes[i];
    return answer;
}

void HubStandIn::sendRaw(const QByteArray &bytes)
{
    QMutexLocker lock(&m_lock);
    // No length is added; use frame() for a well-formed message. Bytes queued while no program is
    // connected are discarded.
    m_outbox << bytes;
}

void HubStandIn::dropConnections()
{
    // run() clears the flag after closing the connections, so they are gone when this returns.
    m_drop = true;
    while (m_drop)
        QThread::msleep(1);
}

// Runs on the server thread. Writes, releases and "done" get no reply, and neither does an unknown
// kind; text that is not a JSON object ends up there too. The reply repeats the request's seq so
// that the program can match them.
void HubStandIn::handle(QLocalSocket &socket, const QByteArray &json)
{
    const QJsonObject m = QJsonDocument::fromJson(json).object();
    const QString kind = m.value(QStringLiteral("t")).toString();
    QJsonObject reply;
    reply.insert(QStringLiteral("t"), QStringLiteral("reply"));
    reply.insert(QStringLiteral("seq"), m.value(QStringLiteral("seq")));
    QMutexLocker lock(&m_lock);
    if (kind == QLatin1String("create")) {
        const QString classId = m.value(QStringLiteral("class")).toString();
        if (const qint32 code = m_classRefusals.value(classId)) {
            reply.insert(QStringLiteral("hr"), code);
            reply.insert(QStringLiteral("error"), QStringLiteral("refused by the test"));
        } else {
            Object o;
            // Released objects stay in the list, so its size gives unused numbers: 1, 2, 3 and so
            // on.
            o.id = int(m_objects.size()) + 1;
            o.classId = classId;
            o.interfaceId = m.value(QStringLiteral("iid")).toString();
            o.eventsId = m.value(QStringLiteral("events")).toString();
            m_objects << o;
            reply.insert(QStringLiteral("obj"), o.id);
        }
    } else if (kind == QLatin1String("put")) {
        m_writes << Write { m.value(QStringLiteral("obj")).toInt(), m.value(QStringLiteral("pos")).toInt(),
            m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("value")) };
        return;
    } else if (kind == QLatin1String("release")) {
        const int id = m.value(QStringLiteral("obj")).toInt();
        for (Object &o : m_objects)
            if (o.id == id) o.released = true;
        return;
    } else if (kind == QLatin1String("done")) {
        m_done << m.value(QStringLiteral("ev")).toInt();
        return;
    } else if (kind == QLatin1String("get")) {
        const QString name = m.value(QStringLiteral("name")).toString();
        const int object = m.value(QStringLiteral("obj")).toInt();
        // Counted before the silence check, so a test can see a read that got no answer.
        ++m_reads[name];
        if (m_silent) return;
        // A failure set by the test comes before the built-in answers below.
        if (m_readFailures.contains(name)) {
            reply.insert(QStringLiteral("hr"), m_readFailures.value(name));
        } else if (name == QLatin1String("AktiivseidSesioone")) {
            reply.insert(QStringLiteral("value"), m_sessions);
        } else if (name == QLatin1String("NewActionID")) {
            reply.insert(QStringLiteral("value"), ++m_actionIds);
        } else if (name == QLatin1String("DM_ID")) {
            // A module's number is its own; a dataset's the one written to it.
            QString classId;
            for (const Object &o : m_objects)
                if (o.id == object) classId = o.classId;
            QJsonValue written(-1);
            for (const Write &w : m_writes)
                if (w.object == object && w.name == QLatin1String("DM_ID")) written = w.value;
            // Object 3 answers 1003 if it is a module; otherwise it gives its last written DM_ID,
            // or -1 when there is none.
            reply.insert(QStringLiteral("value"),
                classId == QLatin1String(DMEsindajaClass) ? QJsonValue(1000 + object) : written);
        } else if (name == QLatin1String("DDName")) {
            QJsonValue written(QString {});
            for (const Write &w : m_writes)
                if (w.object == object && w.name == QLatin1String("DDName")) written = w.value;
            reply.insert(QStringLiteral("value"), written);
        } else {
            reply.insert(QStringLiteral("hr"), qint32(0x80020003)); // no such member
        }
    } else {
        return;
    }
    // Sending may block for up to a second, so the test's thread gets the lock back first.
    lock.unlock();
    socket.write(frame(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    socket.waitForBytesWritten(1000);
}

void HubStandIn::run()
{
    QLocalServer server;
    // A socket file left by a run that crashed would make listen() fail.
    QLocalServer::removeServer(m_path);
    server.listen(m_path);
    ::chmod(QFile::encodeName(m_path).constData(), m_mode);
    m_ready.release();
    // The two vectors go together by index: whatever is added to or erased from one must be in the
    // other.
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    std::vector<QByteArray> buffers;
    while (!m_stop) {
        if (server.waitForNewConnection(2) || server.hasPendingConnections()) {
            while (QLocalSocket *s = server.nextPendingConnection()) {
                // Takes the socket from the server, its parent, so that the unique_ptr alone owns
                // it.
                s->setParent(nullptr);
                clients.emplace_back(s);
                buffers.emplace_back();
                QMutexLocker lock(&m_lock);
                ++m_connections;
            }
        }
        if (m_drop) {
            clients.clear();
            buffers.clear();
            m_drop = false;
        }
        for (size_t i = 0; i < clients.size(); ++i) {
            QLocalSocket &s = *clients[i];
            // The thread has no event loop, so this call is what lets the socket notice new data.
            s.waitForReadyRead(0);
            buffers[i] += s.readAll();
            while (buffers[i].size() >= 4) {
                const quint32 size = qFromBigEndian<quint32>(buffers[i].constData());
                // A frame may come in pieces: with a length of 7 and 9 bytes buffered, 11 are
                // needed, so the rest is left for a later turn.
                if (buffers[i].size() < qsizetype(4 + size)) break;
                const QByteArray json = buffers[i].mid(4, size);
                buffers[i].remove(0, 4 + size);
                handle(s, json);
            }
        }
        QList<QByteArray> out;
        {
            QMutexLocker lock(&m_lock);
            out.swap(m_outbox);
        }
        // Requests go to the latest program connected.
        if (!clients.empty())
            for (const QByteArray &bytes : out) {
                clients.back()->write(bytes);
                clients.back()->waitForBytesWritten(1000);
            }
        // Going backwards keeps the indexes still to be visited valid after an erase.
        for (size_t i = clients.size(); i-- > 0;)
            if (clients[i]->state() == QLocalSocket::UnconnectedState) {
                clients.erase(clients.begin() + qsizetype(i));
                buffers.erase(buffers.begin() + qsizetype(i));
            }
    }
}

} // namespace hubstandin
