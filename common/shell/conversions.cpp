/*
 * Turns typed texts into numbers, dates and times, formats numbers as text and rounds amounts,
 * following the separators, date order and month names in the shared rtl::formatSettings(). Number
 * texts pass through CleanNumberText and then a strict parser; dates and times are read by a
 * Scanner whose position scanDate and scanTime move forward in turn. The try functions report
 * failure by their result, and StrToDate, StrToTime and StrToDateTime turn it into EConvertError.
 * StrToDateNormalized changes the shared settings while it works, so the functions it calls see a
 * slash as the date separator.
 */
#include "common/shell/conversions.h"

#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/rtl/formatsettings.h"

#include <QDate>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{

// Strict number syntax after cleaning: sign, digits with one decimal
// separator, optional exponent. Returns false for anything else or overflow.
bool textToFloat(const QString &cleaned, double &value)
{
    // The text is rebuilt with '.' for strtod: with a comma as decimal separator "-12,5E2" goes in
    // as "-12.5e2". The casts to char lose nothing, since just signs and ASCII digits reach them.
    const QChar dec = rtl::formatSettings().DecimalSeparator;
    std::string s;
    s.reserve(size_t(cleaned.size()));
    qsizetype i = 0;
    const qsizetype n = cleaned.size();
    if (i < n && (cleaned.at(i) == QLatin1Char('+') || cleaned.at(i) == QLatin1Char('-')))
        s += char(cleaned.at(i++).unicode());
    int mantissaDigits = 0;
    while (i < n && IsAsciiDigit(cleaned.at(i))) {
        s += char(cleaned.at(i++).unicode());
        ++mantissaDigits;
    }
    if (i < n && cleaned.at(i) == dec) {
        s += '.';
        ++i;
        while (i < n && IsAsciiDigit(cleaned.at(i))) {
            s += char(cleaned.at(i++).unicode());
            ++mantissaDigits;
        }
    }
    // Digits on both sides of the separator count, so ",5" and "5," are numbers while a lone sign
    // or separator is not.
    if (mantissaDigits == 0) return false;
    if (i < n && (cleaned.at(i) == QLatin1Char('e') || cleaned.at(i) == QLatin1Char('E'))) {
        s += 'e';
        ++i;
        if (i < n && (cleaned.at(i) == QLatin1Char('+') || cleaned.at(i) == QLatin1Char('-')))
            s += char(cleaned.at(i++).unicode());
        int expDigits = 0;
        while (i < n && IsAsciiDigit(cleaned.at(i))) {
            s += char(cleaned.at(i++).unicode());
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    const double v = std::strtod(s.c_str(), nullptr);
    // A text such as "1e999" becomes infinity in strtod; refusing it here leaves value as the
    // caller had it.
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

// ---- the locale's date and time reading ----------------------------------

enum class DateOrder { DMY, MDY, YMD };

DateOrder dateOrder()
{
    // The first d, m or y in the format decides: "dd.MM.yyyy" gives DMY and "yyyy-MM-dd" gives
    // YMD. A format with none of them counts as DMY.
    for (QChar c : rtl::formatSettings().ShortDateFormat) {
        switch (c.toLower().unicode()) {
        case 'd':
            return DateOrder::DMY;
        case 'm':
            return DateOrder::MDY;
        case 'y':
            return DateOrder::YMD;
        default:
            break;
        }
    }
    return DateOrder::DMY;
}

// Reads typed dates and times the way users expect from the older programs:
// blanks may stand around the parts, a part has at most four digits, and a
// failed step leaves the position where it was.
struct Scanner {
    // This is a reference, so the text must outlive the scanner.
    const QString &s;
    qsizetype pos = 0;

    qsizetype skipBlanks(qsizetype i) const
    {
        while (i < s.size() && s.at(i) == QLatin1Char(' '))
            ++i;
        return i;
    }
    void blanks() { pos = skipBlanks(pos); }
    bool atEnd() const { return pos >= s.size(); }

    bool number(int &value, int &length)
    {
        qsizetype i = skipBlanks(pos);
        int v = 0, len = 0;
        // The value is tested before a digit is taken, so it stays below 10000 and cannot
        // overflow. From "12345" this takes 1234 and leaves the 5 for the next step.
        while (i < s.size() && IsAsciiDigit(s.at(i)) && v < 1000) {
            v = v * 10 + (s.at(i).unicode() - '0');
            ++i;
            ++len;
        }
        if (len == 0) return false;
        value = v;
        // The length goes out beside the value because scanDate treats "05" as a short year and
        // "0005" as the year 5.
        length = len;
        pos = i;
        return true;
    }
    bool character(QChar c)
    {
        qsizetype i = skipBlanks(pos);
        if (i < s.size() && s.at(i) == c) {
            pos = i + 1;
            return true;
        }
        return false;
    }
};

constexpr int kTwoDigitYearWindow = 50;

bool scanDate(Scanner &sc, rtl::TDateTime &value)
{
    const QChar sep = rtl::formatSettings().DateSeparator;
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!(sc.number(n1, l1) && sc.character(sep) && sc.number(n2, l2))) return false;
    int y = 0, m = 0, d = 0;
    const DateOrder order = dateOrder();
    // A separator after the second number demands a third one: "24.12." fails, while "24.12" takes
    // the current year.
    if (sc.character(sep)) {
        if (!sc.number(n3, l3)) return false;
        int yearLength;
        switch (order) {
        case DateOrder::MDY:
            y = n3;
            yearLength = l3;
            m = n1;
            d = n2;
            break;
        case DateOrder::YMD:
            y = n1;
            yearLength = l1;
            m = n2;
            d = n3;
            break;
        default:
            y = n3;
            yearLength = l3;
            m = n2;
            d = n1;
            break;
        }
        if (yearLength <= 2) {
            // Short years fall into the hundred years that start 50 years back. If the current
            // year is 2030, base is 1980: 80 becomes 1980, while 79 first becomes 1979, lies below
            // base and moves to 2079.
            const int base = QDate::currentDate().year() - kTwoDigitYearWindow;
            y += base / 100 * 100;
            if (y < base) y += 100;
        }
    } else {
        y = QDate::currentDate().year();
        // With no year given, YMD reads as month then day, the same as MDY.
        if (order == DateOrder::DMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    // One closing separator may follow a full date, as in "24.12.2030.".
    sc.character(sep);
    sc.blanks();
    // The order of the tests matters: DaysInMonth throws for a month outside 1 to 12 and takes
    // year 0 as the current year, so both are checked before it is called.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(m, y)) return false;
    value = rtl::toDateTime(QDate(y, m, d));
    return true;
}

bool scanTime(Scanner &sc, rtl::TDateTime &value)
{
    const auto &fs = rtl::formatSettings();
    // Parts left out stay 0, so "14" is 14:00, but a separator must be followed by a number.
    int h = 0, mi = 0, se = 0, ms = 0, len = 0;
    if (!sc.number(h, len)) return false;
    if (sc.character(fs.TimeSeparator)) {
        if (!sc.number(mi, len)) return false;
        if (sc.character(fs.TimeSeparator)) {
            if (!sc.number(se, len)) return false;
            // The digits after the decimal separator are a fraction of the
            // second: "30,5" is half a second past 30, not 5 ms.
            if (sc.character(fs.DecimalSeparator)) {
                if (!sc.number(ms, len) || len > 3) return false;
                for (; len < 3; ++len)
                    ms *= 10;
            }
        }
    }
    sc.blanks();
    if (h > 23 || mi > 59 || se > 59 || ms > 999) return false;
    // A time is the fraction of a day of 86400000 ms: 06:00 gives 21600000 / 86400000 = 0.25.
    value = (((h * 60.0 + mi) * 60.0 + se) * 1000.0 + ms) / 86400000.0;
    return true;
}

[[noreturn]] void conversionFailed(const char *pattern, const QString &text)
{
    // The pattern is translated before the text is filled in, so the lookup works with the fixed
    // wording.
    throw EConvertError(FillMessage(_(QString::fromUtf8(pattern)), text));
}

bool tryStrToDate(const QString &text, rtl::TDateTime &value)
{
    Scanner sc { text };
    return scanDate(sc, value) && sc.atEnd();
}

bool tryStrToTime(const QString &text, rtl::TDateTime &value)
{
    Scanner sc { text };
    return scanTime(sc, value) && sc.atEnd();
}

bool tryStrToDateTime(const QString &text, rtl::TDateTime &value)
{
    Scanner sc { text };
    // Date and time are scanned into locals, so a date followed by rubbish does not leave half a
    // result in value.
    rtl::TDateTime date = 0, time = 0;
    // A date may stand alone or be followed by a time. If that does not use up the text, the whole
    // of it is tried as a time, which lets "14:30" through without a day.
    if (!scanDate(sc, date) || !(sc.atEnd() || (scanTime(sc, time) && sc.atEnd())))
        return tryStrToTime(text, value);
    // Before day zero the fraction still counts forward within the day, so it is subtracted: day
    // -1 at 06:00 is -1.25, not -0.75.
    value = date < 0 ? date - time : date + time;
    return true;
}

} // namespace

// ---- rounding --------------------------------------------------------------

double SignOf(double x)
{
    return x > 0 ? 1.0 : -1.0;
}
long double SignOf(long double x)
{
    return x > 0 ? 1.0L : -1.0L;
}

// The "+ 0.0" turns the -0 that sign -1 gives for zero into a plain 0, so a
// rounded zero never shows as "-0".
double RoundHalfAway(double x)
{
    // The half is added to the absolute value and the sign put back after, so 2.5 gives 3 and -2.5
    // gives -3.
    const double sum = double(std::fabs(static_cast<long double>(x)) + 0.5L);
    return SignOf(x) * std::floor(sum) + 0.0;
}

double RoundTo(double x, double step)
{
    if (step == 0) throw EAppError(_(QStringLiteral("Floating point division by zero")));
    // Rounds the number of steps and multiplies back: RoundTo(7.5, 5) has quotient 1.5, which
    // rounds to 2 and gives 10.
    const double quotient = double(static_cast<long double>(x) / step);
    return double(RoundHalfAway(quotient) * static_cast<long double>(step)) + 0.0;
}

double RoundTo2Dec(double x)
{
    // The product is narrowed to double before rounding, so the test for a half does not see the
    // extra digits a wider long double may hold.
    const double product = double(static_cast<long double>(x) * 100.0L);
    return double(RoundHalfAway(product) * 0.01L) + 0.0;
}

double RoundToThousand(double x)
{
    const double product = double(static_cast<long double>(x) * 0.001L);
    return double(RoundHalfAway(product) * 1000.0L) + 0.0;
}

double TruncToInt(double x)
{
    // Cuts toward zero: -2.7 gives -2, where floor alone would give -3.
    return SignOf(x) * std::floor(std::fabs(x)) + 0.0;
}

double TruncTo2Dec(double x)
{
    return double(TruncToInt(double(static_cast<long double>(x) * 100.0L)) * 0.01L) + 0.0;
}

double TruncToThousand(double x)
{
    return double(TruncToInt(double(static_cast<long double>(x) * 0.001L)) * 1000.0L) + 0.0;
}

double RoundMoney(double x)
{
    // Rounds to four decimals first, half away from zero, and then to cents, where an exact half
    // goes to the even cent. The first step keeps tiny binary errors from hiding such a half.
    const long double r = RoundHalfAway(double(static_cast<long double>(x) * 10000.0L)) * 0.0001L;
    double cents = std::trunc(double(std::fabs(r) * 100.0L));
    const double tenThousandths = std::fabs(std::trunc(double(r * 10000.0L)));
    const double below = tenThousandths - cents * 100.0;
    // Here below is the part under one cent, in ten-thousandths. For 0.125 it is 1250 - 1200 = 50
    // and 12 is even, so 0.12 results; for 0.135 the odd 13 rises to 14; for 0.1251 it is 51 and
    // the cents rise to 13.
    if (below == 50.0) {
        if (std::fmod(cents, 2.0) == 1.0) cents += 1.0;
    } else if (below > 50.0) {
        cents += 1.0;
    }
    return double(SignOf(r) * cents * 0.01L) + 0.0;
}

// ---- numbers in texts ------------------------------------------------------

QString CleanNumberText(const QString &text)
{
    const auto &fs = rtl::formatSettings();
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // The thousand separator is tested before comma and dot become the decimal separator. With
        // '.' for thousands and ',' for decimals, "1.234,5" becomes "1234,5"; the other way round
        // the dot would survive as a second decimal separator.
        if (c == fs.ThousandSeparator || c == QLatin1Char('\t') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r') || c == QLatin1Char(' ') || c == QLatin1Char('\'')
            || c == QChar(0x00A0))
            continue;
        if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            result += fs.DecimalSeparator;
        else
            result += c;
    }
    return result;
}

qint32 StrToIntChecked(const QString &text)
{
    const QString s = CleanNumberText(text);
    // An empty text, or one of blanks alone, counts as 0, but a lone sign is an error.
    if (s.isEmpty()) return 0;
    qsizetype i = 0;
    bool negative = false;
    if (s.at(0) == QLatin1Char('+') || s.at(0) == QLatin1Char('-')) {
        negative = s.at(0) == QLatin1Char('-');
        ++i;
    }
    qint64 v = 0;
    bool ok = i < s.size();
    for (; ok && i < s.size(); ++i) {
        // The limit is tested before the next digit is added, so v cannot overflow 64 bits however
        // long the text is. It lets 2147483648 stand, which with a minus sign is the smallest
        // qint32; without one the range test below refuses it.
        if (!IsAsciiDigit(s.at(i)) || v > 2147483648LL) {
            ok = false;
            break;
        }
        v = v * 10 + (s.at(i).unicode() - '0');
    }
    if (negative) v = -v;
    if (!ok || v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        throw EConvertError(_(QStringLiteral("Sobimatu väärtus täisarvule:")) + QLatin1Char(' ') + text);
    return qint32(v);
}

double StrToFloatChecked(const QString &text)
{
    // Blank text counts as 0 here, although IsFloatText answers false for it.
    if (text.trimmed().isEmpty()) return 0;
    double v = 0;
    if (!textToFloat(CleanNumberText(text), v))
        throw EConvertError(_(QStringLiteral("Sobimatu väärtus float arvule:")) + QLatin1Char(' ') + text);
    return v;
}

bool IsIntText(const QString &text)
{
    // A sign is not a digit, so "-5" gives false even though StrToIntChecked reads it; a text that
    // is empty after cleaning gives true.
    for (QChar c : CleanNumberText(text))
        if (!c.isDigit()) return false;
    return true;
}

bool IsFloatText(const QString &text)
{
    double v;
    return !text.isEmpty() && textToFloat(CleanNumberText(text), v);
}

QString FloatToText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Rounded from 18 significant decimal digits, half away from zero, so a
    // stored 0.125 shows as 0,13 the way the amount format always showed it.
    char buf[48];
    // The form is d.ddd...e+XX. Taking the point out leaves 18 digits, and the exponent plus one
    // says how many stand before the decimal separator: 1234.5 gives "12345000..." and 4.
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
    const std::string s(buf);
    const size_t e = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    int intDigits = std::stoi(s.substr(e + 1)) + 1;
    // Small values get zeros in front until one whole digit exists: 0.005 has exponent -3, so
    // three zeros are inserted and the digits read 0 and 005.
    if (intDigits < 1) {
        digits.insert(0, size_t(1 - intDigits), '0');
        intDigits = 1;
    }
    // Two decimals are kept and the digit after them decides the rounding; a large number whose
    // digits run out earlier is filled up with zeros.
    const size_t keep = size_t(intDigits) + 2;
    if (digits.size() < keep) digits.append(keep - digits.size(), '0');
    const bool up = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        // Carries through trailing nines. For 9.999 the kept "999" turns to "000", a 1 goes in
        // front and intDigits grows to 2, which gives 10 and 00.
        int i = int(keep) - 1;
        while (i >= 0 && digits[size_t(i)] == '9')
            digits[size_t(i--)] = '0';
        if (i < 0) {
            digits.insert(0, 1, '1');
            ++intDigits;
        } else {
            ++digits[size_t(i)];
        }
    }
    std::string whole = digits.substr(0, size_t(intDigits));
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    // Tested after rounding, so -0.001 is shown as zero without a minus sign.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;

    const auto &fs = rtl::formatSettings();
    QString result;
    if (value < 0 && !zero) result += QLatin1Char('-');
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three, so 1234567
        // is split before the 2 and the 5. A null separator switches grouping off.
        if (i > 0 && (whole.size() - i) % 3 == 0 && !fs.ThousandSeparator.isNull())
            result += fs.ThousandSeparator;
        result += QLatin1Char(whole[i]);
    }
    result += fs.DecimalSeparator;
    result += QLatin1String(digits.substr(size_t(intDigits)).c_str());
    return result;
}

