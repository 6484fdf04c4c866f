#include "warehouse/channels/einvoice/einvoiceinstall.h"

namespace warehouse
{

void InstallLDokEInvoices()
{
}

} // namespace warehouse
