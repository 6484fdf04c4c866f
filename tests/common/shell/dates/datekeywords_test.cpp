/*
 * Pins down the relative date keywords by fixing today with TodayOverride and comparing the
 * resulting days as dd.MM.yyyy text. Two full tables walk the stored keyword list by index; other
 * cases go from keyword text through FindRelativeDateKeyword to an index and then to a date. Index
 * 0 answers both for the empty keyword and for a text that is not found, and it yields the date
 * value 0. Today and the format settings are state outside the tests, so scoped objects put both
 * back.
 */
#include "common/shell/datekeywords.h"

#include "platform/rtl/formatsettings.h"

#include <QDate>
#include <gtest/gtest.h>

namespace
{

// Estonian conventions, restored afterwards.
class DateKeywords : public testing::Test
{
protected:
    // Gives each test default-constructed settings whatever ran before. The fixture's members
    // exist before SetUp runs, so m_restore is already in place when the settings are overwritten
    // here.
    void SetUp() override { rtl::formatSettings() = rtl::FormatSettings(); }

    // Destroyed with the fixture after each test, also after a failed expectation.
    // DateTextFollowsTheShortDateFormat relies on this, since it changes the separator and the
    // format and does not put them back itself.
    rtl::FormatSettingsGuard m_restore;
};

// The value 0 means no date and becomes "-", so a keyword without a day can have a table row like
// the others.
QString dayText(rtl::TDateTime value)
{
    return value == 0 ? QStringLiteral("-") : rtl::toQDate(value).toString(QStringLiteral("dd.MM.yyyy"));
}

// The position of a row in its array is the keyword index it is checked against.
struct Expected {
    const char *keyword;
    const char *day;
};

// Every keyword, in its stored order, on one fixed today.
void expectTable(const QDate &today, const Expected (&table)[RelativeDateKeywordCount])
{
    TodayOverride fixed(today);
    // The array parameter has a fixed size, so a table declared with another size does not
    // compile. One declared at full size with rows left out ends in null pointers, which turn into
    // empty strings and fail against the stored keyword.
    for (int i = 0; i < RelativeDateKeywordCount; ++i) {
        const QString keyword = QString::fromLatin1(table[i].keyword);
        EXPECT_EQ(RelativeDateKeywords().at(i), keyword) << "index " << i;
        EXPECT_EQ(RelativeDateText(i, false), keyword) << "index " << i;
        EXPECT_EQ(dayText(RelativeDateToDate(i)), QString::fromLatin1(table[i].day))
            << table[i].keyword << " on " << today.toString(Qt::ISODate).toStdString();
    }
}

} // namespace

// Weeks run from Monday to Sunday, so this Sunday still belongs to the week of 25.03 and the
// previous week ends on 24.03. The EELM-1 keywords go back two units: from the first quarter of
// 2024, EELM gives October to December 2023 and EELM-1 gives July to September 2023.
TEST_F(DateKeywords, AllKeywordsOnTheLastSundayOfTheFirstQuarterOfALeapYear)
{
    // 31.03.2024 is a Sunday: the week keywords meet their Sunday edge, the
    // month keywords clamp 31 to 29 February, the previous quarters lie in
    // the year before.
    const Expected table[RelativeDateKeywordCount] = {
        { "", "-" },
        { "HOMME", "01.04.2024" },
        { "TANA", "31.03.2024" },
        { "EILE", "30.03.2024" },
        { "EILE-1", "29.03.2024" },
        { "NADALA_ALGUS", "25.03.2024" },
        { "NADALA_LOPP", "31.03.2024" },
        { "EELM_NADALA_ALGUS", "18.03.2024" },
        { "EELM_NADALA_LOPP", "24.03.2024" },
        { "EELM-1_NADALA_ALGUS", "11.03.2024" },
        { "EELM-1_NADALA_LOPP", "17.03.2024" },
        { "KUU_ALGUS", "01.03.2024" },
        { "KUU_LOPP", "31.03.2024" },
        { "EELM_KUU_ALGUS", "01.02.2024" },
        { "EELM_KUU_LOPP", "29.02.2024" },
        { "EELM-1_KUU_ALGUS", "01.01.2024" },
        { "EELM-1_KUU_LOPP", "31.01.2024" },
        { "AASTA_ALGUS", "01.01.2024" },
        { "AASTA_LOPP", "31.12.2024" },
        { "EELM_AASTA_ALGUS", "01.01.2023" },
        { "EELM_AASTA_LOPP", "31.12.2023" },
        { "EELM-1_AASTA_ALGUS", "01.01.2022" },
        { "EELM-1_AASTA_LOPP", "31.12.2022" },
        { "KVARTALI_ALGUS", "01.01.2024" },
        { "KVARTALI_LOPP", "31.03.2024" },
        { "EELM_KVARTALI_ALGUS", "01.10.2023" },
        { "EELM_KVARTALI_LOPP", "31.12.2023" },
        { "EELM-1_KVARTALI_ALGUS", "01.07.2023" },
        { "EELM-1_KVARTALI_LOPP", "30.09.2023" },
    };
    expectTable(QDate(2024, 3, 31), table);
}