QString IntToText(int value)
{
    return QString::number(value);
}

// ---- months ----------------------------------------------------------------

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    static const int days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        throw EAppError(FillMessage(_(QStringLiteral("Kuu piiridest väljas. Kuu: %d")),
            QString::number(month), QStringLiteral("%d")));
    // Year 0 stands for the current year, which matters for February alone.
    if (year == 0) year = QDate::currentDate().year();
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int MinWord(quint16 a, quint16 b)
{
    // The parameters are 16 bits wide, so a larger argument wraps before the comparison: 65537
    // counts as 1.
    return a < b ? a : b;
}

rtl::TDateTime EndOfMonth(rtl::TDateTime &date)
{
    const QDate d = rtl::toQDate(date);
    // Changes the caller's date in place as well as returning it, and drops the time of day, as
    // StartOfMonth does.
    date = rtl::toDateTime(QDate(d.year(), d.month(), d.daysInMonth()));
    return date;
}

rtl::TDateTime StartOfMonth(rtl::TDateTime &date)
{
    const QDate d = rtl::toQDate(date);
    date = rtl::toDateTime(QDate(d.year(), d.month(), 1));
    return date;
}

// ---- dates and times -------------------------------------------------------

rtl::TDateTime StrToDate(const QString &text)
{
    rtl::TDateTime v = 0;
    if (!tryStrToDate(text, v)) conversionFailed("'%s' is not a valid date", text);
    return v;
}

