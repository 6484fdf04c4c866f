#include "warehouse/channels/cardterminal/posxml.h"

#include "common/shell/helperfun.h"

#include <QMetaObject>
#include <QPointer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace cardterminal
{

namespace
{

constexpr int posConnectTimeoutMs = 10000;
// A terminal that takes no request for this long is as good as gone; the
// write must not hold the till for ever.
constexpr int posSendTimeoutSeconds = 10;
constexpr int posReaderWaitMs = 100;
constexpr int posTracedUnexpectedBytes = 4096;

QString posSystemText(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

// The terminal going away: closed, reset, aborted or shut down. Absorbed;
// the next request opens a new connection.
bool posIsClosedError(int error)
{
    return error == EPIPE || error == ECONNRESET || error == ECONNABORTED || error == ESHUTDOWN
        || error == ENOTCONN;
}

QString posConnectError(const QString &systemText)
{
    return QStringLiteral("Kaarditerminaliga ei saanud ühendust: ") + systemText;
}

QString posUnexpected(const QByteArray &bytes)
{
    QString text = QStringLiteral("######### unexpected response:\r\n")
        + QString::fromUtf8(bytes.left(posTracedUnexpectedBytes));
    if (bytes.size() > posTracedUnexpectedBytes)
        text += QStringLiteral("\r\n... (kokku %1 baiti)").arg(bytes.size());
    return text;
}

int posSendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? ETIMEDOUT : errno;
        }
        sent += n;
    }
    return 0;
}

// The terminal has closed its side and nothing it sent is left unread.
bool posPeerClosed(int fd)
{
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && posIsClosedError(errno));
}

// 0 and the socket, or the error of the last address tried.
int posConnectTo(const addrinfo &address, int *fd)
{
    const int s = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (s < 0) return errno;
    const int flags = ::fcntl(s, F_GETFL, 0);
    ::fcntl(s, F_SETFL, flags | O_NONBLOCK);
    int error = 0;
    if (::connect(s, address.ai_addr, address.ai_addrlen) < 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd p { s, POLLOUT, 0 };
            int r;
            do {
                r = ::poll(&p, 1, posConnectTimeoutMs);
            } while (r < 0 && errno == EINTR);
            if (r == 0) {
                error = ETIMEDOUT;
            } else if (r < 0) {
                error = errno;
            } else {
                socklen_t length = sizeof error;
                if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) < 0) error = errno;
            }
        }
    }
    if (error != 0) {
        ::close(s);
        return error;
    }
    ::fcntl(s, F_SETFL, flags & ~O_NONBLOCK);
    const int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    timeval limit { posSendTimeoutSeconds, 0 };
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    *fd = s;
    return 0;
}

