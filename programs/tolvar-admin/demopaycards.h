#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace admin
{

// The persons whose pay of the demo's pay month the demo itself computes,
// confirms and pays in the payroll program's modules: the whole staff, so
// that the month is in the books from the program's cards and orders
// alone. The month after it stays open for the bookkeeper.
QList<int> demoPaidPersons();

// The day their pay of the demo's pay month is paid out: the month's last
// day, ahead of the company's pay day, so that the month's income and
// social tax return declares it.
QDate demoPayOutDay();

// The pay of the demo's pay month for demoPaidPersons(), the way Sindor
// makes it: each person's main card computed by the period computation and
// confirmed (posting it by the pay card kind's description), then a pay
// order made of the card's unpaid sums, paid by bank transfer from the
// company's account and confirmed (posting it by the order kind's
// description). Runs on the finished company database, opened through the
// common one; the line it returns says what it made.
QString fillDemoPayMonthBooks(const QString &commonPath, const QString &folder, const QString &companyCode);

} // namespace admin
