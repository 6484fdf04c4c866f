#include "platform/rtl/datetime.h"

#include <cmath>

namespace rtl
{

QDate baseDate()
{
    return QDate(1899, 12, 30);
}

TDateTime toDateTime(const QDate &d)
{
    return d.isValid() ? double(baseDate().daysTo(d)) : 0.0;
}

TDateTime toDateTime(const QDateTime &dt)
{
    if (!dt.isValid()) return 0.0;
    double days = double(baseDate().daysTo(dt.date()));
    double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the base date the fraction still counts forward from midnight,
    // so the whole and fractional parts have opposite signs.
    return days < 0 ? days - frac : days + frac;
}

namespace
{

// 01.01.0001 and 31.12.9999, the range of the date-time value.
constexpr double kMinValue = -693593.0;
constexpr double kMaxValue = 2958466.0;

bool inRange(TDateTime v)
{
    return std::isfinite(v) && v > kMinValue - 1 && v < kMaxValue;
}

} // namespace

QDate toQDate(TDateTime v)
{
    if (!inRange(v)) return QDate();
    return baseDate().addDays(qint64(std::trunc(v)));
}

QDateTime toQDateTime(TDateTime v)
{
    if (!inRange(v)) return QDateTime();
    double whole = std::trunc(v);
    double frac = std::fabs(v - whole);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    QDate d = baseDate().addDays(qint64(whole));
    if (ms >= 86400000) {
        d = d.addDays(1);
        ms -= 86400000;
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

TDateTime dateOf(TDateTime v)
{
    return std::trunc(v);
}

} // namespace rtl
