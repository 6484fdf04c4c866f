#include "common/shell/urlreader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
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
    explicit CannedServer(QByteArray reply, bool answer = true)
        : m_reply(std::move(reply))
        , m_answer(answer)
    {
        start();
        m_ready.acquire();
    }
    ~CannedServer() override
    {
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

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        m_ready.release();
        while (!m_stop) {
            if (!server.waitForNewConnection(50)) continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray got;
            while (!m_stop && !got.contains("\r\n\r\n")) {
                if (socket->waitForReadyRead(50)) got += socket->readAll();
            }
            {
                QMutexLocker lock(&m_mutex);
                m_request = got;
            }
            if (m_answer) {
                socket->write(m_reply);
                socket->waitForBytesWritten(2000);
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState) socket->waitForDisconnected(2000);
            } else {
                while (!m_stop)
                    socket->waitForReadyRead(50);
            }
        }
    }

private:
    QByteArray m_reply;
    bool m_answer;
    quint16 m_port = 0;
    QSemaphore m_ready;
    std::atomic<bool> m_stop { false };
    mutable QMutex m_mutex;
    QByteArray m_request;
};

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
    EXPECT_EQ(QString::fromUtf8(stream.mid(4)), QStringLiteral("Tänav 5, Tõrva vald\nŠokolaadi põik\n"));
    EXPECT_TRUE(server.request().startsWith("GET /otsi?q=t%C3%A4nav HTTP/1.1\r\n"))
        << server.request().constData();

    // The same through a device, and again after the handle was closed.
    WinInetHelper_CloseHandle();
    QByteArray bytes = "ees:";
    QBuffer device(&bytes);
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
    WinInetHelper_SetTimeouts(5000, 700);
    QByteArray stream = "ees";
    QElapsedTimer timer;
    timer.start();
    const EUrlReadError e = failureOf(silent.url(), stream);
    EXPECT_TRUE(e.timedOut()) << qPrintable(e.message());
    EXPECT_LT(timer.elapsed(), 30000); // without the limit it would never end
    EXPECT_EQ(stream, "ees");
}

} // namespace
