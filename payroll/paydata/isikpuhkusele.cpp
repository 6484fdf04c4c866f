/*
 * Steps back one calendar day at a time: two working days before a Monday, with no holidays, is
 * the Thursday.
 */
#include "payroll/paydata/isikpuhkusele.h"

QDate TooPaevEnne(const QDate &day, int workingDays, const std::function<bool(const QDate &)> &isHoliday)
{
    if (!day.isValid() || workingDays <= 0) return day;
    QDate at = day;
    int passed = 0;
    while (passed < workingDays) {
        at = at.addDays(-1);
        const bool weekend = at.dayOfWeek() >= Qt::Saturday;
        if (!weekend && !(isHoliday && isHoliday(at))) ++passed;
    }
    return at;
}
