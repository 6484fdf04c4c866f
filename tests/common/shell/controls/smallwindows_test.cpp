/*
 * Builds wheel turns by hand, sends them through RouteMouseWheel and checks which control moves,
 * then checks the splash window and the about box. The handled flag starts as false for each turn,
 * so a true result comes from the routing alone. The wheel tests need a shown window that the
 * platform finds under a screen point, and they skip themselves where it finds none. The window
 * tests work on shared state: the fmSplash pointer, the static hooks of TAboutBox and
 * ProductSettings.
 */
#include "common/shell/smallwindows.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/memtable.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

// A form of the test's own: a grid over ten rows next to a focused edit.
struct WheelForm {
    // Declared before the model and so destroyed after it, which keeps the table alive for as long
    // as the model works on it.
    db::MemTable table;
    QWidget form;
    QLineEdit *edit = new QLineEdit(&form);
    QTableView *grid = new QTableView(&form);
    db::DataSetModel model;
    WheelForm()
    {
        table.addField(QStringLiteral("NR"), db::FieldType::Integer);
        table.CreateDataSet();
        for (int i = 0; i < 10; ++i) {
            table.Append();
            table.FieldByName(QStringLiteral("NR"))->setAsInteger(i);
            table.Post();
        }
        // After the appends the cursor stands on the last row. Going back gives every test the
        // same start: RecNo counts from 0 here, so one turn down gives 1.
        table.First();
        model.setDataSet(&table);
        grid->setModel(&model);
        auto *layout = new QHBoxLayout(&form);
        layout->addWidget(edit);
        layout->addWidget(grid);
        form.resize(400, 300);
        form.move(50, 50);
        form.show();
        QApplication::setActiveWindow(&form);
        // The edit takes the focus so that a grid that moves was picked by the pointer and not by
        // the focus.
        edit->setFocus();
        grid->setCurrentIndex(model.index(0, 0));
    }
    // A wheel turn over the middle of the grid's rows, as the application sees it.
    bool turn(bool down)
    {
        QWidget *target = grid->viewport();
        const QPoint local(20, 10);
        // An angle of 120 is one notch of a common wheel, and a negative one turns down. The pixel
        // delta stays null, as for a wheel without fine scrolling.
        QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, down ? -120 : 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        bool handled = false;
        RouteMouseWheel(&wheel, handled);
        return handled;
    }
};

} // namespace

TEST(MouseWheel, TurnOverAnInactiveGridMovesItsRecordNotTheFocusedEdit)
{
    WheelForm f;
    // The expectations below hold only if this screen point really belongs to the grid's viewport,
    // so the test asks the platform first.
    if (QApplication::widgetAt(f.grid->viewport()->mapToGlobal(QPoint(20, 10))) != f.grid->viewport())
        GTEST_SKIP() << "the platform finds no widget under a point";
    f.edit->setText(QStringLiteral("abc"));
    EXPECT_TRUE(f.turn(true));
    EXPECT_EQ(f.table.RecNo(), 1);
    EXPECT_TRUE(f.turn(true));
    // The record goes 0, 1, 2 and back to 1, so both directions are seen to move by one.
    EXPECT_TRUE(f.turn(false));
    EXPECT_EQ(f.table.RecNo(), 1);
    EXPECT_TRUE(f.edit->hasFocus());
    EXPECT_EQ(f.edit->text(), QStringLiteral("abc"));
}

TEST(MouseWheel, ReadOnlyGridMovesItsSelectionLikeArrowKeys)
{
    WheelForm f;
    if (QApplication::widgetAt(f.grid->viewport()->mapToGlobal(QPoint(20, 10))) != f.grid->viewport())
        GTEST_SKIP() << "the platform finds no widget under a point";
    // Without edit triggers the check is on the view's current index, which starts at row 0
    // through the form's constructor.
    f.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(f.turn(true));
    EXPECT_EQ(f.grid->currentIndex().row(), 1);

    // A form that handles the wheel itself gets it unchanged.
    f.form.setProperty("OwnMouseWheel", true);
    EXPECT_FALSE(f.turn(true));
    EXPECT_EQ(f.grid->currentIndex().row(), 1);

    // A grid without an open dataset is left alone.
    f.form.setProperty("OwnMouseWheel", false);
    // The property is off again by now, so the closed table alone explains the false result.
    f.table.Close();
    EXPECT_FALSE(f.turn(true));
}

namespace
{

// A wheel turn over a point of a widget, as the application sees it.
bool turnOver(QWidget *target, const QPoint &local, bool down, const TWheelCase &ownCase)
{
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    bool handled = false;
    // The third argument is the program's own case, which WheelForm::turn leaves out to test the
    // shared cases by themselves.
    RouteMouseWheel(&wheel, handled, ownCase);
    return handled;
}

} // namespace