rtl::TDateTime StrToTime(const QString &text)
{
    rtl::TDateTime v = 0;
    if (!tryStrToTime(text, v)) conversionFailed("'%s' is not a valid time", text);
    return v;
}

rtl::TDateTime StrToDateTime(const QString &text)
{
    rtl::TDateTime v = 0;
    if (!tryStrToDateTime(text, v)) conversionFailed("'%s' is not a valid date and time", text);
    return v;
}

QString ReplaceMonthNames(const QString &text)
{
    const QStringList &names = rtl::formatSettings().ShortMonthNames;
    const QString upperInput = text.toUpper();
    QString result = text;
    for (int month = 1; month <= 12 && month <= names.size(); ++month) {
        const QString &name = names.at(month - 1);
        if (name.isEmpty() || !upperInput.contains(name.toUpper())) continue;
        // The position is sought in result and not in upperInput, because an earlier replacement
        // may have shortened the text. Just the first occurrence of a name is replaced, so with
        // "Dec" as the twelfth name "24-Dec-2030" becomes "24-12-2030".
        const qsizetype at = result.indexOf(name, 0, Qt::CaseInsensitive);
        if (at >= 0) result.replace(at, name.size(), QString::number(month));
    }
    return result;
}

QString NormalizeDateSeparators(const QString &text)
{
    return FilterDateText(text.trimmed(), QStringLiteral(".:/,-"));
}

