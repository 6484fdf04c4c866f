#pragma once

// An e-invoice file: the root with its header, invoices and footer, and
// the entry points that load a file or bind a document.

#include "common/einvoice/einvoiceinformation.h"
#include "common/einvoice/einvoiceitems.h"
#include "common/einvoice/einvoicesums.h"

class TXMLFooter : public TXMLNode
{
public:
    EINVOICE_UINT(TotalNumberInvoices)
    EINVOICE_TEXT(TotalAmount)
};
using IXMLFooter = XMLRef<TXMLFooter>;

class TXMLHeader : public TXMLNode
{
public:
    EINVOICE_TEXT(Test)
    EINVOICE_TEXT(Date)
    EINVOICE_TEXT(FileId)
    EINVOICE_TEXT(AppId)
    EINVOICE_TEXT(Version)
    EINVOICE_TEXT(SenderId)
    EINVOICE_TEXT(ReceiverId)
    EINVOICE_TEXT(ContractId)
    EINVOICE_TEXT(PayeeAccountNumber)
};
using IXMLHeader = XMLRef<TXMLHeader>;

class TXMLInvoice : public TXMLNode
{
public:
    TXMLInvoice();

    EINVOICE_ATTRIBUTE(invoiceId)
    EINVOICE_ATTRIBUTE(serviceId)
    EINVOICE_ATTRIBUTE(regNumber)
    EINVOICE_ATTRIBUTE(channelId)
    EINVOICE_ATTRIBUTE(channelAddress)
    EINVOICE_ATTRIBUTE(factoring)
    EINVOICE_ATTRIBUTE(templateId)
    EINVOICE_ATTRIBUTE(languageId)
    EINVOICE_ATTRIBUTE(presentment)
    EINVOICE_ATTRIBUTE(invoiceGlobUniqId)
    EINVOICE_ATTRIBUTE(sellerContractId)
    EINVOICE_ATTRIBUTE(sellerRegnumber)
    EINVOICE_NODE(TXMLInvoiceParties, InvoiceParties)
    EINVOICE_NODE(TXMLInvoiceInformation, InvoiceInformation)
    EINVOICE_LIST(TXMLInvoiceSumGroupList, InvoiceSumGroup)
    EINVOICE_NODE(TXMLInvoiceItem, InvoiceItem)
    EINVOICE_LIST(TXMLExtensionRecordList, AdditionalInformation)
    EINVOICE_NODE(TXMLPaymentInfo, PaymentInfo)
};
using IXMLInvoice = XMLRef<TXMLInvoice>;
EINVOICE_LIST_TYPE(XMLInvoiceList, TXMLInvoice)

class TXMLE_Invoice : public TXMLNode
{
public:
    TXMLE_Invoice();

    EINVOICE_NODE(TXMLHeader, Header)
    EINVOICE_LIST(TXMLInvoiceList, Invoice)
    EINVOICE_NODE(TXMLFooter, Footer)
};
using IXMLE_Invoice = XMLRef<TXMLE_Invoice>;

// The root of a document, bound as an e-invoice; a root element of another
// name gives null. The root is made in a document that has none, so a
// writer starts from TXMLDocument::Create(). No document raises
// EEInvoiceError.
IXMLE_Invoice GetE_Invoice(const IXMLDocument &document);

// Reads an e-invoice file and binds its root; the empty name gives the root
// of a new, empty document. What cannot be read as an e-invoice of our
// version raises EEInvoiceError naming the file and why: no or broken XML,
// text that is not UTF-8, another root element, a version other than 1.x, a
// file over EInvoiceFileSizeLimit. Reading never changes the document, and
// its bytes are kept as they came (TXMLDocument::OriginalBytes).
IXMLE_Invoice LoadE_Invoice(const QString &fileName);

// The largest e-invoice file read, in bytes.
inline qint64 EInvoiceFileSizeLimit = 32 * 1024 * 1024;

// The schema written e-invoices are checked against: the one set with
// SetEInvoiceSchemaPath, else schema/e-invoice_ver1.2.xsd beside the program.
QString EInvoiceSchemaPath();
// Another schema file (a test's copy of the source tree's); empty goes back
// to the one beside the program.
void SetEInvoiceSchemaPath(const QString &fileName);
// Empty when the text is an e-invoice the schema accepts, else the reasons,
// one a line, with the path of the element that broke the rule. A schema
// that cannot be read is a reason too.
QString ValidateE_InvoiceXml(const QByteArray &xml);

// The fields whose pattern in the schema allows only some characters.
enum class EInvoiceCharacters {
    // PaymentDescription: U+0020 to U+00FF and Š, š, Ž, ž; at most 210.
    PaymentText,
    // AccountNumber, IBAN, PayToAccount: digits and A to Z.
    Account,
};
// The text as the field's pattern takes it, so that one character the bank
// cannot carry does not make the whole file refused: what the pattern
// allows is kept, any other character becomes the nearest one allowed (a
// letter without its accent, a typographic quote or dash as the plain one,
// the euro sign "EUR", in an account a small letter as a capital) or, where
// none is near, a blank (in an account, which takes no blank, nothing). A
// payment text is cut to its length.
QString EInvoiceFieldText(const QString &text, EInvoiceCharacters field);

// The document as the file to send, in UTF-8. A document without invoices
// (or whose footer counts none), or one the schema does not accept, is
// refused with EEInvoiceError.
QByteArray E_InvoiceXML(const IXMLE_Invoice &root);
void SaveE_Invoice(const IXMLE_Invoice &root, const QString &fileName);
