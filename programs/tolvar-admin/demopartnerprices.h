#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// "Põhjala Ehitus"'s special prices (an own price with a delivery term, a
// discount) on the shared catalogue's articles, and the company's print
// form of special prices. Company database, after the articles.
void fillDemoPartnerPrices(db::Transaction &t);

} // namespace admin
