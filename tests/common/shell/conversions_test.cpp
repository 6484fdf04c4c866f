/*
 * Pins down how numbers, dates and times are rounded, read from text and written as text. The
 * rounding tests are plain tables of doubles and need no setup. The others run in a fixture that
 * sets the process-wide format settings first, because the conversions take their separators and
 * field order from there; some tests change these settings midway to show that dependence. Dates
 * are doubles that hold whole days, with the time of day as the fraction. Failing input is checked
 * through the exception type or through the message text that appErrorOf returns.
 */
#include "common/shell/conversions.h"

#include "common/shell/dateinput.h"
#include "common/shell/language.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/apperror.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Estonian conventions, pinned for every test of this file and restored
// afterwards.
class Conversions : public testing::Test
{
protected:
    void SetUp() override
    {
        auto &fs = rtl::formatSettings();
        // Starts from the defaults so that a field not set below can't carry over a value from an
        // earlier test.
        fs = rtl::FormatSettings();
        fs.DecimalSeparator = QLatin1Char(',');
        // The no-break space, so an ordinary blank in an expected text would not match.
        fs.ThousandSeparator = QChar(0x00A0);
        fs.DateSeparator = QLatin1Char('.');
        fs.TimeSeparator = QLatin1Char(':');
        fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    }

    // As a member it is built before SetUp runs and destroyed after the test body, so it also
    // covers the changes that single tests make to the settings.
    rtl::FormatSettingsGuard m_restore;
};

// Midnight of the given day. Tests add a fraction for the time: 0.5 is noon and 0.75 is 18:00.
double date(int y, int m, int d)
{
    return rtl::toDateTime(QDate(y, m, d));
}

} // namespace

