/*
 * Turns the loosely typed values that a dataset holds into typed reads, checked writes and text
 * for display or editing. A write passes through setValue(), which checks the dataset's state,
 * converts to the field's declared type, lets a handler refuse and then hands the value to the
 * owner. The typed reads go the other way: they borrow the owner's value through fieldRef() and
 * convert it on the way out, so the field itself keeps no copy. The free functions beneath parse
 * typed text, round decimals and apply number and date formats, with separators taken from
 * rtl::formatSettings(). Failed conversions and refused writes are thrown as DbError carrying the
 * field's name and caption.
 */
#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"

#include <QBuffer>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace db
{

namespace
{

// Bool is left out on purpose of the callers: they test it separately, before or beside this,
// where it counts as 0 or 1.
bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isNumber(const QVariant &v)
{
    return isIntegral(v) || isFloating(v);
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray
        || v.typeId() == QMetaType::QChar;
}

// Byte arrays are read as UTF-8, matching the way convert() turns text into bytes for a Blob
// field.
QString textOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// The no-break spaces U+00A0 and U+202F are named because locales use them to group thousands, so
// a pasted amount may contain them.
bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

// A typed number: spaces and the thousands separator are ignored, the
// settings' decimal separator and '.' both mark the decimals.
QString numberText(const QString &s)
{
    const auto &fs = rtl::formatSettings();
    // The thousands separator is dropped just where it cannot be mistaken for a decimal mark. With
    // '.' for thousands and ',' for decimals, "1.234" reads as 1.234, and "1.234,5" becomes
    // "1.234.5", which the number parsers then refuse. A blank separator needs no test here, as
    // the loop skips blanks anyway.
    const bool dropThousands = fs.ThousandSeparator != fs.DecimalSeparator && !isBlank(fs.ThousandSeparator)
        && fs.ThousandSeparator != QLatin1Char('.');
    QString t;
    t.reserve(s.size());
    for (QChar c : s) {
        if (isBlank(c) || (dropThousands && c == fs.ThousandSeparator)) continue;
        t += c == fs.DecimalSeparator ? QLatin1Char('.') : c;
    }
    return t;
}

std::optional<double> parseFloat(const QString &s)
{
    const QString t = numberText(s);
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
                || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Text with a decimal part is refused, not rounded: "1 234" gives 1234, but "12,0" with a decimal
// comma becomes "12.0" and fails. Empty text and numbers beyond 64 bits fail too.
std::optional<qint64> parseInteger(const QString &s)
{
    const QString t = numberText(s);
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

// Accepts English and Estonian words in either case, with blanks around them. Anything else, empty
// text included, gives no value, so the caller decides between null and an error.
std::optional<bool> parseBool(const QString &s)
{
    const QString t = s.trimmed().toLower();
    static const QStringList yes = { QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("1"),
        QStringLiteral("yes"), QStringLiteral("y"), QStringLiteral("jah"), QStringLiteral("j") };
    static const QStringList no = { QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("0"),
        QStringLiteral("no"), QStringLiteral("n"), QStringLiteral("ei"), QStringLiteral("e") };
    if (yes.contains(t)) return true;
    if (no.contains(t)) return false;
    return std::nullopt;
}

// A single non-digit of any kind may part the numbers, so "9.05" and "9:05" both mean 09:05.
// Seconds and milliseconds are optional and count as 0. "25:00" fits the pattern but is not a
// valid QTime, so it gives no value.
std::optional<QTime> parseTimeText(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,2})\\D(\\d{1,2})(?:\\D(\\d{1,2})(?:[.,](\\d{1,3}))?)?$"));
    const auto m = shape.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    QString ms = m.captured(4);
    // The digits are a decimal fraction of a second, so they are filled up on the right:
    // "7:30:15,5" means 500 ms, not 5 ms.
    while (!ms.isEmpty() && ms.size() < 3)
        ms += QLatin1Char('0');
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms.toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 shows as 0.3. From
// 1e15 on the text switches to exponent form, "1e+15".
QString generalFloat(double v)
{
    QString s = QString::number(v, 'g', 15);
    const QChar dec = rtl::formatSettings().DecimalSeparator;
    if (dec != QLatin1Char('.')) s.replace(QLatin1Char('.'), dec);
    return s;
}

// Digits of |value| rounded half up to `decimals` places. The value is first
// read to 15 significant digits, as an amount typed as 2.675 is meant to
// show as 2.68 though the double holds 2.67499999...
struct Digits {
    QString integer; // no leading zeros; empty for zero
    QString fraction; // exactly `decimals` digits
};

// Works on decimal text so that the rounding sees the digits a user would see. For 2.675 and 2
// decimals the text is "2.67500000000000e+00", the digits 2675..., point 1 and keep 3; the digit
// at index 3 is 5, so 267 becomes 268 and the parts are "2" and "68". The value must be finite and
// not negative, as the digits are cut out by position.
Digits roundedDigits(double absValue, int decimals)
{
    const QString e = QString::number(absValue, 'e', 14);
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    const int exp = e.mid(ePos + 1).toInt();
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    // Number of digits that stand before the decimal point. It goes negative for values below 0.1.
    int point = exp + 1;
    // Writes out the zeros between the point and the first digit: 0.00123 has exponent -3 and
    // point -2, so two zeros go in front and the digits start right at the point.
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    // A value with more integer digits than the fifteen read is filled up with zeros, so that the
    // split below finds the point inside the string.
    if (digits.size() < point) digits += QString(point - digits.size(), QLatin1Char('0'));
    // Index of the first digit to drop, which alone decides the rounding.
    const int keep = point + decimals;
    if (keep < digits.size()) {
        const bool up = digits[keep] >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            // Carries to the left: nines turn into zeros until a digit can simply be raised.
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            // The carry ran off the front, so the number gains a digit. 9.996 to 2 decimals goes
            // from 999 to 000 to 1000, and with point 2 reads 10.00. This also covers keep == 0:
            // 0.6 to 0 decimals has no digit left to raise and becomes 1.
            if (i < 0) {
                digits.prepend(QLatin1Char('1'));
                ++point;
            }
        }
    } else {
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    }
    Digits d { digits.left(point), digits.mid(point) };
    // Zero leaves the integer part empty. roundsToZero() and applySection() rely on that.
    int lead = 0;
    while (lead < d.integer.size() && d.integer[lead] == QLatin1Char('0'))
        ++lead;
    d.integer.remove(0, lead);
    return d;
}

// Rounds to `scale` decimals, half away from zero as judged on the decimal text. A scale of 0 or
// less means no rounding. From 1e15 on the value is returned as it is, since reading it to fifteen
// digits would alter whole units.
double roundToScale(double v, int scale)
{
    if (scale <= 0 || !std::isfinite(v) || std::fabs(v) >= 1e15) return v;
    // A value that already has no more decimals than the scale, in at most
    // fifteen digits, is the double nearest its decimal text: the rounding
    // below would give it back. Most values set are such, and the text costs
    // thousands of instructions.
    static constexpr double kPowers[] = { 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
        1e13, 1e14, 1e15, 1e16, 1e17, 1e18 };
    if (scale < int(std::size(kPowers))) {
        const double power = kPowers[scale];
        // For 12.34 at scale 2 the units are 1234, and 1234 / 100 gives the same double, so the
        // value stands. For 2.675 neither 267 nor 268 divided by 100 gives it back, so it goes on
        // to the text rounding. The limit of 1e15 keeps units and power exact, which makes the
        // division yield the nearest double.
        const double units = std::round(v * power);
        // Negative zero equals zero, so it passes the test and is returned as plain 0.0.
        if (std::fabs(units) < 1e15 && units / power == v) return v == 0 ? 0.0 : v;
    }
    const Digits d = roundedDigits(std::fabs(v), scale);
    // The integer part is empty for values below 1 and needs its zero back before the text is
    // parsed.
    const QString s = (d.integer.isEmpty() ? QStringLiteral("0") : d.integer) + QLatin1Char('.') + d.fraction;
    const double r = s.toDouble();
    return v < 0 ? -r : r;
}

// One section of a number format.
struct NumberSection {
    QString prefix, suffix;
    int intMin = 0; // '0's before the point
    int decMin = 0; // up to the last '0' after the point
    int decMax = 0; // placeholders after the point
    bool thousands = false;
    bool hasDigits = false;
};

// Literal text is collected as it comes. At the first placeholder or point it becomes the prefix,
// and what follows the last one becomes the suffix; literal text between placeholders is dropped.
NumberSection parseSection(const QString &fmt)
{
    NumberSection sec;
    bool afterPoint = false;
    bool seenDigit = false;
    bool seenZero = false;
    QString literal;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(fmt.indexOf(c, i + 1));
            // A quote that is never closed takes the rest of the section as literal text.
            literal += fmt.mid(i + 1, (end < 0 ? fmt.size() : end) - i - 1);
            i = end < 0 ? int(fmt.size()) : end;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!seenDigit) {
                sec.prefix = literal;
                seenDigit = true;
            }
            literal.clear();
            if (afterPoint) {
                ++sec.decMax;
                // Follows the position of the last '0', so "0.0#" needs one decimal and "0.0#0"
                // needs three.
                if (c == QLatin1Char('0')) sec.decMin = sec.decMax;
            } else if (c == QLatin1Char('0') || seenZero) {
                seenZero = true;
                ++sec.intMin;
            }
            continue;
        }
        // Just the first point separates the decimals; a later one falls through to the literal
        // text. A format such as ".00" has its prefix fixed here, as no placeholder came before.
        if (c == QLatin1Char('.') && !afterPoint) {
            if (!seenDigit) {
                sec.prefix = literal;
                seenDigit = true;
            }
            literal.clear();
            afterPoint = true;
            continue;
        }
        // The place of the comma does not matter: one anywhere in the section groups the whole
        // integer part by threes.
        if (c == QLatin1Char(',')) {
            sec.thousands = true;
            continue;
        }
        literal += c;
    }
    // A section without placeholders is pure text and is kept in the prefix, which applySection()
    // then returns alone.
    if (seenDigit)
        sec.suffix = literal;
    else
        sec.prefix = literal;
    sec.hasDigits = seenDigit;
    return sec;
}

