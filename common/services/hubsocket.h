#pragma once

// The wire to the suite's automation hub: one local socket per process,
// over which the program's representatives are made on the hub, their
// answers written, their values read, and the hub's requests (events)
// received.
//
// The hub is a program outside the suite that listens on a socket in the
// user's private runtime folder. Whoever reaches that socket can make the
// program open companies and run links, so the program talks only to a
// socket that no other user can have put there or can reach: the folder is
// a trusted runtime folder (rtl::TrustedRuntimeFolder), the socket belongs to
// the user and is closed to everybody else (no group or other bits), and the
// process at the other end runs as the same user.
//
// Frames: a big-endian uint32 byte count and a UTF-8 JSON object, at most
// kMaxFrameBytes. Program to hub:
//   {"t":"create","seq":n,"class":"{...}","iid":"{...}","events":"{...}"}
//   {"t":"put","obj":id,"pos":p,"name":"...","value":v}   (no answer)
//   {"t":"get","seq":n,"obj":id,"pos":p,"name":"..."}
//   {"t":"release","obj":id}                                (no answer)
//   {"t":"done","ev":k}                 (the event k has been handled)
// Hub to program:
//   {"t":"reply","seq":n,"obj":id} or {"t":"reply","seq":n,"value":v},
//   with "hr" (a failure code) and "error" (its text) instead when it failed
//   {"t":"event","ev":k,"obj":id,"dispid":d,"args":["...", ...]}
// The hub answers creates and gets also while one of its events is being
// handled (a handler may make representatives or read values); events that
// come while the program waits for an answer are handled after it.

#include "common/shell/helperfun.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

namespace hub
{

// Failure codes of the calls, as the hub's own codes are numbered.
enum THubCode : qint32 {
    hcUnavailable = qint32(0x800401E3), // no hub to be reached
    hcDisconnected = qint32(0x80010108), // the hub went away
    hcTimeout = qint32(0x8001011F), // the hub did not answer in time
    hcBadAnswer = qint32(0x80004005), // the answer was not what was asked
};

// The system's text for a failure code.
QString HubCodeText(qint32 code);

// A failed call: the code, the system's text for it and the call that failed.
class EOleError : public EAppError
{
public:
    EOleError(qint32 code, const QString &call, const QString &detail = QString());
    qint32 Code;
    QString Call;
};

// What a representative on the program's side hears from the hub.
class THubEventSink
{
public:
    virtual ~THubEventSink() = default;
    virtual void InvokeEvent(int dispId, const QStringList &args) = 0;
    // The hub went away: the object the sink stood for is gone.
    virtual void HubLost() = 0;
};

class THubConnection : public QObject
{
public:
    static constexpr int kMaxFrameBytes = 1 << 20;

    // The process's one connection.
    static THubConnection &Instance();

    // The hub's socket: "hub" in the folder "tolvar2com" of the user's
    // private runtime folder, unless another path is set (empty: that one).
    static QString DefaultSocketPath();
    static QString SocketPath();
    static void SetSocketPath(const QString &path);
    // How long a call waits for the hub's answer, connecting included (ms).
    static int CallTimeout();
    static void SetCallTimeout(int ms);

    // Why the socket at the path may not be talked to, or an empty text when
    // it may; path receives the checked path to use (links above resolved).
    static QString SocketRefusal(const QString &given, QString &path);

    bool Connected() const;
    // Connects when not connected; raises EOleError when the hub cannot be
    // reached or may not be trusted.
    void Open();
    // Drops the connection: every object made over it is gone.
    void Close();

    // Makes an object of the class on the hub and returns its number; the
    // sink hears its events until Release.
    int Create(const QString &classId, const QString &interfaceId, const QString &eventsId,
        THubEventSink *sink, const QString &call);
    void Release(int object);
    // Points the object's events at the sink (ConnectTo of an object made
    // elsewhere).
    void Attach(int object, THubEventSink *sink);
    // A write whose result nobody reads: nothing raises.
    void Put(int object, int position, const QString &name, const QJsonValue &value);
    // A read; raises EOleError when it fails.
    QJsonValue Get(int object, int position, const QString &name, const QString &call);

private:
    THubConnection();
    ~THubConnection() override;

    void send(const QJsonObject &message);
    // Reads what came; events are queued; false when the connection broke
    // or the hub sent what is no frame.
    bool readFrames();
    QJsonObject waitForReply(int seq, const QString &call);
    void dispatchPending();
    void lost();

    QLocalSocket *m_socket = nullptr;
    QByteArray m_buffer;
    QList<QJsonObject> m_replies;
    QList<QJsonObject> m_events;
    QHash<int, THubEventSink *> m_sinks;
    int m_seq = 0;
    int m_waiting = 0; // calls waiting for an answer
    bool m_dispatching = false;
};

} // namespace hub
