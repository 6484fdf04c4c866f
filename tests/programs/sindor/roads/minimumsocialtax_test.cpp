// The social tax of December 2026 from Sindor's menus on the demo, to the
// cent: a part-timer's pay below the monthly minimum base of 886,00 is taxed
// on the minimum, a pensioner's and that of a person with partial work
// capacity on the pay alone, and a month paid in two orders is topped up
// once, by the first.

#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace sindorroad::minimumsocialtaxroad
{
namespace
{

// The persons of the demo the road pays, each paid by the month at the
// norm worked, and what the road makes of them.
constexpr int kPartTimer = 4; // Toomas Saar
constexpr int kPensioner = 8; // Margus Kivi
constexpr int kPartialCapacity = 9; // Eve Rebane
constexpr int kFullTimer = 11; // Helen Vaher

int number(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

// The line "KOKKU:" that closes the person's lines in "Palgaorderite
// koostamine".
int personTotal(QAbstractItemView &lines, const QString &name)
{
    const QStringList persons = road::column(lines, QStringLiteral("Isik"));
    const QStringList kinds = road::column(lines, QStringLiteral("Tasuliik"));
    for (int i = int(persons.indexOf(name)); i >= 0 && i < kinds.size(); ++i)
        if (kinds[i].trimmed() == QStringLiteral("KOKKU:")) return i;
    return -1;
}

// One round of "Koosta palgaorderid": each named person paid the amount
// typed on the person's total line, dated the 31st.
void makeOrders(road::Sindor &sindor, const QList<std::pair<QString, QString>> &payments)
{
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Koosta palgaorderid") });
    QWidget *making = sindor.activeWindow();
    ASSERT_TRUE(making);
    QAbstractItemView *lines = road::firstView(*making);
    ASSERT_TRUE(lines);
    for (const auto &[name, amount] : payments) {
        const int total = personTotal(*lines, name);
        ASSERT_GE(total, 0) << name.toStdString() << ": "
                            << road::column(*lines, QStringLiteral("Isik")).join('|').toStdString();
        road::typeCell(*lines, total, QStringLiteral("Maksame"), amount);
    }
    makeTypedOrders(sindor, *making, QStringLiteral("31.12.2026"));
    road::closeWindow(*making);
}

} // namespace

TEST(SindorRoad, TheMonthsSocialTaxIsDueOnTheMinimumBaseOnceAndNotForTheExempt)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int period = number(sindor,
        QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '%1'").arg(kOpenMonthStart));
    ASSERT_GT(period, 0);

    // The personnel clerk's work: three of them at 40 % of the full time,
    // one of those a pensioner since 2025 and one of partial work capacity
    // from then on.
    const QString persons
        = QStringLiteral("%1, %2, %3").arg(kPartTimer).arg(kPensioner).arg(kPartialCapacity);
    const auto cardsBefore = sindor.companyRows(
        QStringLiteral("SELECT I_K_ID, VERSIOON, OSALISE_TOOAJA_MAAR, PENSIONAR_ALATES FROM ISIKU_KAARDID "
                       "WHERE I_K_ID IN (%1)")
            .arg(persons));
    ASSERT_EQ(cardsBefore.size(), 3);
    road::companySql(QStringLiteral("UPDATE ISIKU_KAARDID SET OSALISE_TOOAJA_MAAR = 0.4 WHERE I_K_ID IN (%1)")
                         .arg(persons));
    road::companySql(
        QStringLiteral("UPDATE ISIKU_KAARDID SET PENSIONAR_ALATES = '2025-01-01' WHERE I_K_ID = %1")
            .arg(kPensioner));
    road::companySql(
        QStringLiteral("INSERT INTO ISIK_TOOVOIMETUS_PENS (I_K_ID, ALATES_KUUP) VALUES (%1, '2025-01-01')")
            .arg(kPartialCapacity));

    // December's cards computed and confirmed.
    computeAndConfirmCards(sindor, period, choosePeriod(sindor, kOpenMonth));

    // The part-timer and the full-timer paid in two orders each, the
    // others in one.
    makeOrders(sindor,
        { { QStringLiteral("Toomas Saar"), QStringLiteral("500") },
            { QStringLiteral("Helen Vaher"), QStringLiteral("1000") },
            { QStringLiteral("Margus Kivi"), QStringLiteral("kõik") },
            { QStringLiteral("Eve Rebane"), QStringLiteral("kõik") } });
    makeOrders(sindor,
        { { QStringLiteral("Toomas Saar"), QStringLiteral("kõik") },
            { QStringLiteral("Helen Vaher"), QStringLiteral("kõik") } });

    // The full-timer's first order changed and computed again after the
    // second: the month's pay it sees now holds the second's.
    const int first = number(sindor,
        QStringLiteral("SELECT MIN(PALGAORDERI_NR) FROM PALGAORDERI_HEAD WHERE P_PER_ID = %1 AND I_K_ID = %2")
            .arg(period)
            .arg(kFullTimer));
    sindor.menu(
        { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaorderid"), QStringLiteral("Ava (otsi)") });
    QWidget *list = sindor.activeWindow();
    ASSERT_TRUE(list);
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Orderi nr"), QString::number(first)));
    road::click(*list, QStringLiteral("Ava"));
    road::waitFor([&] { return sindor.activeWindow() != list; }, 3000);
    QWidget *order = sindor.activeWindow();
    ASSERT_TRUE(order);
    sindor.boxes().clearSeen();
    road::click(*order, QStringLiteral("Muuda"));
    road::windowMenu(*order, { QStringLiteral("Dokument"), QStringLiteral("Arvuta üle") });
    road::click(*order, QStringLiteral("Salvesta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    road::closeWindow(*order);
    road::closeWindow(*list);
    EXPECT_EQ(
        number(sindor,
            QStringLiteral("SELECT VERSIOON FROM PALGAORDERI_HEAD WHERE PALGAORDERI_NR = %1 AND STATE = 0")
                .arg(first)),
        2);

    // By hand, at the rules of 2026: a month's salary of 1 800,00 and, in
    // December, the quarter's bonus of 150,00; 40 % of the salary and the
    // bonus make 870,00, below the minimum base of 886,00. Social tax 33 %.
    const struct {
        int person;
        double gross, base, tax;
        const char *why;
    } expected[] = {
        { kPartTimer, 500.00, 886.00, 292.38,
            "the first order tops the month up to the minimum: 886 x 0,33" },
        { kPartTimer, 370.00, 0.00, 0.00, "the month's 870 stays below the minimum already taxed" },
        { kPensioner, 870.00, 870.00, 287.10, "a pensioner owes no minimum: 870 x 0,33" },
        { kPartialCapacity, 870.00, 870.00, 287.10, "partial work capacity owes no minimum: 870 x 0,33" },
        { kFullTimer, 1000.00, 1000.00, 330.00, "above the minimum, computed again: 1000 x 0,33" },
        { kFullTimer, 950.00, 950.00, 313.50, "the rest of 1950 above the minimum: 950 x 0,33" },
    };
    const auto made = sindor.companyRows(
        QStringLiteral("SELECT O.I_K_ID, O.TASUD_KOKKU, COALESCE(M.ALUS_SUM_VAL, 0), COALESCE(M.SUM_VAL, 0) "
                       "FROM PALGAORDERI_HEAD O LEFT JOIN PALGAORDERI_MAKSUD M ON M.PALGAORDERI_HEAD_ID = "
                       "O.PALGAORDERI_HEAD_ID AND M.ML_KOOD = '0005' WHERE O.P_PER_ID = %1 AND O.STATE = 0 "
                       "ORDER BY O.I_K_ID, O.PALGAORDERI_NR")
            .arg(period));
    ASSERT_EQ(made.size(), int(std::size(expected))) << seen(sindor).toStdString();
    for (int i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(expected[i].why);
        EXPECT_EQ(made[i][0].toInt(), expected[i].person);
        EXPECT_NEAR(made[i][1].toDouble(), expected[i].gross, 0.001);
        EXPECT_NEAR(made[i][2].toDouble(), expected[i].base, 0.001);
        EXPECT_NEAR(made[i][3].toDouble(), expected[i].tax, 0.001);
    }

    // The demo as the other roads expect it: the persons as they were, no
    // orders of the month, its cards open and computed again.
    for (const QVariantList &c : cardsBefore)
        road::companySql(
            QStringLiteral("UPDATE ISIKU_KAARDID SET OSALISE_TOOAJA_MAAR = %1, PENSIONAR_ALATES = "
                           "%2 WHERE I_K_ID = %3 AND VERSIOON = %4")
                .arg(c[2].isNull() ? QStringLiteral("NULL") : c[2].toString(),
                    c[3].isNull() ? QStringLiteral("NULL")
                                  : QStringLiteral("'%1'").arg(c[3].toDate().toString(Qt::ISODate)))
                .arg(c[0].toInt())
                .arg(c[1].toInt()));
    road::companySql(
        QStringLiteral("DELETE FROM ISIK_TOOVOIMETUS_PENS WHERE I_K_ID = %1").arg(kPartialCapacity));
    road::companySql(QStringLiteral("DELETE FROM PALGAORDERI_HEAD WHERE P_PER_ID = %1").arg(period));
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_KOOND SET MAKSTUD_VAL = 0 WHERE PALGA_AK_HEAD_ID IN (SELECT "
                       "PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1)")
            .arg(period));
    const auto entries = sindor.companyRows(QStringLiteral(
        "SELECT KANDE_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1 AND KANDE_HEAD_ID IS NOT NULL")
                                                .arg(period));
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL, KANDE_HEAD_ID = NULL WHERE P_PER_ID = %1")
            .arg(period));
    for (const QVariantList &e : entries)
        road::companySql(QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(e[0].toInt()));
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), thenRunsSummary(sindor, choosePeriod(sindor, kOpenMonth)));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Arvuta perioodi arvestuskaardid") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
}

} // namespace sindorroad::minimumsocialtaxroad
