#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The trading company's stock counts: the kinds a count's surplus comes in
// and its shortage goes out on, with their screen forms and postings, and
// three acts of its warehouses: an open first count of the main warehouse
// partly counted, an open second count in Tartu worked through in part, and
// a cancelled count from the summer. Company database, after the opening
// stock and the year's documents.
void fillDemoStockCounts(db::Transaction &t);

} // namespace admin
