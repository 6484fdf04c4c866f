#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The trading company's goods catalogue as the warehouse program sorts it:
// its two warehouses, the article groups with their sub-groups and extra
// groupings, the articles, and the minimum and purchase quantities kept for
// some of them. Rows the other warehouse fillers share are written by their
// keys, so that whichever filler runs first they come out the same.
void fillDemoArticleGroups(db::Transaction &t);

} // namespace admin
