#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The warehouse subledger of the demo company: the debts of its latest
// three confirmed sales invoices, as their posting leaves them, and a
// receipt typed in for the first partner's oldest one that nothing covers
// yet. Company database, after the documents.
void fillDemoSubledger(db::Transaction &t);

} // namespace admin
