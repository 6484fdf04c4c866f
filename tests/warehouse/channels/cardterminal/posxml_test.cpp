// The card terminal's language without a network: the address forms, the
// HTTP wrapping, every message the till sends with its elements in order
// and under their conditions, the answer framing, the answers read back
// (their code, values, encodings and stored text) and the value forms.

#include "common/shell/conversions.h"
#include "platform/rtl/codepage.h"
#include "tests/support/testsupport.h"
#include "warehouse/channels/cardterminal/posxml.h"

#include <gtest/gtest.h>

#include <functional>

namespace posxmltest
{
namespace
{

using cardterminal::PosXMLMaxMessageBytes;
using cardterminal::TPosXML;
using cardterminal::TPosXMLFrame;
using cardterminal::TPosXMLResponse;

// A connection that keeps what it would write.
class PxtRecorder : public TPosXML
{
public:
    QList<QByteArray> sent;

protected:
    void Send(const QByteArray &request) override { sent << request; }
};

const QByteArray pxtHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PosXML version=\"7.2.0\">";

TEST(PosXMLProtocol, AddressForms)
{
    struct Case {
        const char *url;
        const char *host;
        quint16 port;
    };
    const Case cases[] = {
        { "http://terminal.kassa:5000", "terminal.kassa", 5000 },
        { "tcp://10.0.0.7", "10.0.0.7", 4445 },
        { "terminal", "terminal", 4445 },
        { " 192.168.1.20:4446 ", "192.168.1.20", 4446 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        const auto address = cardterminal::ParsePosXMLUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(address.host, QString::fromUtf8(c.host));
        EXPECT_EQ(address.port, c.port);
    }
    for (const char *bad : { "terminal:abc", "terminal:", "terminal:44x5", "terminal:-1", "terminal:70000",
             "a://b://c:77" /* only the first scheme goes */ }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(cardterminal::ParsePosXMLUrl(QString::fromUtf8(bad)), EConvertError);
    }
}

TEST(PosXMLProtocol, HttpWrappingCountsBytes)
{
    const QByteArray body = QStringLiteral("<a>Õunamahl ja šokolaad €</a>").toUtf8();
    ASSERT_GT(body.size(), QStringLiteral("<a>Õunamahl ja šokolaad €</a>").size());
    EXPECT_EQ(cardterminal::WrapHttpPost(body),
        "POST / HTTP/1.0\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\n\r\n" + body);
    // The wrapped request frames back to its own body.
    const TPosXMLFrame frame = cardterminal::SplitPosXMLFrame(cardterminal::WrapHttpPost(body));
    EXPECT_EQ(frame.kind, TPosXMLFrame::Complete);
    EXPECT_EQ(frame.body, body);
}

TEST(PosXMLProtocol, MessagesKeepTheirElementsInOrder)
{
    struct Case {
        const char *name;
        std::function<void(TPosXML &)> send;
        QByteArray message;
    };
    const QList<Case> cases = {
        { "payment with digits",
            [](TPosXML &p) { p.SendTransactionRequest(1250, "EUR", "AR-17/ÕÜ", 2, 40, "1234"); },
            "<TransactionRequest><Amount>1250</Amount><CurrencyName>EUR</CurrencyName>"
            "<LastFourDigits>1234</LastFourDigits><PrintReceipt>2</PrintReceipt><ReturnReceipts>40</"
            "ReturnReceipts>"
            "<TransactionID>AR-17/ÕÜ</TransactionID></TransactionRequest>" },
        { "payment without currency or digits",
            [](TPosXML &p) { p.SendTransactionRequest(0, "", "T<1>&", 1, 40, ""); },
            "<TransactionRequest><Amount>0</Amount><CurrencyName/><PrintReceipt>1</PrintReceipt>"
            "<ReturnReceipts>40</ReturnReceipts><TransactionID>T&lt;1&gt;&amp;</TransactionID></"
            "TransactionRequest>" },
        { "card read", [](TPosXML &p) { p.SendReadCardRequest(999, "EUR"); },
            "<ReadCardRequest><Amount>999</Amount><CurrencyName>EUR</CurrencyName></ReadCardRequest>" },
        { "card read without amount or currency", [](TPosXML &p) { p.SendReadCardRequest(0, ""); },
            "<ReadCardRequest/>" },
        { "reversal of a refused signature",
            [](TPosXML &p) { p.SendReverseTransactionRequest(1250, "EUR", "000123", 1, 40, "5678", true); },
            "<ReverseTransactionRequest><ReverseAmount>1250</ReverseAmount><CurrencyName>EUR</CurrencyName>"
            "<LastFourDigits>5678</LastFourDigits><TransactionSTAN>000123</"
            "TransactionSTAN><SignatureReversal/>"
            "<PrintReceipt>1</PrintReceipt><ReturnReceipts>40</ReturnReceipts></ReverseTransactionRequest>" },
        { "plain reversal", [](TPosXML &p) { p.SendReverseTransactionRequest(0, "", "", 2, 40, "", false); },
            "<ReverseTransactionRequest><CurrencyName/><PrintReceipt>2</PrintReceipt>"
            "<ReturnReceipts>40</ReturnReceipts></ReverseTransactionRequest>" },
        { "refund",
            [](TPosXML &p) {
                p.SendRefundTransactionRequest(
                    1250, "EUR", "77", 1250, "3", "05.03.2018 14:07:09", 1, 40, "4321");
            },
            "<RefundTransactionRequest><RefundAmount>1250</RefundAmount><CurrencyName>EUR</CurrencyName>"
            "<TransactionSTAN>77</TransactionSTAN><PrintReceipt>1</PrintReceipt><ReturnReceipts>40</"
            "ReturnReceipts>"
            "<LastFourDigits>4321</LastFourDigits><OrigAmount>1250</OrigAmount><OrigCardAction>3</"
            "OrigCardAction>"
            "<OrigDate>05.03.2018 14:07:09</OrigDate></RefundTransactionRequest>" },
        { "refund with nothing known",
            [](TPosXML &p) { p.SendRefundTransactionRequest(0, "EUR", "", 0, "", "", 2, 40, ""); },
            "<RefundTransactionRequest><CurrencyName>EUR</CurrencyName><PrintReceipt>2</PrintReceipt>"
            "<ReturnReceipts>40</ReturnReceipts></RefundTransactionRequest>" },
        { "ID card", [](TPosXML &p) { p.SendReadIDCardRequest(); }, "<ReadIDCardRequest/>" },
        { "status", [](TPosXML &p) { p.SendGetTerminalStatusRequest(); }, "<GetTerminalStatusRequest/>" },
        { "cancel all", [](TPosXML &p) { p.SendCancelAllOperationsRequest(); },
            "<CancelAllOperationsRequest/>" },
        { "till name",
            [](TPosXML &p) {
                p.SendRequest("SetParameters", { { "XMLECRName", "Tolvar" } });
            },
            "<SetParametersRequest><XMLECRName>Tolvar</XMLECRName></SetParametersRequest>" },
        { "voice answer", [](TPosXML &p) { p.SendVoiceTransactionResponse(0, "AB12"); },
            "<VoiceTransactionResponse><AuthorizationNo>AB12</AuthorizationNo><ReturnCode>0</ReturnCode>"
            "</VoiceTransactionResponse>" },
        { "voice answer without a number", [](TPosXML &p) { p.SendVoiceTransactionResponse(0, ""); },
            "<VoiceTransactionResponse><ReturnCode>0</ReturnCode></VoiceTransactionResponse>" },
        { "fallback answer", [](TPosXML &p) { p.SendFallbackTransactionResponse(0, "9876"); },
            "<FallbackTransactionResponse><LastFourDigits>9876</LastFourDigits><ReturnCode>0</ReturnCode>"
            "</FallbackTransactionResponse>" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PxtRecorder recorder;
        c.send(recorder);
        ASSERT_EQ(recorder.sent.size(), 1);
        EXPECT_EQ(
            QString::fromUtf8(recorder.sent.first()), QString::fromUtf8(pxtHead + c.message + "</PosXML>"));
    }
}

TEST(PosXMLProtocol, AnswerFraming)
{
    const QByteArray body = "<PosXML/>";
    const QByteArray rest = "HTTP/1.0 200 OK\r\nCont";
    struct Case {
        const char *name;
        QByteArray bytes;
        TPosXMLFrame::Kind kind;
        QByteArray body;
        int consumed;
    };
    const QList<Case> cases = {
        { "plain", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n" + body, TPosXMLFrame::Complete, body, 47 },
        { "capital header", "HTTP/1.0 200 OK\r\nCONTENT-LENGTH: 9\r\n\r\n" + body, TPosXMLFrame::Complete,
            body, 47 },
        { "no blank after the colon", "HTTP/1.0 200 OK\r\nContent-Length:9\r\n\r\n" + body,
            TPosXMLFrame::Complete, "", 37 },
        { "no length at all", "HTTP/1.0 200 OK\r\n\r\n" + body, TPosXMLFrame::Complete, "", 19 },
        { "line feeds only", "HTTP/1.0 200 OK\nContent-Length: 9\n\n" + body, TPosXMLFrame::Complete, body,
            44 },
        { "first of two", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n" + body + rest,
            TPosXMLFrame::Complete, body, 47 },
        { "body short", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n<PosX", TPosXMLFrame::Incomplete, "",
            0 },
        // Kept, not dropped: the rest of the header is on its way.
        { "header cut", rest, TPosXMLFrame::Incomplete, "", 0 },
        { "nothing yet", "", TPosXMLFrame::Incomplete, "", 0 },
        { "length above the cap",
            "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(PosXMLMaxMessageBytes + 1)
                + "\r\n\r\n",
            TPosXMLFrame::Unexpected, "", 0 },
        { "length of many digits", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n",
            TPosXMLFrame::Unexpected, "", 0 },
        { "no header within the cap", QByteArray(PosXMLMaxMessageBytes + 1, 'x'), TPosXMLFrame::Unexpected,
            "", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TPosXMLFrame frame = cardterminal::SplitPosXMLFrame(c.bytes);
        EXPECT_EQ(frame.kind, c.kind);
        if (c.kind != TPosXMLFrame::Complete) continue;
        EXPECT_EQ(frame.body, c.body);
        EXPECT_EQ(frame.consumed, c.consumed);
    }
}

TEST(PosXMLProtocol, AnswersReadBack)
{
    PxtRecorder p;
    QStringList traced;
    p.OnTrace = [&traced](TPosXML *, const QString &text) { traced << text; };
    const auto parse = [&p](const char *xml) { return p.ParseResponse(QByteArray(xml)); };

    auto answer = parse("<?xml version=\"1.0\"?><PosXML version=\"7.2.0\">\n  <TransactionResponse>\n"
                        "<ReturnCode>32782</ReturnCode><Reason></Reason>"
                        "<TransactionData><Stan>000412</Stan><DateTime>05.03.2018 14:07:09</DateTime>"
                        "</TransactionData><CustReceipt>RIDA 1\r\nRIDA 2</CustReceipt>"
                        "</TransactionResponse></PosXML>");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Name(), "TransactionResponse");
    EXPECT_EQ(answer->ReturnCode(), 32782);
    EXPECT_EQ(answer->Reason(), "");
    EXPECT_EQ(answer->GetValue("TransactionData", "Stan"), "000412");
    EXPECT_EQ(answer->GetValue("TransactionData", "Missing"), "");
    EXPECT_EQ(answer->GetValue("Stan"), ""); // not a child of the message itself
    EXPECT_EQ(answer->GetValue("CustReceipt"), "RIDA 1\nRIDA 2");
    // The stored text reads back as the same answer.
    auto stored = p.ResponseFromText(answer->Xml());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetValue("TransactionData", "DateTime"), "05.03.2018 14:07:09");
    EXPECT_EQ(stored->Xml(), answer->Xml());

    EXPECT_EQ(
        parse("<PosXML><ReadCardResponse><Reason>x</Reason></ReadCardResponse></PosXML>")->ReturnCode(), -1);
    EXPECT_EQ(parse("<PosXML><ReadCardResponse><ReturnCode/></ReadCardResponse></PosXML>")->ReturnCode(), -1);
    EXPECT_EQ(parse("<PosXML/>")->Name(), "");
    EXPECT_EQ(parse("<PosXML>tekst<!-- märkus --><PingResponse/></PosXML>")->Name(), "PingResponse");
    auto bad = parse("<PosXML><ReadCardResponse><ReturnCode>viga</ReturnCode></ReadCardResponse></PosXML>");
    EXPECT_THROW(bad->ReturnCode(), EConvertError);

    EXPECT_TRUE(traced.isEmpty());
    EXPECT_FALSE(p.ParseResponse(QByteArray()));
    EXPECT_FALSE(p.ResponseFromText(QString()));
    EXPECT_TRUE(traced.isEmpty()) << "no bytes is no answer, not an error";
    EXPECT_FALSE(parse("<PosXML><TransactionResponse>"));
    ASSERT_EQ(traced.size(), 1);
    EXPECT_TRUE(traced.first().startsWith("Terminali vastus ei ole korrektne XML"))
        << traced.first().toStdString();
}

TEST(PosXMLProtocol, EncodingTakenFromTheDocument)
{
    PxtRecorder p;
    QStringList traced;
    p.OnTrace = [&traced](TPosXML *, const QString &text) { traced << text; };
    const QString name = QStringLiteral("Õie Šmidt-Žukova");
    struct Case {
        const char *encoding;
        QByteArray bytes;
    };
    const auto xml = [&name](const char *encoding) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><PosXML><IDCardResponse><IDCard>"
                              "<Surname>%2</Surname></IDCard></IDCardResponse></PosXML>")
            .arg(QString::fromLatin1(encoding), name);
    };
    const QList<Case> cases = {
        { "UTF-8", xml("UTF-8").toUtf8() },
        { "windows-1257", rtl::encode(xml("windows-1257"), "1257") },
        { "ISO-8859-13", rtl::encode(xml("ISO-8859-13"), "ISO-8859-13") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoding);
        auto answer = p.ParseResponse(c.bytes);
        ASSERT_TRUE(answer) << traced.join('|').toStdString();
        EXPECT_EQ(answer->GetValue("IDCard", "Surname"), name);
        // Stored as Unicode, it must read back the same.
        EXPECT_EQ(p.ResponseFromText(answer->Xml())->GetValue("IDCard", "Surname"), name);
    }
    const QByteArray latin1
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PosXML><PingResponse>"
                         "<Reason>Jõulud Müügil</Reason></PingResponse></PosXML>")
              .toLatin1();
    EXPECT_EQ(p.ParseResponse(latin1)->Reason(), QStringLiteral("Jõulud Müügil"));
    // A stored text is Unicode, whatever code page its declaration names.
    EXPECT_EQ(p.ResponseFromText(xml("windows-1257"))->GetValue("IDCard", "Surname"), name);
}

TEST(PosXMLProtocol, ValueForms)
{
    EXPECT_EQ(cardterminal::ReadPosXMLDateTime("05.03.2018 14:07:09"),
        QDateTime(QDate(2018, 3, 5), QTime(14, 7, 9)));
    // Read by position: the separators are not looked at.
    EXPECT_EQ(cardterminal::ReadPosXMLDateTime("31/12/2019T23-59-58"),
        QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58)));
    for (const char *bad : { "", "05.03.2018", "05.03.2018 14:07:0", "05.03.2018 14:07:x9",
             "5.3.2018 14:07:09", "31.02.2018 14:07:09", "05.03.2018 24:00:00" }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(cardterminal::ReadPosXMLDateTime(QString::fromUtf8(bad)), EConvertError);
    }

    struct Int {
        const char *text;
        int value; // with default 7
    };
    for (const Int &c : { Int { "42", 42 }, Int { " 000412 ", 412 }, Int { "-1", -1 }, Int { "", 7 },
             Int { "4x", 7 }, Int { "1.5", 7 }, Int { "99999999999", 7 } }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cardterminal::PosXMLInt(QString::fromUtf8(c.text), 7), c.value);
    }
    EXPECT_EQ(cardterminal::PosXMLNumber("125000"), 125000);
    EXPECT_THROW(cardterminal::PosXMLNumber("12,50"), EConvertError);
    EXPECT_THROW(cardterminal::PosXMLNumber(""), EConvertError);
}

TEST(PosXMLProtocol, ProcessResponseRaisesTheEvent)
{
    PxtRecorder p;
    QStringList got;
    p.OnResponse = [&got](TPosXML *, std::unique_ptr<TPosXMLResponse> answer) {
        got << (answer ? answer->Name() : QStringLiteral("<none>"));
    };
    const QByteArray ping = "<PosXML><PingResponse/></PosXML>";
    const QByteArray empty;
    p.ProcessResponse(&ping);
    p.ProcessResponse(nullptr);
    p.ProcessResponse(&empty);
    const QByteArray broken = "<PosXML>";
    p.ProcessResponse(&broken);
    EXPECT_EQ(got, QStringList({ "PingResponse", "<none>", "<none>", "<none>" }));
}

} // namespace
} // namespace posxmltest
