// Designed reports from Norvic's "Aruanded" on the demo company: "Lao
// aruanded" offers the company's stock reports, the stock report by group
// and warehouse opens with its conditions into a window with one grid per
// level, and moving in a level makes the one below follow; "Kassa aruanded"
// has no description in the demo, so its chooser refuses OK.

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/support/road/road.h"
#include "warehouse/mainwin/fmainladu.h"
#include "warehouse/reports/designed/run/larumdi.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroads::designedreportsroad
{
namespace
{

const QString kStockReport = QStringLiteral("Laoseis gruppide ja ladude kaupa");

} // namespace

TEST(NorvicRoad, DesignedStockReportOpensWithItsLevelsAndCashReportsHaveNone)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    QStringList offered;
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Vali aruanne"));
        auto *grid = chooser.findChild<QAbstractItemView *>(QStringLiteral("DBGridFirma"));
        ASSERT_NE(grid, nullptr);
        offered = road::column(*grid, QStringLiteral("Aruande nimi"));
        EXPECT_TRUE(road::standOn(*grid, QStringLiteral("Aruande nimi"), kStockReport));
        EXPECT_EQ(grid->parentWidget()->parentWidget(),
            chooser.findChild<QTabWidget *>()->currentWidget()->parentWidget())
            << "the company's descriptions come first";
    });
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Aruande tingimused: ") + kStockReport);
        road::clickInto(dialog, QStringLiteral("Lõpukuupäev"));
        road::type(QStringLiteral("31.12.2026"));
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Lao aruanded") });
    road::settle(50);
    EXPECT_TRUE(offered.contains(kStockReport)) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Müük partnerite ja dokumentide kaupa")));
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();

    auto *window = qobject_cast<TfmLAruMDI *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), kStockReport + QStringLiteral(" kuni 31.12.2026"));
    EXPECT_EQ(window->lbAruParams->item(window->lbAruParams->count() - 1)->text().left(16),
        QStringLiteral("Esitusvaluuta : "));
    ASSERT_EQ(window->LevelCount(), 3);
    EXPECT_EQ(window->LevelTitles[0], QStringLiteral("Artikligrupp"));
    EXPECT_EQ(window->LevelTitles[1], QStringLiteral("Ladu"));
    EXPECT_EQ(window->LevelTitles[2], QStringLiteral("Artikkel"));
    QTableView *groups = window->LevelGrid(0);
    QTableView *stores = window->LevelGrid(1);
    const QStringList groupCodes = road::column(*groups, QStringLiteral("Kood"));
    ASSERT_GE(groupCodes.size(), 2) << "the demo keeps stock in more than one article group";
    EXPECT_FALSE(road::column(*window->LevelGrid(2), QStringLiteral("Kood")).isEmpty());

    // Another group's row: the warehouses below are read for that group.
    auto *storeLevel = dynamic_cast<db::Query *>(DataSetOfGrid(stores));
    ASSERT_NE(storeLevel, nullptr);
    ASSERT_TRUE(road::standOn(*groups, QStringLiteral("Kood"), groupCodes.last()));
    road::settle(50);
    const QString chosen = DataSetOfGrid(groups)->FieldByName(QStringLiteral("KOOD"))->AsString().trimmed();
    EXPECT_EQ(storeLevel->ParamByName(QStringLiteral("PARAMETER0")).AsString().trimmed(), chosen);
    EXPECT_TRUE(storeLevel->Active());

    window->FrameWindow()->close();
    road::settle(50);
    EXPECT_EQ(qobject_cast<TfmLAruMDI *>(norvic.activeWindow()), nullptr);

    // No cash description in the demo: OK on the empty list is refused and
    // the chooser stays until it is cancelled.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"),
        [](QWidget &chooser) { EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Vali aruanne")); });
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("Loobu"));
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Kassa aruanded") });
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_TRUE(norvic.boxes().seenTexts().contains(QStringLiteral("Viga: Puudub valitud aruanne")))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(qobject_cast<TfmLAruMDI *>(norvic.activeWindow()), nullptr);
}

} // namespace norvicroads::designedreportsroad
