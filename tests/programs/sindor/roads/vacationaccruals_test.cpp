// The month's vacation-pay accruals from Sindor's menus on the demo company:
// on the pay cards the demo computed and confirmed and the pay carried in,
// a bookkeeper computes the accruals for the period, opens
// "Puhkusetasu eraldised" and posts them; the journal then holds each accrual's entry on the
// reserve account.

#include "common/shell/mdilistbaas.h"
#include "common/shell/owncontrols.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLabel>
#include <gtest/gtest.h>

namespace sindorroad::vacationaccrualsroad
{
namespace
{

// November, the demo's pay month: its cards confirmed, as the run wants
// them.
const QString kNovember = QStringLiteral("01.11.2026-30.11.2026");

int number(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

} // namespace

TEST(SindorRoad, ABookkeeperComputesAndPostsTheMonthsVacationAccruals)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    struct Restore {
        road::Sindor &sindor;
        ~Restore()
        {
            for (const QVariantList &r : sindor.companyRows(QStringLiteral(
                     "SELECT KANDE_HEAD_ID FROM PUHK_TASU_ERALD WHERE KANDE_HEAD_ID IS NOT NULL"))) {
                road::companySql(
                    QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID = %1").arg(r[0].toInt()));
                road::companySql(
                    QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(r[0].toInt()));
            }
            road::companySql(QStringLiteral("DELETE FROM PUHK_TASU_ERALD"));
            road::companySql(QStringLiteral("DELETE FROM VTP_KORR WHERE VTP_KORR_ID = 9801"));
        }
    } restore { sindor };
    // Toomas has had his few days paid out already: nothing to accrue.
    road::companySql(QStringLiteral(
        "INSERT INTO VTP_KORR (VTP_KORR_ID, VTP_KORR_KUUP, I_K_ID, VTP_KORR_PAEVI, VTP_KORR_ALUS) VALUES "
        "(9801, '2026-11-15', 4, -5, 'Hüvitatud')"));

    sindor.boxes().answer(QStringLiteral("OK"), choosePeriodShown(sindor, kNovember));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Arvuta perioodi puhkusetasu eraldised") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    const int accruals = number(sindor,
        QStringLiteral(
            "SELECT COUNT(*) FROM PUHK_TASU_ERALD E JOIN PALGA_PERIOODID P ON P.P_PER_ID = E.P_PER_ID "
            "WHERE P.P_PER_ALGUS = '2026-11-01'"));
    EXPECT_GT(accruals, 0) << seen(sindor).toStdString();

    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Puhkusetasu eraldised") });
    QWidget *window = nullptr;
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window) && road::firstView(*window)->model()->rowCount() > 0;
    });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Puhkusetasu eraldised"));
    // The filters' captions tell them apart: the dates of the period's end
    // and the pay period.
    QStringList captions;
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && label->text().endsWith(QLatin1Char(':'))) captions << label->text();
    EXPECT_EQ(captions.filter(QStringLiteral("Periood:")).size(), 1) << captions.join('|').toStdString();
    EXPECT_EQ(captions.removeDuplicates(), 0) << captions.join('|').toStdString();
    EXPECT_TRUE(road::field(*window, QStringLiteral("Perioodi lõpp")));

    const auto mari = sindor.companyRows(QStringLiteral(
        "SELECT E.PUHK_KOMP_PAEVI, E.PUHK_KOMP_SUMMA, (SELECT COUNT(*) FROM PUHK_TASU_ERALD_R R WHERE "
        "R.PUHK_TASU_ERALD_ID = E.PUHK_TASU_ERALD_ID AND R.TOOTASU_LIIGID_KOOD = 'KUUPALK') "
        "FROM PUHK_TASU_ERALD E WHERE E.I_K_ID = 1"));
    ASSERT_EQ(mari.size(), 1);
    // Her days not taken on 30 November: a month's 28 / 12 on the days she
    // brought; their worth at the day pay of June to November, the months
    // carried in and November's card of 1 800, over their days that were
    // neither public holidays nor vacation days.
    QString pay, days;
    for (int i = 1; i <= 5; ++i) {
        pay += QStringLiteral(" + EELM_PER_TASUD_%1").arg(i);
        days += QStringLiteral(" + EELM_PER_PAEVAD_%1").arg(i);
    }
    const auto carried = sindor.companyRows(
        QStringLiteral("SELECT SAADA_PUHKUSE_PAEVI, 0%1, 0%2 FROM ISIKU_ALGSALDOD WHERE I_K_ID = 1")
            .arg(pay, days));
    ASSERT_EQ(carried.size(), 1);
    const int untaken = int(28.0 / 12 + carried[0][0].toDouble() + 0.5);
    const double worth = untaken * (carried[0][1].toDouble() + 1800) / (carried[0][2].toInt() + 30);
    EXPECT_EQ(mari[0][0].toInt(), untaken);
    // Per base kind, here the salary's alone, rounded.
    EXPECT_NEAR(mari[0][1].toDouble(), worth, 0.011);
    EXPECT_EQ(mari[0][2].toInt(), 1);

    // The current row (Mari's, the first), not posted before.
    sindor.boxes().answer(QStringLiteral("Ei"));
    sindor.boxes().answer(QStringLiteral("Ei"));
    road::click(*window, QStringLiteral("Konteeri"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();

    const auto posted = sindor.companyRows(
        QStringLiteral("SELECT E.I_K_ID, H.STATE, H.PARITOLU, E.PUHK_KOMP_SUMMA, H.HEAD_ID, H.KANDE_SELGITUS "
                       "FROM PUHK_TASU_ERALD E JOIN KANDE_HEAD H ON H.HEAD_ID = E.KANDE_HEAD_ID"));
    ASSERT_EQ(posted.size(), 1) << seen(sindor).toStdString();
    EXPECT_EQ(posted[0][0].toInt(), 1);
    EXPECT_EQ(posted[0][1].toInt(), 0);
    EXPECT_EQ(posted[0][2].toInt(), 55);
    // The posting's own variables reach it: the person's name and
    // sub-account, the tax rate and the pay rate of the period's end.
    EXPECT_EQ(posted[0][5].toString().trimmed(), QStringLiteral("Puhkusetasu eraldis: Mari Tamm"));
    const auto entry = [&](const char *account, const char *side) {
        return sindor
            .companyRows(QStringLiteral("SELECT SUM(%1), MIN(COALESCE(ALLKONTO_NR, 0)) FROM KANDE_READ WHERE "
                                        "HEAD_ID = %2 AND KONTO_NR = '%3'")
                             .arg(QLatin1String(side))
                             .arg(posted[0][4].toInt())
                             .arg(QLatin1String(account)))
            .value(0);
    };
    const double charged = posted[0][3].toDouble();
    const QVariantList wages = entry("7010", "D_SUM");
    // The first accrual of a person charges the whole value of its days.
    EXPECT_NEAR(wages.value(0).toDouble(), charged, 0.005);
    EXPECT_EQ(wages.value(1).toInt(), 501);
    // Per base kind, each rounded: within a cent a kind.
    const double socialTax = entry("7100", "D_SUM").value(0).toDouble();
    const double unemployment = entry("7110", "D_SUM").value(0).toDouble();
    EXPECT_NEAR(socialTax, 0.33 * charged, 0.011);
    EXPECT_NEAR(unemployment, 0.008 * charged, 0.011);
    EXPECT_GT(unemployment, 0);
    EXPECT_NEAR(entry("2360", "K_SUM").value(0).toDouble(), charged + socialTax + unemployment, 0.005);

    // Only those still to post: Mari's is gone from the list, the others
    // stay.
    auto *list = qobject_cast<TfmMDIListBaas *>(window);
    ASSERT_TRUE(list);
    const auto shown = [list] { return list->MasterDataSet()->RecordCount(); };
    road::click(*window, QStringLiteral("Ainult konteerimist vajavad"));
    road::click(*window, QStringLiteral("Otsi"));
    EXPECT_EQ(shown(), accruals - 1);
    road::click(*window, QStringLiteral("Ainult konteerimist vajavad"));
    road::click(*window, QStringLiteral("Otsi"));
    EXPECT_EQ(shown(), accruals);

    // The whole list, posted again or not: the accruals of nothing are
    // passed over, the run does not stop at them and books no empty entry.
    sindor.boxes().answer(QStringLiteral("Jah"));
    sindor.boxes().answer(QStringLiteral("Ei"));
    road::click(*window, QStringLiteral("Konteeri"));
    const int worthy
        = number(sindor, QStringLiteral("SELECT COUNT(*) FROM PUHK_TASU_ERALD WHERE PUHK_KOMP_SUMMA <> 0"));
    ASSERT_LT(worthy, accruals);
    EXPECT_EQ(number(sindor,
                  QStringLiteral("SELECT COUNT(*) FROM PUHK_TASU_ERALD WHERE KANDE_HEAD_ID IS NOT NULL")),
        worthy)
        << seen(sindor).toStdString();
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
}

} // namespace sindorroad::vacationaccrualsroad
