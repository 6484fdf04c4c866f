#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The trading company's shop till: one cash register selling from
// "Põhiladu" at its own price list, with the warehouses and the cash desk
// it needs. Company database, after the warehouse document kinds; only for
// a company that has the cash-register table.
void fillDemoTills(db::Transaction &t);

} // namespace admin