QString posNumericAddress(const addrinfo &address)
{
    char host[NI_MAXHOST];
    char port[NI_MAXSERV];
    if (::getnameinfo(address.ai_addr, address.ai_addrlen, host, sizeof host, port, sizeof port,
            NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return QString();
    return QString::fromLatin1(host) + u':' + QString::fromLatin1(port);
}

} // namespace

struct TPosXMLIdTCP::TImpl {
    // One connection and its reader thread.
    struct TLink {
        int fd = -1;
        quint64 id = 0;
        std::thread reader;
        std::atomic<bool> stop { false };
        // Set by whichever side ends the connection first (the reader when
        // the terminal goes, the main thread on Disconnect): that side
        // traces the end and raises the no-answer event, once.
        std::atomic<bool> closing { false };
        std::atomic<bool> answered { false };
    };

    std::unique_ptr<TLink> link;
    quint64 lastId = 0;
    // The receive buffer and nothing else.
    std::mutex bufferLock;
    QByteArray buffer;
    // Keeps a request's write and its SEND entry together, so the trace
    // never shows an answer before the request it answers.
    std::mutex orderLock;
    std::atomic<bool> traceData { false };

    static void Read(TPosXMLIdTCP *self, TLink *link);
    // False when the buffer would pass the cap (the bytes are then dropped).
    static bool Received(TPosXMLIdTCP *self, TLink *link, const QByteArray &bytes);
    static void Ended(TPosXMLIdTCP *self, TLink *link, const QString &why);
    // The main thread's end of the connection. Without the no-answer event
    // when the caller gets an error instead.
    static void Close(TPosXMLIdTCP *self, bool noAnswerEvent);
};

bool TPosXMLIdTCP::TImpl::Received(TPosXMLIdTCP *self, TLink *link, const QByteArray &bytes)
{
    TImpl &d = *self->d;
    std::lock_guard order(d.orderLock);
    link->answered = true;
    if (d.traceData) {
        self->TraceText(QStringLiteral("######### RECEIVE"));
        self->TraceText(QString::fromUtf8(bytes));
    }
    QByteArray dropped;
    {
        std::lock_guard lock(d.bufferLock);
        if (d.buffer.size() + bytes.size() > PosXMLMaxMessageBytes) {
            dropped = d.buffer + bytes;
            d.buffer.clear();
        } else {
            d.buffer += bytes;
        }
    }
    if (!dropped.isEmpty()) {
        self->TraceText(posUnexpected(dropped));
        return false;
    }
    QMetaObject::invokeMethod(
        self, [self] { self->ProcessReceived(); }, Qt::QueuedConnection);
    return true;
}

void TPosXMLIdTCP::TImpl::Ended(TPosXMLIdTCP *self, TLink *link, const QString &why)
{
    if (link->closing.exchange(true)) return;
    if (!why.isEmpty()) self->TraceText(why);
    self->TraceText(QStringLiteral("###### Katkestan ühenduse."));
    // The main thread closes the socket; shutting it down here is what a
    // disconnect without notice to the terminal amounts to.
    ::shutdown(link->fd, SHUT_RDWR);
    self->TraceText(QStringLiteral("###### Ühendus katkestatud."));
    if (!link->answered) {
        self->TraceText(QStringLiteral("LAST SESSION: NO ANSWER FROM SERVER"));
        QMetaObject::invokeMethod(
            self, [self] { self->NoAnswer(); }, Qt::QueuedConnection);
    }
    const quint64 id = link->id;
    QMetaObject::invokeMethod(
        self, [self, id] { self->ReaderEnded(id); }, Qt::QueuedConnection);
}

void TPosXMLIdTCP::TImpl::Read(TPosXMLIdTCP *self, TLink *link)
{
    std::vector<char> chunk(64 * 1024);
    QString why;
    while (!link->stop) {
        pollfd p { link->fd, POLLIN, 0 };
        const int r = ::poll(&p, 1, posReaderWaitMs);
        if (link->stop) return;
        if (r == 0) continue;
        if (r < 0) {
            if (errno == EINTR) continue;
            why = posSystemText(errno);
            break;
        }
        const ssize_t n = ::recv(link->fd, chunk.data(), chunk.size(), 0);
        if (n > 0) {
            if (Received(self, link, QByteArray(chunk.data(), qsizetype(n)))) continue;
            why = QStringLiteral("Terminal saatis rohkem kui %1 baiti vastust.").arg(PosXMLMaxMessageBytes);
            break;
        }
        if (n == 0) {
            why = QStringLiteral("Terminal sulges ühenduse.");
            break;
        }
        if (errno == EINTR || errno == EAGAIN) continue;
        why = posSystemText(errno);
        break;
    }
    if (link->stop) return;
    Ended(self, link, why);
}

TPosXMLIdTCP::TPosXMLIdTCP(const QString &url, QObject *parent)
    : TPosXML(parent)
    , d(std::make_unique<TImpl>())
{
    Url = url;
}

TPosXMLIdTCP::~TPosXMLIdTCP()
{
    Disconnect();
}

bool TPosXMLIdTCP::Connected() const
{
    return d->link && !d->link->closing;
}

void TPosXMLIdTCP::TraceText(const QString &text)
{
    // Always queued, from either thread: the entries keep the order of the
    // events they describe, and the trace hook is read as it stands when an
    // entry is written.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (OnTrace && TraceEnabled) OnTrace(this, text);
        },
        Qt::QueuedConnection);
}

void TPosXMLIdTCP::Connect()
{
    // A port that is no number raises here, before anything is sent.
    const TPosXMLAddress address = ParsePosXMLUrl(Url);
    TraceText(QStringLiteral("###### Otsin aadressi %1.").arg(address.host));
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray host = address.host.toUtf8();
    const QByteArray port = QByteArray::number(address.port);
    const int lookup
        = ::getaddrinfo(host.isEmpty() ? nullptr : host.constData(), port.constData(), &hints, &found);
    if (lookup != 0) {
        const QString message
            = lookup == EAI_SYSTEM ? posSystemText(errno) : QString::fromLocal8Bit(gai_strerror(lookup));
        TraceText(message);
        throw EAppError(posConnectError(message));
    }
    int fd = -1;
    int error = 0;
    for (addrinfo *a = found; a && fd < 0; a = a->ai_next) {
        TraceText(QStringLiteral("###### Ühendun: %1.").arg(posNumericAddress(*a)));
        error = posConnectTo(*a, &fd);
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        const QString message = posSystemText(error);
        TraceText(message);
        throw EAppError(posConnectError(message));
    }
    TraceText(QStringLiteral("###### Ühendatud."));
    d->link = std::make_unique<TImpl::TLink>();
    d->link->fd = fd;
    d->link->id = ++d->lastId;
    d->link->reader = std::thread(&TImpl::Read, this, d->link.get());
}

