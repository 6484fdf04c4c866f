#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// What the trading company's sales channels need, each part in a file of
// its own. Company database, after the warehouse documents and the
// article groups.

// Sales invoices ready to go out as e-invoices (demoeinvoiceout.cpp): the
// invoice kind first, the invoices with the other documents, last.
void fillDemoEInvoiceOut(db::Transaction &t);
void fillDemoEInvoiceOutInvoices(db::Transaction &t);
// Received e-invoices waiting to become warehouse documents
// (demoeinvoicein.cpp).
void fillDemoEInvoiceIn(db::Transaction &t);
// Customer and purchase orders with their kinds and deliveries
// (demoorders.cpp).
void fillDemoOrders(db::Transaction &t);
// Main suppliers and minimum stocks that make purchase needs
// (demopurchaseneeds.cpp).
void fillDemoPurchaseNeeds(db::Transaction &t);
// The web shop's registers and orders; only for a company that has the
// web-shop order tables (demowebshop.cpp).
void fillDemoWebShop(db::Transaction &t);

} // namespace admin
