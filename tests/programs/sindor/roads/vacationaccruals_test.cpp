// The month's vacation-pay accruals from Sindor's menus on the demo company:
// a bookkeeper computes them for the period, opens "Puhkusetasu eraldised"
// and posts them; the journal then holds each accrual's entry on the
// reserve account.

#include "common/shell/mdilistbaas.h"
#include "common/shell/owncontrols.h"
#include "payroll/mainwin/fmainpalk.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace sindorroad::vacationaccrualsroad
{
namespace
{

// October: the month's pay cards, which other roads compute for November
// and leave unconfirmed, would stop the run.
const QString kOctober = QStringLiteral("01.10.2026-31.10.2026");

QString seen(road::Sindor &sindor)
{
    return sindor.boxes().seenTexts().join(QLatin1Char('\n'));
}

road::Boxes::Fill choosePeriod(road::Sindor &sindor, const QString &period)
{
    return [&sindor, period](QWidget &dialog) {
        auto *edit = dialog.findChild<TEditBtn *>(QStringLiteral("edPalgaPerFilt"));
        ASSERT_TRUE(edit);
        if (edit->text() == period) return;
        sindor.boxes().handle([period](QWidget &list) {
            QAbstractItemView *grid = road::firstView(list);
            ASSERT_TRUE(grid);
            road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
            EXPECT_TRUE(road::standOnText(*grid, period));
            road::click(list, QStringLiteral("OK"));
        });
        edit->ClickButton();
        EXPECT_EQ(edit->text(), period);
    };
}

int number(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

} // namespace

TEST(SindorRoad, ABookkeeperComputesAndPostsTheMonthsVacationAccruals)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    // Mari came over with her last six months' pay and ten untaken days.
    QString months, values;
    for (int i = 1; i <= 6; ++i) {
        months += QStringLiteral(", EELM_PER_TASUD_%1, EELM_PER_PAEVAD_%1, EELM_PER_TASULIIK_%1, "
                                 "EP_TASUD_VAL_KOOD_%1")
                      .arg(i);
        values += QStringLiteral(", 1800, 30, 'KUUPALK', 'EUR'");
    }
    road::companySql(QStringLiteral("INSERT INTO ISIKU_ALGSALDOD (ISIKU_ALGSALDO_ID, I_K_ID, ALGSALDO_KUUP, "
                                    "SAADA_PUHKUSE_PAEVI, VAL_KOOD")
        + months + QStringLiteral(") VALUES (900, 1, '2026-10-01', 10, 'EUR'") + values
        + QStringLiteral(")"));

    sindor.boxes().answer(QStringLiteral("OK"), choosePeriod(sindor, kOctober));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Arvuta perioodi puhkusetasu eraldised") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    const int accruals = number(sindor,
        QStringLiteral(
            "SELECT COUNT(*) FROM PUHK_TASU_ERALD E JOIN PALGA_PERIOODID P ON P.P_PER_ID = E.P_PER_ID "
            "WHERE P.P_PER_ALGUS = '2026-10-01'"));
    EXPECT_GT(accruals, 0) << seen(sindor).toStdString();

    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Puhkusetasu eraldised") });
    QWidget *window = nullptr;
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window) && road::firstView(*window)->model()->rowCount() > 0;
    });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Puhkusetasu eraldised"));

    const auto mari = sindor.companyRows(QStringLiteral(
        "SELECT E.PUHK_KOMP_PAEVI, E.PUHK_KOMP_SUMMA, (SELECT COUNT(*) FROM PUHK_TASU_ERALD_R R WHERE "
        "R.PUHK_TASU_ERALD_ID = E.PUHK_TASU_ERALD_ID AND R.TOOTASU_LIIGID_KOOD = 'KUUPALK') "
        "FROM PUHK_TASU_ERALD E WHERE E.I_K_ID = 1"));
    ASSERT_EQ(mari.size(), 1);
    EXPECT_GE(mari[0][0].toDouble(), 10);
    EXPECT_GT(mari[0][1].toDouble(), 0);
    EXPECT_EQ(mari[0][2].toInt(), 1);

    // The current row (Mari's, the first), not posted before.
    sindor.boxes().answer(QStringLiteral("Ei"));
    sindor.boxes().answer(QStringLiteral("Ei"));
    road::click(*window, QStringLiteral("Konteeri"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();

    const auto posted = sindor.companyRows(
        QStringLiteral("SELECT E.I_K_ID, H.STATE, H.PARITOLU, E.PUHK_KOMP_SUMMA, "
                       "(SELECT SUM(R.K_SUM) FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID "
                       "AND R.KONTO_NR = '2360'), (SELECT SUM(R.D_SUM) FROM KANDE_READ R WHERE "
                       "R.HEAD_ID = H.HEAD_ID AND R.KONTO_NR = '7010') FROM PUHK_TASU_ERALD E "
                       "JOIN KANDE_HEAD H ON H.HEAD_ID = E.KANDE_HEAD_ID"));
    ASSERT_EQ(posted.size(), 1) << seen(sindor).toStdString();
    EXPECT_EQ(posted[0][0].toInt(), 1);
    EXPECT_EQ(posted[0][1].toInt(), 0);
    EXPECT_EQ(posted[0][2].toInt(), 55);
    // The first accrual of a person charges the whole value of its days.
    EXPECT_NEAR(posted[0][4].toDouble(), posted[0][3].toDouble(), 0.005);
    EXPECT_NEAR(posted[0][5].toDouble(), posted[0][3].toDouble(), 0.005);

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
    const int worth
        = number(sindor, QStringLiteral("SELECT COUNT(*) FROM PUHK_TASU_ERALD WHERE PUHK_KOMP_SUMMA <> 0"));
    ASSERT_LT(worth, accruals);
    EXPECT_EQ(number(sindor,
                  QStringLiteral("SELECT COUNT(*) FROM PUHK_TASU_ERALD WHERE KANDE_HEAD_ID IS NOT NULL")),
        worth)
        << seen(sindor).toStdString();
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();

    // The demo stays as the other roads expect it.
    for (const QVariantList &r : sindor.companyRows(
             QStringLiteral("SELECT KANDE_HEAD_ID FROM PUHK_TASU_ERALD WHERE KANDE_HEAD_ID IS NOT NULL"))) {
        road::companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID = %1").arg(r[0].toInt()));
        road::companySql(QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(r[0].toInt()));
    }
    road::companySql(QStringLiteral("DELETE FROM PUHK_TASU_ERALD"));
    road::companySql(QStringLiteral("DELETE FROM ISIKU_ALGSALDOD WHERE ISIKU_ALGSALDO_ID = 900"));
}

} // namespace sindorroad::vacationaccrualsroad
