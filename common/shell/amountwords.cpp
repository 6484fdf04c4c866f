/*
 * Splits an amount into sign, whole part and rounded cents, then spells the whole part in groups
 * of three digits. The splitting and the group loop are shared; each language supplies one
 * function for the words of a group and one for its scale word. These pieces end in a space, so
 * the public functions can append the currency directly.
 */
#include "common/shell/amountwords.h"

#include <cmath>

namespace
{

// An amount taken apart. integer is valid only while inTables is true; otherwise whole is the one
// to print.
struct Parts {
    QString sign;
    double whole = 0; // integer part after the cents were rounded
    quint64 integer = 0; // the same, when it fits the group tables
    bool inTables = true; // below 10^18: six groups of three digits
    int cents = 0;
    bool single = false; // the amount as given, rounded down, is 1
};

// Six groups hold at most 999 999 999 999 999 999, so 10^18 is the first value that does not fit.
constexpr double TablesLimit = 1e18;

// Works on the absolute value and keeps the sign as a word, so rounding is away from zero on both
// sides: 12.346 and -12.346 both give 12 and 35 cents.
Parts splitAmount(double amount, const QString &minus)
{
    Parts parts;
    if (amount < 0) {
        parts.sign = minus;
        amount = -amount;
    }
    parts.whole = std::floor(amount);
    parts.single = parts.whole == 1;
    // Infinity and NaN have no usable fraction, and casting such a result to int is undefined;
    // their cents stay 0.
    if (std::isfinite(amount)) {
        const long double fraction = static_cast<long double>(amount) - parts.whole;
        parts.cents = int(std::trunc(fraction * 100.0L + 0.5L));
        // Rounding can fill up a whole unit: 2.996 gives 100 cents, which become 3 and 0 cents.
        if (parts.cents >= 100) {
            parts.whole += 1;
            parts.cents = 0;
        }
    }
    // Decided after the carry, so that integer takes the rounded whole part. The limit also keeps
    // the cast within the range of quint64; NaN and infinity fail the first test.
    parts.inTables = std::isfinite(parts.whole) && parts.whole < TablesLimit;
    if (parts.inTables) parts.integer = quint64(parts.whole);
    return parts;
}

// Runs in step with powers: entry k of both describes the same group, and the loop in wholeInWords
// counts on six entries in each.
const quint64 powersOfTen[]
    = { 1000000000000000ULL, 1000000000000ULL, 1000000000ULL, 1000000ULL, 1000ULL, 1ULL };
const int powers[] = { 15, 12, 9, 6, 3, 0 };

// The whole part in words: groups of three digits from the top, each with its
// scale word. Parts beyond the tables are written in digits rather than
// invented words.
template <typename GroupWords, typename ScaleWord>
QString wholeInWords(const Parts &parts, GroupWords groupWords, ScaleWord scaleWord)
{
    // The trailing space matches the spelled form, since the callers put the currency right behind
    // it.
    if (!parts.inTables) return QString::number(parts.whole, 'f', 0) + QLatin1Char(' ');
    // Zero needs its own word: the loop would skip all six groups and return an empty text.
    if (parts.integer == 0) return QStringLiteral("null ");
    QString result;
    quint64 rest = parts.integer;
    for (int k = 0; k < 6; ++k) {
        // At most 999, as rest is below a thousand times this power; the unit tables rely on that.
        // 1234567 gives the groups 1, 234 and 567.
        const int group = int(rest / powersOfTen[k]);
        // An empty group loses its scale word too: 1000005 has no thousands in its text.
        if (group == 0) continue;
        result += groupWords(group) + scaleWord(powers[k], group);
        rest -= quint64(group) * powersOfTen[k];
    }
    return result;
}

QString twoDigits(int cents)
{
    // Pads with a zero: 5 becomes "05".
    return QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

// ---- Estonian ----

const char *const etUnits[]
    = { "", "üks", "kaks", "kolm", "neli", "viis", "kuus", "seitse", "kaheksa", "üheksa" };

// Takes 1 to 9. The table holds UTF-8 text with letters outside ASCII, hence fromUtf8.
QString etUnit(int digit)
{
    return QString::fromUtf8(etUnits[digit]);
}

QString etGroup(int group)
{
    QString result;
    if (group / 100 > 0) result += etUnit(group / 100) + QStringLiteral("sada ");
    const int rest = group % 100;
    // Ten stands apart from 11 to 19, which are built from the unit and "teist": 115 gives
    // "ükssada viisteist ".
    if (rest == 10) {
        result += QStringLiteral("kümme ");
    } else if (rest > 10 && rest < 20) {
        result += etUnit(rest % 10) + QStringLiteral("teist ");
    } else if (rest >= 20) {
        result += etUnit(rest / 10) + QStringLiteral("kümmend ");
        if (rest % 10 != 0) result += etUnit(rest % 10) + QLatin1Char(' ');
    } else if (rest > 0) {
        result += etUnit(rest) + QLatin1Char(' ');
    }
    return result;
}

QString etScale(int power, int group)
{
    QString word;
    switch (power) {
    case 3:
        word = QStringLiteral("tuhat");
        break;
    case 6:
        word = QStringLiteral("miljon");
        break;
    case 9:
        word = QStringLiteral("miljard");
        break;
    case 12:
        word = QStringLiteral("triljon");
        break;
    case 15:
        word = QStringLiteral("triljard");
        break;
    default:
        return QString();
    }
    // From a million up the word takes an ending after any group but 1: "üks miljon", "kaks
    // miljonit". "tuhat" stays unchanged.
    if (power >= 6 && group != 1) word += QStringLiteral("it");
    return word + QLatin1Char(' ');
}

// ---- English ----

const char *const enUnits[]
    = { "", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
          "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen" };
const char *const enTens[]
    = { "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety" };

QString enGroup(int group)
{
    QString result;
    const int hundreds = group / 100;
    const int rest = group % 100;
    if (hundreds > 0) {
        result += QString::fromLatin1(enUnits[hundreds]) + QStringLiteral(" hundred ");
        // Joins only within a group: 115 gives "one hundred and fifteen", while 1005 gives "one
        // thousand five".
        if (rest > 0) result += QStringLiteral("and ");
    }
    // Below twenty each number has its own entry in enUnits, so only larger ones are put together
    // from tens and units.
    if (rest >= 20) {
        result += QString::fromLatin1(enTens[rest / 10]);
        if (rest % 10 != 0)
            result += QStringLiteral("- ") + QString::fromLatin1(enUnits[rest % 10]) + QLatin1Char(' ');
        else
            result += QLatin1Char(' ');
    } else if (rest > 0) {
        result += QString::fromLatin1(enUnits[rest]) + QLatin1Char(' ');
    }
    return result;
}

// The group size does not alter English scale words; the parameter is there because wholeInWords
// passes it to either language's function.
QString enScale(int power, int)
{
    switch (power) {
    case 3:
        return QStringLiteral("thousand ");
    case 6:
        return QStringLiteral("million ");
    case 9:
        return QStringLiteral("billion ");
    case 12:
        return QStringLiteral("trillion ");
    case 15:
        return QStringLiteral("quadrillion ");
    default:
        return QString();
    }
}

} // namespace

QString AmountInWords(double amount, const QString &currency)
{
    const Parts parts = splitAmount(amount, QStringLiteral("miinus "));
    QString result = parts.sign + wholeInWords(parts, etGroup, etScale);
    // The match is exact, so "eur" in small letters is written as given. 12.5 with "EUR" gives
    // "kaksteist eurot ja 50 senti", 12.05 with "USD" gives "kaksteist USD ja 05".
    if (currency == u"EEK" || currency == u"EUR") {
        if (currency == u"EEK")
            result += parts.single ? QStringLiteral("kroon") : QStringLiteral("krooni");
        else
            result += parts.single ? QStringLiteral("euro") : QStringLiteral("eurot");
        result += QStringLiteral(" ja ") + QString::number(parts.cents)
            + (parts.cents == 1 ? QStringLiteral(" sent") : QStringLiteral(" senti"));
    } else {
        result += currency + QStringLiteral(" ja ") + twoDigits(parts.cents);
    }
    return result;
}

QString AmountInWordsEn(double amount, const QString &currency)
{
    const Parts parts = splitAmount(amount, QStringLiteral("minus "));
    QString result = parts.sign + wholeInWords(parts, enGroup, enScale);
    if (currency == u"EEK" || currency == u"EUR") {
        if (currency == u"EEK")
            result += QStringLiteral("kroons");
        else
            result += parts.single ? QStringLiteral("euro") : QStringLiteral("euros");
        result += QStringLiteral(" and ") + QString::number(parts.cents)
            + (parts.cents == 1 ? QStringLiteral(" cent") : QStringLiteral(" cents"));
    } else {
        // The point marks the two digits as a fraction: 12.05 with "USD" gives "twelve USD and
        // .05".
        result += currency + QStringLiteral(" and .") + twoDigits(parts.cents);
    }
    return result;
}
