#pragma once

#include "programs/tolvar-admin/demoentries.h"

#include <QDate>
#include <QList>
#include <QString>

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
// and articles. Company database, on the posted books.
void fillDemoGroupReporting(db::Transaction &t);

// The group's cost centres, there before the books are posted, so that
// the entries name theirs as they are typed. Company database.
void fillDemoCostCentres(db::Transaction &t);

// The entries' labour costs go to the cost centre that bears them: the
// wages booked in one sum to the warehouse, the payroll's own accounts to
// the office.
void giveDemoCostCentres(QList<DemoEntry> &entries);

// A goods invoice of the trading company, as the books bill it.
struct DemoGoodsSale {
    int document;
    QString number;
    QDate date;
    QDate due;
    int partner; // PART_ID
    double net;
    int vatPercent;
};

// A month's goods invoices as sales invoices of the warehouse's own kind,
// their goods in two of the group's articles, each posting its entry with
// the goods' cost; the month the group reports (demoGroupSalesMonth) is read
// from them. Company database, after the kinds' descriptions and the
// opening stock.
void fillDemoGroupSales(db::Transaction &t, const QList<DemoGoodsSale> &invoices);

} // namespace admin
