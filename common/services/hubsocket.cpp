#include "common/services/hubsocket.h"

#include "platform/rtl/runtimefolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtEndian>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hub
{

namespace
{

struct HubSettings {
    QString socketPath;
    int callTimeout = 3000;
};

HubSettings &hubSettings()
{
    static HubSettings s;
    return s;
}

} // namespace

QString HubCodeText(qint32 code)
{
    switch (code) {
    case hcUnavailable:
        return QStringLiteral("Automaatikakeskus ei ole saadaval");
    case hcDisconnected:
        return QStringLiteral("Ühendus automaatikakeskusega katkes");
    case hcTimeout:
        return QStringLiteral("Automaatikakeskus ei vastanud");
    case hcBadAnswer:
        return QStringLiteral("Automaatikakeskuse vastus on vigane");
    default:
        return QStringLiteral("Automaatikakeskuse viga %1")
            .arg(QStringLiteral("0x%1").arg(quint32(code), 8, 16, QLatin1Char('0')).toUpper());
    }
}

static QString oleErrorText(qint32 code, const QString &call, const QString &detail)
{
    QString text = HubCodeText(code);
    if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
    if (!call.isEmpty()) text += QStringLiteral(" (") + call + QLatin1Char(')');
    return text;
}

EOleError::EOleError(qint32 code, const QString &call, const QString &detail)
    : EAppError(oleErrorText(code, call, detail))
    , Code(code)
    , Call(call)
{
}

// --- settings -----------------------------------------------------------------

QString THubConnection::DefaultSocketPath()
{
    const QString runtime = rtl::UserRuntimeFolder();
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/tolvar2com/hub");
}

QString THubConnection::SocketPath()
{
    const QString &set = hubSettings().socketPath;
    return set.isEmpty() ? DefaultSocketPath() : set;
}

void THubConnection::SetSocketPath(const QString &path)
{
    hubSettings().socketPath = path;
}

int THubConnection::CallTimeout()
{
    return hubSettings().callTimeout;
}

void THubConnection::SetCallTimeout(int ms)
{
    hubSettings().callTimeout = ms > 0 ? ms : 3000;
}

QString THubConnection::SocketRefusal(const QString &given, QString &path)
{
    path.clear();
    if (given.isEmpty()) return QStringLiteral("the user has no private runtime folder");
    const QFileInfo info(given);
    const QString folder = rtl::TrustedRuntimeFolder(info.absolutePath());
    if (folder.isEmpty()) return QStringLiteral("the folder of %1 is not the user's own").arg(given);
    const QString checked = folder + QLatin1Char('/') + info.fileName();
    struct stat st {
    };
    if (::lstat(QFile::encodeName(checked).constData(), &st) != 0) return QStringLiteral("no hub runs");
    if (!S_ISSOCK(st.st_mode)) return QStringLiteral("%1 is not a socket").arg(checked);
    if (st.st_uid != ::geteuid()) return QStringLiteral("%1 belongs to another user").arg(checked);
    if ((st.st_mode & 077) != 0) return QStringLiteral("%1 is open to other users").arg(checked);
    path = checked;
    return QString();
}

// --- the connection -------------------------------------------------------------

THubConnection &THubConnection::Instance()
{
    static THubConnection connection;
    return connection;
}

THubConnection::THubConnection() = default;

THubConnection::~THubConnection()
{
    // The process ends: the sinks are gone already or go now; nobody is told.
    m_sinks.clear();
    delete m_socket;
}

bool THubConnection::Connected() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

void THubConnection::Open()
{
    if (Connected()) return;
    Close();
    QString path;
    const QString refusal = SocketRefusal(SocketPath(), path);
    if (!refusal.isEmpty()) throw EOleError(hcUnavailable, QString(), refusal);

    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (!socket->waitForConnected(CallTimeout()))
        throw EOleError(hcUnavailable, QString(), socket->errorString());
    struct ucred cred {
    };
    socklen_t length = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || cred.uid != ::geteuid()) {
        socket->abort();
        throw EOleError(hcUnavailable, QString(), QStringLiteral("the hub runs as another user"));
    }
    m_socket = socket.release();
    QObject::connect(m_socket, &QLocalSocket::readyRead, this, [this] {
        // A call that waits reads for itself.
        if (m_waiting > 0) return;
        if (!readFrames()) {
            lost();
            return;
        }
        dispatchPending();
    });
    QObject::connect(m_socket, &QLocalSocket::disconnected, this, [this] {
        if (m_waiting == 0) QTimer::singleShot(0, this, [this] { lost(); });
    });
}

void THubConnection::Close()
{
    if (!m_socket) return;
    QLocalSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_buffer.clear();
    m_replies.clear();
    m_events.clear();
    const QHash<int, THubEventSink *> sinks = std::exchange(m_sinks, {});
    for (THubEventSink *sink : sinks)
        sink->HubLost();
}

void THubConnection::lost()
{
    Close();
}

// Codes come as numbers of either sign (0x80004005 or -2147467259).
static qint32 replyCode(const QJsonObject &reply)
{
    return qint32(quint32(qint64(reply.value(QLatin1String("hr")).toDouble())));
}

void THubConnection::send(const QJsonObject &message)
{
    if (!Connected()) return;
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    char size[4];
    qToBigEndian(quint32(body.size()), size);
    m_socket->write(size, 4);
    m_socket->write(body);
    QDeadlineTimer deadline(CallTimeout());
    while (m_socket && m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(int(deadline.remainingTime()))) break;
    }
}

