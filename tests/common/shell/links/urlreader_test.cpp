/*
 * Reads and posts through the WinInetHelper functions against small HTTP servers inside the test,
 * and checks the returned data, the requests that arrived and the errors raised. Each server is
 * told beforehand what to answer for a path and keeps the requests it got, so a test can also
 * prove that none was made. Most failure tests put a few bytes into the stream first and expect
 * just those afterwards. Time limits and the open handle are shared by the whole program, so the
 * fixture resets them.
 */
#include "common/shell/urlreader.h"

#include "tests/support/web/httpstandin.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

using webstandin::Answer;
using webstandin::HttpStandIn;
using webstandin::Request;

Answer reply(int status, const QByteArray &body)
{
    Answer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

// Sends no body, so whatever text a test receives must come from the address redirected to.
Answer redirect(int status, const QString &location)
{
    Answer answer;
    answer.status = status;
    answer.headers = "Location: " + location.toUtf8() + "\r\n";
    return answer;
}

// The request is taken but no answer follows, so only the reader's own time limit can end the
// transfer.
Answer silence()
{
    Answer answer;
    answer.stall = true;
    return answer;
}

// Settings of the reader are program-wide: every test puts them back.
class UrlReader : public testing::Test
{
protected:
    void SetUp() override { WinInetHelper_SetTimeouts(5000, 120000); }
    void TearDown() override
    {
        WinInetHelper_SetTimeouts(5000, 120000);
        // Drops the handle so that the next test doesn't go on with this one's connections. A
        // later call opens a new one by itself, as the first test checks.
        WinInetHelper_CloseHandle();
    }
};

TEST_F(UrlReader, TheBodyIsAppendedAsItCame)
{
    const QByteArray body = QStringLiteral("Tänav 5, Tõrva vald\nŠokolaadi põik\n").toUtf8();
    HttpStandIn server;
    server.setAnswer("/otsi", reply(200, body));

    // Four bytes that must survive in front of the body; mid(4) below cuts them off again.
    QByteArray stream = "ees:";
    WinInetHelper_GetURLData(server.url() + "/otsi?q=t%C3%A4nav", stream);
    EXPECT_EQ(stream, "ees:" + body);
    EXPECT_EQ(QString::fromUtf8(stream.mid(4)), QStringLiteral("Tänav 5, Tõrva vald\nŠokolaadi põik\n"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/otsi");
    // The query arrives exactly as written: %C3%A4 is neither decoded nor escaped a second time.
    EXPECT_EQ(server.requests()[0].rawQuery, "q=t%C3%A4nav");

    // The same through a device, and again after the handle was closed.
    WinInetHelper_CloseHandle();
    QByteArray bytes = "ees:";
    QBuffer device(&bytes);
    // Append keeps the bytes already in the buffer; WriteOnly alone would empty it on opening.
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Append));
    WinInetHelper_GetURLData(server.url() + "/otsi", device);
    EXPECT_EQ(bytes, "ees:" + body);
}

TEST_F(UrlReader, AnEmptyBodyLeavesTheStreamUnchanged)
{
    HttpStandIn server;
    server.setAnswer("/", reply(200, ""));
    QByteArray stream = "ees";
    WinInetHelper_GetURLData(server.url() + "/", stream);
    EXPECT_EQ(stream, "ees");
}

struct Failure {
    const char *what;
    int code; // the transfer library's code
    int httpStatus;
    const char *inMessage;
};

// Turns the expected exception into a value, so that a test can check its fields and then the
// stream. If the call succeeds, a failure is recorded and an error with zeros is returned, and the
// caller's checks go on without a crash.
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
    HttpStandIn notFound;
    notFound.setAnswer("/puudub", reply(404, "<html>ei leitud</html>"));
    quint16 closedPort = 0;
    {
        // Port 0 lets the system choose a free port. The probe stops listening at the end of the
        // block, which leaves a port number where a connection is refused.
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
    // Code 22 comes with an HTTP error status, 7 with a refused connection and 1 with an address
    // the reader doesn't accept. The status is 0 whenever no server answered.
    const Case cases[] = {
        { notFound.url() + "/puudub", 22, 404, "404" },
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
        // For the 404 this means that the server's error page must not end up in the caller's
        // data.
        EXPECT_EQ(stream, "ees") << qPrintable(c.address);
    }
}

TEST_F(UrlReader, AServerThatNeverAnswersEndsInTheTimeOut)
{
    HttpStandIn silent;
    silent.setAnswer("/", silence());
    // Shortens just the second limit to 700 ms; the connection itself succeeds here, so the wait
    // for the answer is what runs out.
    WinInetHelper_SetTimeouts(5000, 700);
    QByteArray stream = "ees";
    QElapsedTimer timer;
    timer.start();
    const EUrlReadError e = failureOf(silent.url() + "/", stream);
    EXPECT_TRUE(e.timedOut()) << qPrintable(e.message());
    // Far above 700 ms, so that a slow machine doesn't fail the test.
    EXPECT_LT(timer.elapsed(), 30000); // without the limit it would never end
    EXPECT_EQ(stream, "ees");
}

// The environment's TOLVAR_LOOPBACK_ONLY for one test, put back after it.
class LoopbackOnly
{
public:
    // The old state is read in the initializers, before the body changes the variable.
    explicit LoopbackOnly(bool on)
        : m_had(qEnvironmentVariableIsSet("TOLVAR_LOOPBACK_ONLY"))
        , m_old(qgetenv("TOLVAR_LOOPBACK_ONLY"))
    {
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
    // Needed beside the old value: qgetenv gives an empty array both for an unset variable and for
    // one set to nothing, and the destructor must restore the right one of the two.
    bool m_had;
    QByteArray m_old;
};

TEST_F(UrlReader, PlainHttpOffThisMachineIsRefusedBeforeConnecting)
{
    HttpStandIn server;
    server.setAnswer("/", reply(200, "tere"));
    const QString port = QString::number(QUrl(server.url()).port());
    // The refusal must not depend on the variable, so both states are tried. The local server's
    // port is used where possible, so a request let through by mistake would show up in its list.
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
    EXPECT_TRUE(server.requests().isEmpty());

    // Both loopback addresses are read.
    QByteArray stream;
    // The scope objects are gone by now, so this read runs under the environment the test was
    // started with.
    WinInetHelper_GetURLData(server.url() + "/", stream);
    EXPECT_EQ(stream, "tere");
}

TEST_F(UrlReader, UnderLoopbackOnlyEveryOtherHostIsRefused)
{
    const LoopbackOnly scope(true);
    // Encrypted and FTP addresses, which the plain HTTP rule doesn't cover. The variable alone
    // stops them, and the message has to name it so that the reader of the error knows the cause.
    for (const char *address : { "https://192.0.2.1/", "https://example.invalid/a", "ftp://192.0.2.1/f.txt",
             "ftps://example.invalid/" }) {
        QByteArray stream;
        const EUrlReadError e = failureOf(QString::fromLatin1(address), stream);
        EXPECT_TRUE(e.refused()) << address << ": " << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains("TOLVAR_LOOPBACK_ONLY")) << qPrintable(e.message());
        // The same check guards posting, so data can't leave the machine by that way either.
        EXPECT_THROW(WinInetHelper_PostData(QString::fromLatin1(address), "x", "text/plain"), EUrlReadError);
    }
    // https to a name of this machine is let through (and here fails in the
    // handshake with a server that speaks no TLS).
    HttpStandIn plain;
    plain.setAnswer("/", reply(200, "tere"));
    // Short limits, because a server without TLS may leave the handshake waiting instead of ending
    // it.
    WinInetHelper_SetTimeouts(500, 1000);
    QByteArray stream;
    const EUrlReadError e
        = failureOf(QStringLiteral("https://localhost:%1/").arg(QUrl(plain.url()).port()), stream);
    // An error is expected, but one from the transfer and not a refusal by the rule.
    EXPECT_FALSE(e.refused()) << qPrintable(e.message());
}

TEST_F(UrlReader, RedirectsAreFollowedOnlyWhereARequestCouldGo)
{
    HttpStandIn target;
    target.setAnswer("/siin", reply(200, "kohal"));
    const QString port = QString::number(QUrl(target.url()).port());

    HttpStandIn moved;
    moved.setAnswer("/", redirect(302, target.url() + "/siin"));
    QByteArray stream;
    WinInetHelper_GetURLData(moved.url() + "/", stream);
    EXPECT_EQ(stream, "kohal");
    ASSERT_EQ(target.requests("/siin").size(), 1);
    EXPECT_EQ(target.requests("/siin")[0].method, "GET");

    // Switched off, so that the refusals below come from the rule for each redirect target and not
    // from the variable.
    const LoopbackOnly scope(false);
    // Going on from an allowed address gives no extra rights: a name, another host, another scheme
    // and a local file are all refused as redirect targets.
    for (const QString &location : { "http://localhost:" + port + "/", QStringLiteral("http://192.0.2.1/"),
             QStringLiteral("ftp://127.0.0.1:") + port + "/", QStringLiteral("file:///etc/passwd") }) {
        moved.setAnswer("/", redirect(302, location));
        QByteArray refused = "ees";
        const EUrlReadError e = failureOf(moved.url() + "/", refused);
        EXPECT_TRUE(e.refused()) << qPrintable(location) << ": " << qPrintable(e.message());
        EXPECT_EQ(refused, "ees");
    }
    // Still the one request from the allowed redirect above.
    EXPECT_EQ(target.requests().size(), 1);
}

TEST_F(UrlReader, AnAnswerOverTheLimitEndsTheTransfer)
{
    // One MiB past the limit, so the size is clearly over it and not a matter of the last byte.
    const qint64 over = WinInetHelper_ReplyLimit() + 1024 * 1024;
    // Announced by its length, refused before its body; sent without one,
    // ended when the limit is passed.
    Answer streamed;
    streamed.streamBytes = over;
    // The same oversized body, but with its length in the headers, so it can be turned down early.
    Answer announced = streamed;
    announced.headers = "Content-Length: " + QByteArray::number(over) + "\r\n";
    HttpStandIn server;
    server.setAnswer("/announced", announced);
    server.setAnswer("/streamed", streamed);
    for (const QString &address : { server.url() + "/announced", server.url() + "/streamed" }) {
        SCOPED_TRACE(qPrintable(address));
        QByteArray stream = "ees";
        const EUrlReadError e = failureOf(address, stream);
        EXPECT_TRUE(e.tooLarge()) << e.code() << ": " << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains("liiga suur")) << qPrintable(e.message());
        // In the streamed case much of the body has arrived before the limit is hit, and still
        // none of it may reach the caller.
        EXPECT_EQ(stream, "ees");
        EXPECT_THROW(WinInetHelper_PostData(address, "x", "text/plain"), EUrlReadError);
    }
}

