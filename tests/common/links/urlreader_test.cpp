/*
 * Runs the WinInetHelper functions against small local TCP servers and checks what they append,
 * send, throw and refuse. Each CannedServer answers on its own thread while the call blocks the
 * test; the test then compares the bytes it got, or the EUrlReadError it caught, with the prepared
 * reply and reads back the recorded request. Output is often started with "ees", so that a failed
 * read shows whether anything was written to it. Time-outs, the reader's handle and the
 * TOLVAR_LOOPBACK_ONLY variable belong to the whole process, so the fixture and a scope object
 * restore them.
 */
#include "common/shell/urlreader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>

namespace
{

// A web server on 127.0.0.1 that answers every request with one canned
// reply, or holds the connection and never answers. It runs on a thread of
// its own because the reader blocks the test's thread.
class CannedServer : public QThread
{
public:
    // Returns only when the thread has its port, so url() gives a usable address as soon as the
    // object exists. With streamBytes above zero the reply is just the head, and filler bytes
    // follow it whatever answer says.
    explicit CannedServer(QByteArray reply, bool answer = true, qint64 streamBytes = 0)
        : m_reply(std::move(reply))
        , m_answer(answer)
        , m_streamBytes(streamBytes)
    {
        start();
        m_ready.acquire();
    }
    ~CannedServer() override
    {
        // The loops that wait for a connection, for the rest of a request or on a held connection
        // test this flag between waits of 50 ms. The thread must have ended before the members it
        // uses are destroyed, hence the wait().
        m_stop = true;
        wait();
    }
    QString url(const QString &path = "/") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    QByteArray request() const
    {
        QMutexLocker lock(&m_mutex);
        return m_request;
    }
    int requestCount() const
    {
        QMutexLocker lock(&m_mutex);
        return m_count;
    }

protected:
    void run() override
    {
        // Created here and not in the constructor, because Qt sockets belong to the thread that
        // makes them. The thread runs no event loop; the waitFor calls do all the work.
        QTcpServer server;
        // Port 0 lets the system choose a free port, so several servers can live in one test.
        server.listen(QHostAddress::LocalHost, 0);
        // The port is stored before the semaphore is released, and the constructor acquires it
        // before anybody can call url(). That order is what lets the test's thread read the field
        // without a lock.
        m_port = server.serverPort();
        m_ready.release();
        while (!m_stop) {
            if (!server.waitForNewConnection(50)) continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray got;
            // A request may come in several pieces, so bytes are gathered until the blank line
            // that ends its head.
            while (!m_stop && !got.contains("\r\n\r\n")) {
                if (socket->waitForReadyRead(50)) got += socket->readAll();
            }
            // A POST's body, as long as its header says.
            const qsizetype end = got.indexOf("\r\n\r\n") + 4;
            // Header names are matched in either case. A head of 120 bytes with a length of 30 is
            // read until 150 bytes are there; without the header, as in a GET, the body size is 0
            // and nothing more is awaited.
            static const QRegularExpression lengthLine(QStringLiteral("(?i)\r\ncontent-length: *([0-9]+)"));
            const QRegularExpressionMatch length = lengthLine.match(QString::fromLatin1(got.left(end)));
            const qsizetype bodySize = length.hasMatch() ? length.captured(1).toLongLong() : 0;
            while (!m_stop && got.size() < end + bodySize)
                if (socket->waitForReadyRead(50)) got += socket->readAll();
            {
                // Recorded before any reply goes out, so a test that has its answer can already
                // read the request that led to it.
                QMutexLocker lock(&m_mutex);
                m_request = got;
                ++m_count;
            }
            if (m_streamBytes > 0) {
                // The reply's head, then its body until the client stops
                // taking it.
                socket->write(m_reply);
                const QByteArray chunk(256 * 1024, 'x');
                // Each chunk is drained before the next is queued, so little piles up in the
                // socket and a client that hangs up is noticed soon. Chunks are sent whole, so the
                // total may pass m_streamBytes by less than 256 KiB.
                for (qint64 sent = 0;
                     sent < m_streamBytes && socket->state() == QAbstractSocket::ConnectedState;
                     sent += chunk.size()) {
                    socket->write(chunk);
                    while (socket->bytesToWrite() > 0 && socket->state() == QAbstractSocket::ConnectedState)
                        socket->waitForBytesWritten(1000);
                }
                socket->abort();
            } else if (m_answer) {
                socket->write(m_reply);
                socket->waitForBytesWritten(2000);
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
            } else {
                // Not a byte is sent and the connection stays open until the destructor, so only
                // the client's own limit can end the request.
                while (!m_stop)
                    socket->waitForReadyRead(50);
            }
        }
    }

private:
    QByteArray m_reply;
    bool m_answer;
    qint64 m_streamBytes;
    int m_count = 0;
    quint16 m_port = 0;
    QSemaphore m_ready;
    std::atomic<bool> m_stop { false };
    // Guards m_request and m_count, which the server's thread changes while a test may be reading
    // them. It is mutable so that the const getters can lock it.
    mutable QMutex m_mutex;
    QByteArray m_request;
};

// The length is counted in bytes, not letters: "Tänav" is 5 letters but 6 bytes in UTF-8.
QByteArray reply(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Settings of the reader are program-wide: every test puts them back.
class UrlReader : public testing::Test
{
protected:
    void SetUp() override { WinInetHelper_SetTimeouts(5000, 120000); }
    // Runs also when a failed ASSERT ended the test early, so limits shortened in one test do not
    // reach the next.
    void TearDown() override
    {
        WinInetHelper_SetTimeouts(5000, 120000);
        WinInetHelper_CloseHandle();
    }
};

TEST_F(UrlReader, TheBodyIsAppendedAsItCame)
{
    const QByteArray body = QStringLiteral("Tänav 5, Tõrva vald\nŠokolaadi põik\n").toUtf8();
    CannedServer server(reply("200 OK", body));

    QByteArray stream = "ees:";
    WinInetHelper_GetURLData(server.url("/otsi?q=t%C3%A4nav"), stream);
    EXPECT_EQ(stream, "ees:" + body);
    // The first 4 bytes are the "ees:" that was there before the call.
    EXPECT_EQ(QString::fromUtf8(stream.mid(4)), QStringLiteral("Tänav 5, Tõrva vald\nŠokolaadi põik\n"));
    EXPECT_TRUE(server.request().startsWith("GET /otsi?q=t%C3%A4nav HTTP/1.1\r\n"))
        << server.request().constData();

    // The same through a device, and again after the handle was closed.
    WinInetHelper_CloseHandle();
    QByteArray bytes = "ees:";
    QBuffer device(&bytes);
    // Append starts writing behind the bytes already in the buffer; without it the body would
    // overwrite "ees:" from position 0.
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Append));
    WinInetHelper_GetURLData(server.url(), device);
    EXPECT_EQ(bytes, "ees:" + body);
}

