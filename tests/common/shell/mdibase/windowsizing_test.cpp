/*
 * Checks how MDI children, grid columns and dialogs are sized and placed within the room they
 * have. The MDI tests create an area, show a window in it through ShowInMdiArea, let pending
 * events run and then compare the frame with the area's viewport. Running the events matters,
 * since Qt posts layout work and geometry read too early may be stale. Settings live in a
 * temporary folder, so a remembered place comes from the test itself.
 */
#include "common/shell/datasetgrid.h"
#include "common/shell/inifiles.h"
#include "common/shell/mdibaas.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// A grid of the given columns, each 100 pixels wide.
TDataSetGrid *sizingGrid(QWidget *parent, int columns)
{
    // The grid is the model's parent and deletes it. Widths are set after the model, because a
    // header without a model has no sections to resize.
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    auto *model = new QStandardItemModel(3, columns, grid);
    grid->setModel(model);
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, 100);
    return grid;
}

class TfmSizedList : public TfmMDIBaas
{
public:
    explicit TfmSizedList(int columns)
    {
        setWindowTitle(QStringLiteral("Arved"));
        // The columns are there before the window is shown, so its opening size can take them into
        // account.
        grid = sizingGrid(this, columns);
        ClientLayout()->addWidget(grid, 1);
    }
    TDataSetGrid *grid = nullptr;
};

// The header's length is the sum of its column widths. Three columns of 100 need a viewport at
// least 300 wide, or a part of them is scrolled out of sight.
bool showsAllColumns(const QTableView &grid)
{
    return grid.horizontalHeader()->length() <= grid.viewport()->width();
}

class WindowSizing : public testing::Test
{
protected:
    void SetUp() override
    {
        auto &env = MDIBaasEnvironment();
        // Starts from the defaults, so that nothing set by an earlier test has a say in the sizes.
        env = TMDIBaasEnvironment();
        env.SettingsFile = [this] { return ini(); };
    }
    void TearDown() override
    {
        // The order counts: windows are closed, their deferred deletes run, then the areas go, and
        // last the environment whose function captures this fixture.
        for (QMdiArea *area : areas)
            area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qDeleteAll(areas);
        MDIBaasEnvironment() = TMDIBaasEnvironment();
    }
    QString ini() const { return tmp.filePath(QStringLiteral("tolvarini.ini")); }
    // The area stays in the list until TearDown deletes it, so the reference is good for the whole
    // test. The size is the outer one; tests measure against the viewport, which may be smaller.
    QMdiArea &area(QSize size)
    {
        auto *area = new QMdiArea;
        area->resize(size);
        area->show();
        QApplication::processEvents();
        areas << area;
        return *area;
    }

    testsupport::TempDir tmp;
    QList<QMdiArea *> areas;
};

TEST_F(WindowSizing, AnMdiChildTakesItsColumnsWithinTheArea)
{
    struct Case {
        int columns;
        QSize areaSize;
        bool wholeArea; // the columns need more than the area has
    };
    // Thirty columns of 100 need 3000 pixels and get the full width of a 700 pixel area; three
    // need 300 and leave most of 1200 free.
    const Case cases[] = {
        { 30, { 700, 400 }, true },
        { 3, { 1200, 700 }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns);
        QMdiArea &mdi = area(c.areaSize);
        auto *window = new TfmSizedList(c.columns);
        QMdiSubWindow *frame = window->ShowInMdiArea(&mdi);
        QApplication::processEvents();
        const QRect room = mdi.viewport()->rect();
        EXPECT_TRUE(room.contains(frame->geometry())) << frame->width() << "x" << frame->height();
        if (c.wholeArea) {
            EXPECT_EQ(frame->width(), room.width());
        } else {
            // Wide enough for its three columns, and no wider than that.
            EXPECT_TRUE(showsAllColumns(*window->grid));
            // The 120 pixels leave room for what surrounds the columns: with a header 300 long the
            // frame must stay under 420.
            EXPECT_LT(frame->width(), window->grid->horizontalHeader()->length() + 120);
        }
    }
}

