#include "platform/rtl/datetime.h"

#include "platform/rtl/formatsettings.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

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

namespace
{

// Day, month and year as the short date format orders them; without a year,
// this year; a year of one or two digits is of this century.
QDate dateInSettingsOrder(const QStringList &parts)
{
    const QString format = formatSettings().ShortDateFormat.toLower();
    std::vector<std::pair<qsizetype, QChar>> order;
    for (QChar c : { QLatin1Char('d'), QLatin1Char('m'), QLatin1Char('y') })
        order.emplace_back(format.indexOf(c) < 0 ? 99 : format.indexOf(c), c);
    std::sort(order.begin(), order.end());
    int day = 0, month = 0, year = QDate::currentDate().year();
    qsizetype used = 0;
    for (const auto &entry : order) {
        const QChar letter = entry.second;
        if (letter == QLatin1Char('y') && parts.size() == 2) continue;
        if (used >= parts.size()) break;
        const QString &part = parts[used++];
        if (letter == QLatin1Char('d'))
            day = part.toInt();
        else if (letter == QLatin1Char('m'))
            month = part.toInt();
        else
            year = part.size() <= 2 ? 2000 + part.toInt() : part.toInt();
    }
    return QDate(year, month, day);
}

} // namespace

QDateTime dateTimeFromText(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral(
        R"(^(?:([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})|([0-9]{1,4})[./,-]([0-9]{1,2})(?:[./,-]([0-9]{1,4}))?[./]?))"
        R"((?:(?:T|\s+)([0-9]{1,2}):([0-9]{2})(?::([0-9]{2})(?:\.([0-9]{1,3}))?)?)?$)"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch()) return QDateTime();
    const auto part = [&m](int n) { return m.captured(n).toInt(); };
    QDate date;
    if (m.capturedLength(1) > 0) {
        date = QDate(part(1), part(2), part(3));
    } else {
        QStringList parts = { m.captured(4), m.captured(5) };
        if (m.capturedLength(6) > 0) parts << m.captured(6);
        date = dateInSettingsOrder(parts);
    }
    if (!date.isValid()) return QDateTime();
    QTime time(0, 0);
    if (m.capturedLength(7) > 0) {
        QString ms = m.captured(10);
        while (!ms.isEmpty() && ms.size() < 3)
            ms += QLatin1Char('0'); // ".5" is half a second
        time = QTime(part(7), part(8), part(9), ms.toInt());
        if (!time.isValid()) return QDateTime();
    }
    return QDateTime(date, time);
}

QDate dateFromText(const QString &text)
{
    return dateTimeFromText(text).date();
}

void readLocalZoneOnce()
{
    // The form the C library and Qt both read as the machine's own zone.
    if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
}

} // namespace rtl