QString NormalizeTimeText(const QString &text)
{
    const QChar sep = rtl::formatSettings().TimeSeparator;
    QString result = text;
    for (QChar &c : result)
        if (c == QLatin1Char(':') || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-')
            || c == QLatin1Char('/'))
            c = sep;
    // A bare hour gets minutes: with ':' as separator "14" becomes "14:00". An empty text stays
    // empty.
    if (!result.isEmpty() && IsDigitsOnly(result)) result += sep + QStringLiteral("00");
    return result;
}

rtl::TDateTime StrToDateLoose(const QString &text)
{
    return StrToDate(ReplaceMonthNames(text));
}

rtl::TDateTime StrToTimeText(const QString &text)
{
    return StrToTime(text);
}

rtl::TDateTime MonthNameDateToDateTime(const QString &text)
{
    return StrToDateTime(ReplaceMonthNames(text));
}

rtl::TDateTime StrToDateNormalized(const QString &text)
{
    rtl::FormatSettingsGuard restore;
    auto &fs = rtl::formatSettings();
    const QChar oldSeparator = fs.DateSeparator;
    const QChar slash = QLatin1Char('/');
    // scanDate takes the separator from the settings, so the settings and the text must change
    // together: with '.' as the old separator "24.12.2030" is read as "24/12/2030".
    fs.DateSeparator = slash;
    fs.ShortDateFormat.replace(oldSeparator, slash);
    QString s = text;
    s.replace(oldSeparator, slash, Qt::CaseInsensitive);
    s = ReplaceMonthNames(s);
    try {
        return StrToDateLoose(s);
    } catch (const EConvertError &) {
        return StrToDateLoose(text);
    }
}

