/*
 * Plays a payment terminal that speaks PosXML over HTTP on a local port, and builds the messages
 * it sends. A thread serves one connection at a time: it cuts the incoming bytes into requests,
 * records each, and answers from the replies queued for its operation or else from the fallback
 * function. The test's thread never touches the socket; it leaves replies and pushed bytes in
 * queues under the mutex and sets atomic flags, which the serving loop looks at between short
 * waits. The constructor waits for the port, and the destructor for the thread's end.
 */
#include "tests/support/posxml/posxmlstandin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QQueue>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamReader>

#include <memory>

namespace posxmlstandin
{

// The length counts bytes, so the body must already be encoded: a letter that takes two bytes in
// UTF-8 counts as two.
QByteArray HttpMessage(const QByteArray &xmlBody)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
        + QByteArray::number(xmlBody.size()) + "\r\n\r\n" + xmlBody;
}

QByteArray PosXMLMessage(const QString &name, const QString &childrenXml)
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside the children stays as
    // it is. The children must be finished XML; psiElement() does the escaping.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PosXML version=\"7.2.0\"><%1>%2</%1></PosXML>")
        .arg(name, childrenXml)
        .toUtf8();
}

namespace
{

QString psiElement(const QString &name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, value.toHtmlEscaped());
}

QString psiElement(const QString &name, qint64 value)
{
    return psiElement(name, QString::number(value));
}

// The operation element of a request: the root's first child element.
QString psiOperation(const QByteArray &body)
{
    // In a PosXML root with a child X, the root brings depth to 1 and X to 2, so "X" is returned.
    // Malformed XML ends the loop as well, and without a second level the result is empty.
    QXmlStreamReader reader(body);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth == 2) return reader.name().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return QString();
}

qsizetype psiContentLength(const QByteArray &header)
{
    for (const QByteArray &line : header.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // The name matches in any letter case, and 15 is the length of "content-length:" with its
        // colon. Without the header the length is 0, so the request ends with its head.
        if (trimmed.toLower().startsWith("content-length:")) return trimmed.mid(15).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

QByteArray TransactionAnswer(const TTransactionAnswer &a)
{
    QString data = psiElement(QStringLiteral("Amount"), a.amount)
        + psiElement(QStringLiteral("CurrencyName"), a.currency)
        + psiElement(QStringLiteral("DateTime"), a.dateTime);
    // An empty reversal time leaves the element out altogether instead of sending it empty;
    // StanRev at 0 and an empty Reason are treated alike.
    if (!a.dateTimeRev.isEmpty()) data += psiElement(QStringLiteral("DateTimeRev"), a.dateTimeRev);
    data += psiElement(QStringLiteral("Stan"), a.stan);
    if (a.stanRev != 0) data += psiElement(QStringLiteral("StanRev"), a.stanRev);
    data += psiElement(QStringLiteral("SignatureRequired"), a.signatureRequired)
        + psiElement(QStringLiteral("HostAnswer"), a.hostAnswer)
        + psiElement(QStringLiteral("CardAction"), a.cardAction);
    const QString card = psiElement(QStringLiteral("PhysicalType"), a.physicalType)
        + psiElement(QStringLiteral("Pan"), a.pan);
    QString children = psiElement(QStringLiteral("ReturnCode"), a.returnCode);
    if (!a.reason.isEmpty()) children += psiElement(QStringLiteral("Reason"), a.reason);
    children += QStringLiteral("<TransactionData>%1</TransactionData><CardData>%2</CardData>").arg(data, card)
        + psiElement(QStringLiteral("CustReceipt"), a.custReceipt)
        + psiElement(QStringLiteral("MerchReceipt"), a.merchReceipt);
    return HttpMessage(PosXMLMessage(a.name, children));
}

// The terminal's thread: accepts one connection at a time and serves it
// until either side closes it. The test's calls reach the connection
// through queues under the lock, as its socket belongs to this thread.
struct TPosXMLStandIn::TImpl : public QThread {
    quint16 port = 0;
    QSemaphore ready;
    std::atomic<bool> stop { false };
    std::atomic<bool> connected { false };
    std::atomic<bool> closeRequested { false };
    std::atomic<int> connectionCount { 0 };
    std::atomic<int> requestCount { 0 };
    // Guards the reply and push queues and the three request records below; the counters and flags
    // above are atomic instead.
    mutable QMutex mutex;
    QHash<QString, QQueue<TReply>> replies;
    QQueue<QByteArray> pushes;
    QStringList operations;
    QList<QByteArray> raw;
    QList<QByteArray> bodies;
    // Points at the owner's function object, so a function assigned after construction is found
    // too.
    std::function<TReply(const QString &, const QByteArray &)> *fallback = nullptr;

    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        // Written before the semaphore is released, so the constructor's thread reads the finished
        // value.
        port = server.serverPort();
        ready.release();
        while (!stop) {
            if (!server.waitForNewConnection(20)) continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            if (!socket) continue;
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // A close asked for earlier must not end this new connection.
            closeRequested = false;
            ++connectionCount;
            connected = true;
            serve(*socket);
            connected = false;
            if (socket->state() != QAbstractSocket::UnconnectedState) {
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(500);
                socket->abort();
            }
            QMutexLocker lock(&mutex);
            // Pushes left over from the ended connection must not reach the next client.
            pushes.clear();
        }
    }

    // Blocks until the bytes have left Qt's buffer or the connection is gone; false means it is
    // gone.
    bool write(QTcpSocket &socket, const QByteArray &bytes)
    {
        socket.write(bytes);
        while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForBytesWritten(1000);
        return socket.state() == QAbstractSocket::ConnectedState;
    }

    // False when the connection is to end.
    bool answer(QTcpSocket &socket, const QString &operation, const QByteArray &body)
    {
        TReply reply;
        bool found = false;
        {
            // A queued reply is used up by one request, and comes before the fallback.
            QMutexLocker lock(&mutex);
            auto queued = replies.find(operation);
            if (queued != replies.end() && !queued->isEmpty()) {
                reply = queued->dequeue();
                found = true;
            }
        }
        // Called on the terminal's thread with the mutex free, so the function may itself queue
        // replies, which takes that mutex.
        if (!found && fallback && *fallback) {
            reply = (*fallback)(operation, body);
            found = true;
        }
        // With nothing to send, closeAfter still decides whether the connection goes on.
        if (!found || reply.silent) return !reply.closeAfter;
        for (qsizetype i = 0; i < reply.pieces.size(); ++i) {
            // The pause lies between pieces, not before the first: three pieces with pauseMs 100
            // take about 200 ms. Further requests wait meanwhile.
            if (i > 0 && reply.pauseMs > 0) QThread::msleep(reply.pauseMs);
            if (!write(socket, reply.pieces.at(i))) return false;
        }
        return !reply.closeAfter;
    }

    void serve(QTcpSocket &socket)
    {
        QByteArray got;
        while (!stop && !closeRequested) {
            QByteArray push;
            {
                QMutexLocker lock(&mutex);
                // One push is taken per pass and written outside the lock, so a slow client does
                // not block the test's calls.
                if (!pushes.isEmpty()) push = pushes.dequeue();
            }
            if (!push.isEmpty() && !write(socket, push)) return;
            if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(10)) got += socket.readAll();
            // Every whole request collected so far, by its Content-Length.
            for (;;) {
                // With the blank line found at 100 and a Content-Length of 20, the request is
                // whole at 124 bytes. Fewer stay in the buffer for the next pass; more belong to
                // the next request, which this loop takes up at once.
                const qsizetype end = got.indexOf("\r\n\r\n");
                if (end < 0) break;
                const qsizetype length = psiContentLength(got.left(end + 2));
                if (got.size() < end + 4 + length) break;
                const QByteArray rawRequest = got.left(end + 4 + length);
                const QByteArray body = got.mid(end + 4, length);
                got.remove(0, end + 4 + length);
                const QString operation = psiOperation(body);
                {
                    QMutexLocker lock(&mutex);
                    operations << operation;
                    raw << rawRequest;
                    bodies << body;
                }
                // Raised after the records are stored, so a test that waitForRequests() lets go
                // finds the request in operations() and bodies().
                ++requestCount;
                if (!answer(socket, operation, body)) return;
            }
            // Tested after the buffer is worked through, so a request sent just before the client
            // hung up is still recorded.
            if (socket.state() != QAbstractSocket::ConnectedState) return;
        }
    }
};

