// The pay of the month the demo left open computed from Sindor's menu: the
// period chosen in "Arvutuste parameetrid", one card per employee with the
// gross the demo's packages give for the month's hours and picked orders,
// paid on the company's pay day of the next month; a second run over a
// confirmed card leaves it and names its person.

#include "common/shell/owncontrols.h"
#include "programs/sindor/mainwin/fmainpalk.h"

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

// Person -> the card's gross, of the period's valid main cards.
QMap<int, double> grossByPerson(road::Sindor &sindor)
{
    QMap<int, double> out;
    for (const QVariantList &r : sindor.companyRows(QStringLiteral(
             "SELECT H.I_K_ID, COALESCE((SELECT SUM(R.SUM_VAL) FROM PALGA_AK_READ R WHERE R.PALGA_AK_HEAD_ID "
             "= "
             "H.PALGA_AK_HEAD_ID), 0) FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = H.P_PER_ID "
             "WHERE P.P_PER_ALGUS = '%1' AND H.STATE = 0 AND H.LISAKAART = 0")
                                                        .arg(kOpenMonthStart)))
        out[r[0].toInt()] = r[1].toDouble();
    return out;
}

} // namespace

TEST(SindorRoad, ABookkeeperComputesTheMonthsPayCards)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    // The open month: no card of it confirmed yet, so the run warns of none
    // and ends telling how many cards it computed.
    sindor.boxes().answer(
        QStringLiteral("OK"), thenRunsSummary(sindor, choosePeriodShown(sindor, kOpenMonth)));
    sindor.menu(kCompute);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_FALSE(seen(sindor).contains(QStringLiteral("juba kinnitatud"))) << seen(sindor).toStdString();
    EXPECT_EQ(lastSeen(sindor), QStringLiteral("Arvutatud palgaarvestuskaarte: 12"));

    // Monthly pay of 1,800 for the norm worked and the quarterly bonus; the
    // warehouse workers 9.50 an hour and 0.60 an order picked (a pack is
    // six), December's hours and orders as November's.
    const QMap<int, double> expected { { 1, 1950 }, { 2, 1950 }, { 3, 1950 }, { 4, 1950 }, { 5, 1468 },
        { 6, 1553 }, { 7, 1674.8 }, { 8, 1950 }, { 9, 1950 }, { 10, 1152.6 }, { 11, 1950 }, { 12, 1586.2 } };
    const QMap<int, double> made = grossByPerson(sindor);
    ASSERT_EQ(made.keys(), expected.keys()) << seen(sindor).toStdString();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_NEAR(made.value(it.key()), it.value(), 0.001) << "person " << it.key();
    EXPECT_EQ(
        sindor
            .companyRows(QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON "
                                        "P.P_PER_ID = H.P_PER_ID WHERE P.P_PER_ALGUS = '%1' AND "
                                        "H.MAKSTA_KUUP = '2027-01-10'")
                             .arg(kOpenMonthStart))
            .value(0)
            .value(0)
            .toInt(),
        12);

    // Kadri's card confirmed meanwhile: the next run leaves it and says so.
    const QString kadri = QStringLiteral(
        "WHERE I_K_ID = 3 AND P_PER_ID = (SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '%1')")
                              .arg(kOpenMonthStart);
    road::companySql(QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = CURRENT_TIMESTAMP ") + kadri);
    sindor.boxes().clearSeen();
    sindor.boxes().answer(
        QStringLiteral("OK"), thenConfirmedWarning(sindor, choosePeriodShown(sindor, kOpenMonth)));
    sindor.menu(kCompute);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_EQ(lastSeen(sindor),
        QStringLiteral("Arvutatud palgaarvestuskaarte: 11\n\nJärgmiste isikute palgaarvestuskaardid on juba "
                       "kinnitatud, neid ei saanud üle arvutada!\n* Kadri Kuusk"));
    EXPECT_EQ(grossByPerson(sindor), made);
    // The demo stays as the other roads expect it.
    road::companySql(QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL ") + kadri);
}

} // namespace sindorroad::paycomputeroad
