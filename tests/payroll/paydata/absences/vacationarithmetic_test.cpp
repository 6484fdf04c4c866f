#include "payroll/paydata/puhkusekeskmarv.h"

#include <gtest/gtest.h>

#include <QSet>

namespace vacationarithmetictest
{
namespace
{

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// Estonian public holidays of the years the cases use, as the calendar has
// them.
const QSet<QDate> &holidays()
{
    static const QSet<QDate> set = { d(2018, 1, 1), d(2018, 2, 24), d(2018, 3, 30), d(2018, 4, 1),
        d(2018, 5, 1), d(2018, 6, 23), d(2018, 6, 24), d(2018, 12, 24), d(2018, 12, 25), d(2018, 12, 26),
        d(2017, 12, 24), d(2017, 12, 25), d(2017, 12, 26) };
    return set;
}

int countHolidays(const QDate &a, const QDate &b)
{
    int n = 0;
    for (QDate x = a; x <= b; x = x.addDays(1))
        n += holidays().contains(x);
    return n;
}

bool isHoliday(const QDate &x)
{
    return holidays().contains(x);
}

// 28 calendar days a year, earned in proportion to the days of employment:
// the days counted one by one and the year's length from the calendar, so
// that nothing is shared with the code under test.
double earnedByContractsAct(const QDate &from, const QDate &to)
{
    int days = 0, leapDays = 0;
    for (QDate x = from; x <= to; x = x.addDays(1)) {
        ++days;
        if (x.month() == 2 && x.day() == 29) ++leapDays;
    }
    return 28.0 * days / (365 + leapDays);
}

TEST(VacationBase, SixWholeMonthsBeforeTheMonthCutAtTheCountStart)
{
    struct Case {
        const char *name;
        QDate end;
        bool withMonth;
        QDate countStart;
        QDate start, last;
        int openingMonths;
    } cases[] = {
        { "the worked example", d(2018, 3, 15), false, d(2010, 1, 1), d(2017, 9, 1), d(2018, 2, 28), 0 },
        { "the month of the date included", d(2018, 3, 31), true, d(2010, 1, 1), d(2017, 10, 1),
            d(2018, 3, 31), 0 },
        { "a mid-month date with the month does not move", d(2018, 3, 15), true, d(2010, 1, 1), d(2017, 9, 1),
            d(2018, 2, 28), 0 },
        { "employment begun inside the base", d(2018, 3, 15), false, d(2017, 11, 20), d(2017, 11, 20),
            d(2018, 2, 28), 3 },
        { "an opening balance in the month itself", d(2018, 3, 15), false, d(2018, 3, 1), d(2018, 3, 1),
            d(2018, 2, 28), 6 },
        { "across the new year", d(2018, 1, 10), false, d(2010, 1, 1), d(2017, 7, 1), d(2017, 12, 31), 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TAlusPeriood b = ArvutaAlusPeriood(c.end, c.withMonth, c.countStart);
        EXPECT_EQ(b.algus, c.start);
        EXPECT_EQ(b.lopp, c.last);
        EXPECT_EQ(b.algsaldoKuud, c.openingMonths);
    }
}

TEST(EarnedVacation, TwentyEightDaysAYearInProportionToTheDaysEmployed)
{
    const QVector<TPohipuhkuseRida> base28 = { { d(2000, 1, 1), 28 } };
    struct Case {
        QDate from, to;
    } cases[] = {
        { d(2018, 1, 1), d(2018, 12, 31) }, // a full year
        { d(2020, 1, 1), d(2020, 12, 31) }, // a full leap year
        { d(2018, 3, 1), d(2018, 3, 1) }, // a single day
        { d(2020, 2, 29), d(2020, 2, 29) }, // the leap day alone
        { d(2019, 7, 15), d(2020, 3, 10) }, // over a leap day
        { d(2018, 1, 1), d(2018, 7, 1) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (c.from.toString(Qt::ISODate) + QStringLiteral("..") + c.to.toString(Qt::ISODate)).toStdString());
        const TValjateenitud v = ArvutaValjateenitud(base28, {}, c.from, c.to);
        ASSERT_TRUE(v.pohipuhkusOlemas);
        EXPECT_FALSE(v.loikudeKaupa);
        EXPECT_EQ(v.pohipuhkus, 28);
        EXPECT_NEAR(v.paevadeKaupa, earnedByContractsAct(c.from, c.to), 1e-9);
    }
    EXPECT_NEAR(ArvutaValjateenitud(base28, {}, d(2018, 1, 1), d(2018, 12, 31)).paevadeKaupa, 28, 1e-9);
    EXPECT_NEAR(ArvutaValjateenitud(base28, {}, d(2020, 1, 1), d(2020, 12, 31)).paevadeKaupa, 28, 1e-9);
}

TEST(EarnedVacation, ASuspensionThatEarnsNothingTakesItsDaysOut)
{
    const QVector<TPohipuhkuseRida> base28 = { { d(2000, 1, 1), 28 } };
    TPuhkPeatumine unpaid;
    unpaid.algus = d(2018, 3, 1);
    unpaid.lopp = d(2018, 3, 31);
    unpaid.kogubPuhkust = false;
    TPuhkPeatumine earning = unpaid; // e.g. a sick leave: its days still earn
    earning.kogubPuhkust = true;
    const TValjateenitud v = ArvutaValjateenitud(base28, { unpaid, earning }, d(2018, 1, 1), d(2018, 12, 31));
    EXPECT_NEAR(v.paevadeKaupa, 28.0 * (365 - 31) / 365, 1e-9);
    // March earns nothing, so the year has eleven months.
    EXPECT_EQ(v.aluskuud, 11);
    EXPECT_NEAR(v.kuudeKaupa, 11 * 28.0 / 12, 1e-9);

    TPuhkPeatumine open = unpaid; // still running: it ends at the calculation end
    open.lopp = QDate();
    open.algus = d(2018, 12, 1);
    EXPECT_NEAR(ArvutaValjateenitud(base28, { open }, d(2018, 1, 1), d(2018, 12, 31)).paevadeKaupa,
        28.0 * 334 / 365, 1e-9);
}

TEST(EarnedVacation, LengthsThatChangeAreCountedPerSegment)
{
    const QVector<TPohipuhkuseRida> rows
        = { { d(2015, 1, 1), 28 }, { d(2017, 1, 1), 35 }, { d(2019, 1, 1), 42 } };
    const TValjateenitud v = ArvutaValjateenitud(rows, {}, d(2016, 1, 1), d(2018, 6, 30));
    ASSERT_TRUE(v.loikudeKaupa);
    ASSERT_EQ(v.loigud.size(), 2);
    EXPECT_EQ(v.loigud[0].algus, d(2016, 1, 1));
    EXPECT_EQ(v.loigud[0].lopp, d(2016, 12, 31));
    EXPECT_EQ(v.loigud[0].paevi, 28);
    EXPECT_EQ(v.loigud[1].algus, d(2017, 1, 1));
    // The row of 2019 only ends the one before it; the calculation end cuts it.
    EXPECT_EQ(v.loigud[1].lopp, d(2018, 6, 30));
    EXPECT_EQ(v.loigud[1].paevi, 35);
    EXPECT_NEAR(v.paevadeKaupa, 28.0 * 366 / 366 + 35.0 * 546 / 365, 1e-9);
    EXPECT_EQ(v.aluskuud, 30);
    EXPECT_NEAR(v.kuudeKaupa, 30 * ((28.0 * 366 + 35.0 * 546) / 912) / 12, 1e-9);

    EXPECT_FALSE(ArvutaValjateenitud({}, {}, d(2016, 1, 1), d(2018, 6, 30)).pohipuhkusOlemas);
    EXPECT_FALSE(ArvutaValjateenitud(rows, {}, d(2014, 1, 1), d(2014, 6, 30)).pohipuhkusOlemas);
}

TEST(EarnedVacation, APartMonthCountsWholeFromFifteenDaysOnAverage)
{
    struct Case {
        QDate from, to;
        int months;
    } cases[] = {
        { d(2018, 1, 10), d(2018, 6, 30), 6 }, // 5 + 22/31
        { d(2018, 1, 20), d(2018, 6, 30), 5 }, // 5 + 12/31
        { d(2018, 1, 17), d(2018, 6, 30), 6 }, // 15 of 31 reaches the half
        { d(2018, 1, 18), d(2018, 6, 30), 5 }, // 14 of 31 does not
        { d(2018, 1, 17), d(2018, 2, 15), 1 }, // two halves of two months are one month
        { d(2018, 3, 1), d(2018, 3, 1), 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (c.from.toString(Qt::ISODate) + QStringLiteral("..") + c.to.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(ArvutaAluskuud({}, c.from, c.to), c.months);
    }
}

TEST(VacationsTaken, CountedInsideTheWindowLessHolidaysAndInterruptions)
{
    const QVector<TTegelikPuhkus> vacations = {
        { 1, d(2018, 6, 18), d(2018, 6, 29), true, true }, // 12 days, two holidays
        { 2, d(2018, 8, 1), d(2018, 8, 5), false, true }, // paid, not annual
        { 3, d(2018, 9, 1), d(2018, 9, 3), true, false }, // annual, unpaid
        { 4, d(2018, 12, 20), d(2019, 1, 10), true, true }, // past the end
        { 5, d(2017, 1, 1), d(2017, 1, 5), true, true }, // before the count start
        { 6, d(2019, 2, 1), d(2019, 2, 5), true, true }, // after the end
    };
    TPuhkPeatumine own; // the vacation's own suspension
    own.algus = d(2018, 6, 18);
    own.lopp = d(2018, 6, 29);
    own.tegelikPuhkusId = 1;
    own.peatabPuhkuse = true;
    TPuhkPeatumine sick = own; // a sick leave inside it gives its days back
    sick.tegelikPuhkusId = 0;
    sick.algus = d(2018, 6, 22);
    sick.lopp = d(2018, 6, 25);
    TPuhkPeatumine other = sick; // a kind that does not interrupt
    other.peatabPuhkuse = false;
    const TVoetudPaevad v
        = ArvutaVoetudPaevad(vacations, { own, sick, other }, d(2018, 1, 1), d(2018, 12, 26), &countHolidays);
    // 1: 12 - 2 holidays - (4 - 2 holidays) = 8; 4: 7 - 3 holidays = 4.
    EXPECT_EQ(v.ttkp, 8 + 3 + 4);
    EXPECT_EQ(v.kmp, 8 + 5 + 4);
    EXPECT_EQ(v.kmkp, 8 + 4);
    EXPECT_EQ(v.ttp, 8 + 5 + 3 + 4);

    // A one-day vacation on a holiday takes nothing.
    EXPECT_EQ(ArvutaVoetudPaevad({ { 7, d(2018, 5, 1), d(2018, 5, 1), true, true } }, {}, d(2018, 1, 1),
                  d(2018, 12, 31), &countHolidays)
                  .ttp,
        0);
}

TEST(VacationsPlanned, OnlyThePartAfterTheCalculationEnd)
{
    const QVector<TPlaneeritudPuhkus> plans = {
        { d(2018, 6, 18), d(2018, 6, 29), true }, // straddles the end: 26..29
        { d(2018, 12, 20), d(2018, 12, 28), true }, // three holidays in it
        { d(2018, 8, 1), d(2018, 8, 10), false }, { d(2018, 1, 1), d(2018, 1, 10), true }, // already past
    };
    const TPlaneeritudPaevad p = ArvutaPlaneeritud(plans, d(2018, 6, 25), &countHolidays);
    EXPECT_EQ(p.ppk, 4 + 6);
    EXPECT_EQ(p.ppp, 4 + 6 + 10);
}

TEST(BaseDays, HolidaysWeekendsAndExcludedDaysGoWhereTheyBelong)
{
    // May 2018: 31 days, 1 May a Tuesday holiday, 8 weekend days.
    TPuhkPeatumine outOfAverage;
    outOfAverage.algus = d(2018, 5, 14); // Monday to Sunday
    outOfAverage.lopp = d(2018, 5, 20);
    outOfAverage.lahebKeskmiseArvestusse = false;
    TPuhkPeatumine outOfVacation;
    outOfVacation.algus = d(2018, 5, 28); // open: Monday 28th to the 31st
    outOfVacation.lahebPuhkusearvestusse = false;
    QVector<TKuuPaevad> months;
    const TAlusPaevad a = ArvutaAlusPaevad(d(2018, 4, 1), d(2018, 5, 31), { outOfAverage, outOfVacation },
        &isHoliday, { d(2018, 4, 30), d(2018, 5, 31) }, &months);
    // April: 30 days, 1 April Sunday holiday, 9 weekend days with it.
    EXPECT_EQ(a.pyhad, 2);
    EXPECT_EQ(a.j, 29 + 30 - 4);
    EXPECT_EQ(a.l, 21 + 22 - 4);
    EXPECT_EQ(a.tlpPuhkPaevad, 4);
    EXPECT_EQ(a.tlpTooPaevad, 4);
    EXPECT_EQ(a.k, 30 + 31 - 7);
    EXPECT_EQ(a.tlpKeskmPaevad, 7);
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[1].kalp, 31);
    EXPECT_EQ(months[1].rp, 1);
    EXPECT_EQ(months[1].kaltp, 22);
    EXPECT_EQ(months[1].tp, 18);
    EXPECT_EQ(months[1].tlptp, 4);
    EXPECT_EQ(months[1].tlpkal, 7);

    // A month without a row of its own counts into the next row.
    const TAlusPaevad b
        = ArvutaAlusPaevad(d(2018, 4, 1), d(2018, 5, 31), {}, &isHoliday, { d(2018, 5, 31) }, &months);
    EXPECT_EQ(b.j, 59);
    ASSERT_EQ(months.size(), 1);
    EXPECT_EQ(months[0].kalp, 61);
}

TEST(DayPay, RoundedToTheCentAndZeroWithoutDays)
{
    EXPECT_DOUBLE_EQ(KeskminePaevatasu(6000, 181), 33.15);
    EXPECT_DOUBLE_EQ(KeskminePaevatasu(1000, 3), 333.33);
    EXPECT_DOUBLE_EQ(KeskminePaevatasu(1000, 0), 0);
}

// An opening month left without its average-base figures brings its
// vacation-base figures there: converted once, not twice, and an average
// figure given as 0 stays 0.
TEST(OpeningBalance, AnEmptyAverageFigureIsTheVacationFigureInTheBaseCurrency)
{
    struct Case {
        const char *name;
        double pay;
        int days;
        std::optional<double> avgPay;
        std::optional<int> avgDays;
        double rate;
        double wantPay, wantAvgPay;
        int wantAvgDays;
    };
    const Case cases[] = {
        { "both empty", 1000, 30, std::nullopt, std::nullopt, 1, 1000, 1000, 30 },
        { "converted once", 1564.66, 31, std::nullopt, std::nullopt, 1.0 / 15.6466, 100, 100, 31 },
        { "own figures", 1000, 30, 800.0, 25, 2, 2000, 1600, 25 },
        { "zero is a figure", 1000, 30, 0.0, 0, 1, 1000, 0, 0 },
        { "no rate, no amount", 1000, 30, std::nullopt, std::nullopt, 0, 0, 0, 30 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TAlgsaldoKuu m
            = AlgsaldoKuuBaasis(c.pay, c.days, c.avgPay, c.avgDays, c.rate, QStringLiteral("P"));
        EXPECT_NEAR(m.tasu, c.wantPay, 1e-9);
        EXPECT_EQ(m.paevi, c.days);
        EXPECT_NEAR(m.keskmTasu, c.wantAvgPay, 1e-9);
        EXPECT_EQ(m.keskmPaevi, c.wantAvgDays);
        EXPECT_EQ(m.tasuliik, QStringLiteral("P"));
    }
}

// Only the months inside the base count, month 1 the latest, added onto
// the cards' sums.
TEST(OpeningBalance, TheMonthsInsideTheBaseAddOntoTheCards)
{
    std::array<TAlgsaldoKuu, 6> months;
    for (int i = 0; i < 6; ++i)
        months[i] = AlgsaldoKuuBaasis(100 * (i + 1), 30 + i, std::nullopt, 20, 1);
    const TAlgsaldoSumma three = LiidaAlgsaldo(months, 3);
    EXPECT_DOUBLE_EQ(three.tasu, 600);
    EXPECT_EQ(three.paevi, 93);
    EXPECT_DOUBLE_EQ(three.keskmTasu, 600);
    EXPECT_EQ(three.keskmPaevi, 60);

    const TAlgsaldoSumma onCards = LiidaAlgsaldo(months, 6, { 50, 10, 40, 5 });
    EXPECT_DOUBLE_EQ(onCards.tasu, 2150);
    EXPECT_EQ(onCards.paevi, 10 + 195);
    EXPECT_DOUBLE_EQ(onCards.keskmTasu, 2140);
    EXPECT_EQ(onCards.keskmPaevi, 125);

    const TAlgsaldoSumma none = LiidaAlgsaldo(months, 0, { 50, 10, 40, 5 });
    EXPECT_DOUBLE_EQ(none.tasu, 50);
    EXPECT_EQ(none.keskmPaevi, 5);
}

} // namespace
} // namespace vacationarithmetictest