void TPosXMLIdTCP::Send(const QByteArray &request)
{
    // The terminal may have closed the connection after its last answer
    // without the reader having seen it yet: the request goes on a new one.
    if (d->link && (d->link->closing || posPeerClosed(d->link->fd))) Disconnect();
    d->traceData = TraceEnabled;
    const QByteArray wrapped = WrapHttpPost(request);
    if (!d->link) Connect();
    int error = 0;
    {
        std::lock_guard order(d->orderLock);
        error = posSendAll(d->link->fd, wrapped);
        if (error == 0 && TraceEnabled) {
            TraceText(QStringLiteral("######### SEND"));
            TraceText(QString::fromUtf8(wrapped));
        }
    }
    if (error == 0) return;
    const QString message = posSystemText(error);
    TraceText(message);
    const bool absorbed = posIsClosedError(error);
    TImpl::Close(this, absorbed);
    if (!absorbed) throw EAppError(posConnectError(message));
}

void TPosXMLIdTCP::Disconnect()
{
    TImpl::Close(this, true);
}

void TPosXMLIdTCP::TImpl::Close(TPosXMLIdTCP *self, bool noAnswerEvent)
{
    TImpl &d = *self->d;
    if (!d.link) return;
    std::unique_ptr<TLink> link = std::move(d.link);
    const bool ours = !link->closing.exchange(true);
    if (ours) self->TraceText(QStringLiteral("###### Katkestan ühenduse."));
    link->stop = true;
    ::shutdown(link->fd, SHUT_RDWR);
    if (link->reader.joinable()) link->reader.join();
    ::close(link->fd);
    if (!ours) return;
    self->TraceText(QStringLiteral("###### Ühendus katkestatud."));
    if (!link->answered) {
        self->TraceText(QStringLiteral("LAST SESSION: NO ANSWER FROM SERVER"));
        if (noAnswerEvent)
            QMetaObject::invokeMethod(
                self, [self] { self->NoAnswer(); }, Qt::QueuedConnection);
    }
}

void TPosXMLIdTCP::ReaderEnded(quint64 id)
{
    if (!d->link || d->link->id != id) return;
    std::unique_ptr<TImpl::TLink> link = std::move(d->link);
    if (link->reader.joinable()) link->reader.join();
    ::close(link->fd);
}

void TPosXMLIdTCP::HandleAnswer(const QByteArray *body)
{
    // Runs from the event loop: an error of the answer's handler must not
    // unwind through it.
    try {
        ProcessResponse(body);
    } catch (const EAppError &e) {
        TraceText(QStringLiteral("Viga: ") + e.message());
    } catch (const std::exception &e) {
        TraceText(QStringLiteral("Viga: ") + QString::fromUtf8(e.what()));
    }
}

void TPosXMLIdTCP::ProcessReceived()
{
    // One message at a time, taken off the front under the lock: a handler
    // that runs a modal loop lets the next ProcessReceived go on with the
    // messages behind it, still in order.
    QPointer<TPosXMLIdTCP> alive(this);
    for (;;) {
        TPosXMLFrame frame;
        QByteArray dropped;
        {
            std::lock_guard lock(d->bufferLock);
            frame = SplitPosXMLFrame(d->buffer);
            if (frame.kind == TPosXMLFrame::Complete) {
                d->buffer.remove(0, frame.consumed);
            } else if (frame.kind == TPosXMLFrame::Unexpected) {
                dropped = d->buffer;
                d->buffer.clear();
            }
        }
        if (frame.kind == TPosXMLFrame::Incomplete) return;
        if (frame.kind == TPosXMLFrame::Unexpected) {
            TraceText(posUnexpected(dropped));
            Disconnect();
            return;
        }
        HandleAnswer(&frame.body);
        if (!alive) return;
    }
}

void TPosXMLIdTCP::NoAnswer()
{
    HandleAnswer(nullptr);
}

} // namespace cardterminal
