#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// How the trading company's warehouse documents look and post: the screen
// forms and posting descriptions of its sales invoice (MYYK), purchase
// invoice (OST) and goods issue (INVMAHA, the kind a shortage leaves the
// warehouse on), stored in the company database and linked from the kinds;
// and the opening stock of the catalogue's stocked articles in both
// warehouses, received at their purchase cost on confirmed documents made
// through the documents' own procedures. Company database, after the
// articles, the warehouses and the group data's documents.
void fillDemoLDocs(db::Transaction &t);

} // namespace admin
