#pragma once

#include <QDate>

namespace db
{
class Transaction;
}

namespace admin
{

// The month of the trading company whose goods invoices the demo also keeps
// as warehouse documents, so that the group reporting's sales files of that
// month have rows.
inline QDate demoGroupSalesMonth()
{
    return QDate(2026, 11, 1);
}

// The group reporting of the trading company: its settings (the FTP address
// points at a server that is not there until someone starts one), the
// group's codes of its chart, account kinds, cost centres of its employees
// and labour costs, articles and the month's goods invoices as warehouse
// documents. Company database, on the posted books.
void fillDemoGroupReporting(db::Transaction &t);

} // namespace admin
