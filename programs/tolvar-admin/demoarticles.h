#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The trading company's catalogue as the article register shows it: own
// warehouses, article groups and extra groups, eight articles (goods and
// services) and two extra properties with values on some of them. Rows are
// written by key, so that the other warehouse fillers may write the same
// catalogue rows before or after. Company database, after its partners.
void fillDemoArticles(db::Transaction &t);

} // namespace admin