TEST(Rounding, HalfAwayFromZeroFamily)
{
    struct Case {
        const char *what;
        // The function is part of the row, so a single loop serves the whole family; the name
        // beside it is only for the failure message.
        double (*fn)(double);
        double in, out;
    };
    // Ties go away from zero on both sides, and truncation goes towards zero, so -2.9 gives -2.
    // RoundToThousand must look at the value itself: 1499.9 gives 1000, while rounding to a whole
    // number first would make 1500 and then 2000. 1.005 gives 1.00 because its stored double lies
    // just below the tie.
    const Case cases[] = {
        { "RoundHalfAway", RoundHalfAway, 2.5, 3 },
        { "RoundHalfAway", RoundHalfAway, -2.5, -3 },
        { "RoundHalfAway", RoundHalfAway, 2.4999, 2 },
        { "RoundHalfAway", RoundHalfAway, 0.5, 1 },
        { "RoundHalfAway", RoundHalfAway, 0.49999999999999994, 1 }, // the sum, stored as a double, is 1
        { "RoundTo2Dec", RoundTo2Dec, 1.235, 1.24 },
        { "RoundTo2Dec", RoundTo2Dec, 1.005, 1.00 },
        { "RoundTo2Dec", RoundTo2Dec, -1.235, -1.24 },
        { "RoundToThousand", RoundToThousand, 1500, 2000 },
        { "RoundToThousand", RoundToThousand, 1499.9, 1000 },
        { "RoundToThousand", RoundToThousand, -2500, -3000 },
        { "TruncToInt", TruncToInt, -2.9, -2 },
        { "TruncToInt", TruncToInt, 2.9, 2 },
        { "TruncTo2Dec", TruncTo2Dec, -1.239, -1.23 },
        { "TruncTo2Dec", TruncTo2Dec, 1.15, 1.14 }, // 1.15 is stored slightly below
        { "TruncToThousand", TruncToThousand, 2999, 2000 },
        { "TruncToThousand", TruncToThousand, -2999, -2000 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fn(c.in), c.out) << c.what << "(" << c.in << ")";
    // The second argument is the step. 7.3 / 0.5 is 14.6, which rounds to 15 steps or 7.5; -7.25 /
    // 0.5 is -14.5, a tie that goes away from zero to -15 steps or -7.5.
    EXPECT_EQ(RoundTo(7.3, 0.5), 7.5);
    EXPECT_EQ(RoundTo(-7.25, 0.5), -7.5);
    EXPECT_EQ(RoundTo(1234, 100), 1200);
}

TEST(Rounding, RoundMoneyTiesGoToTheEvenCent)
{
    // A value a hair below the half counts as a tie: 1.2349999 is taken as 1.235 and goes to the
    // even cent, 1.24, although plain rounding would give 1.23. 0.1251 is far enough above the
    // half to go up to 0.13. 2.675 becomes 2.68 even though its stored double is slightly too
    // small.
    const std::pair<double, double> cases[] = {
        { 0.125, 0.12 },
        { 0.135, 0.14 },
        { -0.125, -0.12 },
        { -0.135, -0.14 },
        { 0.1251, 0.13 },
        { 1.2349999, 1.24 },
        { 1.2449999, 1.24 },
        { 0.124, 0.12 },
        { 2.675, 2.68 },
        { 100.005, 100.0 },
        { 0, 0 },
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(RoundMoney(in), out) << "RoundMoney(" << in << ")";
}

TEST(Rounding, ZeroIsNeverNegativeZero)
{
    // Zero and negative zero compare as equal, so only the sign bit can tell them apart. -0.004
    // and -1e-9 are the inputs that turn into zero on the way and could keep their minus.
    for (double v : { 0.0, -0.0, -0.004, -1e-9 }) {
        EXPECT_FALSE(std::signbit(RoundHalfAway(v))) << v;
        EXPECT_FALSE(std::signbit(RoundTo2Dec(v))) << v;
        EXPECT_FALSE(std::signbit(RoundMoney(v))) << v;
        EXPECT_FALSE(std::signbit(TruncToInt(v))) << v;
    }
    // There is no zero result: zero counts as negative, and anything above it, however small,
    // gives 1.
    EXPECT_EQ(SignOf(0.0), -1);
    EXPECT_EQ(SignOf(0.0L), -1);
    EXPECT_EQ(SignOf(1e-300), 1);
}

TEST(Rounding, StepZeroIsAnErrorNotNaN)
{
    // Dividing by a zero step would otherwise yield an infinity or NaN that spreads silently
    // through later sums.
    EXPECT_THROW(RoundTo(1.0, 0.0), EAppError);
}

TEST_F(Conversions, CleanNumberText)
{
    struct Case {
        QString in, out;
    };
    // Blanks, apostrophes, tabs and line ends go, and a dot becomes the decimal comma. Letters
    // stay, so that the conversion afterwards can still refuse -12a instead of reading it as -12.
    const Case cases[] = {
        { QStringLiteral("1 234,50"), QStringLiteral("1234,50") },
        { QStringLiteral("1'234.50"), QStringLiteral("1234,50") },
        { QStringLiteral("1\u00A0234\t\r\n"), QStringLiteral("1234") },
        { QStringLiteral("-12a"), QStringLiteral("-12a") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CleanNumberText(c.in), c.out) << c.in.toStdString();

    // A thousand separator "." is dropped, not read as the decimal point.
    rtl::formatSettings().ThousandSeparator = QLatin1Char('.');
    // With the fixture's own separators the dot would be turned into a comma, as in the second row
    // above.
    EXPECT_EQ(CleanNumberText(QStringLiteral("1.234,5")), QStringLiteral("1234,5"));
}

TEST_F(Conversions, IntegersAndFloatsFromText)
{
    EXPECT_EQ(StrToIntChecked(QStringLiteral(" 1 234 ")), 1234);
    EXPECT_EQ(StrToIntChecked(QStringLiteral("-42")), -42);
    // Blank text reads as zero and is no error.
    EXPECT_EQ(StrToIntChecked(QStringLiteral("  ")), 0);
    EXPECT_EQ(StrToIntChecked(QStringLiteral("2147483647")), 2147483647);
    // Written as a subtraction because 2147483648 doesn't fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(StrToIntChecked(QStringLiteral("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(testsupport::appErrorOf([] { StrToIntChecked(QStringLiteral("12a")); }),
        QStringLiteral("Sobimatu väärtus täisarvule: 12a"));
    // One past the largest 32-bit value, a fraction, a sign without digits and a number too long
    // for 64 bits are all refused, none of them wrapped or cut.
    for (const char *bad : { "2147483648", "1,5", "-", "+", "99999999999999999999" })
        EXPECT_THROW(StrToIntChecked(QString::fromLatin1(bad)), EConvertError) << bad;

    EXPECT_EQ(StrToFloatChecked(QStringLiteral("1 234,50")), 1234.5);
    EXPECT_EQ(StrToFloatChecked(QStringLiteral("1'234.50")), 1234.5);
    EXPECT_EQ(StrToFloatChecked(QStringLiteral("-0,5")), -0.5);
    EXPECT_EQ(StrToFloatChecked(QStringLiteral("1,5e3")), 1500);
    EXPECT_EQ(StrToFloatChecked(QStringLiteral(" \t")), 0);
    EXPECT_EQ(testsupport::appErrorOf([] { StrToFloatChecked(QStringLiteral("1,2,3")); }),
        QStringLiteral("Sobimatu väärtus float arvule: 1,2,3"));
    // Too large for a double: an error, not infinity.
    EXPECT_THROW(StrToFloatChecked(QStringLiteral("1e999")), EConvertError);

    // The checks are not mirrors of the conversions. An empty text passes as an integer but not as
    // a float, and -5 fails here although StrToIntChecked reads -42.
    EXPECT_TRUE(IsIntText(QString()));
    EXPECT_TRUE(IsIntText(QStringLiteral("1 234")));
    EXPECT_FALSE(IsIntText(QStringLiteral("-5")));
    EXPECT_FALSE(IsFloatText(QString()));
    EXPECT_TRUE(IsFloatText(QStringLiteral("12.5")));
    EXPECT_FALSE(IsFloatText(QStringLiteral("12.5x")));
}

TEST_F(Conversions, ErrorTextsPassTheTranslation)
{
    // The brackets show which part of a message went through the translation. The typed x stays
    // outside them, while the month message is translated as a whole with its number inside.
    setTranslator([](const QString &t) { return QStringLiteral("[") + t + QStringLiteral("]"); });
    const QString message = testsupport::appErrorOf([] { StrToIntChecked(QStringLiteral("x")); });
    const QString month = testsupport::appErrorOf([] { DaysInMonth(13, 2018); });
    // The fixture's guard covers only the format settings, so the translator is taken out by hand.
    // From then on _ gives its text back unchanged.
    setTranslator({});
    EXPECT_EQ(message, QStringLiteral("[Sobimatu väärtus täisarvule:] x"));
    EXPECT_EQ(month, QStringLiteral("[Kuu piiridest väljas. Kuu: 13]"));
    EXPECT_EQ(_(QStringLiteral("Viga")), QStringLiteral("Viga"));
}

TEST_F(Conversions, AmountFormat)
{
    const QString nb(QChar(0x00A0));
    struct Case {
        double in;
        QString out;
    };
    // Amounts round half away from zero, so 0.125 shows as 0,13 where RoundMoney gives 0.12.
    // Rounding comes before grouping: 999.995 carries into a fourth digit and gets its separator.
    // A small negative that rounds to zero loses its minus.
    const Case cases[] = {
        { 0, QStringLiteral("0,00") },
        { 1234567.891, QStringLiteral("1") + nb + QStringLiteral("234") + nb + QStringLiteral("567,89") },
        { -1234.5, QStringLiteral("-1") + nb + QStringLiteral("234,50") },
        { 999.995, QStringLiteral("1") + nb + QStringLiteral("000,00") },
        { 0.125, QStringLiteral("0,13") },
        { -0.001, QStringLiteral("0,00") },
        { 0.05, QStringLiteral("0,05") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToText(c.in), c.out) << c.in;
    EXPECT_EQ(IntToText(-17), QStringLiteral("-17"));
}

TEST_F(Conversions, Months)
{
    // 2000 is a leap year because 400 divides it; 1900 is divisible by 100 only and is not.
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    EXPECT_EQ(DaysInMonth(4, 2018), 30);
    // Year 0 stands for the current year.
    EXPECT_EQ(DaysInMonth(2, 0), QDate(QDate::currentDate().year(), 2, 1).daysInMonth());
    EXPECT_EQ(testsupport::appErrorOf([] { DaysInMonth(13, 2018); }),
        QStringLiteral("Kuu piiridest väljas. Kuu: 13"));
    EXPECT_THROW(DaysInMonth(0, 2018), EAppError);
    // 65535 is the top of the unsigned 16-bit range. Read as signed it would be -1 and win the
    // comparison.
    EXPECT_EQ(MinWord(65535, 3), 3);

    // The month functions change their argument as well as returning the result, and both lose the
    // time of day: 18:00 on 10 February becomes midnight on the 29th.
    double d = date(2024, 2, 10) + 0.75;
    EXPECT_EQ(EndOfMonth(d), date(2024, 2, 29));
    EXPECT_EQ(d, date(2024, 2, 29));
    d = date(2023, 12, 31) + 0.5;
    EXPECT_EQ(StartOfMonth(d), date(2023, 12, 1));
    EXPECT_EQ(d, date(2023, 12, 1));
}

TEST_F(Conversions, MonthNamesAndSeparators)
{
    EXPECT_EQ(ReplaceMonthNames(QStringLiteral("5 MÄRTS 2018")), QStringLiteral("5 3 2018"));
    EXPECT_EQ(
        ReplaceMonthNames(QStringLiteral("1 jaan - 2 Jaan")), QStringLiteral("1 1 - 2 Jaan")); // first only
    // Each month name is replaced once, so three different months in one text all turn into
    // numbers.
    EXPECT_EQ(ReplaceMonthNames(QStringLiteral("juuni juuli dets")), QStringLiteral("6 7 12"));

    EXPECT_EQ(NormalizeDateSeparators(QStringLiteral(" 5-3/2018 ")), QStringLiteral("5.3.2018"));
    EXPECT_EQ(NormalizeDateSeparators(QStringLiteral("5.märts.2018")), QStringLiteral("5.3.2018"));
    EXPECT_EQ(NormalizeDateSeparators(QStringLiteral("5 märts 2018")),
        QStringLiteral("532018")); // a blank is no delimiter

    // An hour alone gets its minutes, but digits are not padded: 9,5 becomes 9:5 and not 9:05.
    const char *time[][2] = { { "9", "9:00" }, { "9.30", "9:30" }, { "14", "14:00" }, { "", "" },
        { "9-30/15", "9:30:15" }, { "9,5", "9:5" } };
    for (auto &c : time)
        EXPECT_EQ(NormalizeTimeText(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST_F(Conversions, LocaleDateReading)
{
    const int century = QDate::currentDate().year() / 100 * 100;
    EXPECT_EQ(StrToDate(QStringLiteral("5.3.2018")), date(2018, 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral(" 05 . 03 . 2018 ")), date(2018, 3, 5));
    // One separator after a complete date is tolerated, while 5.3. in the list of refused texts is
    // not complete.
    EXPECT_EQ(StrToDate(QStringLiteral("29.02.2024.")), date(2024, 2, 29));
    EXPECT_EQ(StrToDate(QStringLiteral("5.3")), date(QDate::currentDate().year(), 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral("5.3.") + QString::number(QDate::currentDate().year() % 100)),
        date(QDate::currentDate().year(), 3, 5));
    // Two-digit years fall into the 50 years before and 49 after today.
    const int past = QDate::currentDate().year() - 50, future = QDate::currentDate().year() + 49;
    // The window spans exactly 100 years, so each two-digit year has one meaning. If today were in
    // 2024, 74 would be 1974 and 73 would be 2073. The padding writes a year such as 2005 as 05.
    EXPECT_EQ(StrToDate(QStringLiteral("1.1.%1").arg(past % 100, 2, 10, QLatin1Char('0'))), date(past, 1, 1));
    EXPECT_EQ(
        StrToDate(QStringLiteral("1.1.%1").arg(future % 100, 2, 10, QLatin1Char('0'))), date(future, 1, 1));
    EXPECT_GE(century, 2000);

    // This reading is strict: only the current separator counts, so 5/3/2018 fails, and nothing
    // may follow the date, not even a time.
    for (const char *bad : { "", "5", "31.4.2018", "29.2.2023", "5.13.2018", "5/3/2018", "5.3.2018x",
             "0.1.2018", "5.3.12345", "5.3.2018 12:00", "5.3." })
        EXPECT_THROW(StrToDate(QString::fromLatin1(bad)), EConvertError) << bad;
    EXPECT_EQ(testsupport::appErrorOf([] { StrToDate(QStringLiteral("32.1.2018")); }),
        QStringLiteral("'32.1.2018' is not a valid date"));

    // The order of day, month and year comes from the short date format, so 3-5 now means 5 March
    // and no longer 3 May.
    rtl::formatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    rtl::formatSettings().DateSeparator = QLatin1Char('-');
    EXPECT_EQ(StrToDate(QStringLiteral("2018-03-05")), date(2018, 3, 5));
    EXPECT_EQ(StrToDate(QStringLiteral("3-5")), date(QDate::currentDate().year(), 3, 5));
    rtl::formatSettings().ShortDateFormat = QStringLiteral("m/d/yyyy");
    rtl::formatSettings().DateSeparator = QLatin1Char('/');
    EXPECT_EQ(StrToDate(QStringLiteral("3/5/2018")), date(2018, 3, 5));
}

TEST_F(Conversions, LocaleTimeAndDateTimeReading)
{
    EXPECT_DOUBLE_EQ(StrToTime(QStringLiteral("14:30")), (14 * 60 + 30) / 1440.0);
    EXPECT_DOUBLE_EQ(StrToTime(QStringLiteral("14")), 14 / 24.0);
    // The digits after the comma are a decimal fraction of a second, not a count of milliseconds:
    // ,5 is half a second and ,05 a twentieth. Three digits are the limit.
    EXPECT_DOUBLE_EQ(StrToTime(QStringLiteral("0:00:30,5")), 30.5 / 86400.0);
    EXPECT_DOUBLE_EQ(StrToTime(QStringLiteral("0:00:30,05")), 30.05 / 86400.0);
    EXPECT_DOUBLE_EQ(StrToTime(QStringLiteral("0:00:30,125")), 30.125 / 86400.0);
    for (const char *bad : { "", "24:00", "12:60", "12:", "12.30", "ab", "0:00:30,1234" })
        EXPECT_THROW(StrToTime(QString::fromLatin1(bad)), EConvertError) << bad;
    EXPECT_EQ(testsupport::appErrorOf([] { StrToTime(QStringLiteral("25")); }),
        QStringLiteral("'25' is not a valid time"));

    EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("5.3.2018 12:00")), date(2018, 3, 5) + 0.5);
    // Day 0 is 30.12.1899. Before it the time still counts away from zero, so the 29th at 6:00 is
    // -1 - 0.25 and not -1 + 0.25.
    EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("29.12.1899 06:00")), -1.25);
    EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("5.3.2018")), date(2018, 3, 5));
    // A time alone is accepted and gets day 0.
    EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("18:00")), 0.75);
    EXPECT_THROW(StrToDateTime(QStringLiteral("5.3.2018 25:00")), EConvertError);
    EXPECT_DOUBLE_EQ(MonthNameDateToDateTime(QStringLiteral("5.märts.2018 6:00")), date(2018, 3, 5) + 0.25);
    EXPECT_DOUBLE_EQ(StrToDateLoose(QStringLiteral("5.Mai.2018")), date(2018, 5, 5));
    EXPECT_DOUBLE_EQ(StrToTimeText(QStringLiteral("6:00")), 0.25);
}

