#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The warehouse subledger of the demo: the debts of the gift-box sales
// invoices, one of them half received, and a supplier's invoice partly
// paid, so that the unpaid-invoice reports have something to show. Company
// database, after the agents' invoices.
void fillDemoUnpaid(db::Transaction &t);

} // namespace admin