// A program's own case comes before the memos and the plain controls: in a
// print preview the page moves by the program's step, wherever the pointer
// is in the window; elsewhere the shared cases go on.
TEST(MouseWheel, APreviewsPageMovesByTheProgramsStepAndOtherWindowsKeepTheSharedCases)
{
    report::Report printed;
    printed.ShowProgress = false;
    printed.AddBand(report::BandType::Summary)->Add<report::Label>()->Caption = QStringLiteral("Kokku 1,00");
    printed.Prepare();
    report::PreviewWindow preview(printed);
    // A doubled zoom in a low window makes the page taller than the view, which gives the scroll
    // bar a range to move in.
    preview.SetZoom(200);
    preview.move(50, 50);
    preview.resize(500, 300);
    preview.show();
    QApplication::setActiveWindow(&preview);
    auto *area = preview.findChild<QScrollArea *>();
    ASSERT_TRUE(area);
    QWidget *page = area->widget();
    // A point of the view, which the page passes under as it moves.
    const QPoint onPage = page->mapFromGlobal(area->viewport()->mapToGlobal(QPoint(30, 30)));
    if (QApplication::widgetAt(page->mapToGlobal(onPage)) != page)
        GTEST_SKIP() << "the platform finds no widget under a point";
    QScrollBar *bar = area->verticalScrollBar();
    // The turns below reach 100 at most. A range above 150 makes sure that no step is cut short at
    // the end of the bar.
    ASSERT_GT(bar->maximum(), 150);
    bar->setValue(0);
    // A case gets the control under the pointer and the direction, and its result tells whether it
    // dealt with the turn.
    const TWheelCase by50 = [](QWidget *control, bool up) { return ScrollPrintPreview(control, up, 50); };

    const QPoint atView = area->viewport()->mapToGlobal(QPoint(30, 30));
    // The point is fixed on the screen while the page slides under it, so its place on the page is
    // worked out anew for each turn: after a step of 50 it lies 50 further down the page.
    const auto overPage = [&](bool down) { return turnOver(page, page->mapFromGlobal(atView), down, by50); };
    EXPECT_TRUE(overPage(true));
    EXPECT_EQ(bar->value(), 50);
    EXPECT_TRUE(overPage(true));
    EXPECT_EQ(bar->value(), 100);
    EXPECT_TRUE(overPage(false));
    EXPECT_EQ(bar->value(), 50);
    // Over the tools the page moves too, and the page stays where it is.
    EXPECT_TRUE(turnOver(preview.btZoomIn, QPoint(3, 3), true, by50));
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(preview.CurrentPage(), 0);
    EXPECT_EQ(preview.Zoom(), 200);

    // A memo of a window that is no preview scrolls by its line as before.
    QWidget form;
    auto *memo = new QPlainTextEdit(&form);
    auto *edit = new QLineEdit(&form);
    auto *layout = new QHBoxLayout(&form);
    layout->addWidget(edit);
    layout->addWidget(memo);
    QStringList lines;
    // Far more lines than the low window can show, so the memo has room to scroll.
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    form.move(50, 400);
    form.resize(300, 150);
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    memo->verticalScrollBar()->setValue(0);
    QWidget *text = memo->viewport();
    if (QApplication::widgetAt(text->mapToGlobal(QPoint(10, 10))) != text)
        GTEST_SKIP() << "the platform finds no widget under a point";
    EXPECT_TRUE(turnOver(text, QPoint(10, 10), true, by50));
    // One step of the memo's own bar and not 50: the program's case declined the turn and the
    // shared case took it.
    EXPECT_EQ(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->singleStep());
    EXPECT_FALSE(ScrollPrintPreview(text, true, 50));
}

TEST(SmallWindows, SplashProcessesEventsOnlyOnChangeAndClearsItsVariable)
{
    fmSplash = new TfmSplash;
    EXPECT_EQ(fmSplash->lblAction->text(), QStringLiteral("Teostan versiooniuuendust, palun oodake..."));
    EXPECT_TRUE(fmSplash->lblAction->font().italic());
    fmSplash->show();
    fmSplash->SetProgress(10);
    // The same value again must not cause a second round of event processing, so the count below
    // stays at 1.
    fmSplash->SetProgress(10);
    EXPECT_EQ(fmSplash->ProcessedEventRounds, 1);
    EXPECT_EQ(fmSplash->ProgressBar1->value(), 10);
    QPointer<TfmSplash> watch = fmSplash;
    fmSplash->close();
    // Deletion after close is posted as an event. No event loop runs here, so the event is
    // delivered by hand; without this the guarded pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(fmSplash, nullptr);
}

TEST(SmallWindows, AboutBoxLinks)
{
    QList<QUrl> opened;
    const auto previous = TAboutBox::OpenUrl;
    // The hook records the address and opens nothing. It refers to a local list, so it is valid
    // only while this test runs.
    TAboutBox::OpenUrl = [&](const QUrl &url) {
        opened << url;
        return true;
    };
    int histories = 0;
    TAboutBox::VersionText = [] { return QStringLiteral("5.2.1"); };
    TAboutBox::ShowVersionHistory = [&] { ++histories; };
    ProductSettings().ManualsUrl.clear();
    {
        TAboutBox box;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Info"));
        EXPECT_EQ(box.Version->text(), QStringLiteral("Versioon 5.2.1"));
        // The box is never shown, so isVisible would be false either way. isVisibleTo tells
        // whether the label would appear along with its box.
        EXPECT_FALSE(box.lblManuals->isVisibleTo(&box));
        QTest::mouseClick(box.Version, Qt::LeftButton);
        QTest::mouseClick(box.lblEMail, Qt::LeftButton);
        EXPECT_EQ(histories, 1);
        // One entry after two clicks: the version label called the history hook and opened no
        // address. The assertion also keeps front() off an empty list.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.front().toString(), QStringLiteral("mailto:") + ProductSettings().SupportEmail);
    }
    ProductSettings().ManualsUrl = QStringLiteral("https://juhend.example/");
    // A second box is built after the setting has changed, and this one offers the manuals link.
    TAboutBox box;
    EXPECT_TRUE(box.lblManuals->isVisibleTo(&box));
    EXPECT_EQ(box.lblManuals->toolTip(), QStringLiteral("https://juhend.example/"));
    box.lblManualsClick();
    EXPECT_EQ(opened.last().toString(), QStringLiteral("https://juhend.example/"));
    ProductSettings().ManualsUrl.clear();
    TAboutBox::OpenUrl = previous;
    TAboutBox::VersionText = nullptr;
    TAboutBox::ShowVersionHistory = nullptr;
}
