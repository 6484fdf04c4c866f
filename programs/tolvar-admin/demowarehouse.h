#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// What the warehouse program of the trading company reads beside the books:
// its cash and warehouse document kinds under their menu groups, follow-up
// tasks about customers, its sales agents and its distance-selling VAT
// registrations. Company database, after its partners.
void fillDemoWarehouse(db::Transaction &t);

} // namespace admin
