// The card terminal's connection against a terminal on 127.0.0.1: the
// request on the wire, answers in several reads, several in one read and split
// inside their header, the cap, the terminal closing with and without an
// answer, the connection kept and reopened, connect errors, the terminal's
// own requests answered from the handler, and the trace switched off.

#include "common/shell/conversions.h"
#include "tests/support/apperror.h"
#include "tests/support/posxml/posxmlstandin.h"
#include "tests/support/testsupport.h"
#include "warehouse/channels/cardterminal/posxml.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace posxmltcptest
{
namespace
{

using cardterminal::TPosXML;
using cardterminal::TPosXMLIdTCP;
using cardterminal::TPosXMLResponse;
using posxmlstandin::TReply;

bool pxtWaitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// Lets queued entries that should not come arrive, if they were going to.
void pxtSettle()
{
    pxtWaitUntil([] { return false; }, 300);
}

QByteArray pxtPing(const char *reason)
{
    return posxmlstandin::HttpMessage(posxmlstandin::PosXMLMessage("GetTerminalStatusResponse",
        QStringLiteral("<ReturnCode>0</ReturnCode><Reason>%1</Reason>").arg(reason)));
}

TReply pxtReply(const QList<QByteArray> &parts, bool closeAfter = false)
{
    TReply reply;
    reply.pieces = parts;
    reply.closeAfter = closeAfter;
    return reply;
}

TReply pxtSilent()
{
    TReply reply;
    reply.silent = true;
    return reply;
}

class PosXMLConnection : public testing::Test
{
protected:
    posxmlstandin::TPosXMLStandIn terminal;
    std::unique_ptr<TPosXMLIdTCP> connection;
    // Each answer's Reason, or its name when it has none, or "<none>".
    QStringList answers;
    QStringList trace;

    void SetUp() override { open(terminal.address()); }

    void open(const QString &url)
    {
        connection = std::make_unique<TPosXMLIdTCP>(url);
        connection->OnResponse = [this](TPosXML *, std::unique_ptr<TPosXMLResponse> answer) {
            if (!answer)
                answers << QStringLiteral("<none>");
            else
                answers << (answer->Reason().isEmpty() ? answer->Name() : answer->Reason());
        };
        connection->OnTrace = [this](TPosXML *sender, const QString &text) {
            EXPECT_EQ(sender, connection.get());
            trace << text;
        };
    }

    bool waitForAnswers(int count)
    {
        return pxtWaitUntil([&] { return answers.size() >= count; });
    }
    int traced(const QString &text) const { return int(trace.count(text)); }
    QStringList statusLines() const { return trace.filter(QRegularExpression("^###### ")); }
};

TEST_F(PosXMLConnection, RequestOnTheWireAndItsAnswer)
{
    terminal.reply("TransactionRequest", pxtReply({ pxtPing("makstud") }));
    connection->SendTransactionRequest(1999, "EUR", "Müük 17 – Õismäe", 2, 40, "");
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers, QStringList({ "makstud" }));
    ASSERT_EQ(terminal.rawRequests().size(), 1);
    // The terminal took the whole body by its length in bytes.
    const QByteArray body = TPosXML::BuildMessage("Transaction", false,
        { { "Amount", "1999" }, { "CurrencyName", "EUR" }, { "PrintReceipt", "2" },
            { "ReturnReceipts", "40" }, { "TransactionID", "Müük 17 – Õismäe" } });
    EXPECT_EQ(terminal.rawRequests().first(), cardterminal::WrapHttpPost(body));
    EXPECT_EQ(terminal.bodies().first(), body);
    EXPECT_TRUE(connection->Connected());

    ASSERT_TRUE(pxtWaitUntil([&] { return trace.contains("######### RECEIVE"); }));
    const qsizetype send = trace.indexOf("######### SEND");
    ASSERT_GE(send, 0);
    EXPECT_EQ(trace.at(send + 1), QString::fromUtf8(cardterminal::WrapHttpPost(body)));
    EXPECT_LT(send, trace.indexOf("######### RECEIVE"));
    EXPECT_EQ(statusLines().size(), 3)
        << statusLines().join('|').toStdString(); // resolving, connecting, connected
    EXPECT_EQ(statusLines().last(), "###### Ühendatud.");
}

TEST_F(PosXMLConnection, AnswersInSeveralReadsAreHandledOnceAndInOrder)
{
    const QByteArray one = pxtPing("esimene");
    const QByteArray two = pxtPing("teine");
    const qsizetype headerEnd = one.indexOf("\r\n\r\n") + 4;
    struct Case {
        const char *name;
        QList<QByteArray> parts;
        QStringList answers;
    };
    const QList<Case> cases = {
        { "two answers in one read", { one + two }, { "esimene", "teine" } },
        { "body in two reads", { one.left(headerEnd + 5), one.mid(headerEnd + 5) }, { "esimene" } },
        { "body in three reads",
            { one.left(headerEnd + 3), one.mid(headerEnd + 3, 20), one.mid(headerEnd + 23) }, { "esimene" } },
        // The header itself split: completed by the next read, not dropped.
        { "header in two reads", { one.left(20), one.mid(20) }, { "esimene" } },
        { "header split before its blank line", { one.left(headerEnd - 2), one.mid(headerEnd - 2) },
            { "esimene" } },
        { "second answer cut in its header", { one + two.left(10), two.mid(10) }, { "esimene", "teine" } },
        { "the first answer's tail with the second",
            { one.left(headerEnd + 4), one.mid(headerEnd + 4) + two }, { "esimene", "teine" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        terminal.reply("GetTerminalStatusRequest", pxtReply(c.parts));
        connection->SendGetTerminalStatusRequest();
        ASSERT_TRUE(waitForAnswers(int(c.answers.size())));
        pxtSettle();
        EXPECT_EQ(answers, c.answers);
    }
    EXPECT_EQ(terminal.connections(), 1);
    EXPECT_EQ(trace.filter("unexpected response").size(), 0);
}

TEST_F(PosXMLConnection, LengthWithoutBlankIsNoAnswer)
{
    const QByteArray body
        = posxmlstandin::PosXMLMessage("GetTerminalStatusResponse", "<ReturnCode>0</ReturnCode>");
    terminal.reply("GetTerminalStatusRequest",
        pxtReply(
            { "HTTP/1.0 200 OK\r\ncontent-length:" + QByteArray::number(body.size()) + "\r\n\r\n" + body }));
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers, QStringList({ "<none>" }));
}

TEST_F(PosXMLConnection, MoreThanTheCapIsDroppedAndTheConnectionClosed)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        { "announced length",
            "HTTP/1.0 200 OK\r\nContent-Length: "
                + QByteArray::number(cardterminal::PosXMLMaxMessageBytes + 1) + "\r\n\r\n<PosXML>" },
        { "bytes without a header", QByteArray(cardterminal::PosXMLMaxMessageBytes + 10, 'x') },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        answers.clear();
        terminal.reply("GetTerminalStatusRequest", pxtReply({ c.bytes }));
        connection->SendGetTerminalStatusRequest();
        ASSERT_TRUE(
            pxtWaitUntil([&] { return !trace.filter("######### unexpected response:\r\n").isEmpty(); }));
        ASSERT_TRUE(pxtWaitUntil([&] { return !connection->Connected(); }));
        pxtSettle();
        EXPECT_TRUE(answers.isEmpty()) << answers.join('|').toStdString();
        EXPECT_EQ(traced("LAST SESSION: NO ANSWER FROM SERVER"), 0) << "bytes did come";
        EXPECT_LE(trace.filter("unexpected response").first().size(), 5000)
            << "the log gets a sample, not a MiB";
    }
    // The terminal is still there for the next request, on a new connection.
    terminal.reply("GetTerminalStatusRequest", pxtReply({ pxtPing("uus") }));
    answers.clear();
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers, QStringList({ "uus" }));
    EXPECT_EQ(terminal.connections(), 3);
}

