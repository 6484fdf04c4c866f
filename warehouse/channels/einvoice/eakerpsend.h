#pragma once

// The warehouse program's side of sending e-invoices to the e-invoice
// centre: the PDFs waiting to go with the next request, the e-invoice as
// the request's message object, and the one call that sends them.

#include "common/einvoice/einvoice.h"

#include <QString>

#include <memory>

class QIODevice;
class TdmEAK_ERP;
class TErpObject;

namespace warehouse
{

// Appends a PDF for the invoice (its DOK_NR as text): the whole content of
// the stream, read from its start.
void AddEInvoicePdfAttachment(QIODevice &stream, const QString &invoiceId);
void ClearEInvoicePdfAttachments();
int PendingEInvoicePdfAttachments();

// The e-invoice as the centre's E_Invoice message object; elements the
// message types do not declare stay behind. A document the schema refuses
// raises EEInvoiceError.
std::unique_ptr<TErpObject> ConvertEInvoiceToSoap(const IXMLE_Invoice &root);

// Sends the document with the pending PDFs in one EInvoice request. A
// transport error, a fault or a reply with a non-zero ErrorCode raises
// EEakErpError (the centre's words, the phrase hidden); the pending list
// is empty afterwards, whatever the outcome.
void SendEInvoiceToCentre(TdmEAK_ERP &client, const IXMLE_Invoice &root);

} // namespace warehouse