// A ';' inside quotes does not split. The quote marks stay in the parts, as parseSection() needs
// them to find the literals. There is at least one part even for an empty format, so sections[0]
// exists.
QStringList splitSections(const QString &fmt)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : fmt) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Expects the absolute value; the sign is formatFloat()'s business.
QString applySection(const NumberSection &sec, double absValue)
{
    if (!sec.hasDigits) return sec.prefix;
    const auto &fs = rtl::formatSettings();
    Digits d = roundedDigits(absValue, sec.decMax);
    // Rounding yields decMax decimals, and the zeros beyond decMin are then taken off: "0.0##"
    // shows 1.5 as "1.5" and 2 as "2.0".
    while (d.fraction.size() > sec.decMin && d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    QString integer = d.integer;
    // Without a '0' before the point nothing is filled in, so "#.##" shows 0.5 with no leading
    // zero and 0 as empty text.
    if (integer.size() < sec.intMin) integer.prepend(QString(sec.intMin - integer.size(), QLatin1Char('0')));
    if (sec.thousands && integer.size() > 3) {
        QString grouped;
        const int n = int(integer.size());
        for (int i = 0; i < n; ++i) {
            // A separator goes before a digit when the digits left, itself included, are a
            // multiple of three: with 1234567 that is at index 1 and 4. Zeros added by intMin are
            // already in place and are grouped too.
            if (i > 0 && (n - i) % 3 == 0) grouped += fs.ThousandSeparator;
            grouped += integer[i];
        }
        integer = grouped;
    }
    QString out = sec.prefix + integer;
    if (!d.fraction.isEmpty()) out += fs.DecimalSeparator + d.fraction;
    return out + sec.suffix;
}

// Judges the value as it will be shown, not as it is held: 0.004 counts as zero with two decimals
// but not with three.
bool roundsToZero(const NumberSection &sec, double absValue)
{
    const Digits d = roundedDigits(absValue, sec.decMax);
    return d.integer.isEmpty() && !d.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

// In the settings' formats every separator stands for the settings' own
// separator character.
QString withSeparators(const QString &format, QChar placeholder)
{
    QString out = format;
    for (QChar &c : out)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('"') && c != QLatin1Char('\'')) c = placeholder;
    return out;
}

QString defaultDateTimeText(const QDateTime &dt, FieldType type)
{
    const auto &fs = rtl::formatSettings();
    const QString date = withSeparators(fs.ShortDateFormat, QLatin1Char('/'));
    const QString time = withSeparators(fs.LongTimeFormat, QLatin1Char(':'));
    switch (type) {
    case FieldType::Date:
        return formatDateTime(date, dt);
    case FieldType::Time:
        return formatDateTime(time, dt);
    default:
        // A date and time at exactly midnight shows its date alone.
        if (dt.time() == QTime(0, 0)) return formatDateTime(date, dt);
        return formatDateTime(date + QLatin1Char(' ') + time, dt);
    }
}

// A time alone is put on rtl::baseDate(), so its date part carries no meaning.
QDateTime asDateTimeValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(rtl::baseDate(), v.toTime());
    default:
        return v.toDateTime();
    }
}

