#include "common/einvoiceop/erpdataexchange.h"

#include "common/einvoice/einvoice.h"
#include "tests/support/einvoicesample.h"
#include "tests/support/operator/operatorstandin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace erpmessagestest
{
namespace
{

using operatorstandin::BodyShape;
using operatorstandin::Shape;

// --- requests as they go out ---------------------------------------------------

struct RequestCase {
    // Goes into SCOPED_TRACE, so a failing row is identified by its sentence.
    const char *what;
    TErpOperation operation;
    // A factory, so that each request is built inside the loop under its own trace. It may return
    // null, which stands for an operation that sends no request.
    std::function<std::unique_ptr<TErpObject>()> make;
    // Expected body: attributes in square brackets, children in braces, text in quotes. An element
    // with neither text nor children is just its name, so Konto"1000" Konto is one filled and one
    // empty element.
    const char *shape;
};

// Builds and fills a request in one expression so that a table row can hold it. The constructor
// throws EEakErpError for a type name the tables do not know.
std::unique_ptr<TErpObject> object(const char *type, const std::function<void(TErpObject &)> &fill)
{
    auto o = std::make_unique<TErpObject>(type);
    fill(*o);
    return o;
}

TEST(ErpMessages, RequestsFollowTheEncodingRules)
{
    const RequestCase cases[] = {
        { "an empty required phrase goes out empty, an optional one assigned empty goes out, one never "
          "assigned does not; three states stand in the request itself",
            TErpOperation::BuyInvoiceExport,
            [] {
                return object("BuyInvoiceReqType", [](TErpObject &r) {
                    // Assigned first, yet expected last among the attributes: the output order
                    // does not follow the order of the Set calls.
                    r.Set("since", QStringLiteral("2024-01-02T03:04:05+02:00"));
                    r.Set("authPhrase", QString());
                    // Even a null QString counts as an assignment, so operator="" is written. The
                    // type's format member, never assigned here, stays out although Get would
                    // return its initial value.
                    r.Set("operator", QString());
                    r.AddItem("state", QStringLiteral("RECEIVED"));
                    r.AddItem("state", QStringLiteral("VERIFIED"));
                    // The repeated value is deliberate: a list member keeps duplicates and the
                    // order of the AddItem calls.
                    r.AddItem("state", QStringLiteral("RECEIVED"));
                });
            },
            R"(op:BuyInvoiceExportRequest[authPhrase="" operator="" since="2024-01-02T03:04:05+02:00"]{op:state"RECEIVED" op:state"VERIFIED" op:state"RECEIVED"})" },
        { "required members never set go out with their initial values; an attribute of the e-invoice "
          "namespace is qualified",
            TErpOperation::InvoiceAttachment,
            [] {
                // authPhrase and startIndex are left alone here; being required, they still go out
                // as "" and "0".
                return object("InvoiceAttachmentRequestType", [](TErpObject &r) {
                    r.Set("onlyInvoice", QStringLiteral("YES"));
                    r.AddItem("invoiceId", QStringLiteral("A-1"));
                });
            },
            R"(op:InvoiceAttachmentRequest[authPhrase="" ei:onlyInvoice="YES" startIndex="0"]{op:invoiceId"A-1"})" },
        { "an absent required object is an empty element with xsi:nil, in its own namespace; no attachments "
          "write nothing",
            TErpOperation::EInvoice,
            [] {
                // E_Invoice is never created, which is what produces the xsi:nil element in the
                // expected shape.
                return object("EInvoiceRequest", [](TErpObject &r) {
                    r.Set("authPhrase", QStringLiteral("võti"));
                    r.Set("operator", QStringLiteral("YES"));
                });
            },
            R"(op:EInvoiceRequest[authPhrase="võti" ei:operator="YES"]{ei:E_Invoice[xsi:nil="true"]})" },
        { "text content beside attributes; an enumeration starts at its first value; an unset optional "
          "attribute stays out",
            TErpOperation::RejectConfirmation,
            [] {
                return object("RejectConfirmationRequestType", [](TErpObject &r) {
                    r.Set("authPhrase", QStringLiteral("k"));
                    r.Set("name", QStringLiteral("Õunapuu & Pojad"));
                    // AddObject appends an item to the repeated member and returns a reference to
                    // it, so the item is filled in place inside the request.
                    TErpObject &c = r.AddObject("RejectContent");
                    c.Set("invoiceId", QStringLiteral("7"));
                    // "Text" addresses the element's own character content. The angle brackets
                    // have to be escaped on the way out, or the shape would show a child element
                    // instead of quoted text.
                    c.Set("Text", QStringLiteral("Vale <summa>"));
                });
            },
            R"(op:RejectConfirmationRequest[authPhrase="k" name="Õunapuu & Pojad" regNumber=""]{op:RejectContent[invoiceId="7" rejectType="REJECT"]"Vale <summa>"})" },
        { "any XML is carried as the element's content", TErpOperation::AccountPlan,
            [] {
                return object("AccountPlanRequestType", [](TErpObject &r) {
                    // Unlike "Text" above, this string goes out as markup: Kontod appears in the
                    // shape as a child element with its own attribute.
                    r.Set("content", QStringLiteral("<Kontod x=\"1\"><Konto>1000</Konto><Konto/></Kontod>"));
                });
            },
            R"(op:AccountPlanRequest[authPhrase="" format="AXAPTA"]{op:content{Kontod[x="1"]{Konto"1000" Konto}}})" },
        { "base64 attachments in the operator namespace, each with its qualified invoice id",
            TErpOperation::EInvoice,
            [] {
                return object("EInvoiceRequest", [](TErpObject &r) {
                    TErpObject &e = r.NewObject("E_Invoice");
                    // Creating Header but not Footer shows both outcomes side by side: the unset
                    // Date and FileId become empty elements inside Header, while the missing
                    // Footer becomes a nil element.
                    e.NewObject("Header").Set("Version", QStringLiteral("1.11"));
                    TErpObject &pdf = r.AddObject("PdfAttachment");
                    pdf.Set("invoiceId", QStringLiteral("A-1"));
                    // The length is given because the data contains a zero byte; without it
                    // QByteArray would stop after "%PDF". The six bytes 25 50 44 46 00 FF encode
                    // to JVBERgD/.
                    pdf.SetBytes("Text", QByteArray("%PDF\x00\xff", 6));
                });
            },
            R"(op:EInvoiceRequest[authPhrase=""]{ei:E_Invoice{ei:Header{ei:Date ei:FileId ei:Version"1.11"} ei:Footer[xsi:nil="true"]} op:PdfAttachment[ei:invoiceId="A-1"]"JVBERgD/"})" },
        { "the operation without a request has an empty body", TErpOperation::BuyInvoices,
            [] { return nullptr; }, "" },
    };
    for (const RequestCase &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TErpObject> request = c.make();
        // For the row without a request get() yields null, and the envelope is still complete,
        // with nothing in its body.
        const QByteArray envelope = ErpRequestEnvelope(c.operation, request.get());
        EXPECT_EQ(BodyShape(envelope), QString::fromUtf8(c.shape));
        // One body and nothing else in the envelope: no header.
        EXPECT_TRUE(Shape(envelope).startsWith(QLatin1String("soap:Envelope{soap:Body")))
            << Shape(envelope).toStdString();
        EXPECT_TRUE(envelope.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    }
}

// The installation may name the service's namespaces; an empty setting
// gives the service's own back.
TEST(ErpMessages, TheNamespacesAreTheInstallationsSettings)
{
    // The blanks around the first name are there to be trimmed; the envelope must contain the name
    // without them.
    erp::SetNamespaces(QStringLiteral(" urn:test:operaator "), QStringLiteral("urn:test:e-arve"));
    const QByteArray envelope = ErpRequestEnvelope(TErpOperation::BuyInvoices, nullptr);
    // Reset before the checks, since the last two expectations read what empty settings give back.
    // The envelope above is already built and keeps the test names.
    erp::SetNamespaces(QString(), QString());
    EXPECT_TRUE(envelope.contains("xmlns:erp=\"urn:test:operaator\"")) << envelope.toStdString();
    EXPECT_TRUE(envelope.contains("xmlns:ei=\"urn:test:e-arve\"")) << envelope.toStdString();
    EXPECT_EQ(erp::OperatorNamespace(), QByteArray(erp::kOperatorNamespace));
    EXPECT_EQ(erp::EInvoiceNamespace(), QByteArray(erp::kEInvoiceNamespace));
}

TEST(ErpMessages, ObjectsRefuseWhatTheirTypeDoesNotHave)
{
    // Shared by reference with the first three misuses, so the checks after the loop can tell
    // whether a refused call left anything behind.
    TErpObject request("BuyInvoiceReqType");
    const struct {
        const char *what;
        std::function<void()> use;
    } misuses[] = {
        { "an unknown member", [&] { request.Set("sinse", QString()); } },
        { "a name outside the enumeration", [&] { request.AddItem("state", QStringLiteral("received")); } },
        { "a repeated member used as one value", [&] { request.Set("state", QStringLiteral("PAID")); } },
        { "an unknown type", [] { TErpObject("BuyInvoiceRequestType"); } },
        { "a request of another type",
            [] {
                TErpObject other("RegNumber");
                ErpRequestEnvelope(TErpOperation::BuyInvoiceExport, &other);
            } },
    };
    for (const auto &m : misuses) {
        SCOPED_TRACE(m.what);
        EXPECT_THROW(m.use(), EEakErpError);
    }
    // The refused AddItem and the refused Set both targeted state, and neither may mark it as set.
    EXPECT_FALSE(request.IsSet("state"));
    EXPECT_FALSE(request.IsSet("format"));
    // Get answers with the initial value while IsSet is false, so a caller that must tell the two
    // apart has to ask IsSet.
    EXPECT_EQ(request.Get("format"), "AXAPTA");
}

// Every operation's request and response type stands in the tables.
TEST(ErpMessages, EveryOperationHasItsTypes)
{
    // Relies on BuyInvoice being the last enumerator and on the values running from 0 without
    // gaps. An operation added behind it is covered only once this bound moves.
    for (int i = 0; i <= int(TErpOperation::BuyInvoice); ++i) {
        const TErpOperationInfo &info = ErpOperationInfo(TErpOperation(i));
        SCOPED_TRACE(info.name);
        // Constructing the object is the lookup itself: a type name absent from the tables would
        // throw here.
        if (info.requestType) {
            EXPECT_NO_THROW(TErpObject(info.requestType));
        }
        if (info.responseType) {
            EXPECT_NO_THROW(TErpObject(info.responseType));
        }
        // BuyInvoices is the one operation without a request element, matching the null request it
        // is given in the other tests.
        EXPECT_EQ(info.requestElement != nullptr, QByteArray(info.name) != "BuyInvoices");
    }
}

// --- replies as they come back -----------------------------------------------------

class ErpReplies : public testing::Test
{
protected:
    // Must stay declared before service: members are initialised in declaration order, and service
    // takes its address from server.url().
    operatorstandin::OperatorStandIn server;
    ErpDataExchange service { server.url(), 2000, 10000 };
};

TEST_F(ErpReplies, MembersAreReadByLocalNameAndTheRestIsSkipped)
{
    // The reply mixes prefixes on purpose: x:response and the unprefixed response both land in the
    // same member. The response with changeId 99 sits inside the unknown erp:Later, so it is
    // dropped with its parent and the count stays 2.
    server.setAnswer(QStringLiteral("SaleInvoiceBuyStatus"),
        operatorstandin::Reply(R"(<x:SaleInvoiceBuyStatusResponse xmlns:x="urn:any" latestChangeId=" 42 "
              includesLatest="NO" later="1">
            <x:response changeId="1" changeDateTime="2024-01-02T10:00:00Z" invoiceNr="A-1" invoiceDate="2024-01-01"
              event="PAID"><erp:infoText>makstud</erp:infoText><erp:Later/></x:response>
            <erp:Later><response changeId="99"/></erp:Later>
            <response changeId="2" event="VERIFIED"/>
          </x:SaleInvoiceBuyStatusResponse>)"));
    TErpObject request("SaleInvoiceBuyStatusRequestType");
    request.AddItem("buyEvent", QStringLiteral("PAID"));
    const std::unique_ptr<TErpObject> reply = service.SaleInvoiceBuyStatus(request);
    ASSERT_TRUE(reply);
    // The attribute arrives as " 42 ", so surrounding blanks are removed before the conversion.
    EXPECT_EQ(reply->GetInt("latestChangeId"), 42);
    EXPECT_EQ(reply->Get("includesLatest"), "NO");
    // An assertion rather than an expectation, because the lines below index items 0 and 1.
    ASSERT_EQ(reply->Count("response"), 2);
    const TErpObject &first = reply->At("response", 0);
    EXPECT_EQ(first.Get("invoiceNr"), "A-1");
    EXPECT_EQ(first.Get("infoText"), "makstud");
    EXPECT_FALSE(first.IsSet("infoCode"));
    EXPECT_EQ(reply->At("response", 1).GetInt("changeId"), 2);
    // Absent members keep their initial values and stay unset.
    EXPECT_EQ(reply->At("response", 1).Get("invoiceNr"), "");
    EXPECT_FALSE(reply->At("response", 1).IsSet("invoiceNr"));
    EXPECT_EQ(server.last(QStringLiteral("SaleInvoiceBuyStatus")).operation, "SaleInvoiceBuyStatus");
}

TEST_F(ErpReplies, TheOperationsThatReadNoObject)
{
    server.setAnswer(QStringLiteral("HasBuyInvoice"), operatorstandin::Reply("<erp:Vastus>YES</erp:Vastus>"));
    // An empty body is a success for this operation, while BuyInvoiceRegistered reports the same
    // reply as BadReply further down.
    server.setAnswer(QStringLiteral("BuyInvoice"), operatorstandin::Reply(""));
    TErpObject request("BuyInvoiceReqType");
    // The result is the text of the single body element, whatever its name; here it is Vastus.
    EXPECT_EQ(service.HasBuyInvoice(request), "YES");
    EXPECT_NO_THROW(service.BuyInvoice(request));
    // Replaces the answer set earlier for the same operation, so the next call meets the fault.
    server.setAnswer(QStringLiteral("BuyInvoice"), operatorstandin::Fault(QStringLiteral("Keelatud")));
    EXPECT_THROW(service.BuyInvoice(request), EEakErpError);
}

TEST_F(ErpReplies, ANilObjectIsAbsent)
{
    // The nil element still has a Header child, which shows that xsi:nil decides and the content
    // is ignored.
    server.setAnswer(QStringLiteral("BuyInvoices"),
        operatorstandin::Reply(
            R"(<erp:BuyInvoicesResponse ei:includesLatest="YES" latestChange="2024-01-01T00:00:00Z">
            <ei:E_Invoice xsi:nil="true"><ei:Header/></ei:E_Invoice></erp:BuyInvoicesResponse>)"));
    const std::unique_ptr<TErpObject> reply = service.BuyInvoices();
    EXPECT_EQ(reply->Object("E_Invoice"), nullptr);
    EXPECT_EQ(reply->Get("includesLatest"), "YES");
    // The body received must equal, byte for byte, the envelope built directly with a null
    // request.
    EXPECT_EQ(server.last(QStringLiteral("BuyInvoices")).body,
        ErpRequestEnvelope(TErpOperation::BuyInvoices, nullptr));
}

TEST_F(ErpReplies, FailuresOfTheReply)
{
    // The kinds separate where a call failed: Fault for an answer carrying a SOAP fault, Http for
    // an error status without an envelope, BadReply for a reply that arrived but cannot be read. A
    // wrong element count is named in the message, as is the member whose number does not parse.
    const struct {
        const char *what;
        operatorstandin::Answer answer;
        EEakErpError::Kind kind;
        const char *text; // in the message
    } cases[] = {
        { "a SOAP fault is raised with its text",
            operatorstandin::Fault(QStringLiteral("Vigane päring: since")), EEakErpError::Fault,
            "Vigane päring: since" },
        { "an HTTP error without an envelope", { "<html>Server Error</html>", 503 }, EEakErpError::Http,
            "HTTP 503" },
        { "two elements in the body",
            operatorstandin::Reply("<erp:A><ErrorCode>0</ErrorCode></erp:A><erp:B/>"), EEakErpError::BadReply,
            "2 elementi" },
        { "no element in the body", operatorstandin::Reply(""), EEakErpError::BadReply, "0 elementi" },
        { "an empty answer", { "", 200 }, EEakErpError::BadReply, "SOAP" },
        { "no XML", { "OK", 200 }, EEakErpError::BadReply, "SOAP" },
        { "a number that is none",
            operatorstandin::Reply("<erp:R><ErrorCode>null</ErrorCode><Message/></erp:R>"),
            EEakErpError::BadReply, "ErrorCode" },
    };
    TErpObject request("BuyInvoiceRegisteredReqType");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.setAnswer(QStringLiteral("BuyInvoiceRegistered"), c.answer);
        try {
            service.BuyInvoiceRegistered(request);
            // Reached only when the call returns normally; without it a missing exception would
            // let the row pass.
            ADD_FAILURE() << "no error";
        } catch (const EEakErpError &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.text))) << e.message().toStdString();
            // A fault's message is exactly the operator's text with nothing added, whereas the
            // other kinds only need to contain the expected part.
            if (c.kind == EEakErpError::Fault) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
            }
        }
    }
}