// The week runs across a month end, from 29.05 to 04.06, so NADALA_LOPP lies after today and in
// another month. Two months back is March, which has a 31st, so there the day needs no clamping.
// The quarters straddle a year change: EELM is the first quarter of 2023, EELM-1 the last of 2022.
TEST_F(DateKeywords, AllKeywordsOnTheLastDayOfAMayInTheSecondQuarter)
{
    // 31.05.2023 is a Wednesday; one month back clamps to 30 April.
    const Expected table[RelativeDateKeywordCount] = {
        { "", "-" },
        { "HOMME", "01.06.2023" },
        { "TANA", "31.05.2023" },
        { "EILE", "30.05.2023" },
        { "EILE-1", "29.05.2023" },
        { "NADALA_ALGUS", "29.05.2023" },
        { "NADALA_LOPP", "04.06.2023" },
        { "EELM_NADALA_ALGUS", "22.05.2023" },
        { "EELM_NADALA_LOPP", "28.05.2023" },
        { "EELM-1_NADALA_ALGUS", "15.05.2023" },
        { "EELM-1_NADALA_LOPP", "21.05.2023" },
        { "KUU_ALGUS", "01.05.2023" },
        { "KUU_LOPP", "31.05.2023" },
        { "EELM_KUU_ALGUS", "01.04.2023" },
        { "EELM_KUU_LOPP", "30.04.2023" },
        { "EELM-1_KUU_ALGUS", "01.03.2023" },
        { "EELM-1_KUU_LOPP", "31.03.2023" },
        { "AASTA_ALGUS", "01.01.2023" },
        { "AASTA_LOPP", "31.12.2023" },
        { "EELM_AASTA_ALGUS", "01.01.2022" },
        { "EELM_AASTA_LOPP", "31.12.2022" },
        { "EELM-1_AASTA_ALGUS", "01.01.2021" },
        { "EELM-1_AASTA_LOPP", "31.12.2021" },
        { "KVARTALI_ALGUS", "01.04.2023" },
        { "KVARTALI_LOPP", "30.06.2023" },
        { "EELM_KVARTALI_ALGUS", "01.01.2023" },
        { "EELM_KVARTALI_LOPP", "31.03.2023" },
        { "EELM-1_KVARTALI_ALGUS", "01.10.2022" },
        { "EELM-1_KVARTALI_LOPP", "31.12.2022" },
    };
    expectTable(QDate(2023, 5, 31), table);
}

