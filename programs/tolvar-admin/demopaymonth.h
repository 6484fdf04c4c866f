#pragma once

#include <QDate>

namespace db
{
class Transaction;
}

namespace admin
{

// The month of the demo that a bookkeeper computes the pay of.
inline QDate DemoPayMonth()
{
    return QDate(2026, 11, 1);
}

// What computing the demo's pay month and the month after it stands on
// besides the employees and their packages: the company's pay day, every
// employee's working-time totals of each month (confirmed) and the
// warehouse workers' made products. Company database, after the pay
// periods.
void fillDemoPayMonth(db::Transaction &t);

} // namespace admin