TEST_F(WindowSizing, ARememberedPlaceOffTheAreaIsBroughtIn)
{
    {
        // The block ends the life of this settings object before the window is opened.
        TIniFile settings(ini());
        // Left lies beyond the right edge of a 900 by 600 area, top lies above it and the height
        // is too large; the width alone fits.
        settings.WriteInteger(QStringLiteral("TfmMDIBaas"), QStringLiteral("FORMPOSLEFT"), 5000);
        settings.WriteInteger(QStringLiteral("TfmMDIBaas"), QStringLiteral("FORMPOSTOP"), -300);
        settings.WriteInteger(QStringLiteral("TfmMDIBaas"), QStringLiteral("FORMPOSWIDTH"), 420);
        settings.WriteInteger(QStringLiteral("TfmMDIBaas"), QStringLiteral("FORMPOSHEIGHT"), 2000);
    }
    QMdiArea &mdi = area({ 900, 600 });
    auto *window = new TfmMDIBaas;
    QMdiSubWindow *frame = window->ShowInMdiArea(&mdi);
    QApplication::processEvents();
    const QRect room = mdi.viewport()->rect();
    // The remembered width stays; the height and the place come within the area.
    EXPECT_EQ(frame->width(), 420);
    EXPECT_EQ(frame->height(), room.height());
    // QRect::right() is the last pixel inside, hence 419 and not 420. In a room 900 wide right()
    // is 899, the left edge becomes 480, and 480 + 420 ends exactly at 900.
    EXPECT_EQ(frame->geometry(), QRect(room.right() - 419, 0, 420, room.height()));
}

TEST_F(WindowSizing, ColumnsThatComeAfterTheWindowOpenedWidenIt)
{
    QMdiArea &mdi = area({ 1200, 700 });
    auto *window = new TfmMDIBaas;
    auto *grid = new TDataSetGrid(window);
    window->ClientLayout()->addWidget(grid, 1);
    QMdiSubWindow *frame = window->ShowInMdiArea(&mdi);
    QApplication::processEvents();
    // Measured while the grid has no model, as the baseline the widened frame must exceed.
    const int before = frame->width();

    // The report's query ran: eight columns of 100.
    auto *model = new QStandardItemModel(2, 8, grid);
    grid->setModel(model);
    for (int c = 0; c < 8; ++c)
        grid->setColumnWidth(c, 100);
    QApplication::processEvents();
    EXPECT_GT(frame->width(), before);
    EXPECT_TRUE(showsAllColumns(*grid));
    EXPECT_TRUE(mdi.viewport()->rect().contains(frame->geometry()));
}

TEST_F(WindowSizing, ColumnsShowTheirWholeCaptionsAndValuesButKeepAWidthTheWindowSet)
{
    // Each of the four columns stands for one case: a short caption, a long caption, a width set
    // by the window, and a value far too long.
    QMdiArea &mdi = area({ 1200, 700 });
    auto *window = new TfmMDIBaas;
    window->setWindowTitle(QStringLiteral("Pangaväljavõtte impordi valik"));
    auto *grid = new TDataSetGrid(window);
    window->ClientLayout()->addWidget(grid, 1);
    auto *model = new QStandardItemModel(0, 4, grid);
    model->setHorizontalHeaderLabels({ QStringLiteral("Nr"), QStringLiteral("Väljavõtte kuupäev"),
        QStringLiteral("Set"), QStringLiteral("Nimi") });
    grid->setModel(model);
    // Read before a width is changed; the later checks use it as their unit.
    const int normal = grid->horizontalHeader()->defaultSectionSize();
    // Set before the window is shown. This explicit width must survive both the opening and the
    // row added later.
    grid->setColumnWidth(2, 40);
    QMdiSubWindow *frame = window->ShowInMdiArea(&mdi);
    QApplication::processEvents();

    // A row that comes later widens the column it does not fit, up to three widths.
    model->appendRow(
        { new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("01.12.2026")),
            new QStandardItem(QStringLiteral("x")), new QStandardItem(QString(200, QLatin1Char('W'))) });
    QApplication::processEvents();
    const QHeaderView &columns = *grid->horizontalHeader();
    // Caption and value both fit, so the column is neither widened nor shrunk.
    EXPECT_EQ(columns.sectionSize(0), normal);
    EXPECT_GE(columns.sectionSize(1), columns.sectionSizeHint(1));
    EXPECT_EQ(columns.sectionSize(2), 40);
    // Two hundred wide letters would need far more, so this column stops at the limit: with a
    // normal width of 100 it would be 300.
    EXPECT_EQ(columns.sectionSize(3), 3 * normal);
    EXPECT_TRUE(showsAllColumns(*grid));
    // The title is not cut short either.
    QFont bold = frame->font();
    bold.setBold(true);
    EXPECT_GT(frame->width(), QFontMetrics(bold).horizontalAdvance(frame->windowTitle()));
}