TEST_F(UrlReader, AnEmptyBodyLeavesTheStreamUnchanged)
{
    CannedServer server(reply("200 OK", ""));
    QByteArray stream = "ees";
    WinInetHelper_GetURLData(server.url(), stream);
    EXPECT_EQ(stream, "ees");
}

struct Failure {
    const char *what;
    int code; // the transfer library's code
    int httpStatus;
    const char *inMessage;
};

// Reads the address and hands back the error, so that the caller can check it outside the catch
// block. If nothing is thrown, it records a test failure and returns an error made of zeros, and
// the caller's checks still run.
EUrlReadError failureOf(const QString &address, QByteArray &stream)
{
    try {
        WinInetHelper_GetURLData(address, stream);
    } catch (const EUrlReadError &e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << qPrintable(address);
    return EUrlReadError(0, 0, QString());
}

TEST_F(UrlReader, FailuresRaiseWithCodeAndTextAndLeaveTheStream)
{
    CannedServer notFound(reply("404 Not Found", "<html>ei leitud</html>"));
    quint16 closedPort = 0;
    {
        // The probe gets a free port and gives it up at the end of the block, so the request below
        // goes to a port where nobody is expected to listen.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort);

    struct Case {
        QString address;
        int code;
        int httpStatus;
        QString inMessage;
    };
    // Only the first case has an HTTP status, because only there did a server answer. Its page has
    // a body too, and the stream check below shows that the body of a failed read is not appended.
    const Case cases[] = {
        { notFound.url("/puudub"), 22, 404, "404" },
        { refused, 7, 0, refused },
        { "file:///etc/passwd", 1, 0, "file:///etc/passwd" },
        { "", 1, 0, "Vigane veebiaadress" },
    };
    for (const Case &c : cases) {
        QByteArray stream = "ees";
        const EUrlReadError e = failureOf(c.address, stream);
        EXPECT_EQ(e.code(), c.code) << qPrintable(c.address) << ": " << qPrintable(e.message());
        EXPECT_EQ(e.httpStatus(), c.httpStatus) << qPrintable(c.address);
        EXPECT_TRUE(e.message().contains(c.inMessage)) << qPrintable(e.message());
        EXPECT_EQ(stream, "ees") << qPrintable(c.address);
    }
}

TEST_F(UrlReader, AServerThatNeverAnswersEndsInTheTimeOut)
{
    CannedServer silent(QByteArray(), false);
    // The second limit is the one that runs out here: the server accepts the connection and then
    // keeps silent. The bound of 30 seconds below is wide so that a slow machine does not fail the
    // test.
    WinInetHelper_SetTimeouts(5000, 700);
    QByteArray stream = "ees";
    QElapsedTimer timer;
    timer.start();
    const EUrlReadError e = failureOf(silent.url(), stream);
    EXPECT_TRUE(e.timedOut()) << qPrintable(e.message());
    EXPECT_LT(timer.elapsed(), 30000); // without the limit it would never end
    EXPECT_EQ(stream, "ees");
}

// The environment's TOLVAR_LOOPBACK_ONLY for one test, put back after it.
class LoopbackOnly
{
public:
    explicit LoopbackOnly(bool on)
        : m_had(qEnvironmentVariableIsSet("TOLVAR_LOOPBACK_ONLY"))
        , m_old(qgetenv("TOLVAR_LOOPBACK_ONLY"))
    {
        // Switching off removes the variable instead of leaving it alone, because the tests may be
        // started with it set.
        if (on)
            qputenv("TOLVAR_LOOPBACK_ONLY", "1");
        else
            qunsetenv("TOLVAR_LOOPBACK_ONLY");
    }
    ~LoopbackOnly()
    {
        if (m_had)
            qputenv("TOLVAR_LOOPBACK_ONLY", m_old);
        else
            qunsetenv("TOLVAR_LOOPBACK_ONLY");
    }

private:
    // Kept beside the old value because qgetenv gives an empty array both for an unset variable
    // and for one set to nothing.
    bool m_had;
    QByteArray m_old;
};

TEST_F(UrlReader, PlainHttpOffThisMachineIsRefusedBeforeConnecting)
{
    CannedServer server(reply("200 OK", "tere"));
    // The port of a running server: a request to localhost that was let through could be answered
    // and counted, and would show in requestCount().
    const QString port = QString::number(QUrl(server.url()).port());
    for (const bool onlyHere : { false, true }) {
        const LoopbackOnly scope(onlyHere);
        // localhost is a name, not this machine's address: it may be made
        // to point elsewhere. 192.0.2.1 answers nobody; a connection
        // attempt would end in the time-out, not at once.
        for (const QString &address :
            { "http://localhost:" + port + "/", QStringLiteral("http://192.0.2.1/otsi"),
                QStringLiteral("http://127.0.0.2:") + port + "/" }) {
            QByteArray stream = "ees";
            QElapsedTimer timer;
            timer.start();
            const EUrlReadError e = failureOf(address, stream);
            EXPECT_TRUE(e.refused()) << qPrintable(address) << ": " << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains("https")) << qPrintable(e.message());
            EXPECT_LT(timer.elapsed(), 1000) << qPrintable(address);
            EXPECT_EQ(stream, "ees");
        }
    }
    // Has to stand before the read below, which raises the count to 1.
    EXPECT_EQ(server.requestCount(), 0);

    // Both loopback addresses are read.
    QByteArray stream;
    WinInetHelper_GetURLData(server.url(), stream);
    EXPECT_EQ(stream, "tere");
}

TEST_F(UrlReader, UnderLoopbackOnlyEveryOtherHostIsRefused)
{
    const LoopbackOnly scope(true);
    // These hosts use an address and a name reserved for documentation and testing, so no real
    // service is meant by them.
    for (const char *address : { "https://192.0.2.1/", "https://example.invalid/a", "ftp://192.0.2.1/f.txt",
             "ftps://example.invalid/" }) {
        QByteArray stream;
        const EUrlReadError e = failureOf(QString::fromLatin1(address), stream);
        EXPECT_TRUE(e.refused()) << address << ": " << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains("TOLVAR_LOOPBACK_ONLY")) << qPrintable(e.message());
        EXPECT_THROW(WinInetHelper_PostData(QString::fromLatin1(address), "x", "text/plain"), EUrlReadError);
    }
    // https to a name of this machine is let through (and here fails in the
    // handshake with a server that speaks no TLS).
    CannedServer plain(reply("200 OK", "tere"));
    // The server waits for the blank line of an HTTP head, which a TLS handshake does not bring,
    // so without short limits the call could last until the fixture's 120 seconds ran out.
    WinInetHelper_SetTimeouts(500, 1000);
    QByteArray stream;
    const EUrlReadError e
        = failureOf(QStringLiteral("https://localhost:%1/").arg(QUrl(plain.url()).port()), stream);
    EXPECT_FALSE(e.refused()) << qPrintable(e.message());
}

