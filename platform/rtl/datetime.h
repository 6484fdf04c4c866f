#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace rtl
{

// The date-time value of the older programs: days since 30 December 1899,
// the time of day as the fraction. 0 stands for "no date".
using TDateTime = double;

QDate baseDate(); // 30.12.1899
TDateTime toDateTime(const QDate &d);
TDateTime toDateTime(const QDateTime &dt);
QDate toQDate(TDateTime v); // the whole days; invalid outside 0001-9999
QDateTime toQDateTime(TDateTime v); // to the millisecond
TDateTime dateOf(TDateTime v); // time part dropped

} // namespace rtl
