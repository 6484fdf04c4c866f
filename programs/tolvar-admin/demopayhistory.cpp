#include "programs/tolvar-admin/demopayhistory.h"

#include "programs/tolvar-admin/demorows.h"

#include "common/shell/conversions.h"

#include <QVariant>
#include <cmath>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace payhistoryrows
{

// The public holidays of May to October 2026, as the common database has
// them; 24 May is a Sunday, so it shortens no working week.
const QDate kHolidays[]
    = { QDate(2026, 5, 1), QDate(2026, 5, 24), QDate(2026, 6, 23), QDate(2026, 6, 24), QDate(2026, 8, 20) };

bool holiday(const QDate &day)
{
    for (const QDate &h : kHolidays)
        if (h == day) return true;
    return false;
}

bool workingDay(const QDate &day)
{
    return day.dayOfWeek() <= 5 && !holiday(day);
}

// What the packages pay (demopayregisters.cpp): the monthly salary of the
// norm worked and, in a quarter's last month, the quarterly bonus, or the
// hourly wage and the orders picked.
constexpr double kMonthly = 1800, kBonus = 150, kHourly = 9.5, kPerOrder = 0.6;

struct Employee {
    int person;
    bool hourly;
    // An hourly worker's hours against the norm and orders picked in a
    // month of full work, as November has them.
    double hoursShare;
    int orders;
    // The year's vacation before November, within one month and without a
    // public holiday, so that its days are all vacation days.
    QDate vacationFrom, vacationTo;
    // Days left of the years before, brought into 2026.
    double carried;
};

const Employee kEmployees[] = {
    { 1, false, 1, 0, QDate(2026, 7, 6), QDate(2026, 7, 19), 5 },
    { 2, false, 1, 0, QDate(2026, 8, 3), QDate(2026, 8, 16), 3 },
    { 3, false, 1, 0, QDate(2026, 7, 13), QDate(2026, 7, 26), 7 },
    { 4, false, 1, 0, QDate(2026, 6, 1), QDate(2026, 6, 21), 0 },
    { 5, true, 152.0 / 168, 40, QDate(2026, 8, 3), QDate(2026, 8, 16), 2 },
    { 6, true, 160.0 / 168, 55, QDate(2026, 7, 6), QDate(2026, 7, 26), 10 },
    { 7, true, 172.0 / 168, 68, QDate(2026, 9, 14), QDate(2026, 9, 20), 4 },
    { 8, false, 1, 0, QDate(2026, 7, 1), QDate(2026, 7, 21), 6 },
    { 9, false, 1, 0, QDate(2026, 6, 8), QDate(2026, 6, 21), 0 },
    { 10, true, 120.0 / 168, 21, QDate(2026, 8, 3), QDate(2026, 8, 9), 2.33 },
    { 11, false, 1, 0, QDate(2026, 7, 6), QDate(2026, 7, 19), 3 },
    { 12, true, 164.0 / 168, 47, QDate(2026, 10, 12), QDate(2026, 10, 18), 4 },
};

struct Month {
    double pay = 0;
    int vacationBaseDays = 0; // neither a public holiday nor a vacation day
    int averageBaseDays = 0; // not a vacation day
};

Month month(const Employee &e, const QDate &first)
{
    const QDate last = first.addMonths(1).addDays(-1);
    int workingDays = 0, worked = 0;
    Month m;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const bool onVacation = day >= e.vacationFrom && day <= e.vacationTo;
        if (workingDay(day)) {
            ++workingDays;
            if (!onVacation) ++worked;
        }
        if (onVacation) continue;
        ++m.averageBaseDays;
        if (!holiday(day)) ++m.vacationBaseDays;
    }
    // The vacation was paid by its own average; the base holds the pay of
    // the days worked and only their days.
    if (e.hourly)
        m.pay = RoundMoney(std::round(e.hoursShare * 8 * worked) * kHourly
            + std::round(double(e.orders) * worked / workingDays) * kPerOrder);
    else
        m.pay = RoundMoney(kMonthly * worked / workingDays) + (first.month() % 3 == 0 ? kBonus : 0);
    return m;
}

} // namespace payhistoryrows
} // namespace

void fillDemoPayHistory(db::Transaction &t)
{
    using namespace payhistoryrows;
    const QDate from = DemoPayHistoryFrom();
    QStringList columns { QStringLiteral("ISIKU_ALGSALDO_ID"), QStringLiteral("I_K_ID"),
        QStringLiteral("ALGSALDO_KUUP"), QStringLiteral("SAADA_PUHKUSE_PAEVI"), QStringLiteral("VAL_KOOD") };
    for (int i = 1; i <= 6; ++i)
        for (const char *c : { "EELM_PER_TASUD_%1", "EELM_PER_PAEVAD_%1", "EELM_PER_TASUD_K_%1",
                 "EELM_PER_PAEVAD_K_%1", "EELM_PER_TASULIIK_%1", "EP_TASUD_VAL_KOOD_%1" })
            columns << QString::fromLatin1(c).arg(i);
    QList<QVariantList> rows;
    for (const Employee &e : kEmployees) {
        // 28 days a year: ten months of 2026 earned, the summer's taken.
        const int taken = int(e.vacationFrom.daysTo(e.vacationTo)) + 1;
        const double receivable = RoundMoney(e.carried + 28.0 * 10 / 12 - taken);
        QVariantList row { e.person, e.person, from, receivable, QStringLiteral("EUR") };
        // Month 1 is the one just before the opening balance.
        for (int i = 1; i <= 6; ++i) {
            const Month m = month(e, from.addMonths(-i));
            row << m.pay << m.vacationBaseDays << m.pay << m.averageBaseDays
                << (e.hourly ? QStringLiteral("TUNNIPALK") : QStringLiteral("KUUPALK"))
                << QStringLiteral("EUR");
        }
        rows << row;
    }
    insertDemoRows(t, QStringLiteral("ISIKU_ALGSALDOD"), columns, rows);
    passDemoSequence(t, "GEN_ISIKU_ALGSALDOD_ID", int(std::size(kEmployees)));
}

} // namespace admin
