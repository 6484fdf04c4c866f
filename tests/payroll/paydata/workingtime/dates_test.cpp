// Month and day counts of vacation and average pay, and the spread of an
// interval's amounts over its calendar months.

#include "payroll/paydata/tooajaarvutus.h"

#include <gtest/gtest.h>

namespace
{

QDate D(int d, int m, int y)
{
    return QDate(y, m, d);
}

TEST(PayDates, MonthsBetweenDates)
{
    struct Case {
        QDate later, earlier;
        int months;
    } cases[] = {
        { D(31, 3, 2024), D(15, 1, 2024), 3 }, // day difference 16 adds one
        { D(10, 3, 2024), D(31, 1, 2024), 1 }, // -21 takes one
        { D(16, 2, 2024), D(31, 1, 2024), 1 }, // -15 changes nothing
        { D(15, 2, 2024), D(31, 1, 2024), 0 },
        { D(15, 1, 2025), D(15, 12, 2024), 1 }, // over a new year
        { D(15, 1, 2024), D(15, 1, 2024), 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(KuudeVahe(c.later, c.earlier), c.months)
            << qPrintable(c.later.toString()) << " " << qPrintable(c.earlier.toString());
}

TEST(PayDates, DaysBothIncludedAndNoneWhenReversed)
{
    EXPECT_EQ(PaevadeArv(D(1, 3, 2024), D(1, 3, 2024)), 1);
    EXPECT_EQ(PaevadeArv(D(31, 3, 2024), D(1, 3, 2024)), 31);
    EXPECT_EQ(PaevadeArv(D(29, 2, 2024), D(1, 3, 2024)), 0);
    EXPECT_EQ(PaevadeArv(D(1, 1, 2020), D(1, 3, 2024)), 0);
    EXPECT_EQ(PaevadeArv(QDate(), D(1, 3, 2024)), 0);
}

TEST(PayDates, LeapDays)
{
    struct Case {
        QDate start, end;
        int days;
    } cases[] = {
        { D(29, 2, 2024), D(29, 2, 2024), 1 }, { D(1, 3, 2024), D(28, 2, 2028), 0 },
        { D(1, 6, 2023), D(31, 12, 2024), 1 }, { D(1, 1, 2000), D(31, 12, 2000), 1 },
        { D(1, 1, 1900), D(31, 12, 1900), 0 }, { D(1, 1, 2020), D(31, 12, 2028), 3 },
        { D(1, 3, 2028), D(1, 3, 2024), 0 }, // reversed
    };
    for (const Case &c : cases)
        EXPECT_EQ(CountLiigaaastaPaevad(c.start, c.end), c.days)
            << qPrintable(c.start.toString()) << " " << qPrintable(c.end.toString());
}

TEST(PaySpread, ByCalendarDaysAddingUpToTheCent)
{
    QVector<PerTasu> rows;
    // 15.01-10.03.2023 is 55 days: 17, 28 and 10 of them. 0.05 cannot be
    // split by the shares in whole cents; the longest month takes the rest.
    JaotaKuudeKaupa(rows, 7, "EUR", D(15, 1, 2023), D(10, 3, 2023), 550, 0.05, 55);
    ASSERT_EQ(rows.size(), 3);
    const QDate starts[] = { D(15, 1, 2023), D(1, 2, 2023), D(1, 3, 2023) };
    const QDate ends[] = { D(31, 1, 2023), D(28, 2, 2023), D(10, 3, 2023) };
    const double totals[] = { 170, 280, 100 };
    const double first[] = { 0.02, 0.02, 0.01 };
    const double second[] = { 17, 28, 10 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].perAlgus, starts[i]);
        EXPECT_EQ(rows[i].perLopp, ends[i]);
        EXPECT_DOUBLE_EQ(rows[i].kokku, totals[i]) << i;
        EXPECT_NEAR(rows[i].pSumma, first[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(rows[i].kSumma, second[i]) << i;
    }

    // A second spread of the person and interval adds to the same rows,
    // whatever its currency.
    JaotaKuudeKaupa(rows, 7, "USD", D(15, 1, 2023), D(10, 3, 2023), 100, 0, 0);
    ASSERT_EQ(rows.size(), 3);
    double sum = 0;
    for (const PerTasu &r : rows) {
        EXPECT_EQ(r.valuuta, "EUR");
        sum += r.kokku;
    }
    EXPECT_NEAR(sum, 650.0, 1e-9);
    EXPECT_NEAR(rows[0].kokku, 170 + 30.91, 1e-9);

    // Another person's spread makes rows of its own.
    JaotaKuudeKaupa(rows, 8, "EUR", D(15, 1, 2023), D(31, 1, 2023), 10, 0, 0);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_DOUBLE_EQ(rows[3].kokku, 10);
}

TEST(PaySpread, OneMonthWholeAndReversedNothing)
{
    QVector<PerTasu> rows;
    JaotaKuudeKaupa(rows, 1, "EUR", D(3, 4, 2024), D(20, 4, 2024), 99.99, 1, 2);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].kokku, 99.99);

    JaotaKuudeKaupa(rows, 1, "EUR", D(20, 5, 2024), D(3, 5, 2024), 50, 1, 2);
    EXPECT_EQ(rows.size(), 1);

    // Over a year's end, each row within its own month.
    rows.clear();
    JaotaKuudeKaupa(rows, 1, "EUR", D(31, 12, 2023), D(1, 1, 2024), 1, 0, 0);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].perAlgus, D(1, 1, 2024));
    EXPECT_DOUBLE_EQ(rows[0].kokku + rows[1].kokku, 1);
}

} // namespace