// --- the e-invoice document through the types ---------------------------------------

// The sample invoice with a second one behind it and what the types do not
// declare: an attribute of a later version, a party's GLN, an attachment
// file, text inside CustomContent, an item without description.
QByteArray twoInvoices()
{
    QByteArray xml = einvoicesample::invoiceXml();
    // The blank after the name keeps longer names such as <InvoiceParties> from matching.
    const qsizetype start = xml.indexOf("<Invoice ");
    const qsizetype end = xml.indexOf("</Invoice>") + qsizetype(strlen("</Invoice>"));
    QByteArray second = xml.mid(start, end - start);
    // From here the edits touch only the copy, so the first invoice stays as the sample has it.
    second.replace("invoiceId=\"A-1\"", "invoiceId=\"A-2\" laterAttribute=\"x\"");
    second.replace("<Name>Õunapuu OÜ</Name>", "<GLN>4740000000001</GLN><Name>Õunapuu OÜ</Name>");
    // The pattern includes the sample's line break and indentation. QByteArray::replace changes
    // nothing when it finds no match, so a new layout of the sample has to be repeated here.
    second.replace("<RowNo>1</RowNo>\n          <Description>Õunamahl</Description>", "<RowNo>1</RowNo>");
    second.replace("    <PaymentInfo>",
        "<AttachmentFile><FileName>a.pdf</FileName><FileBase64>AA==</FileBase64></"
        "AttachmentFile><PaymentInfo>");
    // end still points just behind the first invoice, as xml has not been changed since it was
    // measured.
    xml.insert(end, second);
    xml.replace(
        "<TotalNumberInvoices>1</TotalNumberInvoices>", "<TotalNumberInvoices>2</TotalNumberInvoices>");
    return xml;
}

