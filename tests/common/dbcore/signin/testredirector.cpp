#include "tests/common/dbcore/signin/testredirector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

int listenOnLoopback(quint16 &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error("bind or listen failed");
    }
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

bool waitReadable(int fd, int ms)
{
    pollfd p { fd, POLLIN, 0 };
    return ::poll(&p, 1, ms) > 0;
}

} // namespace

TestRedirector::TestRedirector(Mode mode, quint16 key, qint32 handshakeNumber)
    : m_mode(mode)
    , m_key(key)
    , m_number(handshakeNumber)
{
    m_listener = listenOnLoopback(m_port);
    m_thread = std::thread([this] { run(); });
}

TestRedirector::~TestRedirector()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

QString TestRedirector::server() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

TSignatureReq2 TestRedirector::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

void TestRedirector::run()
{
    while (!m_stop) {
        if (!waitReadable(m_listener, 20)) continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) continue;
        ++m_connections;
        serve(client);
        ::close(client);
    }
}

void TestRedirector::serve(int client)
{
    QByteArray request;
    while (request.size() < TSignatureReq2::Size && !m_stop) {
        if (!waitReadable(client, 20)) continue;
        char buffer[TSignatureReq2::Size];
        const ssize_t n = ::recv(client, buffer, size_t(TSignatureReq2::Size - request.size()), 0);
        if (n <= 0) return;
        request.append(buffer, int(n));
    }
    TSignatureReq2 record;
    if (!TSignatureReq2::fromBytes(request, record)) return;
    {
        std::lock_guard lock(m_mutex);
        m_lastRequest = record;
    }
    if (!redirector::IsValidRequest(record)) {
        ++m_badRequests;
        return;
    }
    switch (m_mode) {
    case Mode::Answer: {
        const QByteArray reply = redirector::MakeReply(record, m_key, m_number, 0x1234ABCD).toBytes();
        ::send(client, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
        break;
    }
    case Mode::Short:
        ::send(client, "\1\2\3\4\5", 5, MSG_NOSIGNAL);
        break;
    case Mode::Silent:
        // Holds the connection open until the test ends.
        while (!m_stop)
            if (waitReadable(client, 20)) {
                char c;
                if (::recv(client, &c, 1, 0) <= 0) break;
            }
        break;
    }
}

quint16 closedPort()
{
    quint16 port = 0;
    ::close(listenOnLoopback(port));
    return port;
}
