/*
 * Checks VarData, a value that carries a type code and converts on storing and reading. An untyped
 * value takes its type from the first value stored, and later values are converted to that type or
 * refused with an EAppError. The tests also separate "no value" from "null" and compare the
 * setters with Assign, which converts by its own rules. Text conversions depend on the shared
 * format settings, so the tests that check formatted or parsed numbers assume particular
 * separators.
 */
#include "common/docdesc/vardata.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/formatsettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vardatatest
{

namespace
{

// Returns an empty text when the action goes through, so comparing with a message also proves that
// something was thrown.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EAppError &e) {
        return e.message();
    }
    return QString();
}

TEST(VarDataTest, UnsetValuesReadEmptyWhateverTheType)
{
    for (qint32 type = 0; type < VarTypeCount; ++type) {
        SCOPED_TRACE(type);
        VarData v(type);
        EXPECT_EQ(v.AsInt(), 0);
        EXPECT_EQ(v.AsDouble(), 0.0);
        EXPECT_EQ(v.AsText(), QString());
        EXPECT_EQ(v.AsDateTime(), 0.0);
        // Null counts as a value: HasValue turns true and IsNull tells it apart. Reads still give
        // zero or empty text, and the type code is kept.
        v.SetNull();
        EXPECT_TRUE(v.HasValue());
        EXPECT_TRUE(v.IsNull());
        EXPECT_EQ(v.AsText(), QString());
        EXPECT_EQ(v.Type(), type);
    }
}

TEST(VarDataTest, FirstValueFixesTheType)
{
    // A date-time is a count of days with the time as its fraction. So 0.25 is a bare time,
    // 43000.0 a bare date and 43000.25 has both; 0.0 has no day part and counts as a time.
    struct Case {
        double value;
        qint32 type;
    } cases[] = { { 0.25, vtTime }, { 43000.0, vtDate }, { 43000.25, vtDateTime }, { 0.0, vtTime } };
    for (const Case &c : cases) {
        VarData v;
        v.SetDateTime(c.value);
        EXPECT_EQ(v.Type(), c.type) << c.value;
        EXPECT_EQ(v.AsDateTime(), c.value);
    }
    VarData t;
    t.SetText(QStringLiteral("x"));
    EXPECT_EQ(t.Type(), vtText);
    VarData i;
    i.SetInt(3);
    EXPECT_EQ(i.Type(), vtInt);
    // The type is already integer, so the text is parsed to 12 instead of turning the variable
    // into text.
    i.SetText(QStringLiteral("12"));
    EXPECT_EQ(i.Type(), vtInt);
    EXPECT_EQ(i.AsInt(), 12);
}

TEST(VarDataTest, StoringConvertsToTheHeldType)
{
    rtl::FormatSettingsGuard keep;
    VarData i(vtInt);
    EXPECT_EQ(i.SetFloat(2.7).AsInt(), 2);
    // The negative case shows that the fraction is cut towards zero; rounding down would give -3.
    EXPECT_EQ(i.SetFloat(-2.7).AsInt(), -2);
    EXPECT_EQ(i.SetDateTime(43000.9).AsInt(), 43000);

    VarData t(vtText);
    t.SetFloat(1234.5);
    EXPECT_EQ(t.AsText(), QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("234,50"));
    EXPECT_EQ(t.AsDouble(), 1234.5);
    t.SetDateTime(rtl::toDateTime(QDate(2018, 1, 15)));
    EXPECT_EQ(t.AsText(), QStringLiteral("15.01.2018"));
    // Half a day with no day part, so the text shows only the time. The whole-day value before it
    // showed only the date.
    t.SetDateTime(0.5);
    EXPECT_EQ(t.AsText(), QStringLiteral("12:00:00"));
    t.SetInt(-7);
    EXPECT_EQ(t.AsText(), QStringLiteral("-7"));

    VarData d(vtDate);
    d.SetText(QStringLiteral("15.01.2018"));
    EXPECT_EQ(d.AsDateTime(), rtl::toDateTime(QDate(2018, 1, 15)));
    EXPECT_EQ(d.AsText(), QStringLiteral("15.01.2018"));
    // The held type stays a plain date, yet the quarter of a day is not cut off and still reads
    // back.
    d.SetDateTime(43000.25); // no reclassification
    EXPECT_EQ(d.Type(), vtDate);
    EXPECT_EQ(d.AsDouble(), 43000.25);
}

TEST(VarDataTest, IntoDatesAnIntegerIsRefusedAndLeavesNoValue)
{
    for (qint32 type : { vtDate, vtTime, vtDateTime }) {
        VarData v(type);
        // A value is stored first, so the check below proves that the refused SetInt clears the
        // old content and does not merely leave an unset variable unset.
        v.SetDateTime(43000);
        EXPECT_EQ(errorOf([&] { v.SetInt(5); }), QStringLiteral("Unsuported conversion int to DateTime"));
        EXPECT_FALSE(v.HasValue());
        EXPECT_EQ(v.Type(), type);
    }
}

