#pragma once

// The e-invoice operator's web service ErpDataExchange as it passes the
// link: its messages and the e-invoice documents they carry, described by
// tables of types (erpmessages.cpp, erpeinvoice.cpp), held in one generic
// message object, and written to and read from SOAP 1.1 envelopes by the
// same rules for every type; the proxy posts one envelope a call.
//
// A message object knows its type and keeps, for every member, whether it
// was set: an optional member goes out only when it was assigned (also an
// empty value), a required one always (an absent required object as an
// empty element with xsi:nil="true"), repeated members as one element an
// item with no wrapper. Reading matches attributes and elements by their
// local names and skips what matches no member.

#include "common/shell/helperfun.h"
#include "platform/xml/xmldom.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Every failure of the operator link: an address refused before sending, a
// connection that fails or stalls, an HTTP error, a SOAP fault (the
// fault's text is the message), a reply that cannot be read, a refusal by
// the operator (a non-zero ErrorCode).
class EEakErpError : public EAppError
{
public:
    enum Kind { BadReply, Refused, Transport, TimedOut, Http, Fault, Operator };
    explicit EEakErpError(const QString &message, Kind kind = BadReply, int httpStatus = 0)
        : EAppError(message)
        , m_kind(kind)
        , m_httpStatus(httpStatus)
    {
    }
    Kind kind() const { return m_kind; }
    // The reply's HTTP status, 0 when none was read.
    int httpStatus() const { return m_httpStatus; }

private:
    Kind m_kind;
    int m_httpStatus;
};

// The service's two namespaces: the operator's own messages, and the
// e-invoice documents they carry.
namespace erp
{
inline constexpr char kOperatorNamespace[] = "http://e-arvekeskus.eu/erp";
inline constexpr char kEInvoiceNamespace[] = "http://www.pangaliit.ee/arveldused/e-arve/";
inline constexpr char kSoapNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char kXsiNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
// Where the envelopes go when the company has no address of its own: the
// installation's setting, set once the settings are read; empty while it
// has none, and a client without an address is refused before it sends.
void SetDefaultServiceUrl(const QString &url);
QString DefaultServiceUrl();

// The two namespaces the envelopes are written in: the installation's
// settings, else the service's own above. An empty text restores the
// service's own.
QByteArray OperatorNamespace();
QByteArray EInvoiceNamespace();
void SetNamespaces(const QString &operatorNamespace, const QString &einvoiceNamespace);
} // namespace erp

struct TErpType;
struct TErpMember;

// One message or document object of a type of the service's tables. Values
// are the texts on the wire; members are named as the tables name them, and
// a name the type does not have raises EEakErpError.
class TErpObject
{
public:
    // A new object of the named type, every member unset.
    explicit TErpObject(const char *typeName);
    explicit TErpObject(const TErpType &type);
    ~TErpObject();
    TErpObject(const TErpObject &) = delete;
    TErpObject &operator=(const TErpObject &) = delete;

    const TErpType &Type() const { return *m_type; }
    QString TypeName() const;

    // --- single values: attributes, elements and the text content ---------
    // The value, or the member's initial value (empty, "0", the first of an
    // enumeration) when it was never set.
    QString Get(const char *member) const;
    // Sets the member, also to an empty text; an enumeration takes only its
    // names.
    void Set(const char *member, const QString &value);
    bool IsSet(const char *member) const;
    qint64 GetInt(const char *member) const;
    void SetInt(const char *member, qint64 value);
    // A base64 member as the bytes it carries.
    QByteArray GetBytes(const char *member) const;
    void SetBytes(const char *member, const QByteArray &bytes);

    // --- repeated values ----------------------------------------------------
    QStringList Items(const char *member) const;
    void AddItem(const char *member, const QString &value);

    // --- object members -----------------------------------------------------
    // The object, or null when absent.
    TErpObject *Object(const char *member) const;
    // A new, empty object of the member's type in place of any held.
    TErpObject &NewObject(const char *member);
    // Repeated objects, in order.
    int Count(const char *member) const;
    TErpObject &At(const char *member, int index) const;
    TErpObject &AddObject(const char *member);

private:
    friend struct TErpCodec;
    struct Slot;
    const TErpMember &Find(const char *member, int *index = nullptr) const;
    Slot &SlotOf(const char *member, int kind);
    const Slot *SlotIf(const char *member, int kind) const;

