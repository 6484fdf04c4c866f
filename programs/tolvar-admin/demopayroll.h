#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// What a pay period of the trading company stands on: its pay periods, one
// for every month of 2026, all open. Company database.
void fillDemoPayroll(db::Transaction &t);

} // namespace admin
