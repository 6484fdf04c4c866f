#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The articles' extra properties: two types (a choice and a yes/no) with
// values on some of the catalogue's articles. Company database, after the
// catalogue (fillDemoArticleGroups).
void fillDemoArticles(db::Transaction &t);

} // namespace admin
