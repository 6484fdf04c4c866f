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
// some of them. Written by their keys: the group-reporting data adds only
// the rows this leaves out.
void fillDemoArticleGroups(db::Transaction &t);

} // namespace admin
