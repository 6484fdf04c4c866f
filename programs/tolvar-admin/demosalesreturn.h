#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The sales return kind (MYYKTAG) on the sales kind's form and posting
// description, turned the other way: the goods come back into the
// warehouse, the sale's revenue and VAT are taken back and the customer is
// credited. Company database, after the warehouse documents.
void fillDemoSalesReturn(db::Transaction &t);

} // namespace admin
