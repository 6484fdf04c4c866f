// The arithmetic of working-time totals: worked time sorted by the kind of
// day and the hour, a shift cut at its pauses, and the norm the
// descriptions give a window of days.

#include "payroll/paydata/palkmaindata.h"
#include "payroll/paydata/tooajakokku.h"

#include <gtest/gtest.h>

namespace totalstest
{
namespace
{

QDateTime At(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

double Hours(qint64 seconds)
{
    return seconds / 3600.0;
}

TEST(WorkingTimeSplit, ByTheDayItFallsOnAndTheCountrysBounds)
{
    // Monday 2 March 2026 is a schedule day; what the morning of the 3rd
    // is depends on that day.
    const QDate monday(2026, 3, 2), tuesday(2026, 3, 3);
    struct Case {
        const char *name;
        QDateTime start, end;
        QSet<QDate> scheduleDays;
        bool tuesdayHoliday;
        int mode;
        double holiday, rest, night, evening, day;
    } cases[] = {
        { "night into a schedule day", At(3, 2, 20), At(3, 3, 2), { monday, tuesday }, false, 0, 0, 0, 4, 2,
            0 },
        { "night into a rest day", At(3, 2, 20), At(3, 3, 2), { monday }, false, 0, 0, 2, 2, 2, 0 },
        { "night into a holiday", At(3, 2, 20), At(3, 3, 2), { monday, tuesday }, true, 0, 2, 0, 2, 2, 0 },
        { "Finnish bounds", At(3, 2, 20), At(3, 3, 2), { monday, tuesday }, false, 1, 0, 0, 3, 3, 0 },
        { "a day without a schedule is not split", At(3, 4, 5), At(3, 4, 23), { monday }, false, 0, 0, 18, 0,
            0, 0 },
        { "early to late", At(3, 2, 5), At(3, 2, 23), { monday }, false, 0, 0, 0, 2, 4, 12 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PyhaOtsija holidays = [&](const QDate &d) -> std::optional<double> {
            if (c.tuesdayHoliday && d == tuesday) return 0.0;
            return std::nullopt;
        };
        TooajaJaotus j;
        JaotaTooaeg(c.start, c.end, holidays, c.scheduleDays, TPalkMainData::GetPaevaAlgus(),
            TPalkMainData::GetOhtuAlgus(c.mode), TPalkMainData::GetOoAlgus(c.mode), j);
        EXPECT_DOUBLE_EQ(Hours(j.pyhad), c.holiday);
        EXPECT_DOUBLE_EQ(Hours(j.puhkep), c.rest);
        EXPECT_DOUBLE_EQ(Hours(j.oo), c.night);
        EXPECT_DOUBLE_EQ(Hours(j.ohtu), c.evening);
        EXPECT_DOUBLE_EQ(Hours(j.paev), c.day);
    }
}

TEST(ShiftPieces, CutAtPausesThatStartAfterThePointReached)
{
    struct Case {
        const char *name;
        QVector<GraafikuPaus> pauses;
        QVector<QPair<int, int>> pieces; // minutes of the day
    } cases[] = {
        { "lunch", { { At(3, 2, 12), At(3, 2, 12, 30) } }, { { 480, 720 }, { 750, 1020 } } },
        { "pause to the end", { { At(3, 2, 16, 30), At(3, 2, 17) } }, { { 480, 990 } } },
        { "pause at the start is passed over", { { At(3, 2, 8), At(3, 2, 8, 30) } }, { { 480, 1020 } } },
        { "a pause inside an earlier one is passed over",
            { { At(3, 2, 12, 30), At(3, 2, 12, 45) }, { At(3, 2, 12), At(3, 2, 13) } },
            { { 480, 720 }, { 780, 1020 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<TooajaTykk> pieces = TykeldaPausidega(At(3, 2, 8), At(3, 2, 17), c.pauses);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (int i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].algus.time().msecsSinceStartOfDay() / 60000, c.pieces[i].first);
            EXPECT_EQ(pieces[i].lopp.time().msecsSinceStartOfDay() / 60000, c.pieces[i].second);
        }
    }
}

TgKirjeldus FiveDays()
{
    return { TgNadalapaevad, true, { { 1, QStringLiteral("1;2;3;4;5"), QTime(8, 0), QTime(16, 0), {} } } };
}

TgKirjeldus Nights()
{
    return { TgPerioodiline, true, { { 2, QStringLiteral("1"), QTime(22, 0), QTime(6, 0), {} } } };
}

TEST(NormFromDescriptions, EachDayOfTheWindowCountsOnce)
{
    const PyhaOtsija none;
    struct Case {
        const char *name;
        QVector<TgMaaramine> assignments;
        QDate from, to;
        double hours;
    } cases[] = {
        // 2 to 6 and Monday 9 March; the last day is not taken again.
        { "window up to the employment", { { FiveDays(), QDate(2025, 1, 1), QDate() } }, QDate(2026, 3, 1),
            QDate(2026, 3, 9), 48 },
        // The night into the 5th counts its morning; the second assignment
        // does not take the 10th's night again.
        { "two assignments of nights",
            { { Nights(), QDate(2025, 1, 1), QDate(2026, 3, 10) },
                { Nights(), QDate(2026, 3, 11), QDate() } },
            QDate(2026, 3, 5), QDate(2026, 3, 15), 6 + 10 * 8 + 2 },
        // After the assignment the description runs on, but only within
        // the window.
        { "runs on after an earlier end", { { FiveDays(), QDate(2025, 1, 1), QDate(2026, 3, 3) } },
            QDate(2026, 3, 21), QDate(2026, 3, 31), 7 * 8 },
        { "runs on without taking the last night again",
            { { Nights(), QDate(2025, 1, 1), QDate(2026, 3, 10) } }, QDate(2026, 3, 5), QDate(2026, 3, 12),
            6 + 6 * 8 + 8 + 2 },
        { "nothing assigned", {}, QDate(2026, 3, 1), QDate(2026, 3, 31), 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Hours(NormKirjeldustest(c.assignments, c.from, c.to, none)), c.hours);
    }
}

} // namespace
} // namespace totalstest
