// Roads of a user who starts Rastel on the demo, signs in and looks at the
// company's registers.

#include "common/dbcore/maindata.h"
#include "programs/rastel/mainwin/fmain.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace
{

using road::Rastel;

// Signs in to the demo company and compares what the windows show with what is expected of them.
// The first test looks at the main window's title and the boxes met on the way in, the second
// compares the chart of accounts on screen with the database.
TEST(RastelRoad, SignInAndChooseTheCompany)
{
    Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    EXPECT_EQ(dmTolvarMainData->CompanyCode.trimmed(), QStringLiteral("DEMO1"));
    EXPECT_TRUE(rastel.main().windowTitle().startsWith(QStringLiteral("DEMO1-")))
        << rastel.main().windowTitle().toStdString();
    // The sign-in dialog and the chooser, nothing else.
    ASSERT_EQ(rastel.boxes().seen().size(), 2);
    EXPECT_EQ(rastel.boxes().seen()[0].windowClass, QStringLiteral("TfTolvarPasword"));
}

TEST(RastelRoad, TheChartListShowsEveryAccountAndFindsOneByItsNumber)
{
    Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QStringList accounts;
    for (const QVariantList &row :
        rastel.companyRows(QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN ORDER BY KONTO_NR")))
        accounts << row[0].toString().trimmed();
    // Guards against an empty chart, where the comparison of the full list would prove nothing.
    ASSERT_GT(accounts.size(), 2);
    QStringList shown, filtered;
    rastel.boxes().handle([&](QWidget &list) {
        const auto grids = road::views(list);
        ASSERT_FALSE(grids.isEmpty());
        QAbstractItemView &grid = *grids.first();
        // Waits up to three seconds for the rows; if they don't come, the comparison of the lists
        // fails later.
        road::waitFor([&] { return grid.model() && grid.model()->rowCount() >= accounts.size(); }, 3000);
        shown = road::column(grid, QStringLiteral("KontoNr"));
        // The number field finds the account of that number.
        road::clickInto(list, QStringLiteral("Nr"));
        road::type(QStringLiteral("4000"));
        road::press(Qt::Key_Return);
        road::settle(300);
        filtered = road::column(grid, QStringLiteral("KontoNr"));
        list.close();
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Kontoplaan") });
    for (QString &nr : shown)
        nr = nr.trimmed();
    // Compares the order too, so the grid must be sorted by number like the query.
    EXPECT_EQ(shown, accounts);
    for (QString &nr : filtered)
        nr = nr.trimmed();
    // Exactly one row may remain: a longer number that merely starts with 4000 would fail here.
    EXPECT_EQ(filtered, QStringList { QStringLiteral("4000") });
}

} // namespace