TEST_F(DateKeywords, YearAndWeekEdges)
{
    struct Case {
        QDate today;
        const char *keyword;
        const char *day;
    };
    const Case cases[] = {
        // 01.01.2024 is a Monday.
        { QDate(2024, 1, 1), "EILE", "31.12.2023" },
        { QDate(2024, 1, 1), "AASTA_ALGUS", "01.01.2024" },
        { QDate(2024, 1, 1), "EELM_NADALA_LOPP", "31.12.2023" },
        { QDate(2024, 1, 1), "NADALA_ALGUS", "01.01.2024" },
        { QDate(2024, 1, 1), "EELM_KUU_ALGUS", "01.12.2023" },
        { QDate(2024, 1, 1), "EELM-1_KUU_LOPP", "30.11.2023" },
        { QDate(2023, 2, 15), "EELM_KVARTALI_ALGUS", "01.10.2022" },
        { QDate(2023, 2, 15), "EELM_KVARTALI_LOPP", "31.12.2022" },
        { QDate(2023, 2, 15), "EELM-1_KVARTALI_ALGUS", "01.07.2022" },
        { QDate(2023, 2, 15), "EELM-1_KVARTALI_LOPP", "30.09.2022" },
        // A year back from a leap day is 28 February, still the year before.
        { QDate(2024, 2, 29), "EELM_AASTA_LOPP", "31.12.2023" },
        { QDate(2024, 12, 31), "HOMME", "01.01.2025" },
        { QDate(2024, 12, 31), "KVARTALI_ALGUS", "01.10.2024" },
    };
    for (const Case &c : cases) {
        TodayOverride fixed(c.today);
        // A misspelt keyword in the table would look up index 0 and give "-", so it shows as a
        // mismatch instead of passing unnoticed.
        EXPECT_EQ(dayText(RelativeDateToDate(FindRelativeDateKeyword(QString::fromLatin1(c.keyword)))),
            QString::fromLatin1(c.day))
            << c.keyword << " on " << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DateKeywords, IndexesOutsideTheTableGiveNoDateAndNoText)
{
    TodayOverride fixed(QDate(2024, 3, 31));
    // Index 0 exists but is the empty keyword, so it behaves like the indexes outside. The count
    // itself is the first index past the end: 29 keywords occupy 0 to 28.
    for (int index : { 0, -1, RelativeDateKeywordCount, 1000 }) {
        EXPECT_EQ(RelativeDateToDate(index), 0) << index;
        EXPECT_EQ(RelativeDateText(index, true), QString()) << index;
        EXPECT_EQ(RelativeDateText(index, false), QString()) << index;
    }
}

TEST_F(DateKeywords, LookupIgnoresCaseButNotBlanks)
{
    struct Case {
        const char *text;
        int index;
    };
    // Apart from letter case the text must match in full: a leading or trailing blank, a dropped
    // hyphen or an Ä for the A all give 0.
    const Case cases[] = {
        { "TANA", 2 },
        { "tana", 2 },
        { "Tana", 2 },
        { " TANA", 0 },
        { "TANA ", 0 },
        { "", 0 },
        { "eelm-1_kvartali_lopp", 28 },
        { "EILE-1", 4 },
        { "EILE1", 0 },
        { "TÄNA", 0 },
    };
    for (const Case &c : cases) {
        // Starts at a value that no case expects, so a lookup that leaves found untouched on a
        // miss fails instead of passing as 0.
        TRelativeDate found = -5;
        FindRelativeDateKeyword(found, QString::fromUtf8(c.text));
        EXPECT_EQ(found, c.index) << c.text;
    }
}

TEST_F(DateKeywords, DateTextFollowsTheShortDateFormat)
{
    TodayOverride fixed(QDate(2024, 3, 5));
    EXPECT_EQ(RelativeDateText(2, true), QStringLiteral("05.03.2024"));
    EXPECT_EQ(RelativeDateText(2, false), QStringLiteral("TANA"));

    auto &fs = rtl::formatSettings();
    fs.DateSeparator = QLatin1Char('/');
    fs.ShortDateFormat = QStringLiteral("m/d/yyyy");
    // Index 11 is KUU_ALGUS, which from 05.03.2024 gives 1 March. A single m and d in the format
    // write no leading zeros.
    EXPECT_EQ(RelativeDateText(11, true), QStringLiteral("3/1/2024"));
}

TEST_F(DateKeywords, QuartersOfEveryMonth)
{
    // Both arrays are indexed by month minus one and describe that month's quarter: May takes
    // firstMonth 4, so its quarter ends in month 4 + 2 = 6 on lastDay 30.
    const int firstMonth[] = { 1, 1, 1, 4, 4, 4, 7, 7, 7, 10, 10, 10 };
    const int lastDay[] = { 31, 31, 31, 30, 30, 30, 30, 30, 30, 31, 31, 31 };
    for (int m = 1; m <= 12; ++m) {
        const rtl::TDateTime d = rtl::toDateTime(QDate(2023, m, 17));
        EXPECT_EQ(rtl::toQDate(QuarterStart(d)), QDate(2023, firstMonth[m - 1], 1)) << m;
        EXPECT_EQ(rtl::toQDate(QuarterEnd(d)), QDate(2023, firstMonth[m - 1] + 2, lastDay[m - 1])) << m;
    }
    // A time of day does not move the quarter; a value outside the calendar
    // gives no date instead of a made-up one.
    EXPECT_EQ(rtl::toQDate(QuarterEnd(rtl::toDateTime(QDate(2023, 12, 31)) + 0.99)), QDate(2023, 12, 31));
    EXPECT_EQ(QuarterStart(-1e9), 0);
    EXPECT_EQ(QuarterEnd(1e9), 0);
}

TEST_F(DateKeywords, TodayOverridesNestAndRestore)
{
    {
        // When the inner block ends, the inner override has to bring back this day and not the
        // system date.
        TodayOverride outer(QDate(2020, 6, 1));
        {
            TodayOverride inner(QDate(2021, 7, 2));
            EXPECT_EQ(Today(), QDate(2021, 7, 2));
        }
        EXPECT_EQ(Today(), QDate(2020, 6, 1));
    }
    EXPECT_EQ(Today(), QDate::currentDate());
}
