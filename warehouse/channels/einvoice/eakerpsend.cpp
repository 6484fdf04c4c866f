/*
 * Turns an e-invoice document into the centre's message objects and sends it in one request
 * together with PDFs queued beforehand. AddEInvoicePdfAttachment puts the PDFs into the list
 * behind EakErpPdfAttachments, and SendEInvoiceToCentre copies them into its request after the
 * invoice itself. That list is shared, so PDFs must be queued before the send and are gone once it
 * ends, by return or by exception.
 */
#include "warehouse/channels/einvoice/eakerpsend.h"

#include "common/einvoiceop/eakerp.h"
#include "common/einvoiceop/erptypes.h"
#include "common/shell/language.h"

#include <QIODevice>

#include <pugixml.hpp>

namespace warehouse
{
namespace
{

// The e-invoice's text, checked against the schema, read into the object.
void eioReadInto(const IXMLE_Invoice &root, TErpObject &target)
{
    const QByteArray xml = E_InvoiceXML(root);
    // The extra flag keeps a text of blanks alone when it is the only content of its element; the
    // default parse would drop it.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.constData(), size_t(xml.size()),
        pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed)
        throw EEakErpError(_("E-arve ei ole loetav XML: %1").arg(QString::fromUtf8(parsed.description())));
    ErpReadObject(target, document.document_element());
}

} // namespace

void AddEInvoicePdfAttachment(QIODevice &stream, const QString &invoiceId)
{
    // A stream that is already open stays open as it is; the seek to 0 below makes its earlier
    // position irrelevant.
    if (!stream.isOpen()) stream.open(QIODevice::ReadOnly);
    const qint64 size = stream.size();
    stream.seek(0);
    const QByteArray bytes = stream.read(size);
    auto attachment = std::make_unique<TErpObject>("PdfAttachment");
    attachment->Set("invoiceId", invoiceId);
    attachment->SetBytes("Text", bytes);
    EakErpPdfAttachments().push_back(std::move(attachment));
}

void ClearEInvoicePdfAttachments()
{
    EakErpPdfAttachments().clear();
}

int PendingEInvoicePdfAttachments()
{
    return int(EakErpPdfAttachments().size());
}

std::unique_ptr<TErpObject> ConvertEInvoiceToSoap(const IXMLE_Invoice &root)
{
    auto eInvoice = std::make_unique<TErpObject>("E_Invoice");
    eioReadInto(root, *eInvoice);
    return eInvoice;
}

void SendEInvoiceToCentre(TdmEAK_ERP &client, const IXMLE_Invoice &root)
{
    // Whatever happens, the PDFs of this run do not wait for the next one.
    struct Clear {
        ~Clear() { ClearEInvoicePdfAttachments(); }
    } clear;

    TErpObject request("EInvoiceRequest");
    request.Set("authPhrase", client.AuthPhrase());
    if (client.OperatorFlag()) request.Set("operator", QStringLiteral("YES"));
    eioReadInto(root, request.NewObject("E_Invoice"));
    // The PDFs are copied, not moved: the list owns its objects until the guard above clears it.
    for (const std::unique_ptr<TErpObject> &pending : EakErpPdfAttachments()) {
        TErpObject &attachment = request.AddObject("PdfAttachment");
        attachment.Set("invoiceId", pending->Get("invoiceId"));
        attachment.SetBytes("Text", pending->GetBytes("Text"));
    }

    const std::unique_ptr<ErpDataExchange> service = client.GetService();
    const std::unique_ptr<TErpObject> reply = service->EInvoice(request);
    // The centre takes the file whole or not at all: a reply that names an
    // error is a refusal, and nothing may count as sent.
    if (!reply) throw EEakErpError(_("E-arvekeskus ei vastanud e-arvete saatmisele"), EEakErpError::BadReply);
    if (const qint64 code = reply->GetInt("ErrorCode"); code != 0) {
        // The reply may quote the phrase, so it is masked before the text goes into an error the
        // user sees.
        QString message = HideSecret(reply->Get("Message").trimmed(), client.AuthPhrase());
        if (message.isEmpty()) message = _("põhjust ei antud");
        throw EEakErpError(_("E-arvekeskus lükkas e-arved tagasi: %1 (veakood %2)").arg(message).arg(code),
            EEakErpError::Operator);
    }
}

} // namespace warehouse