TEST_F(PosXMLConnection, TerminalClosingWithoutAnAnswer)
{
    terminal.reply("ReadCardRequest", pxtReply({}, true));
    connection->SendReadCardRequest(500, "EUR");
    ASSERT_TRUE(waitForAnswers(1));
    pxtSettle();
    EXPECT_EQ(answers, QStringList({ "<none>" }));
    EXPECT_FALSE(connection->Connected());
    EXPECT_EQ(traced("LAST SESSION: NO ANSWER FROM SERVER"), 1);
    const QStringList status = statusLines();
    ASSERT_EQ(status.size(), 5) << status.join('|').toStdString();
    EXPECT_EQ(status.mid(3), QStringList({ "###### Katkestan ühenduse.", "###### Ühendus katkestatud." }));
    // The last session line comes after the disconnection, and the
    // closing itself is in the log.
    EXPECT_GT(
        trace.indexOf("LAST SESSION: NO ANSWER FROM SERVER"), trace.indexOf("###### Ühendus katkestatud."));
    EXPECT_EQ(traced("Terminal sulges ühenduse."), 1);
}

TEST_F(PosXMLConnection, ConnectionKeptAndReopened)
{
    terminal.reply("GetTerminalStatusRequest", pxtReply({ pxtPing("üks") }));
    terminal.reply("GetTerminalStatusRequest", pxtReply({ pxtPing("kaks") }, true));
    terminal.reply("GetTerminalStatusRequest", pxtReply({ pxtPing("kolm") }));
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(1));
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(terminal.connections(), 1);
    // After its answer the terminal closed: no no-answer event for that.
    ASSERT_TRUE(pxtWaitUntil([&] { return !connection->Connected(); }));
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(3));
    pxtSettle();
    EXPECT_EQ(answers, QStringList({ "üks", "kaks", "kolm" }));
    EXPECT_EQ(terminal.connections(), 2);
    EXPECT_EQ(traced("LAST SESSION: NO ANSWER FROM SERVER"), 0);
}

