#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The cash orders of the trading company: a receipt into the shop's till
// and a payment out of it, each kind with its screen form and a posting
// description that is posted at once.
void fillDemoRDocs(db::Transaction &t);

} // namespace admin