TEST_F(UrlReader, RedirectsAreFollowedOnlyWhereARequestCouldGo)
{
    CannedServer target(reply("200 OK", "kohal"));
    const QString port = QString::number(QUrl(target.url()).port());
    const auto redirect = [](const QString &location) {
        return "HTTP/1.1 302 Found\r\nLocation: " + location.toUtf8() + "\r\nContent-Length: 0\r\n\r\n";
    };

    CannedServer toHere(redirect(target.url("/siin")));
    QByteArray stream;
    WinInetHelper_GetURLData(toHere.url(), stream);
    EXPECT_EQ(stream, "kohal");
    EXPECT_TRUE(target.request().startsWith("GET /siin HTTP/1.1")) << target.request().constData();

    // The setting is off, so the refusals below come from the rules for redirects and not from
    // TOLVAR_LOOPBACK_ONLY.
    const LoopbackOnly scope(false);
    for (const QString &location : { "http://localhost:" + port + "/", QStringLiteral("http://192.0.2.1/"),
             QStringLiteral("ftp://127.0.0.1:") + port + "/", QStringLiteral("file:///etc/passwd") }) {
        CannedServer elsewhere(redirect(location));
        QByteArray refused = "ees";
        const EUrlReadError e = failureOf(elsewhere.url(), refused);
        EXPECT_TRUE(e.refused()) << qPrintable(location) << ": " << qPrintable(e.message());
        EXPECT_EQ(refused, "ees");
    }
    // The one request is from the redirect that was followed above; none of the refused ones
    // arrived here.
    EXPECT_EQ(target.requestCount(), 1);
}