TEST(VarDataTest, UnsupportedConversionsAndUndefinedAssign)
{
    VarData undefSource;
    VarData dest;
    // Assigning from an untyped, unset source is not an error; the target stays untyped and unset.
    dest.Assign(undefSource);
    EXPECT_EQ(dest.Type(), vtUndefined);
    EXPECT_FALSE(dest.HasValue());

    // Each variable holds a valid value of its type, so the errors come from the requested
    // conversion and not from missing data.
    VarData i(vtInt), f(vtFloat), dt(vtDate);
    i.SetInt(1);
    f.SetFloat(1.5);
    dt.SetDateTime(43000);
    struct Case {
        std::function<void()> read;
        const char *message;
    } cases[] = {
        { [&] { i.AsDateTime(); }, "Unsupported conversion to datetime from int" },
        { [&] { f.AsDateTime(); }, "Unsupported conversion to datetime from double" },
        { [&] { dt.AsInt(); }, "Unsupported conversion to int from datetime" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf(c.read), QString::fromLatin1(c.message));
}

TEST(VarDataTest, AssignReadsTextSourcesAsNumbersForDateTargets)
{
    VarData text;
    text.SetText(QStringLiteral("15.01.2018"));
    // Assign reads the text as a number, unlike SetText, which accepts "15.01.2018" for a date. So
    // that text is refused here, while "43000,5" becomes the day count 43000.5.
    VarData date(vtDate);
    EXPECT_TRUE(
        errorOf([&] { date.Assign(text); }).startsWith(QStringLiteral("Sobimatu väärtus float arvule:")));
    EXPECT_FALSE(date.HasValue());
    text.SetText(QStringLiteral("43000,5"));
    date.Assign(text);
    EXPECT_EQ(date.AsDateTime(), 43000.5);

    // Null passes between different types: the integer target becomes null, not 3, and reads as 0.
    VarData nul;
    nul.SetFloat(3);
    nul.SetNull();
    VarData i(vtInt);
    i.Assign(nul);
    EXPECT_TRUE(i.IsNull());
    EXPECT_EQ(i.AsInt(), 0);
}

TEST(VarDataTest, TextNumbersIgnoreBlanks)
{
    VarData t;
    // The blank is dropped before parsing, giving 1234. Empty text reads as 0, but letters raise
    // an error.
    t.SetText(QStringLiteral("1 234"));
    EXPECT_EQ(t.AsInt(), 1234);
    t.SetText(QString());
    EXPECT_EQ(t.AsInt(), 0);
    t.SetText(QStringLiteral("abc"));
    EXPECT_TRUE(errorOf([&] { t.AsInt(); }).startsWith(QStringLiteral("Sobimatu väärtus täisarvule:")));
}

// Numbers handed between variables must not pass through text: every bit
// stays, whatever the separators.
TEST(VarDataTest, NumbersPassBetweenVariablesWithFullPrecision)
{
    rtl::FormatSettingsGuard keep;
    // The separators are swapped between the rounds, so a hidden trip through text would parse
    // differently or lose digits.
    for (QChar decimal : { QLatin1Char(','), QLatin1Char('.') }) {
        rtl::formatSettings().DecimalSeparator = decimal;
        rtl::formatSettings().ThousandSeparator
            = decimal == QLatin1Char(',') ? QChar(0xA0) : QLatin1Char(',');
        // The sum is not exactly 0.3 in binary, so text with two decimals could not bring it back.
        // Comparing the raw bytes catches even a change in the last bit.
        const double x = 0.1 + 0.2;
        VarData f;
        f.SetFloat(x);
        VarData copy(f);
        VarData assigned(vtFloat);
        assigned.Assign(f);
        VarData asDate(vtDateTime);
        asDate.Assign(f);
        for (const VarData *v : { &copy, &assigned, &asDate }) {
            const double y = v->AsDouble();
            EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0);
        }
        VarData t;
        t.SetFloat(1234.5);
        EXPECT_EQ(t.AsDouble(), 1234.5);
    }
}

TEST(VarDataTest, LabelsOfTheTypeCodes)
{
    EXPECT_EQ(VarTypeLabel(2), QStringLiteral("Raha"));
    EXPECT_EQ(VarTypeLabel(6), QStringLiteral("Kuupäev ja kell"));
    // A code past the last one gives an empty label instead of an error.
    EXPECT_TRUE(VarTypeLabel(7).isEmpty());
}

} // namespace

} // namespace vardatatest
