#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// One reminder letter kind, the first reminder: its texts in Estonian and
// English with the letter's tags, its fee billed on the shop's sales
// invoice kind with the service article "Meenutuskirja tasu", from the
// first unpaid invoice on. Company database, after the transaction kinds
// and the VAT rates.
void fillDemoReminders(db::Transaction &t);

} // namespace admin