TEST_F(UrlReader, AnAnswerOverTheLimitEndsTheTransfer)
{
    // One MiB over the limit, which is four chunks of the server, so the streamed reply really
    // crosses it.
    const qint64 over = WinInetHelper_ReplyLimit() + 1024 * 1024;
    // Announced by its length, refused before its body; sent without one,
    // ended when the limit is passed.
    CannedServer announced(
        "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(over) + "\r\n\r\n", true, over);
    CannedServer streamed("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", true, over);
    for (const CannedServer *server : { &announced, &streamed }) {
        QByteArray stream = "ees";
        const EUrlReadError e = failureOf(server->url(), stream);
        EXPECT_TRUE(e.tooLarge()) << e.code() << ": " << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains("liiga suur")) << qPrintable(e.message());
        EXPECT_EQ(stream, "ees");
        // Posts are held to the same limit. The server goes back to waiting after each connection,
        // so it can serve this second call as well.
        EXPECT_THROW(WinInetHelper_PostData(server->url(), "x", "text/plain"), EUrlReadError);
    }
}

TEST_F(UrlReader, APostSendsItsBodyAndHeadersAndKeepsAnErrorAnswer)
{
    // Letters of two bytes, a line break and three zero bytes: a body handled as a C string would
    // end at the first zero, and the endsWith check below would fail.
    const QByteArray body
        = QStringLiteral("<a>Õun &amp; Pirn</a>\r\n").toUtf8() + QByteArray(3, '\0') + "lõpp";
    CannedServer server(reply("200 OK", "vastus"));
    EXPECT_EQ(
        WinInetHelper_PostData(server.url("/soap"), body, "text/xml; charset=utf-8", { "SOAPAction: \"\"" }),
        "vastus");
    const QByteArray request = server.request();
    EXPECT_TRUE(request.startsWith("POST /soap HTTP/1.1\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("\r\nContent-Type: text/xml; charset=utf-8\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("\r\nSOAPAction: \"\"\r\n")) << request.constData();
    // The server never sends an interim "100 Continue", so a client that announced its body this
    // way would be left waiting for one.
    EXPECT_FALSE(request.contains("Expect:")) << request.constData();
    EXPECT_TRUE(request.endsWith("\r\n\r\n" + body));

    // The server's error answer comes with the error.
    CannedServer failing(reply("500 Internal Server Error", "<Fault>katki</Fault>"));
    // Caught by hand because failureOf() only covers reads, not posts.
    try {
        WinInetHelper_PostData(failing.url(), body, "text/xml");
        ADD_FAILURE() << "no error";
    } catch (const EUrlReadError &e) {
        EXPECT_EQ(e.httpStatus(), 500);
        EXPECT_TRUE(e.message().contains("(kood 22)")) << qPrintable(e.message());
        EXPECT_EQ(e.body(), "<Fault>katki</Fault>");
    }

    // 307 posts again to the new address, 303 goes on with a GET.
    for (const auto &[status, method] :
        { std::pair { "307 Temporary Redirect", "POST" }, { "303 See Other", "GET" } }) {
        CannedServer target(reply("200 OK", "kohal"));
        CannedServer moved("HTTP/1.1 " + QByteArray(status) + "\r\nLocation: " + target.url("/uus").toUtf8()
            + "\r\nContent-Length: 0\r\n\r\n");
        EXPECT_EQ(WinInetHelper_PostData(moved.url(), body, "text/xml"), "kohal") << status;
        EXPECT_TRUE(target.request().startsWith(QByteArray(method) + " /uus HTTP/1.1")) << status;
        // Both sides are compared as truth values: after 307 the body must be there again, after
        // 303 it must be gone.
        EXPECT_EQ(target.request().endsWith(body), QByteArray(method) == "POST") << status;
    }
}

TEST_F(UrlReader, APostToAServerThatNeverAnswersEndsInTheTimeOut)
{
    // The server takes in the whole body before it falls silent, so the time runs out while
    // waiting for the answer and not while sending.
    CannedServer silent(QByteArray(), false);
    WinInetHelper_SetTimeouts(5000, 700);
    try {
        WinInetHelper_PostData(silent.url(), "<a/>", "text/xml");
        ADD_FAILURE() << "no error";
    } catch (const EUrlReadError &e) {
        EXPECT_TRUE(e.timedOut()) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains("(kood 28)")) << qPrintable(e.message());
    }
}

} // namespace