TEST(ErpEInvoice, ADocumentKeepsExactlyTheDeclaredMembersInOrder)
{
    const std::unique_ptr<TErpObject> eInvoice = EInvoiceFromXML(twoInvoices());
    ASSERT_EQ(eInvoice->Count("Invoice"), 2);
    EXPECT_EQ(eInvoice->At("Invoice", 0).Get("invoiceId"), "A-1");
    EXPECT_EQ(eInvoice->At("Invoice", 1).Get("invoiceId"), "A-2");
    // The element itself survives as an object although its content is not declared; that is why
    // it is written back as an empty element.
    const TErpObject *custom
        = eInvoice->At("Invoice", 0).At("AdditionalInformation", 0).Object("CustomContent");
    ASSERT_NE(custom, nullptr);

    const IXMLDocument document = EInvoiceToXMLDocument(*eInvoice);
    const QByteArray written = document->SaveToXML();
    EXPECT_EQ(document->DocumentElement()->AttributeValue(QStringLiteral("xmlns")),
        QString::fromLatin1(erp::kEInvoiceNamespace));

    // What came in, less what the types leave behind, in the same order; the
    // item without description gets an empty one, CustomContent is empty.
    QByteArray expected = twoInvoices();
    expected.replace(" laterAttribute=\"x\"", "");
    expected.replace("<GLN>4740000000001</GLN>", "");
    expected.replace(
        "<AttachmentFile><FileName>a.pdf</FileName><FileBase64>AA==</FileBase64></AttachmentFile>", "");
    // Runs once per invoice, as the copy has a CustomContent too. It ends because the replacement
    // <CustomContent/> no longer matches the search text.
    for (qsizetype from; (from = expected.indexOf("<CustomContent>")) >= 0;) {
        const qsizetype to
            = expected.indexOf("</CustomContent>", from) + qsizetype(strlen("</CustomContent>"));
        expected.replace(from, to - from, "<CustomContent/>");
    }
    // The last match belongs to the second invoice, the one whose description was taken out.
    const qsizetype secondRow = expected.lastIndexOf("<RowNo>1</RowNo>");
    expected.insert(secondRow + qsizetype(strlen("<RowNo>1</RowNo>")), "<Description/>");
    EXPECT_EQ(Shape(written, false), Shape(expected, false));

    // The model reads the document by name, both invoices in order.
    const IXMLE_Invoice root = GetE_Invoice(document);
    // Asserted before use, since everything below goes through this root.
    ASSERT_TRUE(root);
    ASSERT_EQ(root->Get_Invoice()->Count(), 2);
    EXPECT_EQ(root->Get_Invoice()->Get_Item(1)->Get_invoiceId(), "A-2");
    EXPECT_EQ(
        root->Get_Invoice()->Get_Item(0)->Get_InvoiceParties()->Get_SellerParty()->Get_Name(), "Õunapuu OÜ");
    EXPECT_FALSE(written.contains("ClientSaldo"));
    EXPECT_FALSE(written.contains("laterAttribute"));
}

