#pragma once

// The client of the e-invoice operator's web service: who the company is
// at the operator and where the service answers. Every call posts one SOAP
// envelope and reads one reply; the client keeps no conversation between
// calls, shows nothing and stores nothing. Every failure (a SOAP fault, an
// HTTP error, a connection that fails or stalls, an operator refusal)
// raises EEakErpError, and the call's out-values stay as they came in.
//
// The addresses are the installation's settings: https with the peer and
// its host name verified, plain http only to the loopback address of
// this machine (a stand-in the tests or a developer run).

#include "common/einvoiceop/erpdataexchange.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

class TdmEAK_ERP
{
public:
    // The three values are the company settings EAK_ERP_AUTH (or
    // EAK_ERP_OPERATOR_AUTH with the operator flag on) and EAK_ERP_URL,
    // read by the creator. An empty address is the service's own.
    TdmEAK_ERP(QObject *owner, const QString &authPhrase, const QString &url, bool operatorFlag);
    ~TdmEAK_ERP();
    TdmEAK_ERP(const TdmEAK_ERP &) = delete;
    TdmEAK_ERP &operator=(const TdmEAK_ERP &) = delete;

    // The states of purchase invoices that BuyInvoiceExport asks for, as
    // names separated by ";" or line breaks (EAK_ERP_BUY_INVOICE_STATE_TYPES);
    // empty asks for the default five.
    QString StateList;

    // The address the envelopes go to: the configured one, or the
    // service's own when none is configured.
    QString ServiceUrl() const;
    bool OperatorFlag() const { return m_operator; }
    // For the requests a caller builds itself; never to be shown or logged.
    const QString &AuthPhrase() const { return m_authPhrase; }

    // A new proxy of the service at the address, with the time limits in
    // force; every operation makes its own and lets it go when it returns.
    std::unique_ptr<ErpDataExchange> GetService() const;

    // The purchase invoices changed since the point in time (an XML Schema
    // date and time; empty is the start of 2012) as one document whose root
    // is E_Invoice. On return since holds the reply's latestChange.
    void BuyInvoiceExport(QString &since, IXMLDocument &document);
    // Tells the operator the number under which the invoice was booked.
    void BuyInvoiceRegistered(const QString &invoiceId, const QString &documentNumber);
    // The invoice's first attachment, written into the emptied stream from
    // its start; its file name when asked for. No attachment leaves the
    // stream empty and the name as it was.
    void InvoiceAttachment(const QString &invoiceId, QIODevice &target, QString *fileName = nullptr);
    // Returns the invoice to the sender's approval cycle.
    void RejectConfirmation(
        const QString &invoiceId, const QString &reason, const QString &name, const QString &registryCode);

    // Time limits of every call in milliseconds: making the connection and
    // the whole exchange, so that a stalled service cannot hold the
    // program. The defaults suit the real service; tests shorten them.
    static void SetTimeouts(int connectMs, int totalMs);
    static int ConnectTimeout();
    static int TotalTimeout();

private:
    QObject *m_owner;
    QString m_authPhrase;
    QString m_url;
    bool m_operator;
};

// The client in use, set by whoever made it; the client clears it when it
// goes.
extern TdmEAK_ERP *dmEAK_ERP;

// The PDF attachments waiting to go out with the next EInvoice request
// (PdfAttachment objects), filled by the warehouse program's e-invoicing;
// empty at start, freed at exit.
std::vector<std::unique_ptr<TErpObject>> &EakErpPdfAttachments();

// The names of the company settings of the operator link.
namespace eakerp
{
inline constexpr char kAuth[] = "EAK_ERP_AUTH";
inline constexpr char kOperatorAuth[] = "EAK_ERP_OPERATOR_AUTH";
inline constexpr char kUrl[] = "EAK_ERP_URL";
inline constexpr char kStatusAfterImportSent[] = "EAK_STATUS_AFTER_IMPORT_SENT";
inline constexpr char kAllowedDeliveryChannels[] = "EAK_ALLOWED_DELIVERY_CHANNELS";
inline constexpr char kBuyInvoiceStateTypes[] = "EAK_ERP_BUY_INVOICE_STATE_TYPES";
} // namespace eakerp
