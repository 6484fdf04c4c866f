// The shifts a schedule description gives: which dates by its cycle, the
// hours across midnight, pauses, public holidays and the shortened day
// before one, and the hours counted in a window.

#include "payroll/paydata/palkmaindata.h"
#include "payroll/paydata/tooajaarvutus.h"

#include <gtest/gtest.h>

namespace
{

// UTC has no clock changes, so the difference of two such times is the plain number of hours, also
// over midnight.
QDateTime At(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

// The pauses start out empty; tests that need some assign pausid afterwards.
TgKirjelduseRida WorkRow(const QString &days, QTime start, QTime end, int id = 1)
{
    return TgKirjelduseRida { id, days, start, end, {} };
}

// The invalid times are what make the row free; its days still count towards the length of the
// cycle.
TgKirjelduseRida FreeRow(const QString &days)
{
    return TgKirjelduseRida { 9, days, QTime(), QTime(), {} };
}

// Gives the date each shift starts on, so a night shift appears once, under its evening. The order
// is kept, so comparing lists also checks the sorting.
QStringList Dates(const QVector<GraafikuVahetus> &shifts)
{
    QStringList out;
    for (const GraafikuVahetus &s : shifts)
        out << s.algus.date().toString(QStringLiteral("dd.MM"));
    return out;
}

TEST(ScheduleShifts, WeekdayCycleStartsOnTheMondayOfTheAnchorsWeek)
{
    TgKirjeldus d { TgNadalapaevad, true, { WorkRow("1;2;3;4;5", QTime(8, 0), QTime(17, 0)) } };
    // Wednesday 3 January 2018: the cycle's Monday is 1 January.
    const auto shifts
        = LooGraafikKirjeldusest(d, QDate(2018, 1, 3), QDate(2018, 1, 7), QDate(2018, 1, 3), false, {});
    // Wednesday is day 3 of the week, so days 3, 4 and 5 are left and the weekend is free. Were
    // the anchor itself day 1, all five dates up to the 7th would be worked.
    EXPECT_EQ(Dates(shifts), QStringList({ "03.01", "04.01", "05.01" }));
    ASSERT_FALSE(shifts.isEmpty());
    EXPECT_EQ(shifts[0].algus, At(2018, 1, 3, 8));
    EXPECT_EQ(shifts[0].lopp, At(2018, 1, 3, 17));
}

TEST(ScheduleShifts, PeriodicCycleRepeatsOverItsFreeDays)
{
    TgKirjeldus d { TgPerioodiline, true, { WorkRow("1;2", QTime(8, 0), QTime(20, 0)), FreeRow("3;4") } };
    const auto shifts
        = LooGraafikKirjeldusest(d, QDate(2018, 1, 1), QDate(2018, 1, 10), QDate(2018, 1, 1), false, {});
    // The free row stretches the cycle to four days. Without it the cycle would be two days long
    // and every date worked. 10 January is nine days after the anchor, 9 mod 4 is 1, hence day 2.
    EXPECT_EQ(Dates(shifts), QStringList({ "01.01", "02.01", "05.01", "06.01", "09.01", "10.01" }));
}

TEST(ScheduleShifts, CycleLengthAndDayLists)
{
    // A weekday cycle is rounded up to whole weeks, so a highest day of 8 gives 14. A periodic one
    // is exactly as long as its highest day.
    struct Case {
        int kind, highest, length;
    } cases[] = { { TgNadalapaevad, 5, 7 }, { TgNadalapaevad, 7, 7 }, { TgNadalapaevad, 8, 14 },
        { TgNadalapaevad, 10, 14 }, { TgPerioodiline, 5, 5 }, { TgPerioodiline, 10, 10 } };
    for (const Case &c : cases)
        EXPECT_EQ(TgTsykliPikkus(c.kind, c.highest), c.length) << c.kind << " " << c.highest;

    // A day named twice counts once, or it would give two shifts on one date.
    EXPECT_EQ(TgReaPaevad("1;1;2"), QVector<int>({ 1, 2 }));
    // A range is not a form the list knows, and it is passed over without an error.
    EXPECT_EQ(TgReaPaevad("2..7"), QVector<int>());
    // Blanks separate days just as semicolons do. Zero, negative numbers and words are skipped
    // while the valid days around them are kept.
    EXPECT_EQ(TgReaPaevad(" 3 ; 0;-1;x; 4 5"), QVector<int>({ 3, 4, 5 }));
}

TEST(ScheduleShifts, TwoWeekCycleLeavesItsLastDaysFree)
{
    // Days up to 10: Monday to Friday of week one, Monday to Wednesday of
    // week two, then free until the cycle starts again.
    TgKirjeldus d { TgNadalapaevad, false, { WorkRow("1;2;3;4;5;8;9;10", QTime(9, 0), QTime(17, 0)) } };
    // With a cycle of 10 days, work would start again on 11 January; rounded to 14 it starts on
    // the 15th.
    const auto shifts
        = LooGraafikKirjeldusest(d, QDate(2018, 1, 1), QDate(2018, 1, 16), QDate(2018, 1, 1), false, {});
    EXPECT_EQ(Dates(shifts),
        QStringList(
            { "01.01", "02.01", "03.01", "04.01", "05.01", "08.01", "09.01", "10.01", "15.01", "16.01" }));
}

TEST(ScheduleShifts, ShiftsAndPausesOverMidnight)
{
    TgKirjelduseRida night = WorkRow("1", QTime(22, 0), QTime(6, 0));
    // One pause lies wholly after midnight and the other begins before it and ends after. They are
    // given out of time order, and the result keeps the order given.
    night.pausid = { { QTime(2, 0), QTime(2, 30) }, { QTime(23, 30), QTime(0, 15) } };
    TgKirjeldus d { TgPerioodiline, false, { night } };
    auto shifts
        = LooGraafikKirjeldusest(d, QDate(2018, 1, 1), QDate(2018, 1, 1), QDate(2018, 1, 1), false, {});
    ASSERT_EQ(shifts.size(), 1);
    EXPECT_EQ(shifts[0].lopp, At(2018, 1, 2, 6));
    ASSERT_EQ(shifts[0].pausid.size(), 2);
    EXPECT_EQ(shifts[0].pausid[0].algus, At(2018, 1, 2, 2));
    EXPECT_EQ(shifts[0].pausid[0].lopp, At(2018, 1, 2, 2, 30));
    EXPECT_EQ(shifts[0].pausid[1].algus, At(2018, 1, 1, 23, 30));
    EXPECT_EQ(shifts[0].pausid[1].lopp, At(2018, 1, 2, 0, 15));
    // Eight hours from 22:00 to 6:00, less the pauses of 30 and 45 minutes, is 6.75.
    EXPECT_DOUBLE_EQ(VahetusteTunnid(shifts, At(2018, 1, 1, 0), At(2018, 1, 3, 0)), 8.0 - 0.5 - 0.75);

    // The same start and end is a whole day.
    d.read = { WorkRow("1", QTime(7, 0), QTime(7, 0)) };
    shifts = LooGraafikKirjeldusest(d, QDate(2018, 1, 1), QDate(2018, 1, 1), QDate(2018, 1, 1), false, {});
    ASSERT_EQ(shifts.size(), 1);
    EXPECT_EQ(shifts[0].lopp, At(2018, 1, 2, 7));
}

TEST(ScheduleShifts, PublicHolidaysAndTheShortenedDayBefore)
{
    // 24 February is a holiday whose eve is 3 hours shorter.
    const PyhaOtsija holidays = [](const QDate &d) -> std::optional<double> {
        // The value says by how many hours the day before the holiday is shortened; no value means
        // an ordinary day.
        if (d == QDate(2018, 2, 24)) return 3.0;
        return std::nullopt;
    };
    TgKirjelduseRida row = WorkRow("1;2;3;4;5;6;7", QTime(8, 0), QTime(17, 0));
    row.pausid = { { QTime(16, 0), QTime(16, 30) } };
    TgKirjeldus d { TgPerioodiline, true, { row } };
    auto shifts = LooGraafikKirjeldusest(
        d, QDate(2018, 2, 23), QDate(2018, 2, 25), QDate(2018, 2, 23), false, holidays);
    EXPECT_EQ(Dates(shifts), QStringList({ "23.02", "25.02" }));
    ASSERT_EQ(shifts.size(), 2);
    // The holiday itself gives no shift, and its eve ends at 17:00 less 3 hours.
    EXPECT_EQ(shifts[0].lopp, At(2018, 2, 23, 14));
    // The pause is not moved with the shortened end.
    EXPECT_EQ(shifts[0].pausid[0].algus, At(2018, 2, 23, 16));

    // With the flag off the holidays have no effect at all: the 24th is worked and the 23rd keeps
    // its full length.
    d.riigipyhadVabad = false;
    shifts = LooGraafikKirjeldusest(
        d, QDate(2018, 2, 23), QDate(2018, 2, 25), QDate(2018, 2, 23), false, holidays);
    EXPECT_EQ(Dates(shifts), QStringList({ "23.02", "24.02", "25.02" }));
    EXPECT_EQ(shifts[0].lopp, At(2018, 2, 23, 17));
}

TEST(ScheduleShifts, CountingTakesTheNightShiftRunningIntoTheInterval)
{
    TgKirjeldus d { TgPerioodiline, false, { WorkRow("1", QTime(20, 0), QTime(2, 0)) } };
    const QDate start(2018, 1, 10), end(2018, 1, 10);
    // Written, only the shift of the 10th; counted, also the one of the 9th.
    EXPECT_EQ(
        Dates(LooGraafikKirjeldusest(d, start, end, QDate(2018, 1, 1), false, {})), QStringList({ "10.01" }));
    // The fifth argument also takes in the day before the start, because its shift may run into
    // the interval. For a written schedule that shift would be one too many.
    const auto counted = LooGraafikKirjeldusest(d, start, end, QDate(2018, 1, 1), true, {});
    EXPECT_EQ(Dates(counted), QStringList({ "09.01", "10.01" }));
    // Window of the 10th: 00:00-02:00 of the first, 20:00-24:00 of the second.
    EXPECT_DOUBLE_EQ(VahetusteTunnid(counted, At(2018, 1, 10, 0), At(2018, 1, 11, 0)), 6.0);

    // An anchor after the start: the cycle is counted back over the start.
    TgKirjeldus periodic { TgPerioodiline, false,
        { WorkRow("1", QTime(8, 0), QTime(16, 0)), FreeRow("2;3") } };
    // 1 January is seven days before the anchor. In C++ -7 % 3 is -1, so it has to be brought up
    // to 2, which makes it day 3 and free; 2 January is then day 1.
    EXPECT_EQ(Dates(LooGraafikKirjeldusest(
                  periodic, QDate(2018, 1, 1), QDate(2018, 1, 12), QDate(2018, 1, 8), true, {})),
        QStringList({ "02.01", "05.01", "08.01", "11.01" }));
}

TEST(ScheduleShifts, NothingFromFreeOrEmptyDescriptions)
{
    TgKirjeldus free { TgNadalapaevad, true, { FreeRow("1;2;3;4;5;6;7") } };
    EXPECT_TRUE(
        LooGraafikKirjeldusest(free, QDate(2018, 1, 1), QDate(2018, 3, 1), QDate(2018, 1, 1), false, {})
            .isEmpty());
    // Neither x nor 0 is a day, so the row has times but no days and the cycle no length. The
    // result must be empty rather than a division by zero.
    TgKirjeldus empty { TgPerioodiline, true, { WorkRow("x;0", QTime(8, 0), QTime(9, 0)) } };
    EXPECT_TRUE(
        LooGraafikKirjeldusest(empty, QDate(2018, 1, 1), QDate(2018, 3, 1), QDate(2018, 1, 1), false, {})
            .isEmpty());
}

TEST(ScheduleShifts, OverlapOfIntervals)
{
    // The result is in seconds: 10:00 to 12:00 is common, 7200.
    EXPECT_EQ(VahemikeKattuvus(At(2018, 1, 1, 8), At(2018, 1, 1, 12), At(2018, 1, 1, 10), At(2018, 1, 1, 20)),
        2 * 3600);
    // Intervals that only touch at 12:00 share nothing.
    EXPECT_EQ(
        VahemikeKattuvus(At(2018, 1, 1, 8), At(2018, 1, 1, 12), At(2018, 1, 1, 12), At(2018, 1, 1, 20)), 0);
    // For separate intervals the earlier end less the later start is negative, 12 - 13, and must
    // come out as 0 or it would reduce a sum.
    EXPECT_EQ(
        VahemikeKattuvus(At(2018, 1, 1, 13), At(2018, 1, 1, 14), At(2018, 1, 1, 8), At(2018, 1, 1, 12)), 0);
}

TEST(ScheduleShifts, TypedTimes)
{
    // One or two digits are hours, three or four are hours and minutes, and five are refused.
    // Midnight is a valid QTime, so 24:00 and 0 are told apart from the refused texts, whose
    // expected time is invalid.
    struct Case {
        const char *text;
        QTime time; // invalid: refused
    } cases[] = {
        { "8", QTime(8, 0) },
        { "830", QTime(8, 30) },
        { "0830", QTime(8, 30) },
        { " 8:30 ", QTime(8, 30) },
        { "8.30", QTime(8, 30) },
        { "22,15", QTime(22, 15) },
        { "8:30:15", QTime(8, 30, 15) },
        { "24:00", QTime(0, 0) },
        { "0", QTime(0, 0) },
        { "25", QTime() },
        { "8:60", QTime() },
        { "12345", QTime() },
        { "8:", QTime() },
        { "kaheksa", QTime() },
        { "8:30:00:00", QTime() },
    };
    for (const Case &c : cases) {
        const std::optional<QTime> t = TgKellaaeg(QString::fromUtf8(c.text));
        if (c.time.isValid()) {
            // ASSERT, because the next line reads the value.
            ASSERT_TRUE(t.has_value()) << c.text;
            EXPECT_EQ(*t, c.time) << c.text;
        } else {
            EXPECT_FALSE(t.has_value()) << c.text;
        }
    }
}

TEST(WorkedHoursSplit, EveningShiftSplitAtMidnightAndBounds)
{
    // The country is just a label for failures; the bounds passed in decide the split. From 20:00
    // to midnight is 2 + 2 hours with the night from 22:00, and 3 + 1 with the night from 23:00.
    struct Case {
        const char *country;
        QTime evening, night;
        double day1Evening, day1Night, day2Night;
    } cases[] = {
        { "EE", QTime(18, 0), QTime(22, 0), 2, 2, 2 },
        { "FI", QTime(16, 0), QTime(23, 0), 3, 1, 2 },
    };
    for (const Case &c : cases) {
        const auto parts
            = JaotaOhtuOoPaev(At(2018, 1, 1, 20), At(2018, 1, 2, 2), QTime(6, 0), c.evening, c.night);
        // One part per calendar day: the shift is cut at midnight and the second part is night
        // until the day begins at 6:00.
        ASSERT_EQ(parts.size(), 2) << c.country;
        EXPECT_EQ(parts[0].paev, QDate(2018, 1, 1));
        EXPECT_DOUBLE_EQ(parts[0].ohtu, c.day1Evening) << c.country;
        EXPECT_DOUBLE_EQ(parts[0].oo, c.day1Night) << c.country;
        EXPECT_DOUBLE_EQ(parts[0].paevane, 0) << c.country;
        EXPECT_EQ(parts[1].paev, QDate(2018, 1, 2));
        EXPECT_DOUBLE_EQ(parts[1].oo, c.day2Night) << c.country;
        EXPECT_DOUBLE_EQ(parts[1].ohtu + parts[1].paevane, 0) << c.country;
    }
    // A long day touches every kind.
    const auto day
        = JaotaOhtuOoPaev(At(2018, 1, 1, 5), At(2018, 1, 1, 23), QTime(6, 0), QTime(18, 0), QTime(22, 0));
    ASSERT_EQ(day.size(), 1);
    // The night is gathered from both ends of the day: 5:00 to 6:00 and 22:00 to 23:00.
    EXPECT_DOUBLE_EQ(day[0].oo, 2);
    EXPECT_DOUBLE_EQ(day[0].paevane, 12);
    EXPECT_DOUBLE_EQ(day[0].ohtu, 4);
}

} // namespace
