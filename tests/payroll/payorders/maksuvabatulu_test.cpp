#include "payroll/paydata/palkkonstandid.h"
#include "payroll/payorders/maksuvabatulu.h"

#include <gtest/gtest.h>

namespace maksuvabatulutest
{
namespace
{

// The monthly bounds of the worked example: 500 a month up to 1,200,
// nothing from 2,100.
TKuuMvtPiirid example(double available = 500)
{
    return { .Miinimum = 500, .Alampiir = 1200, .Ylempiir = 2100, .Saadaval = available };
}

TEST(KuuMaksuvabaTulu, FallsWithTheMonthsGrossBetweenTheBounds)
{
    struct Case {
        double gross, base, available, expected;
    };
    const Case cases[] = {
        { 1500, 1500, 500, 333.33 },
        { 1000, 1000, 500, 500 },
        { 400, 400, 500, 400 }, // the gross itself below the minimum
        { 2500, 2500, 500, 0 },
        { 2100, 2100, 500, 0 },
        { 1000, 300, 500, 300 }, // never above the base
        { 1000, 1000, 200, 200 }, // never above the application's limit
        { -400, -400, 500, -400 }, // a repayment month gives back with the gross's sign
        { 2000, 2000, 500, 55.56 },
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(
            KuuMaksuvabaTulu(example(c.available), c.gross, c.base, 7, QDate(2024, 3, 31)), c.expected)
            << "gross " << c.gross << ", base " << c.base;
}

TEST(KuuMaksuvabaTulu, BoundsWithoutWidthAreRefusedNamingTheConstants)
{
    TKuuMvtPiirid flat = example();
    flat.Ylempiir = flat.Alampiir;
    try {
        KuuMaksuvabaTulu(flat, 1500, 1500, 7, QDate(2024, 3, 31));
        FAIL() << "no error";
    } catch (const EPalgaKonstViga &e) {
        EXPECT_EQ(e.PersonId, 7);
        EXPECT_EQ(e.Constant, QStringLiteral("AASTA_TMV_NULL"));
        EXPECT_EQ(e.Date, QDate(2024, 3, 31));
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(QStringLiteral("AASTA_TMV_VAH"))) << e.what();
        EXPECT_TRUE(text.contains(QStringLiteral("31.03.2024"))) << e.what();
    }
}

TEST(JaotaKuuMaksuvabaTulu, SharesFollowTheBasesAndAddUpToTheMonth)
{
    QList<TKuuMvtRida> rows { { .TsdKood = QStringLiteral("10"), .TmvAlus = 600 },
        { .TsdKood = QStringLiteral("21"), .TmvAlus = 300 } };
    JaotaKuuMaksuvabaTulu(333.33, 900, rows);
    EXPECT_DOUBLE_EQ(rows[0].Uus, 222.22);
    EXPECT_DOUBLE_EQ(rows[1].Uus, 111.11);

    // Three equal bases: a third of 100 each leaves a cent, which the
    // largest (the first of the equal ones) takes.
    QList<TKuuMvtRida> thirds(3);
    for (TKuuMvtRida &r : thirds)
        r.TmvAlus = 1;
    JaotaKuuMaksuvabaTulu(100, 3, thirds);
    EXPECT_DOUBLE_EQ(thirds[0].Uus, 33.34);
    EXPECT_DOUBLE_EQ(thirds[1].Uus, 33.33);
    EXPECT_DOUBLE_EQ(thirds[0].Uus + thirds[1].Uus + thirds[2].Uus, 100);

    QList<TKuuMvtRida> none(1);
    none[0].TmvAlus = 600;
    JaotaKuuMaksuvabaTulu(0, 600, none);
    EXPECT_EQ(none[0].Uus, 0);
}

TEST(AastaMaksuvabaTulu, MonthsOfApplicationLessWhatWasUsed)
{
    EXPECT_DOUBLE_EQ(AastaMaksuvabaTulu(3, 500, 0), 1500);
    EXPECT_DOUBLE_EQ(AastaMaksuvabaTulu(3, 500, 1000 - 1000), 1500); // used, all of it covered by the balance
    EXPECT_DOUBLE_EQ(AastaMaksuvabaTulu(2, 500, 1200), 0); // earlier orders used more than the months allow
    EXPECT_DOUBLE_EQ(AastaMaksuvabaTulu(1, KuuOsa(1848), 0), 154);
}

TEST(YmardaMaks, RoundsByKindDayAndCurrency)
{
    struct Case {
        double tax;
        int ymarda;
        QDate day;
        const char *currency;
        double rate, expected;
    };
    const QDate y2010(2010, 12, 31), y2011(2011, 1, 1);
    const Case cases[] = {
        { 12.50, 1, y2010, "EEK", 1, 13 }, { -12.50, 1, y2010, "EEK", 1, -13 },
        { 12.345, 0, y2010, "EEK", 1, 12.34 }, { 12.355, 0, y2010, "EEK", 1, 12.36 },
        { 1234.56, 2, y2010, "EEK", 1, 1235 }, // whole kroons
        // A euro order of 2010 rounds to whole kroons worth of euros.
        { 100.00, 2, y2010, "EUR", 15.6466, 100.02 },
        { 1234.56, 2, y2011, "EEK", 1.0 / 15.6466, 1234.56 }, // the kroon is no longer rounded to
        { 12.50, 1, y2011, "EUR", 1, 12.50 }, // whole euros never: cents
        { 12.3456, 7, y2010, "EEK", 1, 12.3456 }, // an unknown kind leaves the total
        { 12.345, 2, y2010, "EUR", 0, 12.34 }, // no rate: cents
    };
    for (const Case &c : cases) {
        const int kind = MaksuYmardamiseLiik(c.ymarda, c.day, QLatin1String(c.currency));
        EXPECT_DOUBLE_EQ(YmardaMaks(c.tax, kind, c.rate), c.expected)
            << c.tax << " kind " << c.ymarda << " " << c.currency << " " << c.day.year();
    }
    EXPECT_FALSE(TsdMaksudYmardatakse(QDate(2014, 12, 31)));
    EXPECT_TRUE(TsdMaksudYmardatakse(QDate(2015, 1, 1)));
}

} // namespace
} // namespace maksuvabatulutest