TEST_F(WindowSizing, ADataSetsColumnsThatComeInRunsAreWidenedToTheirCaptionsOnceTheyStand)
{
    QMdiArea &mdi = area({ 1200, 700 });
    auto *window = new TfmMDIBaas;
    auto *grid = new TDataSetGrid(window);
    window->ClientLayout()->addWidget(grid, 1);
    db::MemTable table;
    for (const char *name : { "A", "B", "C", "D", "E" })
        table.addField(QString::fromLatin1(name), db::FieldType::Integer);
    // The module hides two neighbours and titles the rest with long captions.
    table.AfterOpen = [](db::DataSet &ds) {
        db::HideFields(ds, { "B", "C" });
        for (const char *name : { "A", "D", "E" })
            ds.FieldByName(QString::fromLatin1(name))->DisplayLabel
                = QStringLiteral("Väga pika pealkirjaga veerg ") + QLatin1String(name);
    };
    db::DataSetModel model;
    model.setDataSet(&table);
    grid->setModel(&model);
    window->ShowInMdiArea(&mdi);
    table.CreateDataSet();
    QApplication::processEvents();

    const QHeaderView &columns = *grid->horizontalHeader();
    ASSERT_EQ(columns.count(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(columns.sectionSize(c), columns.sectionSizeHint(c)) << c;

    // Shown again while the window stands: the two come back, widened too.
    table.FieldByName(QStringLiteral("B"))->DisplayLabel = QStringLiteral("Teine väga pikk pealkiri");
    table.FieldByName(QStringLiteral("B"))->Visible = true;
    table.FieldByName(QStringLiteral("C"))->Visible = true;
    // Changing Visible on a field is followed by this call to bring the columns in line. No events
    // run before the checks, so the widening must be finished when it returns. B comes back as
    // column 1, between A and C.
    model.syncColumns();
    ASSERT_EQ(columns.count(), 5);
    EXPECT_GE(columns.sectionSize(1), columns.sectionSizeHint(1));
    EXPECT_TRUE(showsAllColumns(*grid));
    // Table and model live on the stack while the window lasts until TearDown, so the grid lets go
    // of the model first.
    grid->setModel(nullptr);
}

TEST_F(WindowSizing, ADialogOpensCentredOverItsProgramAndWithinTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow program;
    program.menuBar()->addMenu(QStringLiteral("Süsteem"));
    program.setGeometry(100, 80, 900, 600);
    program.show();
    QApplication::processEvents();

    struct Case {
        const char *what;
        QSize contents;
    };
    const Case cases[] = { { "small", { 300, 200 } }, { "taller than the screen", { 500, 2000 } } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog(&program);
        auto *layout = new QVBoxLayout(&dialog);
        auto *body = new QWidget(&dialog);
        // The minimum height is capped at 300. With a minimum of 2000 the tall dialog could not be
        // shrunk to the screen, whatever the placing code did.
        body->setMinimumSize(c.contents.width(), std::min(c.contents.height(), 300));
        layout->addWidget(sizingGrid(&dialog, 2));
        layout->addWidget(body);
        dialog.resize(c.contents);
        QRect frame;
        {
            ui::ScriptedScope boxes;
            // The frame is measured from inside the modal run, while the dialog is on screen;
            // reject then ends that run so execModal can return.
            boxes->answerModal([&](QDialog &shown) {
                QApplication::processEvents();
                frame = shown.frameGeometry();
                shown.reject();
            });
            ui::execModal(&dialog);
        }
        // With the window manager's title bar under it, the frame fits the screen.
        const QRect outer(frame.topLeft(), frame.size() + QSize(0, ui::TitleBarRoom));
        EXPECT_TRUE(screen.contains(outer)) << outer.y() << "+" << outer.height();
        // A dialog almost as tall as the screen has to move to fit, so its vertical centre is
        // checked only when more than 10 pixels are spare. The tolerance of 2 absorbs rounding
        // when sizes are halved.
        if (outer.height() < screen.height() - 10) {
            EXPECT_LE(std::abs(outer.center().y() - program.frameGeometry().center().y()), 2);
        }
        EXPECT_LE(std::abs(outer.center().x() - program.frameGeometry().center().x()), 2);
    }
}

TEST(WindowSizingPlacement, ARectangleIsKeptInsideItsRoom)
{
    const QRect room(0, 0, 800, 600);
    // The right edge would be 700 + 200 = 900, which is 100 too far, so x drops to 600; the bottom
    // would be 650, which is 50 too far, so y drops to 500. The size is untouched.
    EXPECT_EQ(ui::keptInside(QRect(700, 550, 200, 100), room), QRect(600, 500, 200, 100));
    EXPECT_EQ(ui::keptInside(QRect(-50, -20, 200, 100), room), QRect(0, 0, 200, 100));
    EXPECT_EQ(ui::keptInside(QRect(100, 100, 200, 100), room), QRect(100, 100, 200, 100));
    // Larger than the room: its top-left corner is the room's.
    EXPECT_EQ(ui::keptInside(QRect(300, 300, 900, 700), room).topLeft(), QPoint(0, 0));
}

} // namespace