TEST_F(PosXMLConnection, ConnectErrors)
{
    quint16 closedPort = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        closedPort = server.serverPort();
    }
    open(QStringLiteral("127.0.0.1:%1").arg(closedPort));
    const QString refused = testsupport::appErrorOf([&] { connection->SendGetTerminalStatusRequest(); });
    EXPECT_TRUE(refused.startsWith("Kaarditerminaliga ei saanud ühendust: ")) << refused.toStdString();
    ASSERT_TRUE(pxtWaitUntil([&] { return trace.contains(refused.mid(38)); }));
    EXPECT_FALSE(connection->Connected());

    open("no-such-terminal.invalid:4445");
    const QString unknown = testsupport::appErrorOf([&] { connection->SendGetTerminalStatusRequest(); });
    EXPECT_TRUE(unknown.startsWith("Kaarditerminaliga ei saanud ühendust: ")) << unknown.toStdString();

    // A port that is no number: raised untraced, before anything goes out.
    open("127.0.0.1:kassa");
    trace.clear();
    EXPECT_THROW(connection->SendGetTerminalStatusRequest(), EConvertError);
    pxtSettle();
    EXPECT_TRUE(trace.isEmpty()) << trace.join('|').toStdString();
    EXPECT_EQ(terminal.connections(), 0);
}

TEST_F(PosXMLConnection, TerminalsOwnRequestAnsweredFromTheHandler)
{
    // The terminal asks for a voice authorisation in the middle of a
    // payment; the handler answers on the same connection.
    connection->OnResponse = [this](TPosXML *sender, std::unique_ptr<TPosXMLResponse> answer) {
        ASSERT_TRUE(answer);
        answers << answer->Name();
        if (answer->Name() == "VoiceTransactionRequest") sender->SendVoiceTransactionResponse(0, "A1B2");
    };
    terminal.reply("TransactionRequest", pxtSilent());
    terminal.reply("VoiceTransactionResponse", pxtReply({ posxmlstandin::TransactionAnswer({}) }));
    connection->SendTransactionRequest(100, "EUR", "1", 1, 40, "");
    ASSERT_TRUE(terminal.waitForRequests(1));
    ASSERT_TRUE(terminal.push(posxmlstandin::HttpMessage(
        posxmlstandin::PosXMLMessage("VoiceTransactionRequest", "<ReturnCode>0</ReturnCode>"))));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(answers, QStringList({ "VoiceTransactionRequest", "TransactionResponse" }));
    EXPECT_EQ(terminal.operations(), QStringList({ "TransactionRequest", "VoiceTransactionResponse" }));
    EXPECT_TRUE(terminal.bodies().last().contains(
        "<AuthorizationNo>A1B2</AuthorizationNo><ReturnCode>0</ReturnCode>"));
}

