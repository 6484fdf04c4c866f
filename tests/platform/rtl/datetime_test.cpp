/*
 * Checks the conversion between Qt dates and a double that counts days from 30.12.1899, with the
 * time of day as the fraction. The tests cover the ends of the range, values below zero, rounding
 * at midnight and values that are no date. The last one changes the TZ variable of the whole
 * process and has to put it back.
 */
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>
#include <vector>

TEST(DateTime, WholeDaysAroundTheBaseDate)
{
    struct Case {
        QDate date;
        double value;
    };
    // Whole numbers of this size are exact in a double, so plain equality works. For 1.1.1899: 30
    // December is day 364 of that year, and 1 - 364 is -363.
    const Case cases[] = {
        { QDate(1899, 12, 30), 0 },
        { QDate(1899, 12, 31), 1 },
        { QDate(1900, 1, 1), 2 },
        { QDate(1899, 12, 29), -1 },
        { QDate(1899, 1, 1), -363 },
        { QDate(2018, 3, 5), 43164 },
        { QDate(1, 1, 1), -693593 },
        { QDate(9999, 12, 31), 2958465 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rtl::toDateTime(c.date), c.value) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(rtl::toQDate(c.value), c.date) << c.value;
    }
    // An invalid date gives the same number as the base date, so the number alone cannot tell them
    // apart.
    EXPECT_EQ(rtl::toDateTime(QDate()), 0.0);
}

TEST(DateTime, TimeBeforeTheBaseDateCountsForwardFromMidnight)
{
    // -1.25 is 29.12.1899 06:00: the whole part is the day, the fraction the
    // time of day whatever the sign.
    const QDateTime morning(QDate(1899, 12, 29), QTime(6, 0));
    EXPECT_DOUBLE_EQ(rtl::toDateTime(morning), -1.25);
    // Simply adding -1.25 days to the base would give 28.12.1899 18:00.
    EXPECT_EQ(rtl::toQDateTime(-1.25), morning);
    EXPECT_EQ(rtl::toQDate(-1.25), QDate(1899, 12, 29));
    // The fraction is cut towards zero; rounding down would give -2.
    EXPECT_EQ(rtl::dateOf(-1.25), -1.0);
    // Between -1 and 0 is the base day itself.
    EXPECT_EQ(rtl::toQDateTime(-0.25), QDateTime(QDate(1899, 12, 30), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(rtl::toDateTime(QDateTime(QDate(2018, 3, 5), QTime(12, 0))), 43164.5);
    EXPECT_EQ(rtl::dateOf(43164.75), 43164.0);
}

TEST(DateTime, RoundTripToTheMillisecond)
{
    // A millisecond is about 1.2e-8 of a day and a double near 45351 has steps of about 7e-12, so
    // the nearest millisecond is always recoverable here, though the fraction itself is seldom
    // exact.
    const QDateTime samples[] = {
        QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1)),
        QDateTime(QDate(1899, 12, 29), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1850, 6, 15), QTime(13, 14, 15, 16)),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
    };
    for (const QDateTime &dt : samples)
        EXPECT_EQ(rtl::toQDateTime(rtl::toDateTime(dt)), dt) << dt.toString(Qt::ISODateWithMs).toStdString();
}

TEST(DateTime, FractionRoundingUpMovesToTheNextDay)
{
    // The missing 1e-12 of a day is under 0.0001 ms, so the time rounds to 24:00, which QTime
    // cannot hold; the day has to move on instead.
    EXPECT_EQ(rtl::toQDateTime(1.0 - 1e-12), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    // The day part is -1, 29.12.1899, and the carry still goes forward, to the 30th.
    EXPECT_EQ(rtl::toQDateTime(-1.0 - (1.0 - 1e-12)), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST(DateTime, ValuesOutsideTheCalendarAreInvalidNotGarbage)
{
    // The last two are one day past each end of the calendar in the table of whole days. NaN, the
    // infinities and 1e300 have no defined conversion to an integer, so the range must be checked
    // first.
    const double bad[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 1e300, 2958466.0, -693594.0 };
    for (double v : bad) {
        EXPECT_FALSE(rtl::toQDate(v).isValid()) << v;
        EXPECT_FALSE(rtl::toQDateTime(v).isValid()) << v;
    }
}

// The machine's zone read once keeps every local time, summer and winter,
// and a zone the user named stays his.
TEST(DateTime, TheLocalZoneReadOnceGivesTheSameLocalTimes)
{
    const QByteArray before = qgetenv("TZ");
    // Kept apart from the value, because an empty TZ means UTC to the C library while an unset one
    // means the system's own zone.
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const auto restore = [&] {
        if (wasSet)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
        ::tzset();
    };
    qunsetenv("TZ");
    ::tzset();
    // Winter, summer, and the night summer time ends in the EU: in Tallinn 03:30 comes twice then,
    // and both readings must pick the same one.
    const QDateTime moments[] = { QDateTime(QDate(2026, 1, 15), QTime(12, 0)),
        QDateTime(QDate(2026, 7, 15), QTime(23, 30)), QDateTime(QDate(2026, 10, 25), QTime(3, 30)) };
    std::vector<qint64> unset;
    for (const QDateTime &m : moments)
        unset.push_back(m.toSecsSinceEpoch());

    rtl::readLocalZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    // New QDateTime objects are built so that the conversion runs again under the changed TZ.
    for (size_t i = 0; i < std::size(moments); ++i) {
        EXPECT_EQ(QDateTime(moments[i].date(), moments[i].time()).toSecsSinceEpoch(), unset[i]);
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(unset[i]).time(), moments[i].time());
    }

    qputenv("TZ", "Europe/Tallinn");
    rtl::readLocalZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Europe/Tallinn"));
    // The EXPECT macros carry on after a failure, so this is reached; an ASSERT above it would
    // return with TZ still changed.
    restore();
}
