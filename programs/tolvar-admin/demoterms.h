#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The payment terms a trading company offers its customers beside the
// till's card term: prepayment and 7, 14 and 30 days, each paid by bank
// transfer. None is the default, so a document takes a term only from its
// partner or from the user's choice. Company database, after the warehouse
// documents (the till's term keeps the first id).
void fillDemoPaymentTerms(db::Transaction &t);

} // namespace admin