TEST(ErpEInvoice, AWrittenFilePassesTheTypesAndStaysValid)
{
    einvoicesample::useSourceTreeSchema();
    const QByteArray file = E_InvoiceXML(einvoicesample::newFile(2));
    // The parsed object is a temporary that is gone after this statement, so the document must not
    // depend on it.
    const IXMLDocument document = EInvoiceToXMLDocument(*EInvoiceFromXML(file));
    EXPECT_EQ(Shape(document->SaveToXML(), false), Shape(file, false));
    // The namespace is the link's; the schema knows the document without it.
    QByteArray withoutNamespace = document->SaveToXML();
    // The leading blank is part of the pattern, leaving the root tag as if the attribute had never
    // been there.
    withoutNamespace.replace(QByteArray(" xmlns=\"") + erp::kEInvoiceNamespace + '"', "");
    // An empty result means the document is valid; otherwise the returned text shows up in the
    // failure.
    EXPECT_EQ(ValidateE_InvoiceXml(withoutNamespace), QString());
    // Undoes the schema setting made at the start, so that later tests in the same process do not
    // inherit it.
    SetEInvoiceSchemaPath(QString());
}

TEST(ErpEInvoice, WhatIsNoEInvoiceIsRefused)
{
    EXPECT_THROW(EInvoiceFromXML("<E_Invoice><Header>"), EEakErpError);
    // Well-formed XML this time, so it is the root element's name that leads to the refusal.
    EXPECT_THROW(EInvoiceFromXML("<Invoice/>"), EEakErpError);
    // A type the tables know, but not the root of a document: the writing direction checks the
    // type as well.
    TErpObject notAnInvoice("Header");
    EXPECT_THROW(EInvoiceToXMLDocument(notAnInvoice), EEakErpError);
}

} // namespace
} // namespace erpmessagestest
