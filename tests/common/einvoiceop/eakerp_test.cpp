#include "common/einvoiceop/eakerp.h"

#include "common/einvoice/einvoice.h"
#include "tests/support/einvoicesample.h"
#include "tests/support/operator/operatorstandin.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace eakerptest
{
namespace
{

using operatorstandin::Answer;
using operatorstandin::BodyShape;
using operatorstandin::Reply;

// Error texts are searched for this phrase, so it has to be one that would not turn up in a
// message by chance.
const QString kPhrase = QStringLiteral("salajane-fraas-7");

// The sample e-invoice with two invoices, in the e-invoice namespace, as
// the operator's reply carries it.
QByteArray eInvoiceElement()
{
    QByteArray xml = einvoicesample::invoiceXml();
    // Cuts away what stands before the root element. An XML declaration is not allowed in the
    // middle of the SOAP body this is placed in.
    xml.remove(0, xml.indexOf("<E_Invoice"));
    // The space after the name keeps the search from stopping at longer names such as
    // InvoiceParties.
    const qsizetype start = xml.indexOf("<Invoice ");
    const qsizetype end = xml.indexOf("</Invoice>") + qsizetype(strlen("</Invoice>"));
    QByteArray second = xml.mid(start, end - start);
    // The copy gets an id of its own, so a test can tell the two invoices apart and see that their
    // order is kept.
    second.replace("invoiceId=\"A-1\"", "invoiceId=\"A-2\"");
    xml.insert(end, second);
    // Keeps the footer's count in step with the two invoices now in the document.
    xml.replace(
        "<TotalNumberInvoices>1</TotalNumberInvoices>", "<TotalNumberInvoices>2</TotalNumberInvoices>");
    // Puts the namespace first among the root's attributes. The space in the pattern means that a
    // root without attributes would not match and would be left as it is.
    xml.replace("<E_Invoice ", QByteArray("<E_Invoice xmlns=\"") + erp::kEInvoiceNamespace + "\" ");
    return xml;
}

// The second argument lets a test send a damaged or missing invoice element in an otherwise
// ordinary reply. Both arguments go into the XML unescaped, so they have to be well-formed there.
Answer exportReply(const QByteArray &latestChange, const QByteArray &eInvoice = eInvoiceElement())
{
    return Reply("<erp:BuyInvoiceExportResponse ei:includesLatest=\"YES\" latestChange=\"" + latestChange
        + "\">" + eInvoice + "</erp:BuyInvoiceExportResponse>");
}

// The element is the full name of the response, without its prefix. The message is escaped, so
// quotes and ampersands in it do not break the reply.
Answer simpleReply(const char *element, int code, const QString &message)
{
    return Reply(QByteArray("<erp:") + element + "><erp:ErrorCode>" + QByteArray::number(code)
        + "</erp:ErrorCode><erp:Message>" + message.toHtmlEscaped().toUtf8()
        + "</erp:Message></erp:" + element + ">");
}

QString exportShape(const QString &since, const QStringList &states, bool operatorFlag = false)
{
    // Each piece has its own %1 and is filled before the pieces are joined, so the phrase and the
    // time cannot land in each other's place.
    QString shape
        = QStringLiteral(R"(op:BuyInvoiceExportRequest[authPhrase="%1" format="E_INV_1_11" )").arg(kPhrase)
        + (operatorFlag ? QStringLiteral(R"(operator="YES" )") : QString())
        + QStringLiteral(R"(since="%1"])").arg(since);
    QStringList items;
    for (const QString &s : states)
        items.append(QStringLiteral("op:state\"%1\"").arg(s));
    // With VERIFIED and FORPAY the shape ends in {op:state"VERIFIED" op:state"FORPAY"}. With no
    // states the braces are left out as well, the form expected of an element without children.
    if (!items.isEmpty()) shape += '{' + items.join(' ') + '}';
    return shape;
}

// The states expected when StateList is empty. Their order counts, because shapes are compared as
// text.
const QStringList kDefaultStates = { QStringLiteral("RECEIVED"), QStringLiteral("BEING_VERIFIED"),
    QStringLiteral("VERIFIED"), QStringLiteral("FORPAY"), QStringLiteral("DECLINED") };

// The error a call raises; fails the test when it raises none.
EEakErpError failureOf(const std::function<void()> &call)
{
    // Catches this one error type. An exception of another type goes on to GoogleTest, which
    // reports it as a failure of the test.
    try {
        call();
    } catch (const EEakErpError &e) {
        return e;
    }
    ADD_FAILURE() << "the call raised no error";
    // Something has to be returned after the recorded failure, so the caller's checks still run,
    // on an error with an empty text.
    return EEakErpError(QString());
}

class EakErp : public testing::Test
{
protected:
    void SetUp() override
    {
        // The limits are static and hold for every client, so the values found here are kept for
        // TearDown, which runs after a failed test too. The test's own limits are two seconds to
        // connect and twenty in total.
        m_connect = TdmEAK_ERP::ConnectTimeout();
        m_total = TdmEAK_ERP::TotalTimeout();
        TdmEAK_ERP::SetTimeouts(2000, 20000);
    }
    void TearDown() override { TdmEAK_ERP::SetTimeouts(m_connect, m_total); }

    // Stands before client because members are initialised in the order of declaration and client
    // needs the server's address. Each test gets a new pair, so the list of requests starts empty.
    operatorstandin::OperatorStandIn server;
    TdmEAK_ERP client { nullptr, kPhrase, server.url(), false };
    int m_connect = 0;
    int m_total = 0;
};

// --- fetching the purchase invoices ---------------------------------------------

TEST_F(EakErp, TheExportFetchesTheInvoicesSinceTheStartOf2012)
{
    server.setAnswer(QStringLiteral("BuyInvoiceExport"), exportReply("2024-05-06T07:08:09.123+03:00"));
    // Left null, which makes the client choose the start of the period itself.
    QString since;
    IXMLDocument document;
    client.BuyInvoiceExport(since, document);

    const operatorstandin::Request request = server.last(QStringLiteral("BuyInvoiceExport"));
    // The start of 2012 in Tallinn's winter time (the tests' zone).
    EXPECT_EQ(
        BodyShape(request.body), exportShape(QStringLiteral("2012-01-01T00:00:00+02:00"), kDefaultStates));
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/erp/");
    // The header is sent with a pair of quotes as its value, which is not the same as leaving it
    // out.
    EXPECT_EQ(request.header("SOAPAction"), "\"\"");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");

    // The same variable carries the start in and the bookmark out. The bookmark comes back exactly
    // as the operator wrote it, with its milliseconds and offset.
    EXPECT_EQ(since, "2024-05-06T07:08:09.123+03:00");
    ASSERT_TRUE(document);
    const IXMLE_Invoice root = GetE_Invoice(document);
    ASSERT_TRUE(root);
    // The document handed back has the invoice element as its root, without the SOAP envelope
    // around it.
    EXPECT_EQ(document->DocumentElement()->NodeName(), "E_Invoice");
    EXPECT_EQ(root->Get_Header()->Get_Version(), "1.11");
    ASSERT_EQ(root->Get_Invoice()->Count(), 2);
    EXPECT_EQ(root->Get_Invoice()->Get_Item(0)->Get_invoiceId(), "A-1");
    EXPECT_EQ(root->Get_Invoice()->Get_Item(1)->Get_invoiceId(), "A-2");
    // The name has an ampersand and letters outside ASCII, so it shows that both entities and
    // UTF-8 survive the way out of the reply.
    EXPECT_EQ(root->Get_Invoice()->Get_Item(1)->Get_InvoiceParties()->Get_BuyerParty()->Get_Name(),
        QStringLiteral("Šokolaadi & Žele AS"));
    EXPECT_EQ(root->Get_Footer()->Get_TotalNumberInvoices(), 2u);
}

TEST_F(EakErp, TheStateListChoosesTheStatesSent)
{
    // An empty list means the default states, but a list of nothing except separators sends no
    // state at all. Names are split at semicolons and line breaks, and blanks and control
    // characters round them are dropped. Case counts, so "verified" falls away, as does the
    // unknown PAID, while a repeated RECEIVED is sent twice. The last literal is written in two
    // parts because B and E are hexadecimal digits and would otherwise be read into the \x01
    // escape.
    const struct {
        const char *list;
        QStringList states;
    } cases[] = {
        { "", kDefaultStates },
        { "VERIFIED; FORPAY", { QStringLiteral("VERIFIED"), QStringLiteral("FORPAY") } },
        { "verified;FORPAY", { QStringLiteral("FORPAY") } },
        { " ; ;\t;", {} },
        { "PAID;RECEIVED\r\nRECEIVED\nDECLINED\r",
            { QStringLiteral("RECEIVED"), QStringLiteral("RECEIVED"), QStringLiteral("DECLINED") } },
        { "\x01"
          "BEING_VERIFIED\x02",
            { QStringLiteral("BEING_VERIFIED") } },
    };
    server.setAnswer(QStringLiteral("BuyInvoiceExport"), exportReply("2024-01-01T00:00:00Z"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        // One client serves the whole loop, so the list has to be read at each call and not when
        // the client is made.
        client.StateList = QString::fromUtf8(c.list);
        // Set anew in each round, because a successful call overwrites it with the reply's
        // bookmark.
        QString since = QStringLiteral("2023-12-31T22:00:00Z");
        IXMLDocument document;
        client.BuyInvoiceExport(since, document);
        EXPECT_EQ(BodyShape(server.last(QStringLiteral("BuyInvoiceExport")).body),
            exportShape(QStringLiteral("2023-12-31T22:00:00Z"), c.states));
    }
}

TEST_F(EakErp, ASinceIsSentAsGivenOrRefusedBeforeSending)
{
    server.setAnswer(QStringLiteral("BuyInvoiceExport"), exportReply("2024-01-01T00:00:00Z"));
    // An offset, a fraction with Z and a time without a zone are all accepted, and each is sent
    // character for character, with no conversion to another form.
    for (const char *given :
        { "2024-03-01T10:15:00+02:00", "2024-03-01T10:15:00.5Z", "2024-03-01T10:15:00" }) {
        SCOPED_TRACE(given);
        QString since = QString::fromLatin1(given);
        IXMLDocument document;
        client.BuyInvoiceExport(since, document);
        EXPECT_EQ(BodyShape(server.last(QStringLiteral("BuyInvoiceExport")).body),
            exportShape(QString::fromLatin1(given), kDefaultStates));
    }
    // Counted before the bad values are tried, so the equal count at the end proves that they were
    // refused without a request.
    const qsizetype sent = server.requests().size();
    // A word, a day that February does not have, a date without a time, and an hour past 24.
    for (const char *given : { "eile", "2024-02-30T10:00:00Z", "2024-03-01", "2024-03-01T25:00:00" }) {
        SCOPED_TRACE(given);
        QString since = QString::fromLatin1(given);
        IXMLDocument document;
        EXPECT_EQ(failureOf([&] { client.BuyInvoiceExport(since, document); }).kind(), EEakErpError::Refused);
        // A refused value stays with the caller as it was.
        EXPECT_EQ(since, QString::fromLatin1(given));
    }
    EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(EakErp, TheOperatorFlagMarksTheRequestsThatHaveTheAttribute)
{
    server.setAnswer(QStringLiteral("BuyInvoiceExport"), exportReply("2024-01-01T00:00:00Z"));
    // A reply without attachments is enough, since the request is what is checked.
    server.setAnswer(QStringLiteral("InvoiceAttachment"),
        Reply("<erp:InvoiceAttachmentResponse nextAttachmentIndex=\"0\"/>"));
    for (const bool flag : { false, true }) {
        SCOPED_TRACE(flag);
        // The flag is given when the client is made, so each round needs a client of its own.
        TdmEAK_ERP operatorClient(nullptr, kPhrase, server.url(), flag);
        EXPECT_EQ(operatorClient.OperatorFlag(), flag);
        QString since = QStringLiteral("2024-01-01T00:00:00Z");
        IXMLDocument document;
        operatorClient.BuyInvoiceExport(since, document);
        // With the flag off the attribute is absent; it is not sent with a value of NO.
        EXPECT_EQ(BodyShape(server.last(QStringLiteral("BuyInvoiceExport")).body),
            exportShape(QStringLiteral("2024-01-01T00:00:00Z"), kDefaultStates, flag));
        QBuffer target;
        target.open(QIODevice::ReadWrite);
        operatorClient.InvoiceAttachment(QStringLiteral("A-1"), target);
        // In this request the attribute is in the invoice namespace, ei:operator, while the export
        // has it without a prefix.
        EXPECT_EQ(BodyShape(server.last(QStringLiteral("InvoiceAttachment")).body),
            QStringLiteral(
                R"(op:InvoiceAttachmentRequest[authPhrase="%1" ei:onlyInvoice="YES" %2startIndex="1"]{op:invoiceId"A-1"})")
                .arg(kPhrase, flag ? QStringLiteral(R"(ei:operator="YES" )") : QString()));
    }
}

TEST_F(EakErp, AFailedExportChangesNothing)
{
    // A fault, an HTTP status and an unusable reply are three different kinds of error. An invoice
    // element marked nil counts as missing, and a body with two elements is refused although the
    // first has a valid bookmark.
    const struct {
        const char *what;
        Answer answer;
        EEakErpError::Kind kind;
    } cases[] = {
        { "a SOAP fault", operatorstandin::Fault(QStringLiteral("Tundmatu võti")), EEakErpError::Fault },
        { "an HTTP error", { "<html/>", 500 }, EEakErpError::Http },
        { "no latestChange",
            Reply("<erp:BuyInvoiceExportResponse>" + eInvoiceElement() + "</erp:BuyInvoiceExportResponse>"),
            EEakErpError::BadReply },
        { "a latestChange that is no date and time", exportReply("eile"), EEakErpError::BadReply },
        { "no E_Invoice", exportReply("2024-01-01T00:00:00Z", "<ei:E_Invoice xsi:nil=\"true\"/>"),
            EEakErpError::BadReply },
        { "two elements in the body",
            Reply("<erp:BuyInvoiceExportResponse latestChange=\"2024-01-01T00:00:00Z\"/><erp:Muu/>"),
            EEakErpError::BadReply },
    };
    // A real document instead of a null one, so that the comparison below notices if the client
    // replaces or clears the caller's pointer.
    const IXMLDocument before = TXMLDocument::Create();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.setAnswer(QStringLiteral("BuyInvoiceExport"), c.answer);
        QString since = QStringLiteral("2023-01-01T00:00:00Z");
        IXMLDocument document = before;
        const EEakErpError error = failureOf([&] { client.BuyInvoiceExport(since, document); });
        EXPECT_EQ(error.kind(), c.kind) << error.message().toStdString();
        // The bookmark must not move on a failure, or the next export would pass over invoices
        // that were not received.
        EXPECT_EQ(since, "2023-01-01T00:00:00Z");
        EXPECT_EQ(document, before);
    }
}

// --- the attachment ------------------------------------------------------------------

QByteArray attachmentReply(const QList<QPair<QByteArray, QByteArray>> &attachments)
{
    QByteArray items;
    // The second part of each pair continues inside the start tag. It may add a length attribute
    // and has to bring the closing bracket itself, followed by the content.
    for (const auto &a : attachments)
        items += "<erp:InvoiceAttachment ei:invoiceId=\"A-1\" fileType=\"PDF\" fileName=\"" + a.first + "\""
            + a.second + "</erp:InvoiceAttachment>";
    return "<erp:InvoiceAttachmentResponse nextAttachmentIndex=\"2\">" + items
        + "</erp:InvoiceAttachmentResponse>";
}

TEST_F(EakErp, TheFirstAttachmentIsWrittenAsLongAsItsLengthSays)
{
    const QByteArray ten = "0123456789";
    // Starts with the bracket that ends the start tag, so a case can put a length attribute in
    // front of it or leave it out.
    const QByteArray content = "><erp:AttachmentContent>" + ten.toBase64() + "</erp:AttachmentContent>";
    // The length can shorten the content but not stretch it: of ten bytes, 4 gives "0123" and 99
    // gives the ten there are. Without a length the content is taken whole, and 0 writes nothing,
    // so a missing length is not the same as zero.
    const struct {
        const char *what;
        QByteArray reply;
        QByteArray written;
        QString fileName;
    } cases[] = {
        { "length 10 of 10 bytes, a second attachment ignored",
            attachmentReply({ { "arve.pdf", " length=\"10\"" + content },
                { "teine.pdf", " length=\"3\"><erp:AttachmentContent>QUJD</erp:AttachmentContent>" } }),
            ten, QStringLiteral("arve.pdf") },
        { "a shorter length cuts the content", attachmentReply({ { "a.pdf", " length=\"4\"" + content } }),
            "0123", QStringLiteral("a.pdf") },
        { "a longer length gives no more than the content holds",
            attachmentReply({ { "b.pdf", " length=\"99\"" + content } }), ten, QStringLiteral("b.pdf") },
        { "no length is the whole content", attachmentReply({ { "c.pdf", content } }), ten,
            QStringLiteral("c.pdf") },
        { "length 0 writes nothing", attachmentReply({ { "d.pdf", " length=\"0\"" + content } }), "",
            QStringLiteral("d.pdf") },
        { "no attachment leaves the stream empty and the name as it was",
            "<erp:InvoiceAttachmentResponse nextAttachmentIndex=\"0\"/>", "", QStringLiteral("enne.pdf") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.setAnswer(QStringLiteral("InvoiceAttachment"), Reply(c.reply));
        // Longer than anything a case writes, and with the position moved off the start. Bytes
        // left over, or writing from position 5, would therefore show in the comparison.
        QByteArray bytes = "vana sisu, mis peab kaduma";
        QBuffer target(&bytes);
        target.open(QIODevice::ReadWrite);
        target.seek(5);
        QString fileName = QStringLiteral("enne.pdf");
        client.InvoiceAttachment(QStringLiteral("A-1"), target, &fileName);
        EXPECT_EQ(bytes, c.written);
        // The stream is left at the end of what was written, so a caller who wants to read it has
        // to go back to the start.
        EXPECT_EQ(target.pos(), c.written.size());
        // The name changes when an attachment came, and keeps its old value when there was none.
        EXPECT_EQ(fileName, c.fileName);
    }
    // Each case asks the same thing, so looking at the last request is enough.
    EXPECT_EQ(BodyShape(server.last(QStringLiteral("InvoiceAttachment")).body),
        QStringLiteral(
            R"(op:InvoiceAttachmentRequest[authPhrase="%1" ei:onlyInvoice="YES" startIndex="1"]{op:invoiceId"A-1"})")
            .arg(kPhrase));
}

TEST_F(EakErp, ALargeAttachmentArrivesWholeInAFile)
{
    // Six mebibytes, left uninitialised because the next lines fill them. The size divides by
    // four, so filling it as 32-bit numbers leaves no byte unset.
    QByteArray pdf(6 * 1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(20240506);
    random.fillRange(reinterpret_cast<quint32 *>(pdf.data()), pdf.size() / 4);
    // Base64 as the operator may write it, broken into lines.
    QByteArray base64;
    const QByteArray encoded = pdf.toBase64();
    // The 8388608 characters of Base64 make 110376 lines of 76 and a last one of 32, for which
    // mid() returns just what is left. The client has to pass over the line breaks when it
    // decodes.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        base64 += encoded.mid(i, 76) + "\r\n";
    server.setAnswer(QStringLiteral("InvoiceAttachment"),
        Reply(attachmentReply({ { "suur.pdf",
            " length=\"" + QByteArray::number(pdf.size()) + "\"><erp:AttachmentContent>" + base64
                + "</erp:AttachmentContent>" } })));
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // Old content again, with the position after it: the attachment has to replace it and not
    // follow it.
    file.write("endine faili sisu");
    client.InvoiceAttachment(QStringLiteral("A-1"), file);
    file.seek(0);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes of bytes on a failure.
    EXPECT_TRUE(file.readAll() == pdf);
}

TEST_F(EakErp, AFailedAttachmentLeavesTheStreamAndTheName)
{
    // The stream may be emptied only once a good reply is in hand, so a fault has to leave both
    // the old bytes and the old name.
    server.setAnswer(
        QStringLiteral("InvoiceAttachment"), operatorstandin::Fault(QStringLiteral("Arvet pole")));
    QByteArray bytes = "endine";
    QBuffer target(&bytes);
    target.open(QIODevice::ReadWrite);
    QString fileName = QStringLiteral("enne.pdf");
    EXPECT_EQ(
        failureOf([&] { client.InvoiceAttachment(QStringLiteral("A-1"), target, &fileName); }).message(),
        "Arvet pole");
    EXPECT_EQ(bytes, "endine");
    EXPECT_EQ(fileName, "enne.pdf");
}

// --- registering and returning --------------------------------------------------------

TEST_F(EakErp, RegisteringOurNumber)
{
    // Code 0 is success even when a message comes with it, so this warning must not raise an
    // error.
    server.setAnswer(QStringLiteral("BuyInvoiceRegistered"),
        simpleReply("BuyInvoiceRegisteredResponse", 0, QStringLiteral("Hoiatus: juba registreeritud")));
    EXPECT_NO_THROW(client.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("OST-15")));
    EXPECT_EQ(BodyShape(server.last(QStringLiteral("BuyInvoiceRegistered")).body),
        QStringLiteral(
            R"(op:BuyInvoiceRegisteredRequest[authPhrase="%1"]{op:RegisteredInvoice[invoiceId="A-1"]{op:ErpDocumentNumber"OST-15"}})")
            .arg(kPhrase));

    // Replaces the answer set above. For a code other than 0 the error's text is the operator's
    // message, followed by the name of the response and the code.
    server.setAnswer(QStringLiteral("BuyInvoiceRegistered"),
        simpleReply("BuyInvoiceRegisteredResponse", 17, QStringLiteral("Arvet ei leitud")));
    const EEakErpError error
        = failureOf([&] { client.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("OST-15")); });
    EXPECT_EQ(error.message(), "Arvet ei leitud (BuyInvoiceRegisteredResponse ErrorCode=17)");
    EXPECT_EQ(error.kind(), EEakErpError::Operator);
}

TEST_F(EakErp, ReturningAnInvoice)
{
    server.setAnswer(
        QStringLiteral("RejectConfirmation"), simpleReply("RejectConfirmationResponse", 0, QString()));
    // Without a reason the element has no text, but an empty registry code is still sent, as an
    // empty attribute.
    const struct {
        const char *reason;
        const char *code;
        const char *shape;
    } cases[] = {
        { "", "",
            R"(op:RejectConfirmationRequest[authPhrase="%1" name="Õunapuu OÜ" regNumber=""]{op:RejectContent[invoiceId="A-1" rejectType="REJECT_AND_RESEND_TO_LAST"]})" },
        { "Müüja registrikood puudub", "12345678",
            R"(op:RejectConfirmationRequest[authPhrase="%1" name="Õunapuu OÜ" regNumber="12345678"]{op:RejectContent[invoiceId="A-1" rejectType="REJECT_AND_RESEND_TO_LAST"]"Müüja registrikood puudub"})" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        client.RejectConfirmation(QStringLiteral("A-1"), QString::fromUtf8(c.reason),
            QStringLiteral("Õunapuu OÜ"), QString::fromUtf8(c.code));
        EXPECT_EQ(BodyShape(server.last(QStringLiteral("RejectConfirmation")).body),
            QString::fromUtf8(c.shape).arg(kPhrase));
    }
    server.setAnswer(QStringLiteral("RejectConfirmation"),
        simpleReply("RejectConfirmationResponse", -3, QStringLiteral("Arve on juba tagastatud")));
    const EEakErpError error = failureOf([&] {
        client.RejectConfirmation(QStringLiteral("A-1"), QString(), QStringLiteral("Õunapuu OÜ"), QString());
    });
    EXPECT_EQ(error.message(), "Arve on juba tagastatud (RejectConfirmationResponse ErrorCode=-3)");
}

// --- the link ------------------------------------------------------------------------

TEST_F(EakErp, AddressesOtherThanHttpsAreRefusedBeforeSending)
{
    const QString port = QString::number(QUrl(server.url()).port());
    // Plain HTTP is refused for a host name, for localhost by name, for a private address and for
    // a loopback address other than 127.0.0.1. Another scheme, a missing scheme and HTTPS without
    // a host are refused as well.
    const QString addresses[] = {
        QStringLiteral("http://example.com/erp/"),
        QStringLiteral("http://localhost:%1/erp/").arg(port),
        QStringLiteral("http://10.1.2.3:%1/erp/").arg(port),
        QStringLiteral("http://127.0.0.2:%1/erp/").arg(port),
        QStringLiteral("ftp://127.0.0.1:%1/erp/").arg(port),
        QStringLiteral("127.0.0.1:%1/erp/").arg(port),
        QStringLiteral("https:///erp/"),
    };
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        TdmEAK_ERP other(nullptr, kPhrase, address, false);
        const EEakErpError error
            = failureOf([&] { other.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("1")); });
        EXPECT_EQ(error.kind(), EEakErpError::Refused) << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(kPhrase));
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // No address of the company's nor of the installation's: refused
    // before anything is sent; the installation's is taken when set.
    erp::SetDefaultServiceUrl(QString());
    // An address of blanks counts as none, so the client turns to the installation's address,
    // which has just been cleared.
    TdmEAK_ERP unset(nullptr, kPhrase, QStringLiteral("  "), false);
    const EEakErpError unsetError
        = failureOf([&] { unset.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("1")); });
    EXPECT_EQ(unsetError.kind(), EEakErpError::Refused);
    EXPECT_EQ(unsetError.message(), QStringLiteral("E-arvekeskuse aadress on seadistamata"));
    EXPECT_TRUE(server.requests().isEmpty());
    erp::SetDefaultServiceUrl(server.url(QStringLiteral("http")));
    // The same blank address now gives the installation's, and the client reports the address it
    // will really use.
    EXPECT_EQ(TdmEAK_ERP(nullptr, kPhrase, QStringLiteral("  "), false).ServiceUrl(),
        server.url(QStringLiteral("http")));
    // The default outlives this test, so it is cleared for the ones that follow.
    erp::SetDefaultServiceUrl(QString());
}

TEST_F(EakErp, HttpsIsVerifiedAndAStalledServiceEndsAtTheTotalTime)
{
    // The stand-in speaks no TLS: the handshake fails.
    TdmEAK_ERP secure(nullptr, kPhrase, server.url(QStringLiteral("https")), false);
    server.setAnswer(
        QStringLiteral("BuyInvoiceRegistered"), simpleReply("BuyInvoiceRegisteredResponse", 0, QString()));
    EXPECT_EQ(
        failureOf([&] { secure.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("1")); }).kind(),
        EEakErpError::Transport);

    // A slow answer within the time is an answer.
    Answer slow = simpleReply("BuyInvoiceRegisteredResponse", 0, QString());
    // Far below the twenty seconds set in SetUp, so the delay must not turn into an error.
    slow.delayMs = 300;
    server.setAnswer(QStringLiteral("BuyInvoiceRegistered"), slow);
    EXPECT_NO_THROW(client.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("1")));

    Answer stalled;
    stalled.stall = true;
    server.setAnswer(QStringLiteral("BuyInvoiceRegistered"), stalled);
    // The limit is lowered after the client was made, so it has to be read at the time of the
    // call. With 400 ms in total, below the 2000 for connecting, the total is what ends the wait.
    // TearDown restores the earlier values.
    TdmEAK_ERP::SetTimeouts(2000, 400);
    const EEakErpError error
        = failureOf([&] { client.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("1")); });
    EXPECT_EQ(error.kind(), EEakErpError::TimedOut) << error.message().toStdString();
}

