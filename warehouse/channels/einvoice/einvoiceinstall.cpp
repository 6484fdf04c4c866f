/*
 * Hands the e-invoice writer and the send-mode check to the document output code as callbacks.
 */
#include "warehouse/channels/einvoice/einvoiceinstall.h"

#include "warehouse/channels/einvoice/ldokeinvoice.h"
#include "warehouse/documents/ldokbatchout.h"

namespace warehouse
{

void InstallLDokEInvoices()
{
    InstallLDokEInvoiceOutput({ .Write = &WriteLDokEInvoices, .SendMode = &ComputeEInvoiceSendMode });
}

} // namespace warehouse
