#pragma once

// A stand-in of the suite's automation hub: a local socket in a folder of
// the test's own, served by a thread of its own (the program blocks on its
// reads). It makes the objects the program asks for, answers the reads as
// the test sets them (the sessions, new action identifiers, module
// identifiers, failures or silence), keeps every write, and sends the
// program the hub's requests: fire() sends one event and runs the test's
// event loop until the program says it handled it, and gives back what the
// program wrote meanwhile.

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>

class QLocalSocket;

namespace hubstandin
{

// The class identifiers of the hub's library.
inline constexpr const char *RegEsindajaClass = "{96361214-1738-40B0-B070-50755083893A}";
inline constexpr const char *DMEsindajaClass = "{49E08A66-3387-4D02-80DB-F34609918736}";
inline constexpr const char *DSEsindajaClass = "{73277F56-DFFD-4C4F-81DD-6BC03C5A46A9}";

struct Write {
    int object = 0;
    int position = 0;
    QString name;
    QJsonValue value;
};

struct Object {
    int id = 0;
    QString classId, interfaceId, eventsId;
    bool released = false;
};

// What the program wrote to the object while it handled one event.
struct Answer {
    bool done = false; // the program said it handled the event
    QList<Write> writes;
    // The last value written under the name; undefined when none was.
    QJsonValue value(const QString &name) const;
    // The last status written, -1 when none was.
    int status() const;
};

// Runs the caller's events until the condition holds or the time ran out;
// whether it held.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 3000);

class HubStandIn : public QThread
{
public:
    // The socket "hub" in the folder (made private to the user when it is
    // missing), with the socket's mode as given.
    explicit HubStandIn(const QString &folder, uint socketMode = 0600);
    ~HubStandIn() override;

    QString socketPath() const { return m_path; }

    // What the reads answer.
    void setActiveSessions(int count);
    // The read of that name answers with the failure code.
    void failRead(const QString &name, qint32 code);
    // Reads get no answer at all.
    void setSilent(bool silent);
    // Objects of the class are refused with the code (0: made again).
    void refuseClass(const QString &classId, qint32 code);

    QList<Object> objects() const;
    // The objects of the class still held, in the order they were made.
    QList<Object> live(const QString &classId) const;
    // Every write to the object, in order.
    QList<Write> writes(int object) const;
    // The last value written under the name, waiting a little for the first
    // one; undefined when none came.
    QJsonValue lastWrite(int object, const QString &name) const;
    int readCount(const QString &name) const;
    int connectionCount() const;

    // Sends the event and waits (running the caller's events) until the
    // program handled it or the time ran out.
    Answer fire(int object, int dispId, const QStringList &args = {}, int timeoutMs = 5000);
    // Bytes as they are, to the program: frames of the test's own making.
    void sendRaw(const QByteArray &bytes);
    // The hub goes away: every connection is dropped.
    void dropConnections();

    // The frame around a message, as the hub sends it.
    static QByteArray frame(const QByteArray &json);

protected:
    void run() override;

private:
    void handle(QLocalSocket &socket, const QByteArray &json);

    QString m_path;
    uint m_mode;
    mutable QMutex m_lock;
    QSemaphore m_ready;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_drop { false };
    QList<Object> m_objects;
    QList<Write> m_writes;
    QMap<QString, int> m_reads;
    QMap<QString, qint32> m_readFailures;
    QMap<QString, qint32> m_classRefusals;
    QList<int> m_done;
    QList<QByteArray> m_outbox;
    int m_sessions = 0;
    int m_actionIds = 0;
    int m_events = 0;
    int m_connections = 0;
    bool m_silent = false;
};

} // namespace hubstandin