bool THubConnection::readFrames()
{
    if (!m_socket) return false;
    m_buffer += m_socket->readAll();
    while (m_buffer.size() >= 4) {
        const quint32 size = qFromBigEndian<quint32>(m_buffer.constData());
        if (size > quint32(kMaxFrameBytes)) return false;
        if (m_buffer.size() < qsizetype(4 + size)) break;
        QJsonParseError error {};
        const QJsonDocument doc = QJsonDocument::fromJson(m_buffer.mid(4, size), &error);
        m_buffer.remove(0, 4 + size);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
        const QJsonObject message = doc.object();
        const QString kind = message.value(QLatin1String("t")).toString();
        if (kind == QLatin1String("reply"))
            m_replies.append(message);
        else if (kind == QLatin1String("event"))
            m_events.append(message);
        // Anything else is of a later hub: passed over.
    }
    return true;
}

QJsonObject THubConnection::waitForReply(int seq, const QString &call)
{
    ++m_waiting;
    struct Done {
        int &n;
        ~Done() { --n; }
    } done { m_waiting };
    QDeadlineTimer deadline(CallTimeout());
    for (;;) {
        for (qsizetype i = 0; i < m_replies.size(); ++i)
            if (m_replies[i].value(QLatin1String("seq")).toInt() == seq) {
                QJsonObject reply = m_replies.takeAt(i);
                if (!m_events.isEmpty()) QTimer::singleShot(0, this, [this] { dispatchPending(); });
                return reply;
            }
        if (!Connected()) {
            QTimer::singleShot(0, this, [this] { Close(); });
            throw EOleError(hcDisconnected, call);
        }
        if (deadline.hasExpired()) throw EOleError(hcTimeout, call);
        if (m_socket->bytesAvailable() == 0) m_socket->waitForReadyRead(int(deadline.remainingTime()));
        if (!readFrames()) {
            // What is no frame ends the connection: nothing after it can
            // be trusted to be in step.
            QTimer::singleShot(0, this, [this] { Close(); });
            throw EOleError(hcBadAnswer, call);
        }
    }
}

void THubConnection::dispatchPending()
{
    if (m_dispatching) return;
    m_dispatching = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done { m_dispatching };
    while (!m_events.isEmpty() && m_waiting == 0) {
        const QJsonObject event = m_events.takeFirst();
        const int object = event.value(QLatin1String("obj")).toInt();
        const int dispId = event.value(QLatin1String("dispid")).toInt();
        QStringList args;
        for (const QJsonValue &arg : event.value(QLatin1String("args")).toArray())
            args << (arg.isString() ? arg.toString() : arg.toVariant().toString());
        if (THubEventSink *sink = m_sinks.value(object)) {
            try {
                sink->InvokeEvent(dispId, args);
            } catch (...) {
                // What a handler raises is its own failure, not the hub's:
                // the hub gets its answer (the status written so far).
            }
        }
        QJsonObject doneMessage;
        doneMessage.insert(QLatin1String("t"), QStringLiteral("done"));
        doneMessage.insert(QLatin1String("ev"), event.value(QLatin1String("ev")));
        send(doneMessage);
    }
}

int THubConnection::Create(const QString &classId, const QString &interfaceId, const QString &eventsId,
    THubEventSink *sink, const QString &call)
{
    Open();
    const int seq = ++m_seq;
    QJsonObject message;
    message.insert(QLatin1String("t"), QStringLiteral("create"));
    message.insert(QLatin1String("seq"), seq);
    message.insert(QLatin1String("class"), classId);
    message.insert(QLatin1String("iid"), interfaceId);
    if (!eventsId.isEmpty()) message.insert(QLatin1String("events"), eventsId);
    send(message);
    const QJsonObject reply = waitForReply(seq, call);
    if (reply.contains(QLatin1String("hr")))
        throw EOleError(replyCode(reply), call, reply.value(QLatin1String("error")).toString());
    const QJsonValue object = reply.value(QLatin1String("obj"));
    if (!object.isDouble() || object.toInt() <= 0) throw EOleError(hcBadAnswer, call);
    if (sink) m_sinks.insert(object.toInt(), sink);
    return object.toInt();
}

void THubConnection::Attach(int object, THubEventSink *sink)
{
    if (sink)
        m_sinks.insert(object, sink);
    else
        m_sinks.remove(object);
}

void THubConnection::Release(int object)
{
    m_sinks.remove(object);
    if (!Connected()) return;
    QJsonObject message;
    message.insert(QLatin1String("t"), QStringLiteral("release"));
    message.insert(QLatin1String("obj"), object);
    send(message);
}

void THubConnection::Put(int object, int position, const QString &name, const QJsonValue &value)
{
    if (!Connected()) return;
    QJsonObject message;
    message.insert(QLatin1String("t"), QStringLiteral("put"));
    message.insert(QLatin1String("obj"), object);
    message.insert(QLatin1String("pos"), position);
    message.insert(QLatin1String("name"), name);
    message.insert(QLatin1String("value"), value);
    send(message);
}

QJsonValue THubConnection::Get(int object, int position, const QString &name, const QString &call)
{
    if (!Connected()) throw EOleError(hcDisconnected, call);
    const int seq = ++m_seq;
    QJsonObject message;
    message.insert(QLatin1String("t"), QStringLiteral("get"));
    message.insert(QLatin1String("seq"), seq);
    message.insert(QLatin1String("obj"), object);
    message.insert(QLatin1String("pos"), position);
    message.insert(QLatin1String("name"), name);
    send(message);
    const QJsonObject reply = waitForReply(seq, call);
    if (reply.contains(QLatin1String("hr")))
        throw EOleError(replyCode(reply), call, reply.value(QLatin1String("error")).toString());
    if (!reply.contains(QLatin1String("value"))) throw EOleError(hcBadAnswer, call);
    return reply.value(QLatin1String("value"));
}

} // namespace hub
