/*
 * Serves HTTP on a thread of its own while the test's thread records answers and reads back what
 * came in. The constructor returns once the port is known; the thread then takes connections one
 * after another, and serve() reads a request, stores it, finds the answer by path and writes it.
 * Recorded answers and stored requests are shared by both threads under m_mutex. m_stop ends the
 * accepting, reading, delaying and streaming loops.
 */
#include "tests/support/web/httpstandin.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

namespace webstandin
{

Answer Json(const QByteArray &body)
{
    Answer answer;
    answer.body = body;
    answer.contentType = "application/json; charset=utf-8";
    return answer;
}

Answer Xml(const QByteArray &body)
{
    Answer answer;
    answer.body = body;
    answer.contentType = "text/xml; charset=utf-8";
    return answer;
}

namespace
{

// Splits first and decodes afterwards, so an encoded separator stays inside its value: "a=1%262&b"
// gives ("a", "1&2") and ("b", ""). An empty query returns early because split() would yield one
// empty item, a parameter nobody sent.
QList<std::pair<QString, QString>> pairsOf(const QByteArray &rawQuery)
{
    QList<std::pair<QString, QString>> pairs;
    if (rawQuery.isEmpty()) return pairs;
    for (const QByteArray &item : rawQuery.split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray name = equals < 0 ? item : item.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : item.mid(equals + 1);
        pairs.append({ QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value) });
    }
    return pairs;
}

qsizetype contentLength(const QByteArray &headers)
{
    for (const QByteArray &line : headers.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // 15 is the length of "content-length:". A missing or unreadable length ends up as 0, and
        // the request is then taken to have no body.
        if (trimmed.toLower().startsWith("content-length:")) return trimmed.mid(15).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

QStringList Request::values(const QString &name) const
{
    QStringList found;
    for (const auto &[key, value] : pairsOf(rawQuery))
        if (key == name) found << value;
    return found;
}

QString Request::value(const QString &name) const
{
    const QStringList found = values(name);
    return found.isEmpty() ? QString() : found.first();
}

QStringList Request::names() const
{
    QStringList names;
    for (const auto &pair : pairsOf(rawQuery))
        names << pair.first;
    return names;
}

HttpStandIn::HttpStandIn(QByteArray defaultContentType)
    : m_defaultContentType(std::move(defaultContentType))
{
    start();
    // Waits until run() has bound its port; url() would otherwise give port 0.
    m_ready.acquire();
}

HttpStandIn::~HttpStandIn()
{
    // The thread uses the members below, so it has to end before they are destroyed.
    m_stop = true;
    wait();
}

QString HttpStandIn::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void HttpStandIn::setAnswer(const QByteArray &path, const Answer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers[path] = answer;
}

QList<Request> HttpStandIn::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<Request> HttpStandIn::requests(const QByteArray &path) const
{
    QList<Request> found;
    // requests() locks and copies; taking m_mutex here as well would deadlock, since it is not
    // recursive.
    for (const Request &request : requests())
        if (request.path == path) found << request;
    return found;
}

void HttpStandIn::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

void HttpStandIn::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    m_ready.release();
    while (!m_stop) {
        // The short wait lets the loop look at m_stop about every 50 ms.
        if (!server.waitForNewConnection(50)) continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        serve(*socket);
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
        }
    }
}

void HttpStandIn::serve(QTcpSocket &socket)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    // False means the client has gone. A wait that brings no data still returns true, so the
    // calling loop checks m_stop and the clock again.
    const auto readSome = [&] {
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(50)) got += socket.readAll();
        return socket.state() != QAbstractSocket::UnconnectedState;
    };
    while (!m_stop && !got.contains("\r\n\r\n") && clock.elapsed() < 30000)
        if (!readSome()) return;
    const qsizetype end = got.indexOf("\r\n\r\n");
    if (end < 0) return;
    // Two of the four bytes are kept so that the last header line also ends in "\r\n".
    const QByteArray headers = got.left(end + 2);
    const qsizetype length = contentLength(headers);
    while (!m_stop && got.size() < end + 4 + length && clock.elapsed() < 30000)
        if (!readSome()) return;

    const QList<QByteArray> first = headers.left(headers.indexOf("\r\n")).split(' ');
    const QByteArray target = first.value(1);
    Request request;
    request.method = first.value(0);
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    request.headers = headers.mid(headers.indexOf("\r\n") + 2);
    request.body = got.mid(end + 4, length);

    Answer answer;
    {
        // The lock covers storing and lookup only, and the answer is copied. During a delay or
        // stall the test can already see the request.
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        auto recorded = m_answers.constFind(request.path);
        if (recorded != m_answers.constEnd()) {
            answer = *recorded;
        } else {
            answer.status = 404;
            answer.body = "no answer recorded for " + request.path;
        }
    }
    clock.restart();
    while (!m_stop && (answer.stall || clock.elapsed() < answer.delayMs)) {
        // No event loop runs on this thread, so this wait is also what notices a client that
        // disconnects.
        socket.waitForReadyRead(20);
        if (socket.state() == QAbstractSocket::UnconnectedState) return;
    }
    if (m_stop) return;

    const bool streamed = answer.streamBytes > 0;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status)
        + (answer.status < 300 ? " OK" : " Error")
        + "\r\nContent-Type: " + (answer.contentType.isEmpty() ? m_defaultContentType : answer.contentType)
        + "\r\n" + answer.headers;
    if (!streamed) head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (streamed) {
        socket.write(head);
        const QByteArray chunk(256 * 1024, 'x');
        // Whole chunks of 262144 bytes go out, each drained before the next: 300000 asked for
        // means two chunks.
        for (qint64 sent = 0; sent < answer.streamBytes && !m_stop; sent += chunk.size()) {
            socket.write(chunk);
            while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState)
                socket.waitForBytesWritten(1000);
            if (socket.state() != QAbstractSocket::ConnectedState) return;
        }
        return;
    }
    socket.write(head + answer.body);
    while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState
        && socket.waitForBytesWritten(5000)) { }
}

} // namespace webstandin
