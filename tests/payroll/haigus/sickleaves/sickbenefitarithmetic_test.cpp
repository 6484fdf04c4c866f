// Which days of an illness each range of a benefit scheme pays, and how the
// rows of the base pay kinds add up to the amount the summary shows.

#include "payroll/haigus/haigusandmed.h"
#include "payroll/haigus/haigushyvitis.h"

#include <gtest/gtest.h>

namespace sickbenefitarithmetictest
{
namespace
{

// The comparison is defaulted so that whole vectors can be compared at once, order included.
struct Paid {
    int first, last, days;
    bool operator==(const Paid &) const = default;
};

// Keeps the range's bounds and the number of paid days and leaves the rate out, as these cases are
// about days only.
std::vector<Paid> paid(int days, int preceding, const QVector<THyvitiseVahemik> &ranges)
{
    std::vector<Paid> out;
    for (const THyvitisePaevad &p : HyvitisePaevad(days, preceding, ranges))
        out.push_back({ p.esimene, p.viimane, p.paevi });
    return out;
}

// Days 4 to 8 of the illness at a rate of 0.7, the single range most cases use.
const QVector<THyvitiseVahemik> Employer { { 4, 8, 0.7 } };

TEST(SickBenefitDays, EachRangePaysItsDaysAfterThePrecedingCertificates)
{
    const struct {
        const char *what;
        // The preceding days shift the count: 5 days after 10 are days 11 to 15 of the illness. A
        // range of 9 to 20 then starts at 11, keeps its own end of 20 and pays 5 days.
        int days, preceding;
        QVector<THyvitiseVahemik> ranges;
        std::vector<Paid> expected;
    } cases[] = {
        { "three days end before the first paid day", 3, 0, Employer, {} },
        { "twelve days: the employer pays days 4 to 8", 12, 0, Employer, { { 4, 8, 5 } } },
        { "six days: days 4 to 6, the range still named to 8", 6, 0, Employer, { { 4, 8, 3 } } },
        { "ten days after five: days 6 to 15 of the illness", 10, 5, { { 4, 8, 0.7 }, { 9, 182, 0.5 } },
            { { 6, 8, 3 }, { 9, 182, 7 } } },
        { "the preceding days cover the only range", 2, 10, Employer, {} },
        { "a range within the preceding days is passed over", 5, 10, { { 4, 8, 0.7 }, { 9, 20, 0.5 } },
            { { 11, 20, 5 } } },
        { "the walk ends at a range after the last day", 12, 0, { { 30, 40, 1 }, { 4, 8, 0.7 } },
            { { 4, 8, 5 } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(paid(c.days, c.preceding, c.ranges), c.expected);
    }
}

TEST(SickBenefitRows, RowsOfTheBasePayKindsAddUpToTheAmountShown)
{
    // 6 months of 770 + 330 over 182 days: a day pay of 36.26. Rounded one
    // by one the rows give 88.85 + 38.08 = 126.93; the summary shows
    // 5 x 0.7 x 36.26 = 126.91, and the largest row carries the difference.
    const QVector<THyvitiseAlus> kinds { { QStringLiteral("PREEMIA"), QStringLiteral("HAIGUS"), 1980 },
        { QStringLiteral("KUUPALK"), QStringLiteral("HAIGUS"), 4620 } };
    // Twelve days with none before them give the one range of five paid days, on which the sums
    // below rest.
    const QVector<THyvitisePaevad> days = HyvitisePaevad(12, 0, Employer);
    ASSERT_EQ(days.size(), 1);
    EXPECT_DOUBLE_EQ(HyvitiseSumma(days[0], 36.26), 126.91);
    const QVector<THyvitiseRida> rows = HyvitiseRead(days, kinds, 36.26, 182);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].alusTasuliik, QStringLiteral("PREEMIA"));
    // The rows stay in the order of the kinds given, so the smaller comes first and keeps its
    // rounded sum. KUUPALK gives up 0.02, and 38.08 + 88.83 is 126.91 again.
    EXPECT_DOUBLE_EQ(rows[0].summa, 38.08);
    EXPECT_EQ(rows[1].alusTasuliik, QStringLiteral("KUUPALK"));
    EXPECT_DOUBLE_EQ(rows[1].summa, 88.83);

    // Without average days every row is there with nothing.
    for (const THyvitiseRida &r : HyvitiseRead(days, kinds, 0, 0))
        EXPECT_EQ(r.summa, 0);
}

TEST(SickLeaveTexts, FirstOrContinuationIsTypedAsAWordOrADigit)
{
    EXPECT_EQ(TdmHaigusLehed::EsmaneJargTekst(0), QStringLiteral("Esmane"));
    EXPECT_EQ(TdmHaigusLehed::EsmaneJargTekst(1), QStringLiteral("Järg"));
    // A number without a word is shown as itself, and a null as an empty text.
    EXPECT_EQ(TdmHaigusLehed::EsmaneJargTekst(7), QStringLiteral("7"));
    EXPECT_EQ(TdmHaigusLehed::EsmaneJargTekst(QVariant()), QString());
    // A word counts only when whole, or as its first letter: "esmased" begins like "Esmane" and is
    // still refused. An empty text is accepted and means no value.
    const struct {
        const char *typed;
        bool taken;
        QVariant value;
    } cases[] = {
        { "e", true, 0 },
        { "ESMANE", true, 0 },
        { "0", true, 0 },
        { "j", true, 1 },
        { "Järg", true, 1 },
        { "1", true, 1 },
        { "", true, QVariant() },
        { "x", false, QVariant() },
        { "esmased", false, QVariant() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // No case expects 42, so an accepted text must really have written its result; for the
        // empty text that means replacing 42 by a null.
        QVariant value = 42;
        EXPECT_EQ(TdmHaigusLehed::EsmaneJargVaartus(QString::fromUtf8(c.typed), value), c.taken);
        // What a refused text leaves in the value is not fixed by this test.
        if (c.taken) {
            EXPECT_EQ(value, c.value);
        }
    }
}

} // namespace
} // namespace sickbenefitarithmetictest