TEST_F(Conversions, StrToDateSafeAndNormalized)
{
    // Blank text gives 0 here and raises nothing, so a caller can't tell it from day 0.
    EXPECT_EQ(StrToDateSafe(QStringLiteral("   ")), 0);
    EXPECT_EQ(StrToDateSafe(QStringLiteral("5-3-2018")), date(2018, 3, 5));
    EXPECT_EQ(StrToDateSafe(QStringLiteral("5/3/2018")), date(2018, 3, 5));
    EXPECT_EQ(StrToDateSafe(QStringLiteral(" 5.märts.2018")), date(2018, 3, 5));
    EXPECT_EQ(StrToDateNormalized(QStringLiteral("5.3.2018")), date(2018, 3, 5));

    // A failing conversion still puts the separator and format back.
    const QString format = QStringLiteral("dd.mm.yyyy");
    EXPECT_THROW(StrToDateSafe(QStringLiteral("31.2.2018")), EConvertError);
    EXPECT_THROW(StrToDateNormalized(QStringLiteral("kala")), EConvertError);
    EXPECT_EQ(rtl::formatSettings().DateSeparator, QLatin1Char('.'));
    EXPECT_EQ(rtl::formatSettings().ShortDateFormat, format);
    // The same text as before the failures must still convert, which would break if a changed
    // separator or format had been left behind.
    EXPECT_EQ(StrToDateNormalized(QStringLiteral("5.3.2018")), date(2018, 3, 5));
}