rtl::TDateTime StrToDateSafe(const QString &text)
{
    // Blank text gives 0 instead of an error; other text that cannot be read still throws
    // EConvertError.
    if (text.trimmed().isEmpty()) return 0;
    return StrToDateNormalized(NormalizeDateSeparators(text));
}

bool ParseDateText(const QString &text, int kind, rtl::TDateTime *value)
{
    rtl::TDateTime v = 0;
    bool ok = false;
    // The kinds clean the text differently: 0 treats separators as a date's, 1 as a time's, and 2
    // replaces month names and leaves separators alone. Another kind answers false.
    switch (kind) {
    case 0:
        ok = tryStrToDate(NormalizeDateSeparators(text), v);
        break;
    case 1:
        ok = tryStrToTime(NormalizeTimeText(text), v);
        break;
    case 2:
        ok = tryStrToDateTime(ReplaceMonthNames(text), v);
        break;
    default:
        break;
    }
    // The caller's value is written on success alone, and a null pointer turns the call into a
    // plain check.
    if (ok && value) *value = v;
    return ok;
}

bool ParseDateTextDefault(const QString &text)
{
    return ParseDateText(text, 0);
}
bool IsValidTimeText(const QString &text)
{
    return ParseDateText(text, 1);
}
bool IsValidDateTimeText(const QString &text)
{
    return ParseDateText(text, 2);
}
