#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <cmath>

// What the pay order's storage and its computation share.
namespace palgaorder
{

// "%s" filled in order.
inline QString fillOrderText(QString text, const QStringList &values)
{
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0) break;
        text.replace(at, 2, value);
    }
    return text;
}

// Result amounts are kept with four decimals, as the tables hold them, so
// that an amount added up over the TSD codes reads back as it was added.
inline double add4(double a, double b)
{
    return std::round((a + b) * 10000.0) / 10000.0;
}

inline QDate firstOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

inline QDate lastOfMonth(const QDate &d)
{
    return firstOfMonth(d).addMonths(1).addDays(-1);
}

} // namespace palgaorder
