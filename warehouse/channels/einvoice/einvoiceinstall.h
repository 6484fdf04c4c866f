#pragma once

// E-invoices of warehouse documents: the writer becomes the one the
// document window and the document finder call, and their e-invoice
// commands are switched on. Run once as the program starts.

namespace warehouse
{

void InstallLDokEInvoices();

} // namespace warehouse
