/*
 * Checks weekends, holidays and the working hours between two dates against the holiday rows of
 * the shared installation. Which country's holidays count depends on the sign-in: without a
 * company the home country EE, with FIN open its regulation country FI.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "tests/common/dbcore/rates/ratessite.h"

#include <gtest/gtest.h>

using ratestest::D;
using ratestest::SignIn;

TEST(WorkHours, Weekend)
{
    EXPECT_TRUE(IsWeekend(D(2023, 3, 11)));
    EXPECT_TRUE(IsWeekend(D(2023, 3, 12)));
    EXPECT_FALSE(IsWeekend(D(2023, 3, 13)));
    EXPECT_FALSE(IsWeekend(D(2023, 3, 10)));
}

TEST(WorkHours, HolidaysOfTheHomeCountryWithoutCompany)
{
    auto dm = SignIn();
    // The value -1 cannot come from the data, so it shows whether IsHoliday() wrote to the
    // variable. On a day that is no holiday it must leave it alone.
    double hours = -1;
    EXPECT_TRUE(dm->Rates->IsHoliday(D(2023, 3, 22), &hours));
    EXPECT_DOUBLE_EQ(hours, 3);
    EXPECT_TRUE(dm->Rates->IsHoliday(D(2023, 3, 18)));
    hours = -1;
    EXPECT_FALSE(dm->Rates->IsHoliday(D(2023, 3, 21), &hours));
    EXPECT_DOUBLE_EQ(hours, -1);
    // A Finnish holiday is not one here.
    EXPECT_FALSE(dm->Rates->IsHoliday(D(2023, 3, 8)));

    // Both ends count, at 8 hours per working day. The week of 20 March gives 8 + 5 + 0 + 8 + 8 =
    // 29, and the three weeks 40 + 37 + 29 = 106.
    const struct {
        QDate first, last;
        double hours;
    } cases[] = {
        { D(2023, 3, 6), D(2023, 3, 10), 40 }, // a plain week
        { D(2023, 3, 13), D(2023, 3, 17), 37 }, // Friday before a Saturday holiday
        { D(2023, 3, 20), D(2023, 3, 24), 29 }, // holiday on Wednesday, short Tuesday
        { D(2023, 3, 20), D(2023, 3, 21), 13 }, // the eve counts short without its holiday
        { D(2023, 3, 22), D(2023, 3, 22), 0 }, // the holiday alone
        { D(2023, 3, 11), D(2023, 3, 11), 0 }, // one Saturday
        { D(2023, 3, 10), D(2023, 3, 6), 0 }, // first after last
        { D(2023, 3, 6), D(2023, 3, 24), 106 }, // three weeks together
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(dm->Rates->CountWorkHours(c.first, c.last), c.hours)
            << c.first.toString(Qt::ISODate).toStdString() << " .. "
            << c.last.toString(Qt::ISODate).toStdString();
}

TEST(WorkHours, HolidaysOfTheCompanysRegulationCountry)
{
    auto dm = SignIn(QStringLiteral("FIN"));
    ASSERT_TRUE(dm->CompanyOpen);
    EXPECT_TRUE(dm->Rates->IsHoliday(D(2023, 3, 8)));
    EXPECT_FALSE(dm->Rates->IsHoliday(D(2023, 3, 22)));
    // The Finnish holiday has a shortening of 0, so Tuesday stays at 8 hours: 4 * 8 = 32.
    EXPECT_DOUBLE_EQ(dm->Rates->CountWorkHours(D(2023, 3, 6), D(2023, 3, 10)), 32);
    EXPECT_DOUBLE_EQ(dm->Rates->CountWorkHours(D(2023, 3, 20), D(2023, 3, 24)), 40);

    QList<QDate> days;
    EXPECT_EQ(GetHolidaysInPeriod(days, D(2023, 3, 1), D(2023, 3, 31)), 1);
    EXPECT_EQ(days, QList<QDate> { D(2023, 3, 8) });
    dm->CloseCompany();
}
