#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// Consolidated invoices: the delivery note "Saateleht" and the invoice
// "Koondarve" that gathers a customer's notes, with three notes waiting.
void fillDemoKoondArved(db::Transaction &t);

// The invoices the warehouse posts, each its document, posted by its kind
// and paid as the books say; with groupSales each month's goods sales go
// to the group reporting too. Then the goods sold abroad, at the shops and
// at the main till, each on its own sales kind.
void fillDemoWarehouseInvoices(db::Transaction &t, bool groupSales);

} // namespace admin