TEST_F(EakErp, AServerWhoseCertificateIsNotTrustedIsRefused)
{
    operatorstandin::OperatorStandIn untrusted(true);
    untrusted.setAnswer(
        QStringLiteral("BuyInvoiceRegistered"), simpleReply("BuyInvoiceRegisteredResponse", 0, QString()));
    TdmEAK_ERP secure(nullptr, kPhrase, untrusted.url(QStringLiteral("https")), false);
    const EEakErpError error
        = failureOf([&] { secure.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("1")); });
    EXPECT_EQ(error.kind(), EEakErpError::Transport) << error.message().toStdString();
    // The kind is the same as for a failed handshake, so the text is needed to show that the
    // certificate was the reason.
    EXPECT_TRUE(error.message().contains(QLatin1String("certificate"))) << error.message().toStdString();
    // The connection has to end before the request goes out, since the request carries the access
    // phrase.
    EXPECT_TRUE(untrusted.requests().isEmpty());
}

TEST_F(EakErp, TheAccessPhraseIsInNoErrorText)
{
    // The phrase can come back by two ways, in a SOAP fault and in the message of an error code,
    // and both have to be masked.
    const struct {
        const char *what;
        Answer answer;
    } cases[] = {
        { "a fault that repeats the request",
            operatorstandin::Fault(QStringLiteral("Vale authPhrase=\"%1\"").arg(kPhrase)) },
        { "a refusal that names it",
            simpleReply(
                "BuyInvoiceRegisteredResponse", 4, QStringLiteral("Võti %1 on aegunud").arg(kPhrase)) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.setAnswer(QStringLiteral("BuyInvoiceRegistered"), c.answer);
        const EEakErpError error
            = failureOf([&] { client.BuyInvoiceRegistered(QStringLiteral("A-1"), QStringLiteral("1")); });
        EXPECT_FALSE(error.message().contains(kPhrase)) << error.message().toStdString();
        // Needed beside the check above, which an empty message would also pass: the asterisks
        // show that the phrase was replaced and the message not just dropped.
        EXPECT_TRUE(error.message().contains(QLatin1String("***"))) << error.message().toStdString();
    }
}

} // namespace
} // namespace eakerptest
