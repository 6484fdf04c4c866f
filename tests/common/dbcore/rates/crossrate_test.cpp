/*
 * Checks how exchange rates are found, saved and compared, and how rounding steps are read for a
 * currency. Rates between the kroon and the euro are fixed and answered without a database; others
 * come from the daily rates, where the newest one not later than the asked day counts. The reads
 * and writes run in the transaction trKurss, and the tests check that it is closed again after
 * success and after an error. Errors are compared by their text, because the user is shown which
 * currency was unknown.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/dbcore/rates/ratessite.h"

#include <gtest/gtest.h>

using ratestest::D;
using ratestest::SignIn;
using testsupport::ErrorText;

TEST(CrossRate, FixedKroonRatesNeedNoDatabase)
{
    // Not even signed in: the fixed rates must not touch the database.
    TdmTolvarMainData dm;
    // The fixed rate depends on the day: 15.64664 on 2000-05-15 and in 2003, but 15.6466 on
    // 2000-05-14 and from 2004-05-03. The opposite direction is the reciprocal, 1 / 15.6466 =
    // 0.0639116. Equal codes give 1 before anyone asks whether the currency exists, which is why
    // XYZ passes. A blank code means kroons in 2010 and euros in 2011.
    const struct {
        const char *first;
        QDate date;
        const char *second;
        double rate;
    } cases[] = {
        { "EUR", D(2003, 1, 1), "EEK", 15.64664 },
        { "EUR", D(2000, 5, 15), "EEK", 15.64664 },
        { "EUR", D(2000, 5, 14), "EEK", 15.6466 },
        { "EUR", D(2004, 5, 3), "EEK", 15.6466 },
        { "EUR", D(2010, 12, 31), "EEK", 15.6466 },
        { "EEK", D(2003, 1, 1), "EUR", 0.06391148514952731 },
        { "EEK", D(2015, 1, 1), "EUR", 0.06391164853706237 },
        { "XYZ", D(2015, 1, 1), "XYZ", 1 },
        // An empty currency is the base currency of the day.
        { "", D(2010, 6, 1), "EUR", 0.06391164853706237 },
        { " ", D(2011, 6, 1), "EUR", 1 },
        { "EEK", D(2010, 6, 1), "", 1 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(dm.Rates->GetCrossRate(
                             QString(), QString::fromLatin1(c.first), c.date, QString::fromLatin1(c.second)),
            c.rate)
            << c.first << " " << c.date.toString(Qt::ISODate).toStdString() << " " << c.second;
    EXPECT_FALSE(dm.Rates->trKurss.InTransaction());
}

TEST(CrossRate, DailyRatesFromTheCommonDatabase)
{
    auto dm = SignIn();
    // A rate is a price in the base currency of its own day. On 2011-01-05 the newest dollar rate
    // is the 11.8 kroons of 2010-12-31, so it is turned into euros: 11.8 / 15.6466, about 0.754.
    // Between two foreign currencies both are priced in the base currency and divided: dollar to
    // pound is 0.75 / 1.2 = 0.625.
    const struct {
        const char *company;
        const char *first;
        QDate date;
        const char *second;
        double rate;
    } cases[] = {
        // Kroon-based rate carried into the euro period.
        { "", "USD", D(2011, 1, 5), "EUR", 11.8 * 0.063911648537062367445 },
        { "", "USD", D(2011, 1, 10), "EUR", 0.75 },
        { "", "USD", D(2010, 7, 1), "EEK", 12.0 },
        { "", "USD", D(2010, 12, 31), "EEK", 11.8 },
        // 10.5 for 100 units.
        { "", "SEK", D(2011, 2, 1), "EUR", 0.105 },
        // The company's own rate wins when it is the newer one.
        { "RAT", "USD", D(2011, 1, 12), "EUR", 0.80 },
        { "RAT", "USD", D(2011, 1, 10), "EUR", 0.75 },
        { "OTHER", "USD", D(2011, 1, 12), "EUR", 0.75 },
        // A second currency other than the base currency of the day is a
        // real cross rate, not the first currency's base rate.
        { "", "USD", D(2011, 1, 12), "GBP", 0.75 / 1.2 },
        { "", "EUR", D(2011, 1, 12), "USD", 1 / 0.75 },
        { "", "USD", D(2010, 7, 1), "EUR", 12.0 / 15.6466 },
        { "", "USD", D(2011, 1, 12), "EEK", 0.75 / 0.06391164853706237 },
        // Known, but no rate yet: 0 as the table gives it.
        { "", "JPY", D(2011, 2, 1), "EUR", 0 },
    };
    for (const auto &c : cases)
        EXPECT_NEAR(dm->Rates->GetCrossRate(QString::fromLatin1(c.company), QString::fromLatin1(c.first),
                        c.date, QString::fromLatin1(c.second)),
            c.rate, 1e-12)
            << c.company << " " << c.first << " " << c.date.toString(Qt::ISODate).toStdString() << " "
            << c.second;
    // Successful reads close their transaction too, so a later call sees rates that were saved in
    // the meantime.
    EXPECT_FALSE(dm->Rates->trKurss.InTransaction());
}

TEST(CrossRate, UnknownCurrencyIsReportedAndRollsBack)
{
    auto dm = SignIn();
    // JPY is a known currency without a rate. As the first currency it gives 0, but as the second
    // it would be the divisor, so it is reported in the same words as an unknown code.
    const struct {
        const char *first;
        const char *second;
        const char *message;
    } cases[] = {
        { "XYZ", "EUR", "Tundmatu valuuta 'XYZ'" },
        // Codes are compared as passed.
        { "usd", "EUR", "Tundmatu valuuta 'usd'" },
        { "EUR", "XYZ", "Tundmatu valuuta 'XYZ'" },
        // No rate to divide by.
        { "USD", "JPY", "Tundmatu valuuta 'JPY'" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ErrorText([&] {
            dm->Rates->GetCrossRate(
                QString(), QString::fromLatin1(c.first), D(2011, 2, 1), QString::fromLatin1(c.second));
        }),
            QString::fromLatin1(c.message));
        // Checked after each failure, so that an error in one case cannot leave a transaction open
        // for the next.
        EXPECT_FALSE(dm->Rates->trKurss.InTransaction()) << c.first;
    }
}

TEST(RateDate, NewestDayWithARate)
{
    auto dm = SignIn();
    // The day itself counts: 10 January has its own rate, while 9 January falls back to 31
    // December.
    EXPECT_EQ(dm->Rates->GetRateDate(QStringLiteral("USD"), D(2011, 1, 9)), D(2010, 12, 31));
    EXPECT_EQ(dm->Rates->GetRateDate(QStringLiteral("USD"), D(2011, 1, 10)), D(2011, 1, 10));
    // The euro is the base currency of that day and needs no stored rate, so the asked day itself
    // comes back.
    EXPECT_EQ(dm->Rates->GetRateDate(QStringLiteral("EUR"), D(2012, 3, 4)), D(2012, 3, 4));
    EXPECT_EQ(ErrorText([&] { dm->Rates->GetRateDate(QStringLiteral("XYZ"), D(2012, 3, 4)); }),
        QStringLiteral("Tundmatu valuuta 'XYZ'"));
    EXPECT_FALSE(dm->Rates->trKurss.InTransaction());
}

TEST(DailyRate, SavedRateIsUsedAndCheckedAgainstThePreviousOne)
{
    auto dm = SignIn();
    // The rate is given for a number of units: 125 for 100 pounds is 1.25 for one, and it also
    // holds for the next day, which has no rate of its own.
    dm->Rates->SaveDailyRate(QStringLiteral("GBP"), D(2011, 2, 1), 125, 100);
    EXPECT_DOUBLE_EQ(
        dm->Rates->GetCrossRate(QString(), QStringLiteral("GBP"), D(2011, 2, 2), QStringLiteral("EUR")),
        1.25);
    EXPECT_FALSE(dm->Rates->trKurss.InTransaction());

    // The same day twice is refused and nothing stays open.
    EXPECT_THROW(dm->Rates->SaveDailyRate(QStringLiteral("GBP"), D(2011, 2, 1), 126, 100), db::DbError);
    EXPECT_FALSE(dm->Rates->trKurss.InTransaction());
    // A rate without a known currency or a positive unit count is refused.
    EXPECT_THROW(dm->Rates->SaveDailyRate(QStringLiteral("XYZ"), D(2011, 2, 1), 1, 1), db::DbError);
    EXPECT_THROW(dm->Rates->SaveDailyRate(QStringLiteral("GBP"), D(2011, 2, 3), 1, 0), db::DbError);

    // The checks are made for 2011-01-20, before the rate saved above, so the pound is compared
    // with the 1.2 of 10 January: 1.3 is close enough and 13 is not. Zero, negative rates and
    // unknown currencies are refused, but a known currency without an earlier rate passes. The
    // answer is 1 or 0, with no exception.
    const struct {
        const char *currency;
        double rate;
        int ok;
    } checks[] = {
        { "GBP", 1.3, 1 }, // near the rate of 2011-01-10
        { "GBP", 13, 0 }, // slipped decimal point
        { "GBP", 0, 0 }, { "GBP", -1.2, 0 }, { "XYZ", 1, 0 }, { "JPY", 150, 1 }, // nothing to compare with
    };
    for (const auto &c : checks)
        EXPECT_EQ(dm->Rates->CheckDailyRate(QString::fromLatin1(c.currency), D(2011, 1, 20), c.rate), c.ok)
            << c.currency << " " << c.rate;
    EXPECT_FALSE(dm->Rates->trKurss.InTransaction());
}

TEST(RoundingPrecision, FromTheCommonCurrencies)
{
    auto dm = SignIn();
    EXPECT_DOUBLE_EQ(dm->Rates->ReadRoundingPrecision(QStringLiteral("EUR")), 0.01);
    EXPECT_DOUBLE_EQ(dm->Rates->ReadRoundingPrecision(QStringLiteral("SEK")), 0.05);
    EXPECT_DOUBLE_EQ(dm->Rates->ReadRoundingPrecision(QStringLiteral("JPY")), 1);
    EXPECT_FALSE(dm->Rates->trKurss.InTransaction());
}

TEST(RoundingPrecision, UnknownCurrencyIsReportedNotRoundedToWholeUnits)
{
    auto dm = SignIn();
    // The error matters because a precision of 1 is a real answer, as for JPY; a default value
    // would silently round sums to whole units.
    EXPECT_EQ(ErrorText([&] { dm->Rates->ReadRoundingPrecision(QStringLiteral("XYZ")); }),
        QStringLiteral("Tundmatu valuuta 'XYZ'"));
    EXPECT_FALSE(dm->Rates->trKurss.InTransaction());
}

TEST(RoundingPrecision, WithoutCurrencyWarnsAndGivesCents)
{
    TdmTolvarMainData dm; // no database needed
    ui::ScriptedScope boxes;
    EXPECT_DOUBLE_EQ(dm.Rates->ReadRoundingPrecision(QStringLiteral("  ")), 0.01);
    // Exactly one box: the blank code is reported once, and the caller still gets a usable 0.01.
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().kind, ui::mtWarning);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("Valuuta ümardustäpsuse küsimine ilma valuuta parameetrita!"));
}

TEST(RoundingPrecision, ReportStep)
{
    TdmTolvarMainData dm;
    // Only the exact code "EEK" gives whole units. Case counts, so "eek" falls to the same 0.01 as
    // other currencies and an empty code.
    EXPECT_DOUBLE_EQ(dm.Rates->GetReportRoundingStep(QStringLiteral("EEK")), 1);
    EXPECT_DOUBLE_EQ(dm.Rates->GetReportRoundingStep(QStringLiteral("eek")), 0.01);
    EXPECT_DOUBLE_EQ(dm.Rates->GetReportRoundingStep(QStringLiteral("EUR")), 0.01);
    EXPECT_DOUBLE_EQ(dm.Rates->GetReportRoundingStep(QString()), 0.01);
}