TEST_F(UrlReader, APostSendsItsBodyAndHeadersAndKeepsAnErrorAnswer)
{
    // The three zero bytes in the middle would cut the body short if its length were taken as that
    // of a C string.
    const QByteArray body
        = QStringLiteral("<a>Õun &amp; Pirn</a>\r\n").toUtf8() + QByteArray(3, '\0') + "lõpp";
    HttpStandIn server;
    server.setAnswer("/soap", reply(200, "vastus"));
    EXPECT_EQ(WinInetHelper_PostData(
                  server.url() + "/soap", body, "text/xml; charset=utf-8", { "SOAPAction: \"\"" }),
        "vastus");
    ASSERT_EQ(server.requests("/soap").size(), 1);
    const Request request = server.requests("/soap")[0];
    // Each header as a whole line.
    const QByteArray headers = "\r\n" + request.headers;
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(headers.contains("\r\nContent-Type: text/xml; charset=utf-8\r\n")) << headers.constData();
    EXPECT_TRUE(headers.contains("\r\nSOAPAction: \"\"\r\n")) << headers.constData();
    // With an Expect header the client would first wait for the server's go-ahead before sending
    // the body.
    EXPECT_FALSE(headers.contains("Expect:")) << headers.constData();
    EXPECT_EQ(request.body, body);

    // The server's error answer comes with the error.
    server.setAnswer("/", reply(500, "<Fault>katki</Fault>"));
    try {
        WinInetHelper_PostData(server.url() + "/", body, "text/xml");
        ADD_FAILURE() << "no error";
    } catch (const EUrlReadError &e) {
        EXPECT_EQ(e.httpStatus(), 500);
        EXPECT_TRUE(e.message().contains("(kood 22)")) << qPrintable(e.message());
        // Unlike the stream of a read, the answer to a failed post is kept in the error, so a
        // caller can read the fault text.
        EXPECT_EQ(e.body(), "<Fault>katki</Fault>");
    }

    // 307 posts again to the new address, 303 goes on with a GET.
    HttpStandIn target;
    target.setAnswer("/uus", reply(200, "kohal"));
    for (const auto &[status, method] : { std::pair { 307, "POST" }, { 303, "GET" } }) {
        SCOPED_TRACE(status);
        server.setAnswer("/vana", redirect(status, target.url() + "/uus"));
        // Clears the request of the round before, so the count of 1 below is for this status
        // alone.
        target.clearRequests();
        EXPECT_EQ(WinInetHelper_PostData(server.url() + "/vana", body, "text/xml"), "kohal");
        ASSERT_EQ(target.requests("/uus").size(), 1);
        EXPECT_EQ(target.requests("/uus")[0].method, method);
        // The GET after a 303 must carry no body, while a 307 has to deliver the full one a second
        // time, zero bytes included.
        EXPECT_EQ(target.requests("/uus")[0].body, QByteArray(method) == "POST" ? body : QByteArray());
    }
}

TEST_F(UrlReader, APostToAServerThatNeverAnswersEndsInTheTimeOut)
{
    HttpStandIn silent;
    silent.setAnswer("/", silence());
    // The limits set for reading hold for posting too, and code 28 in the message belongs to the
    // time-out.
    WinInetHelper_SetTimeouts(5000, 700);
    try {
        WinInetHelper_PostData(silent.url() + "/", "<a/>", "text/xml");
        ADD_FAILURE() << "no error";
    } catch (const EUrlReadError &e) {
        EXPECT_TRUE(e.timedOut()) << qPrintable(e.message());
        EXPECT_TRUE(e.message().contains("(kood 28)")) << qPrintable(e.message());
    }
}

} // namespace