TPosXMLStandIn::TPosXMLStandIn()
    : d(new TImpl)
{
    // Set before the thread starts, as the thread reads it.
    d->fallback = &fallback;
    d->start();
    d->ready.acquire();
}

TPosXMLStandIn::~TPosXMLStandIn()
{
    // The thread uses the fields of d, so it must have ended before they are deleted.
    d->stop = true;
    d->wait();
    delete d;
}

quint16 TPosXMLStandIn::port() const
{
    return d->port;
}

QString TPosXMLStandIn::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(d->port);
}

void TPosXMLStandIn::reply(const QString &operation, const TReply &reply)
{
    // Replies to one operation go out in the order they were queued, one for each request.
    QMutexLocker lock(&d->mutex);
    d->replies[operation].enqueue(reply);
}

bool TPosXMLStandIn::push(const QByteArray &bytes)
{
    // Without a client nothing is queued. Otherwise the call polls for up to 5 seconds and gives
    // up early when the connection ends.
    if (!d->connected) return false;
    {
        QMutexLocker lock(&d->mutex);
        d->pushes.enqueue(bytes);
    }
    // Sent once the terminal's thread has taken it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        {
            QMutexLocker lock(&d->mutex);
            if (d->pushes.isEmpty()) return true;
        }
        if (!d->connected) return false;
        QThread::msleep(2);
    }
    return false;
}

void TPosXMLStandIn::closeConnection()
{
    // The serving loop sees the flag on its next pass; with no client connected the wait below
    // ends at once.
    d->closeRequested = true;
    QElapsedTimer clock;
    clock.start();
    while (d->connected && clock.elapsed() < 5000)
        QThread::msleep(2);
}

QStringList TPosXMLStandIn::operations() const
{
    QMutexLocker lock(&d->mutex);
    return d->operations;
}

QList<QByteArray> TPosXMLStandIn::rawRequests() const
{
    QMutexLocker lock(&d->mutex);
    return d->raw;
}

QList<QByteArray> TPosXMLStandIn::bodies() const
{
    QMutexLocker lock(&d->mutex);
    return d->bodies;
}

int TPosXMLStandIn::connections() const
{
    return d->connectionCount;
}

bool TPosXMLStandIn::waitForRequests(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (d->requestCount < count) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

} // namespace posxmlstandin
