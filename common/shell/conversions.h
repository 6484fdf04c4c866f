#pragma once

#include "common/shell/helperfun.h"
#include "platform/rtl/datetime.h"

#include <QString>

// A text that is no number, date or time.
class EConvertError : public EAppError
{
public:
    using EAppError::EAppError;
};

// Money and formula rounding. The intermediate products and quotients are
// computed in long double and stored to double exactly where stored pay, tax
// and depreciation formulas expect it, so the results match bit for bit.
double RoundHalfAway(double x);
double RoundTo(double x, double step);
double RoundTo2Dec(double x);
double RoundToThousand(double x); // a whole multiple of 1000
double TruncToInt(double x);
double TruncTo2Dec(double x);
double TruncToThousand(double x);
double RoundMoney(double x); // to cents, a half cent goes to the even cent
// +1 above zero, -1 otherwise (zero included).
double SignOf(double x);
long double SignOf(long double x);

// Numbers as users type them: blanks, apostrophes and the thousand separator
// dropped, "," and "." read as the decimal separator.
QString CleanNumberText(const QString &text);
qint32 StrToIntChecked(const QString &text);
double StrToFloatChecked(const QString &text);
bool IsIntText(const QString &text);
bool IsFloatText(const QString &text);
QString FloatToText(double value); // "#,##0.00"
QString IntToText(int value);

// Months. Year 0 means the current year.
int DaysInMonth(int month, int year);
bool IsLeapYear(int year);
int MinWord(quint16 a, quint16 b);
rtl::TDateTime EndOfMonth(rtl::TDateTime &date);
rtl::TDateTime StartOfMonth(rtl::TDateTime &date);

// The locale's conversions: the day, month and year order of the short date
// format, the date and time separators of rtl::formatSettings(). Two-digit
// years fall within the 50 years before and the 49 after the current year.
// They raise EConvertError.
rtl::TDateTime StrToDate(const QString &text);
rtl::TDateTime StrToTime(const QString &text);
rtl::TDateTime StrToDateTime(const QString &text);

// Typed dates: month names, any of ".:/,-" between the parts, hours alone.
QString ReplaceMonthNames(const QString &text);
QString NormalizeDateSeparators(const QString &text);
QString NormalizeTimeText(const QString &text);
rtl::TDateTime StrToDateLoose(const QString &text);
rtl::TDateTime StrToTimeText(const QString &text);
rtl::TDateTime MonthNameDateToDateTime(const QString &text);
rtl::TDateTime StrToDateNormalized(const QString &text);
rtl::TDateTime StrToDateSafe(const QString &text); // blank text gives 0

// kind 0 date, 1 time, 2 date and time. Never raises; the value is written
// only on success.
bool ParseDateText(const QString &text, int kind, rtl::TDateTime *value = nullptr);
bool ParseDateTextDefault(const QString &text);
bool IsValidTimeText(const QString &text);
bool IsValidDateTimeText(const QString &text);
