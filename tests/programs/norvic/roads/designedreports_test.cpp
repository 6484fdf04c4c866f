// Designed reports from Norvic's "Aruanded" on the demo company: "Lao
// aruanded" offers the company's stock reports first; the stock report by
// group and warehouse opens with its conditions into a window with one grid
// per level; the sales report by partner and document makes its document
// level follow the partner chosen above it, and a double click on a
// document opens it. "Kassa aruanded" has no description in the demo, so
// its chooser refuses OK.

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/reports/designed/run/larumdi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroads::designedreportsroad
{
namespace
{

const QString kStockReport = QStringLiteral("Laoseis gruppide ja ladude kaupa");
const QString kSalesReport = QStringLiteral("Müük partnerite ja dokumentide kaupa");

// "Aruanded" → "Lao aruanded": the report chosen by its name, the period
// ending on the last day of 2026; the result window, or null.
TfmLAruMDI *openStockReport(road::Norvic &norvic, const QString &name)
{
    QStringList offered;
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Vali aruanne"));
        auto *grid = chooser.findChild<QAbstractItemView *>(QStringLiteral("DBGridFirma"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(chooser.findChild<QTabWidget *>()->currentWidget(), grid)
            << "the company's reports come first";
        offered = road::column(*grid, QStringLiteral("Aruande nimi"));
        EXPECT_TRUE(road::standOn(*grid, QStringLiteral("Aruande nimi"), name));
    });
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Aruande tingimused: ") + name);
        road::clickInto(dialog, QStringLiteral("Lõpukuupäev"));
        road::type(QStringLiteral("31.12.2026"));
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Lao aruanded") });
    road::settle(50);
    EXPECT_TRUE(offered.contains(kStockReport) && offered.contains(kSalesReport))
        << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    auto *window = qobject_cast<TfmLAruMDI *>(norvic.activeWindow());
    if (window) {
        EXPECT_EQ(window->windowTitle(), name + QStringLiteral(" kuni 31.12.2026"));
    }
    return window;
}

} // namespace

TEST(NorvicRoad, DesignedStockReportsOpenWithTheirLevelsAndCashReportsHaveNone)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    TfmLAruMDI *stock = openStockReport(norvic, kStockReport);
    EXPECT_NE(stock, nullptr);
    if (stock) {
        EXPECT_TRUE(stock->lbAruParams->item(stock->lbAruParams->count() - 1)
                        ->text()
                        .startsWith(QStringLiteral("Esitusvaluuta : ")));
        EXPECT_EQ(stock->LevelCount(), 3);
        EXPECT_EQ(stock->LevelTitles[0], QStringLiteral("Artikligrupp"));
        EXPECT_EQ(stock->LevelTitles[1], QStringLiteral("Ladu"));
        EXPECT_EQ(stock->LevelTitles[2], QStringLiteral("Artikkel"));
        EXPECT_FALSE(road::column(*stock->LevelGrid(0), QStringLiteral("Kood")).isEmpty());
        if (stock->LevelCount() == 3) {
            EXPECT_FALSE(road::column(*stock->LevelGrid(2), QStringLiteral("Kood")).isEmpty());
        }

        // As PDF: the file first, then the print setup, then one band per
        // level under the report's title.
        testsupport::TempDir folder;
        const QString pdf = folder.filePath(QStringLiteral("laoseis.pdf"));
        norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
        QString setupTitle;
        norvic.boxes().answer(
            QStringLiteral("OK"), [&](QWidget &setup) { setupTitle = setup.windowTitle(); });
        road::windowMenu(
            *stock, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
        EXPECT_TRUE(road::waitFor([&] {
            QFile f(pdf);
            return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
        })) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(setupTitle, QStringLiteral("Printimise seaded"));
        const QString printed = road::pdfText(pdf);
        EXPECT_TRUE(printed.contains(QStringLiteral("Kuupäev: kuni 31.12.2026"))) << printed.toStdString();

        stock->FrameWindow()->close();
        road::settle(50);
    }

    // Another partner's row: the documents below are read for that partner.
    TfmLAruMDI *sales = openStockReport(norvic, kSalesReport);
    ASSERT_NE(sales, nullptr);
    ASSERT_EQ(sales->LevelCount(), 2);
    QTableView *partners = sales->LevelGrid(0);
    const QStringList partnerCodes = road::column(*partners, QStringLiteral("Kood"));
    ASSERT_GE(partnerCodes.size(), 2) << "the demo sells to more than one partner";
    auto *documents = dynamic_cast<db::Query *>(DataSetOfGrid(sales->LevelGrid(1)));
    ASSERT_NE(documents, nullptr);
    ASSERT_TRUE(road::standOn(*partners, QStringLiteral("Kood"), partnerCodes.last()));
    road::settle(50);
    const QString chosen = DataSetOfGrid(partners)->FieldByName(QStringLiteral("KOOD"))->AsString().trimmed();
    EXPECT_EQ(documents->ParamByName(QStringLiteral("PARAMETER0")).AsString().trimmed(), chosen);
    EXPECT_TRUE(documents->Active());
    EXPECT_FALSE(documents->IsEmpty());

    // A double click on a document row opens that warehouse document.
    QTableView *documentGrid = sales->LevelGrid(1);
    if (!documents->IsEmpty()) {
        const int head = documents->FieldByName(QStringLiteral("KOOD"))->AsInteger();
        EXPECT_EQ(norvic.main().DocRouter().FindDocWindow(2, head, false), nullptr);
        const QPoint at
            = documentGrid->visualRect(documentGrid->model()->index(documents->RecNo(), 0)).center();
        for (const QEvent::Type type :
            { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick }) {
            QMouseEvent event(type, at, documentGrid->viewport()->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(documentGrid->viewport(), &event);
        }
        road::settle(100);
        warehouse::TLaduDocWindow *opened = norvic.main().DocRouter().FindDocWindow(2, head, false);
        ASSERT_NE(opened, nullptr) << head;
        EXPECT_EQ(opened->HeadId(), head);
        auto *frame = qobject_cast<QMdiSubWindow *>(opened->Widget()->parentWidget());
        ASSERT_NE(frame, nullptr);
        frame->close();
        road::settle(50);
    }
    sales->FrameWindow()->close();
    road::settle(50);
    EXPECT_EQ(qobject_cast<TfmLAruMDI *>(norvic.activeWindow()), nullptr);

    // No cash description in the demo: OK on the empty list is refused and
    // the chooser stays until it is cancelled.
    norvic.boxes().clearSeen();
    bool stayed = false;
    norvic.boxes().handle([&](QWidget &chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Vali aruanne"));
        road::click(chooser, QStringLiteral("OK"));
        stayed = chooser.isVisible();
        road::click(chooser, QStringLiteral("Loobu"));
    });
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Kassa aruanded") });
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(norvic.boxes().seenTexts().contains(QStringLiteral("Viga: Puudub valitud aruanne")))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(qobject_cast<TfmLAruMDI *>(norvic.activeWindow()), nullptr);
}

} // namespace norvicroads::designedreportsroad