    const TErpType *m_type;
    std::vector<Slot> m_slots;
};

// The seventeen operations of the service, in the order of its interface.
enum class TErpOperation {
    BuyInvoiceExport,
    CostReportExport,
    InvoiceAttachment,
    HasBuyInvoice,
    CostReportAttachment,
    AccountPlan,
    BuyInvoices,
    EInvoice,
    BuyInvoicePdf,
    DimensionRegistry,
    SaleInvoiceBuyStatus,
    ClientRegistry,
    CompanyStatus,
    RejectConfirmation,
    BuyInvoiceRegistered,
    SaleInvoiceExport,
    BuyInvoice,
};

struct TErpOperationInfo {
    const char *name;
    // The request element and its type; null for BuyInvoices, whose body
    // is empty.
    const char *requestElement;
    const char *requestType;
    // The response's type; null where no object is read (HasBuyInvoice
    // answers a text, BuyInvoice nothing).
    const char *responseElement;
    const char *responseType;
};
const TErpOperationInfo &ErpOperationInfo(TErpOperation operation);

// A proxy of the service at one address: every call posts one envelope
// (UTF-8, SOAPAction "") and blocks until the reply has been read. The
// caller keeps the request; the response is the caller's.
class ErpDataExchange
{
public:
    // https with the peer and its host verified; plain http only to
    // 127.0.0.1. An empty address is the service's own.
    ErpDataExchange(const QString &url, int connectTimeoutMs, int totalTimeoutMs);

    const QString &Url() const { return m_url; }

    std::unique_ptr<TErpObject> BuyInvoiceExport(const TErpObject &request);
    std::unique_ptr<TErpObject> CostReportExport(const TErpObject &request);
    std::unique_ptr<TErpObject> InvoiceAttachment(const TErpObject &request);
    QString HasBuyInvoice(const TErpObject &request);
    std::unique_ptr<TErpObject> CostReportAttachment(const TErpObject &request);
    std::unique_ptr<TErpObject> AccountPlan(const TErpObject &request);
    std::unique_ptr<TErpObject> BuyInvoices();
    std::unique_ptr<TErpObject> EInvoice(const TErpObject &request);
    std::unique_ptr<TErpObject> BuyInvoicePdf(const TErpObject &request);
    std::unique_ptr<TErpObject> DimensionRegistry(const TErpObject &request);
    std::unique_ptr<TErpObject> SaleInvoiceBuyStatus(const TErpObject &request);
    std::unique_ptr<TErpObject> ClientRegistry(const TErpObject &request);
    std::unique_ptr<TErpObject> CompanyStatus(const TErpObject &request);
    std::unique_ptr<TErpObject> RejectConfirmation(const TErpObject &request);
    std::unique_ptr<TErpObject> BuyInvoiceRegistered(const TErpObject &request);
    std::unique_ptr<TErpObject> SaleInvoiceExport(const TErpObject &request);
    void BuyInvoice(const TErpObject &request);

    // Any operation: the response object, or null for the two that read
    // none (HasBuyInvoice's text is left in *text when asked for).
    std::unique_ptr<TErpObject> Call(
        TErpOperation operation, const TErpObject *request, QString *text = nullptr);

private:
    QString m_url;
    int m_connectMs;
    int m_totalMs;
};

// The envelope of one request, as the proxy posts it.
QByteArray ErpRequestEnvelope(TErpOperation operation, const TErpObject *request);

// An E_Invoice object as an XML document whose root is E_Invoice in the
// e-invoice namespace, holding exactly the members the object carries, for
// the e-invoice model (GetE_Invoice).
IXMLDocument EInvoiceToXMLDocument(const TErpObject &eInvoice);
// An e-invoice's XML text read into an E_Invoice object: what the types do
// not declare is left behind. Not XML, or another root, raises EEakErpError.
std::unique_ptr<TErpObject> EInvoiceFromXML(const QByteArray &xml);

// The text with every occurrence of the secret hidden, for error texts
// that repeat what a peer answered.
QString HideSecret(QString text, const QString &secret);
