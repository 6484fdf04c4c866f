#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The warehouse subledger of the demo beyond the debts its documents
// recorded: half of the gift box's invoice received, and a supplier's
// invoice typed into the subledger and partly paid, so that the
// unpaid-invoice reports have something to show. Company database, after
// the agents' invoices.
void fillDemoUnpaid(db::Transaction &t);

} // namespace admin
