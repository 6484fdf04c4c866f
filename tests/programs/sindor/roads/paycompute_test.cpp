// The pay of the demo's month computed from Sindor's menu: the period
// chosen in "Arvutuste parameetrid", one card per employee with the gross
// the demo's packages give for the month's hours and picked orders; a
// second run over a confirmed card leaves it and names its person.

#include "common/shell/owncontrols.h"
#include "payroll/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace sindorroad::paycomputeroad
{
namespace
{

const QStringList kCompute = { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
    QStringLiteral("Arvuta perioodi arvestuskaardid") };
const QString kNovember = QStringLiteral("01.11.2026-30.11.2026");

// Person -> the card's gross, of the period's valid main cards.
QMap<int, double> grossByPerson(road::Sindor &sindor)
{
    QMap<int, double> out;
    for (const QVariantList &r : sindor.companyRows(QStringLiteral(
             "SELECT H.I_K_ID, COALESCE((SELECT SUM(R.SUM_VAL) FROM PALGA_AK_READ R WHERE R.PALGA_AK_HEAD_ID "
             "= "
             "H.PALGA_AK_HEAD_ID), 0) FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = H.P_PER_ID "
             "WHERE P.P_PER_ALGUS = '2026-11-01' AND H.STATE = 0 AND H.LISAKAART = 0")))
        out[r[0].toInt()] = r[1].toDouble();
    return out;
}

} // namespace

TEST(SindorRoad, ABookkeeperComputesTheMonthsPayCards)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    // The two cards the demo confirmed and paid are left as they are, and
    // said so.
    sindor.boxes().answer(
        QStringLiteral("OK"), thenDemoPaidWarning(sindor, choosePeriodShown(sindor, kNovember)));
    sindor.menu(kCompute);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_TRUE(seen(sindor).contains(kDemoPaidConfirmed)) << seen(sindor).toStdString();

    // Monthly pay of 1,800 for the norm worked and the quarterly bonus; the
    // warehouse workers 9.50 an hour and 0.60 an order picked (a pack is
    // six).
    const QMap<int, double> expected { { 1, 1950 }, { 2, 1950 }, { 3, 1950 }, { 4, 1950 }, { 5, 1468 },
        { 6, 1553 }, { 7, 1674.8 }, { 8, 1950 }, { 9, 1950 }, { 10, 1152.6 }, { 11, 1950 }, { 12, 1586.2 } };
    const QMap<int, double> made = grossByPerson(sindor);
    ASSERT_EQ(made.keys(), expected.keys()) << seen(sindor).toStdString();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_NEAR(made.value(it.key()), it.value(), 0.001) << "person " << it.key();
    EXPECT_EQ(
        sindor
            .companyRows(QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON "
                                        "P.P_PER_ID = H.P_PER_ID WHERE P.P_PER_ALGUS = '2026-11-01' AND "
                                        "H.MAKSTA_KUUP = '2026-12-10'"))
            .value(0)
            .value(0)
            .toInt(),
        12);

    // Kadri's card confirmed meanwhile: the next run leaves it and says so.
    road::companySql(QStringLiteral(
        "UPDATE PALGA_AK_HEAD SET KINNITATUD = CURRENT_TIMESTAMP WHERE I_K_ID = 3 AND P_PER_ID = (SELECT "
        "P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-11-01')"));
    sindor.boxes().clearSeen();
    sindor.boxes().answer(
        QStringLiteral("OK"), thenDemoPaidWarning(sindor, choosePeriodShown(sindor, kNovember)));
    sindor.menu(kCompute);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_TRUE(seen(sindor).contains(kDemoPaidConfirmed + QStringLiteral("\n* Kadri Kuusk")))
        << seen(sindor).toStdString();
    EXPECT_EQ(grossByPerson(sindor), made);
    // The demo stays as the other roads expect it.
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL WHERE I_K_ID = 3 AND KINNITATUD IS "
                       "NOT NULL AND KANDE_HEAD_ID IS NULL"));
}

} // namespace sindorroad::paycomputeroad
