// The month's vacation-pay accruals from Sindor's menus on the demo company:
// a bookkeeper computes them for the period, opens "Puhkusetasu eraldised"
// and posts them; the journal then holds each accrual's entry on the
// reserve account.

#include "common/shell/owncontrols.h"
#include "payroll/mainwin/fmainpalk.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace sindorroad::vacationaccrualsroad
{
namespace
{

const QString kNovember = QStringLiteral("01.11.2026-30.11.2026");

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

    sindor.boxes().answer(QStringLiteral("OK"), choosePeriod(sindor, kNovember));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Arvuta perioodi puhkusetasu eraldised") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    const int accruals = number(sindor,
        QStringLiteral("SELECT COUNT(*) FROM PUHK_TASU_ERALD E JOIN PALGA_PERIOODID P ON P.P_PER_ID = E.P_PER_ID "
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

    // Every row of the list, none posted before.
    sindor.boxes().answer(QStringLiteral("Jah"));
    sindor.boxes().answer(QStringLiteral("Ei"));
    road::click(*window, QStringLiteral("Konteeri"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();

    const auto posted = sindor.companyRows(
        QStringLiteral("SELECT E.I_K_ID, H.STATE, H.PARITOLU, E.PUHK_KOMP_SUMMA, "
                       "(SELECT SUM(R.K_SUM) FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID "
                       "AND R.KONTO_NR = '2360') FROM PUHK_TASU_ERALD E "
                       "JOIN KANDE_HEAD H ON H.HEAD_ID = E.KANDE_HEAD_ID"));
    EXPECT_EQ(posted.size(), accruals) << seen(sindor).toStdString();
    for (const QVariantList &r : posted) {
        SCOPED_TRACE(r[0].toInt());
        EXPECT_EQ(r[1].toInt(), 0);
        EXPECT_EQ(r[2].toInt(), 55);
        // The first accrual of a person charges the whole value of its days.
        EXPECT_NEAR(r[4].toDouble(), r[3].toDouble(), 0.005);
    }
}

} // namespace sindorroad::vacationaccrualsroad