TEST_F(PosXMLConnection, HandlerWithAModalLoopKeepsTheOrder)
{
    // The first answer's handler shows a box (a local event loop) while the
    // third arrives: the second, read with the first, still comes before it.
    connection->OnResponse = [this](TPosXML *, std::unique_ptr<TPosXMLResponse> answer) {
        answers << answer->Reason();
        if (answer->Reason() == "esimene") {
            QEventLoop box;
            QTimer::singleShot(1000, &box, &QEventLoop::quit);
            box.exec();
            answers << "kast suletud";
        }
    };
    TReply reply = pxtReply({ pxtPing("esimene") + pxtPing("teine"), pxtPing("kolmas") });
    reply.pauseMs = 100;
    terminal.reply("GetTerminalStatusRequest", reply);
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(4));
    EXPECT_EQ(answers, QStringList({ "esimene", "teine", "kolmas", "kast suletud" }));
}

TEST_F(PosXMLConnection, HandlerErrorIsTracedAndTheNextAnswerStillComes)
{
    connection->OnResponse = [this](TPosXML *, std::unique_ptr<TPosXMLResponse> answer) {
        answers << answer->Reason();
        if (answer->Reason() == "esimene") throw EAppError("Makse salvestamine ebaõnnestus");
    };
    terminal.reply("GetTerminalStatusRequest", pxtReply({ pxtPing("esimene") + pxtPing("teine") }));
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(2));
    ASSERT_TRUE(pxtWaitUntil([&] { return traced("Viga: Makse salvestamine ebaõnnestus") == 1; }));
}

TEST_F(PosXMLConnection, TraceSwitchedOff)
{
    terminal.reply("GetTerminalStatusRequest", pxtReply({ pxtPing("üks") }));
    terminal.reply("GetTerminalStatusRequest", pxtReply({ pxtPing("kaks") }, true));
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_TRUE(pxtWaitUntil([&] { return trace.contains("######### RECEIVE"); }));
    connection->TraceEnabled = false;
    const QStringList before = trace;
    connection->SendGetTerminalStatusRequest();
    ASSERT_TRUE(waitForAnswers(2));
    ASSERT_TRUE(pxtWaitUntil([&] { return !connection->Connected(); }));
    pxtSettle();
    EXPECT_EQ(answers, QStringList({ "üks", "kaks" }));
    EXPECT_EQ(trace, before) << "the closing and the second exchange are not logged";
}

TEST_F(PosXMLConnection, DisconnectBeforeAnyAnswer)
{
    terminal.reply("ReadIDCardRequest", pxtSilent());
    connection->SendReadIDCardRequest();
    ASSERT_TRUE(terminal.waitForRequests(1));
    connection->Disconnect();
    EXPECT_FALSE(connection->Connected());
    ASSERT_TRUE(waitForAnswers(1));
    pxtSettle();
    EXPECT_EQ(answers, QStringList({ "<none>" }));
    EXPECT_EQ(traced("LAST SESSION: NO ANSWER FROM SERVER"), 1);
    // Destroying it now, or with a connection open, joins the reader.
    terminal.reply("ReadIDCardRequest", pxtSilent());
    connection->SendReadIDCardRequest();
    ASSERT_TRUE(terminal.waitForRequests(2));
    connection.reset();
}

} // namespace
} // namespace posxmltcptest