TEST_F(Conversions, ParseDateTextNeverRaises)
{
    double v = -1;
    // The second argument picks the kind: 0 is a date, 1 a time and 2 both together.
    EXPECT_TRUE(ParseDateText(QStringLiteral("5-3-2018"), 0, &v));
    EXPECT_EQ(v, date(2018, 3, 5));
    EXPECT_TRUE(ParseDateText(QStringLiteral("9.30"), 1, &v));
    EXPECT_DOUBLE_EQ(v, 9.5 / 24);
    EXPECT_TRUE(ParseDateText(QStringLiteral("5.märts.2018 9:30"), 2, &v));
    EXPECT_DOUBLE_EQ(v, date(2018, 3, 5) + 9.5 / 24);

    v = -1;
    EXPECT_FALSE(ParseDateText(QStringLiteral("31.2.2018"), 0, &v));
    // The output is written on success only, so a caller's earlier value survives a refused text.
    EXPECT_EQ(v, -1);
    // An unknown kind is a plain false too, and the output pointer may be left out.
    EXPECT_FALSE(ParseDateText(QStringLiteral("1.1.2018"), 7));
    EXPECT_TRUE(ParseDateTextDefault(QStringLiteral("1/2/2018")));
    EXPECT_FALSE(ParseDateTextDefault(QStringLiteral("1.1.2018..2.2.2018")));
    EXPECT_FALSE(ParseDateTextDefault(QStringLiteral("  ")));
    EXPECT_TRUE(IsValidTimeText(QStringLiteral("14")));
    EXPECT_FALSE(IsValidTimeText(QStringLiteral("25")));
    EXPECT_TRUE(IsValidDateTimeText(QStringLiteral("1.1.2018 10:00")));
    EXPECT_FALSE(IsValidDateTimeText(QStringLiteral("1.1.2018 kala")));
}

