#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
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

// The one reading of a date written as text, for parameters, columns and
// fields alike: "yyyy-MM-dd", or day, month and year in the order of the
// short date format (formatsettings.h), separated by ".", "/", "," or "-"
// ("1.2.2024", "01/02/2024"); without the year it is this year's, a year of one or two
// digits is of this century ("1.2", "1.2.24": what a user types into a date
// field). Blanks around are ignored. A date-time may add "H:mm", "H:mm:ss"
// or "H:mm:ss.zzz" after a blank or a 'T'; without it the value is the
// start of the day. Any other shape, or a day or time that does not exist
// (31.02.2024, 24:00), gives an invalid value.
QDateTime dateTimeFromText(const QString &text);
// As the server reads a date: a time after the date is allowed and dropped.
QDate dateFromText(const QString &text);

// While TZ is unset, the C library asks the file system whether the
// machine's zone file changed at every local time it works out (each date
// and time read from or written to the database, each "now"), a file status
// call each time. Called first thing by a program, before any thread: TZ
// then names the same file, read once for the run, and every local time
// stays as it was. A TZ the user set stays.
void readLocalZoneOnce();

} // namespace rtl
