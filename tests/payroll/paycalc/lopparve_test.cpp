#include "payroll/paycalc/lopparve.h"

#include <gtest/gtest.h>

namespace lopparvetest
{

PTAlusTasu kind(const char *code, double pSumma, int inVacation, const char *compensation = "PUHKKOMP")
{
    PTAlusTasu t;
    t.kood = QString::fromLatin1(code);
    t.pSumma = pSumma;
    t.sisaldubPuhkuses = inVacation;
    t.puhkusekompTasuliik = QString::fromLatin1(compensation);
    return t;
}

// One row per base kind that counts into vacation pay, each its base pay
// times the days over the base days rounded to the cent; the worked
// example 1000/500, 10 days, 180 base days gives 55.56 and 27.78.
TEST(PuhkuseKompRead, OneRoundedRowPerVacationBaseKind)
{
    PTAlusTasud alus;
    alus.read = { kind("KUUPALK", 1000, 1), kind("PREEMIA", 500, 1), kind("PUHKUS", 900, 0) };
    struct Case {
        const char *name;
        int days, baseDays;
        double first, second;
    } cases[] = {
        { "worked example", 10, 180, 55.56, 27.78 },
        { "more used than earned", -10, 180, -55.56, -27.78 },
        { "no base days: by hand", 10, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<TPuhkuseKompRida> read = PuhkuseKompRead(alus, c.days, c.baseDays);
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read[0].alusTasuliik, QStringLiteral("KUUPALK"));
        EXPECT_EQ(read[0].tasuliik, QStringLiteral("PUHKKOMP"));
        EXPECT_DOUBLE_EQ(read[0].summa, c.first);
        EXPECT_EQ(read[1].alusTasuliik, QStringLiteral("PREEMIA"));
        EXPECT_DOUBLE_EQ(read[1].summa, c.second);
    }
}

// A base kind without its compensation kind comes back with an empty one,
// for the settlement to refuse naming it.
TEST(PuhkuseKompRead, AMissingCompensationKindStaysEmpty)
{
    PTAlusTasud alus;
    alus.read = { kind("TUNNIPALK", 300, 1, "  ") };
    const QVector<TPuhkuseKompRida> read = PuhkuseKompRead(alus, 3, 90);
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read[0].tasuliik.isEmpty());
    EXPECT_DOUBLE_EQ(read[0].summa, 10.0);
}

} // namespace lopparvetest
