#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// One reminder letter kind, the first reminder: its texts in Estonian and
// English with the letter's tags, the sales invoices' transaction kind for
// its cost invoice, from the first unpaid invoice on. Company database,
// after the transaction kinds.
void fillDemoReminders(db::Transaction &t);

} // namespace admin
