#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The trading company's coffee and tea corner, on articles, a supplier and
// packaging materials of its own (the supplier is no main supplier of the
// articles, so the purchase needs pass them by): two purchases of each article at
// different costs into the main warehouse, so that the price deviations
// and the article history have rows; packaging quantities on the articles
// for the packaging report; and minimum quantities in a warehouse at or
// above what is there, for the stock-below-minimum report. Company database,
// after the other documents.
void fillDemoArticleReports(db::Transaction &t);

} // namespace admin
