#pragma once

#include "warehouse/reports/designed/aruanne.h"

#include <memory>

namespace db
{
class Transaction;
}

namespace admin
{

// The trading company's designed stock reports, as its L_ARU holds them.
//
// The stock on hand by article group, then warehouse, then article: the
// quantity and the acquisition cost left at the end of the period.
std::unique_ptr<LaoAruanne> demoStockReport();
// What was sold in the period by customer, then document by document: the
// quantity and the amount that went out on the sales kinds. No grouping
// basis gives the month, so the documents, each with its date, stand in for
// it.
std::unique_ptr<LaoAruanne> demoSalesReport();

// Both stored in the company database as stock reports (ARU_TYYP 2), after
// the documents. Company database.
void fillDemoDesignedReports(db::Transaction &t);

} // namespace admin