TEST_F(Conversions, FilterDateText)
{
    struct Case {
        const char *text, *delimiters, *result;
    };
    // A double dot marks a range and becomes ^, and each listed delimiter becomes the date
    // separator. The signs of a filter, such as >=, <> and ;, stay. Month names turn into numbers
    // before stray letters are dropped, so 5 mai 2018 keeps its month.
    const Case cases[] = {
        { "1.02.2018..28.02.2018", "", "1.02.2018^28.02.2018" },
        { "1/2/2018", ".:/,-", "1.2.2018" },
        { "1/2/2018", "", "122018" }, // letters, blanks, other signs dropped
        { ">= 1.1.2018; <5.1.2018", "", ">=1.1.2018;<5.1.2018" },
        { "1.1.2018;2.1.2018", ";", "1.1.2018.2.1.2018" }, // ";" as a delimiter is no list sign
        { "5 mai 2018", " ", "5.5.2018" },
        { "<>1.1.2018^x", "", "<>1.1.2018^" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilterDateText(QString::fromUtf8(c.text), QString::fromLatin1(c.delimiters)),
            QString::fromUtf8(c.result))
            << c.text << " / " << c.delimiters;

    // Delimiters turn into the separator currently set, not into a fixed dot, while the double dot
    // still reads as a range.
    rtl::formatSettings().DateSeparator = QLatin1Char('/');
    EXPECT_EQ(FilterDateText(QStringLiteral("1-2-2018..3-2-2018"), QStringLiteral("-")),
        QStringLiteral("1/2/2018^3/2/2018"));
}