// Writes the bytes into the field when the device is closed or destroyed.
class BlobWriter : public QBuffer
{
public:
    // The field is held by a bare pointer, so `life` is what tells whether the dataset behind it
    // still exists. The buffer is opened at once and starts empty: what is written replaces the
    // whole value.
    BlobWriter(Field *field, std::weak_ptr<const void> life)
        : m_field(field)
        , m_life(std::move(life))
    {
        open(QIODevice::WriteOnly);
    }
    // Stores the bytes if close() has not done so already. Errors end here, so a caller who must
    // know of them has to call close() first.
    ~BlobWriter() override
    {
        try {
            store();
        } catch (...) {
            // A destructor cannot report; close() does, for callers that need to know.
        }
    }
    void close() override { store(); }

private:
    void store()
    {
        if (m_done) return;
        // Set before anything can throw, so a store that failed in close() is not tried again by
        // the destructor.
        m_done = true;
        // The base close() is called by name: a plain close() would come back into store(), which
        // would return at once and leave the device open.
        const QByteArray bytes = buffer();
        QBuffer::close();
        if (m_life.expired())
            throw DbError(QStringLiteral("The dataset of a blob stream is gone; its bytes were not stored"));
        // Runs the full checks again, so it throws if the dataset has left edit mode since the
        // stream was made.
        m_field->setValue(bytes);
    }

