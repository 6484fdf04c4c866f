#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// A customer who has owed for two months: one overdue debt in the warehouse
// subledger, and the letter kind "MEELDETULETUS" that reminds of it.
// Company database, after the partners.
void fillDemoReminderDebtors(db::Transaction &t);

} // namespace admin
