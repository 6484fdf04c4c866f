#pragma once

#include <QDate>

namespace db
{
class Transaction;
}

namespace admin
{

// The day the demo company began keeping its pay in the program: the first
// day of its pay month.
inline QDate DemoPayHistoryFrom()
{
    return QDate(2026, 11, 1);
}

// The pay history the company carried in when it began with the program:
// per employee an opening balance at DemoPayHistoryFrom() with the vacation
// days receivable then and the pay and days of the six months before it, by
// the employee's package on those months' working days, the summer's
// vacation left out. Company database, after the employees.
void fillDemoPayHistory(db::Transaction &t);

} // namespace admin