    Field *m_field;
    std::weak_ptr<const void> m_life;
    bool m_done = false;
};

} // namespace

// --- formatting ---------------------------------------------------------------------

QString formatFloat(const QString &format, double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (format.isEmpty()) return generalFloat(value);
    const QStringList sections = splitSections(format);
    const NumberSection pos = parseSection(sections[0]);
    const double absValue = std::fabs(value);
    const bool hasNeg = sections.size() >= 2 && !sections[1].isEmpty();
    const NumberSection chosen = value < 0 && hasNeg ? parseSection(sections[1]) : pos;
    // Zero is judged after rounding with the chosen section's decimals, so a small negative value
    // also lands in the zero section.
    if (sections.size() >= 3 && !sections[2].isEmpty() && roundsToZero(chosen, absValue))
        return applySection(parseSection(sections[2]), 0.0);
    const QString text = applySection(chosen, absValue);
    // A negative section brings its own sign marks, so no minus is added there. Nor is one added
    // to a value that rounds away: -0.004 with "0.00" shows "0.00", not "-0.00".
    if (value < 0 && !hasNeg && !roundsToZero(chosen, absValue)) return QLatin1Char('-') + text;
    return text;
}

QString formatDateTime(const QString &format, const QDateTime &value)
{
    const auto &fs = rtl::formatSettings();
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    // Tells the two meanings of 'm' apart: in "hh:mm" it is minutes, in "dd.mm" the month. The
    // flag is set by an hour and cleared by the next other letter code, so separators and quoted
    // text between them leave it standing.
    bool afterHour = false;
    auto pad = [](int n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); };
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        int run = 1;
        // The run ignores case, so "YYYY" and "yyyy" give the same result.
        while (i + run < format.size() && format[i + run].toLower() == lc)
            ++run;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(format.indexOf(c, i + 1));
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? int(format.size()) : end + 1;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            out += run >= 3 ? pad(date.year(), 4) : pad(date.year() % 100, 2);
        } else if (lc == QLatin1Char('m')) {
            if (afterHour && run <= 2)
                out += run == 2 ? pad(time.minute(), 2) : QString::number(time.minute());
            else if (run >= 4)
                out += fs.LongMonthNames.value(date.month() - 1);
            else if (run == 3)
                out += fs.ShortMonthNames.value(date.month() - 1);
            else
                out += run == 2 ? pad(date.month(), 2) : QString::number(date.month());
        } else if (lc == QLatin1Char('d')) {
            // Day names are Estonian whatever the settings say, while month names come from the
            // settings.
            const QLocale et(QLocale::Estonian, QLocale::Estonia);
            if (run >= 4)
                out += et.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 3)
                out += et.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += run == 2 ? pad(date.day(), 2) : QString::number(date.day());
        } else if (lc == QLatin1Char('h')) {
            out += run >= 2 ? pad(time.hour(), 2) : QString::number(time.hour());
        } else if (lc == QLatin1Char('n')) {
            out += run >= 2 ? pad(time.minute(), 2) : QString::number(time.minute());
        } else if (lc == QLatin1Char('s')) {
            out += run >= 2 ? pad(time.second(), 2) : QString::number(time.second());
        } else if (lc == QLatin1Char('z')) {
            out += run >= 3 ? pad(time.msec(), 3) : QString::number(time.msec());
        } else if (c == QLatin1Char('/')) {
            out += QString(run, fs.DateSeparator);
        } else if (c == QLatin1Char(':')) {
            out += QString(run, fs.TimeSeparator);
        } else {
            out += QString(run, c);
        }
        if (lc == QLatin1Char('h'))
            afterHour = true;
        else if (lc.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

// Orders two values for sorting and equality, returning -1, 0 or 1. Nulls equal each other and
// come before any other value. Values are compared by their own type where the two sides agree in
// kind, else as text.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const bool ab = a.typeId() == QMetaType::Bool, bb = b.typeId() == QMetaType::Bool;
    // Booleans join the numbers as 0 and 1. One floating side is enough to compare both as double.
    if ((isNumber(a) || ab) && (isNumber(b) || bb)) {
        if (isFloating(a) || isFloating(b)) return sign(a.toDouble(), b.toDouble());
        if (a.typeId() == QMetaType::ULongLong || b.typeId() == QMetaType::ULongLong)
            return sign(a.toULongLong(), b.toULongLong());
        return sign(a.toLongLong(), b.toLongLong());
    }
    const auto isDt = [](const QVariant &v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    };
    // A date counts as its midnight, so it equals a QDateTime of the same day at 00:00.
    if (isDt(a) && isDt(b)) return sign(asDateTimeValue(a), asDateTimeValue(b));
    if (a.typeId() == QMetaType::QTime && b.typeId() == QMetaType::QTime) return sign(a.toTime(), b.toTime());
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray)
        return sign(a.toByteArray(), b.toByteArray());
    // The fallback is case-sensitive and goes character by character, so a number against text
    // follows text order: 10 comes before "9".
    const int c = textOf(a).compare(textOf(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// --- Field ----------------------------------------------------------------------------

Field::Field(DataSet *owner, const FieldDef &def, int index)
    : m_owner(owner)
    , m_def(def)
    , m_index(index)
{
    Required = def.required;
}

// The user reads the field by its caption (the message keeps its name).
static DbError captionedError(const Field &field, const QString &text)
{
    return DbError(text).aboutField(field.FieldName(), field.DisplayName());
}

QString Field::plainError(const QString &message) const
{
    // Without an owner the message stays as it is. The reads and writes below do need one, as they
    // use m_owner unchecked.
    return m_owner ? m_owner->errorText(message) : message;
}

QString Field::errorText(const QString &message) const
{
    return plainError(QStringLiteral("Field '%1': %2").arg(m_def.name, message));
}

// Ends in a throw on every path, which is why the typed reads can finish with it and return
// nothing.
void Field::accessError(const char *type) const
{
    throw captionedError(*this,
        plainError(QStringLiteral("Cannot access field '%1' as type %2")
                       .arg(m_def.name, QString::fromLatin1(type))));
}

QVariant Field::Value() const
{
    return m_owner->fieldValue(m_index);
}

bool Field::IsNull() const
{
    return m_owner->fieldIsNull(m_index);
}

// The one way for a value to enter the field: Clear(), setAsString() and the blob stream all come
// through here. The checks run before the conversion and the conversion before any store, so a
// refused or invalid value leaves the field as it was.
void Field::setValue(const QVariant &v)
{
    DataSet &ds = *m_owner;
    ds.checkActive();
    // A calculated field can be set just while the dataset calculates. It needs no edit mode and
    // runs neither OnValidate nor OnChange.
    if (m_calc) {
        if (!ds.Calculating())
            throw captionedError(
                *this, plainError(QStringLiteral("Field '%1' cannot be modified").arg(m_def.name)));
        QVariant value = convert(v);
        // Calculated text that is too long is cut, not refused: with size 10, a text of 14
        // characters keeps its first ten.
        if ((m_def.type == FieldType::String || m_def.type == FieldType::Memo) && m_def.size > 0
            && value.toString().size() > m_def.size)
            value = value.toString().left(m_def.size);
        ds.setCalcValue(m_index, value);
        return;
    }
    // The reverse of the rule above: while calculated fields are worked out, the other fields stay
    // locked, so a calculation cannot alter the record it reads.
    if (ds.Calculating())
        throw captionedError(*this,
            plainError(QStringLiteral("Field '%1' cannot be set while the calculated fields are worked out")
                           .arg(m_def.name)));
    if (ds.State() != DataSetState::Edit && ds.State() != DataSetState::Insert)
        throw captionedError(*this,
            plainError(QStringLiteral("Dataset not in edit or insert mode (field '%1')").arg(m_def.name)));
    if (ReadOnly || m_lookup)
        throw captionedError(
            *this, plainError(QStringLiteral("Field '%1' cannot be modified").arg(m_def.name)));
    const QVariant value = convert(v);
    if (OnValidate) {
        // Fetched before the new value goes in, as it is what a refusal puts back.
        const QVariant old = ds.fieldValue(m_index);
        ds.storeEditValue(m_index, value);
        // The handler reads the new value through the field, and refuses by raising.
        try {
            OnValidate(*this);
        } catch (...) {
            // Any exception from the handler counts as a refusal: the old value returns and the
            // caller receives the same exception.
            ds.storeEditValue(m_index, old);
            throw;
        }
    }
    // The store proper, reached after validation has passed. OnChange runs last, and an exception
    // from it does not bring the old value back here.
    ds.setFieldValue(m_index, value);
    if (OnChange) OnChange(*this);
}

void Field::Clear()
{
    setValue(QVariant());
}

// Brings a value to the type that the field's declaration calls for, or throws. Null stays null,
// and blank text becomes null except for String, Memo and Blob fields, where it is content.
QVariant Field::convert(const QVariant &v) const
{
    if (v.isNull()) return QVariant();
    const int t = v.typeId();
    auto invalid = [&](const char *what) -> DbError {
        return captionedError(*this,
            errorText(QStringLiteral("'%1' is not a valid %2").arg(textOf(v), QString::fromLatin1(what))));
    };
    auto cannot = [&]() -> DbError {
        return captionedError(*this,
            errorText(
                QStringLiteral("cannot convert a value of type %1").arg(QString::fromLatin1(v.typeName()))));
    };

    switch (m_def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        qint64 n = 0;
        if (t == QMetaType::Bool) {
            n = v.toBool() ? 1 : 0;
        } else if (t == QMetaType::ULongLong) {
            // A larger unsigned value would turn negative in the cast below.
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) throw invalid("integer");
            n = qint64(v.toULongLong());
        } else if (isIntegral(v)) {
            n = v.toLongLong();
        } else if (isFloating(v)) {
            const double d = v.toDouble();
            // 9.2e18 lies a little under the 64-bit limit of about 9.223e18, so the rounding below
            // cannot overflow. The test also catches infinity and NaN.
            if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) throw invalid("integer");
            // A floating value is rounded, 2.6 to 3, whereas the text "2.6" is refused by
            // parseInteger().
            n = qRound64(d);
        } else if (isText(v)) {
            if (textOf(v).trimmed().isEmpty()) return QVariant();
            const auto p = parseInteger(textOf(v));
            if (!p) throw invalid("integer");
            n = *p;
        } else {
            throw cannot();
        }
        if (m_def.type == FieldType::BigInt) return QVariant(qlonglong(n));
        const qint64 lo = m_def.type == FieldType::SmallInt ? -32768 : std::numeric_limits<qint32>::min();
        const qint64 hi = m_def.type == FieldType::SmallInt ? 32767 : std::numeric_limits<qint32>::max();
        // A value out of range is refused with the allowed limits instead of being cut: 40000 does
        // not fit a SmallInt, which ends at 32767.
        if (n < lo || n > hi)
            throw captionedError(*this,
                plainError(
                    QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                        .arg(n)
                        .arg(m_def.name)
                        .arg(lo)
                        .arg(hi)));
        return QVariant(int(n));
    }
    case FieldType::Float: {
        double d = 0;
        if (t == QMetaType::Bool) {
            d = v.toBool() ? 1 : 0;
        } else if (isNumber(v)) {
            d = v.toDouble();
        } else if (isText(v)) {
            if (textOf(v).trimmed().isEmpty()) return QVariant();
            const auto p = parseFloat(textOf(v));
            if (!p) throw invalid("floating point value");
            d = *p;
        } else {
            throw cannot();
        }
        if (!std::isfinite(d)) throw invalid("floating point value");
        // Rounded on the way in, so that the held value has the declared decimals: with scale 2,
        // 2.675 is stored as 2.68.
        return QVariant(roundToScale(d, m_def.scale));
    }
    case FieldType::String:
    case FieldType::Memo:
        if (t == QMetaType::QString) return v;
        if (t == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
        // Other types are stored as valueText() writes them, with the separators of the current
        // settings. Length is not checked here.
        return valueText(v);
    case FieldType::Blob:
        if (t == QMetaType::QByteArray) return v;
        if (t == QMetaType::QString) return v.toString().toUtf8();
        return valueText(v).toUtf8();
    case FieldType::Date:
        // An invalid QDate becomes null and not an error; the Time and DateTime cases treat their
        // own types alike.
        if (t == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
        if (t == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
        if (isText(v)) {
            if (textOf(v).trimmed().isEmpty()) return QVariant();
            const QDate d = rtl::dateFromText(textOf(v));
            if (!d.isValid()) throw invalid("date");
            return d;
        }
        // The number 0 stands for "no date" and becomes null. The Time case below has no such
        // rule, as 0 is a time of day there.
        if (isNumber(v)) return v.toDouble() == 0 ? QVariant() : QVariant(rtl::toQDate(v.toDouble()));
        throw cannot();
    case FieldType::Time:
        if (t == QMetaType::QTime) return v.toTime().isValid() ? v : QVariant();
        if (t == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().time()) : QVariant();
        if (isText(v)) {
            if (textOf(v).trimmed().isEmpty()) return QVariant();
            const auto p = parseTimeText(textOf(v));
            if (!p) throw invalid("time");
            return *p;
        }
        if (isNumber(v)) return rtl::toQDateTime(v.toDouble()).time();
        throw cannot();
    case FieldType::DateTime:
        if (t == QMetaType::QDateTime) return v.toDateTime().isValid() ? v : QVariant();
        if (t == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : QVariant();
        if (isText(v)) {
            if (textOf(v).trimmed().isEmpty()) return QVariant();
            const QDateTime dt = rtl::dateTimeFromText(textOf(v));
            if (!dt.isValid()) throw invalid("date and time");
            return dt;
        }
        if (isNumber(v)) return v.toDouble() == 0 ? QVariant() : QVariant(rtl::toQDateTime(v.toDouble()));
        throw cannot();
    case FieldType::Boolean:
        if (t == QMetaType::Bool) return v;
        if (isNumber(v)) return v.toDouble() != 0;
        if (isText(v)) {
            if (textOf(v).trimmed().isEmpty()) return QVariant();
            const auto p = parseBool(textOf(v));
            if (!p) throw invalid("boolean value");
            return *p;
        }
        throw cannot();
    case FieldType::Unknown:
        break;
    }
    // A field of unknown type takes the value unchanged.
    return v;
}

// --- typed reads ----------------------------------------------------------------------

qint64 Field::AsLargeInt() const
{
    // The reference returned by fieldRef() may be bound to `held`, so `held` has to live as long
    // as `v` is used. The other typed reads follow the same pattern.
    QVariant held;
    const QVariant &v = m_owner->fieldRef(m_index, held);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    if (isIntegral(v)) return v.toLongLong();
    if (isFloating(v)) {
        const double d = v.toDouble();
        // The same limit as in convert(), so the rounding below stays within 64 bits.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            throw captionedError(
                *this, errorText(QStringLiteral("%1 is out of the integer range").arg(generalFloat(d))));
        return qRound64(d);
    }
    if (isText(v)) {
        // Blank text held by a text field is an error here, unlike null, which reads as 0.
        if (const auto p = parseInteger(textOf(v))) return *p;
        throw captionedError(*this, errorText(QStringLiteral("'%1' is not a valid integer").arg(textOf(v))));
    }
    accessError("Integer");
}

int Field::AsInteger() const
{
    const qint64 n = AsLargeInt();
    // Raises where a plain cast would cut off the upper bits: 3000000000 is refused.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw captionedError(*this, errorText(QStringLiteral("%1 is out of the integer range").arg(n)));
    return int(n);
}

double Field::AsFloat() const
{
    QVariant held;
    const QVariant &v = m_owner->fieldRef(m_index, held);
    if (v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
    if (isNumber(v)) return v.toDouble();
    if (isText(v)) {
        if (const auto p = parseFloat(textOf(v))) return *p;
        throw captionedError(
            *this, errorText(QStringLiteral("'%1' is not a valid floating point value").arg(textOf(v))));
    }
    // Dates become the day numbers of rtl::toDateTime(), and a time alone becomes a fraction of
    // the day: 06:00 is 21600000 / 86400000 = 0.25.
    if (v.typeId() == QMetaType::QDate) return rtl::toDateTime(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return rtl::toDateTime(v.toDateTime());
    if (v.typeId() == QMetaType::QTime) return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    accessError("Float");
}

// The plain text of a value, without DisplayFormat. It can be read back by the parsers above: a
// number carries the decimal separator that parseFloat() expects, and "True" and "False" are known
// to parseBool().
QString Field::valueText(const QVariant &v) const
{
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return generalFloat(v.toDouble());
    case QMetaType::QDate:
        return defaultDateTimeText(QDateTime(v.toDate(), QTime(0, 0)), FieldType::Date);
    case QMetaType::QTime:
        return defaultDateTimeText(QDateTime(rtl::baseDate(), v.toTime()), FieldType::Time);
    case QMetaType::QDateTime:
        return defaultDateTimeText(v.toDateTime(), FieldType::DateTime);
    default:
        return v.toString();
    }
}

QString Field::AsString() const
{
    QVariant held;
    return valueText(m_owner->fieldRef(m_index, held));
}

// Null gives an invalid QDate. A number is converted even when it is 0, though convert() would
// have stored that as null. A value that is a time alone has no date to give and raises.
QDate Field::AsDate() const
{
    QVariant held;
    const QVariant &v = m_owner->fieldRef(m_index, held);
    if (v.isNull()) return QDate();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default:
        break;
    }
    if (isText(v)) {
        if (const QDate d = rtl::dateFromText(textOf(v)); d.isValid()) return d;
        throw captionedError(*this, errorText(QStringLiteral("'%1' is not a valid date").arg(textOf(v))));
    }
    if (isNumber(v)) return rtl::toQDate(v.toDouble());
    accessError("Date");
}

// Null gives an invalid QTime. A plain date raises instead of reading as midnight, while
// AsDateTime() does supply midnight for it.
QTime Field::AsTime() const
{
    QVariant held;
    const QVariant &v = m_owner->fieldRef(m_index, held);
    if (v.isNull()) return QTime();
    switch (v.typeId()) {
    case QMetaType::QTime:
        return v.toTime();
    case QMetaType::QDateTime:
        return v.toDateTime().time();
    default:
        break;
    }
    if (isText(v)) {
        if (const auto p = parseTimeText(textOf(v))) return *p;
        throw captionedError(*this, errorText(QStringLiteral("'%1' is not a valid time").arg(textOf(v))));
    }
    if (isNumber(v)) return rtl::toQDateTime(v.toDouble()).time();
    accessError("Time");
}

QDateTime Field::AsDateTime() const
{
    QVariant held;
    const QVariant &v = m_owner->fieldRef(m_index, held);
    if (v.isNull()) return QDateTime();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(rtl::baseDate(), v.toTime());
    default:
        break;
    }
    if (isText(v)) {
        if (const QDateTime dt = rtl::dateTimeFromText(textOf(v)); dt.isValid()) return dt;
        throw captionedError(
            *this, errorText(QStringLiteral("'%1' is not a valid date and time").arg(textOf(v))));
    }
    if (isNumber(v)) return rtl::toQDateTime(v.toDouble());
    accessError("DateTime");
}

// Null reads as false, so a caller who must tell the two apart has to ask IsNull().
bool Field::AsBoolean() const
{
    QVariant held;
    const QVariant &v = m_owner->fieldRef(m_index, held);
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (isNumber(v)) return v.toDouble() != 0;
    if (isText(v)) {
        if (const auto p = parseBool(textOf(v))) return *p;
        throw captionedError(
            *this, errorText(QStringLiteral("'%1' is not a valid boolean value").arg(textOf(v))));
    }
    accessError("Boolean");
}

// Anything but a byte array is given as its text in UTF-8, so a number yields its digits and not
// its binary form.
QByteArray Field::AsBytes() const
{
    QVariant held;
    const QVariant &v = m_owner->fieldRef(m_index, held);
    if (v.isNull()) return QByteArray();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return valueText(v).toUtf8();
}

// An emptied input means null, except in String and Memo fields, which keep the empty text. Blob
// fields get null here too, although setValue() with an empty string would give them empty bytes.
void Field::setAsString(const QString &v)
{
    if (v.isEmpty() && m_def.type != FieldType::String && m_def.type != FieldType::Memo)
        setValue(QVariant());
    else
        setValue(v);
}

// A reader gets the bytes as they are now and does not follow later changes. A writer stores its
// bytes through setValue() when it is closed or destroyed, so until then the field keeps its old
// value.
std::unique_ptr<QIODevice> Field::CreateBlobStream(bool forWriting)
{
    if (!forWriting) {
        auto reader = std::make_unique<QBuffer>();
        reader->setData(AsBytes());
        reader->open(QIODevice::ReadOnly);
        return reader;
    }
    // Refuse at once rather than when the bytes arrive.
    DataSet &ds = *m_owner;
    ds.checkActive();
    if (ds.State() != DataSetState::Edit && ds.State() != DataSetState::Insert)
        throw captionedError(*this,
            plainError(QStringLiteral("Dataset not in edit or insert mode (field '%1')").arg(m_def.name)));
    // Calculated fields are refused outright, even while the dataset calculates, when setValue()
    // would accept them.
    if (ReadOnly || m_calc || m_lookup)
        throw captionedError(
            *this, plainError(QStringLiteral("Field '%1' cannot be modified").arg(m_def.name)));
    return std::make_unique<BlobWriter>(this, ds.lifeToken());
}

// --- text -------------------------------------------------------------------------------

QString Field::Text(bool display) const
{
    if (OnGetText) return OnGetText(*this, display);
    QVariant held;
    const QVariant &v = m_owner->fieldRef(m_index, held);
    if (v.isNull()) return QString();
    // Editing text leaves DisplayFormat out, since setText() has to read it back: a suffix such as
    // " kg" would not parse as a number.
    const QString fmt = display ? DisplayFormat : QString();
    switch (m_def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Float:
        // The value's own type is tested as well as the field's, so that a value that is not a
        // number falls back to its plain text.
        if (!fmt.isEmpty() && isNumber(v)) return formatFloat(fmt, v.toDouble());
        return valueText(v);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        if (!fmt.isEmpty()) return formatDateTime(fmt, asDateTimeValue(v));
        return valueText(v);
    case FieldType::Blob:
        return display ? QStringLiteral("(BLOB)") : valueText(v);
    default:
        return valueText(v);
    }
}

// The counterpart of Text() for editing. A handler takes over completely, so nothing is stored
// unless it does so itself.
void Field::setText(const QString &text)
{
    if (OnSetText)
        OnSetText(*this, text);
    else
        setAsString(text);
}

} // namespace db
