/*
 * Opens small Qt windows, most of them with a planted defect, and checks that road::surfaceFaults
 * names that defect, or that an acceptable window gives an empty list. faultsOf shows a window,
 * lets it settle and returns the complaints; hasFault then searches them for a piece of text.
 * GoodDialog is the faultless starting point, so a test that spoils one property of it knows where
 * a new complaint comes from. The last test runs a road::SurfaceWatch instead, which reports
 * through gtest failures.
 */
#include "tests/support/road/surface.h"

#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/accelerators.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{

// The faults of a window once it has shown and laid itself out.
QStringList faultsOf(QWidget &window)
{
    window.show();
    // qWait runs the event loop, so pending show, layout and paint events are handled before any
    // geometry is read. The window stays open afterwards, which lets a test change it and call
    // this again.
    QTest::qWait(20);
    return road::surfaceFaults(window);
}

::testing::AssertionResult hasFault(const QStringList &faults, const QString &part)
{
    // A case-sensitive substring match, so callers can quote just the telling part of a message.
    // An empty list is a failure whatever the part.
    for (const QString &f : faults)
        if (f.contains(part)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no fault with \"" << part.toStdString()
                                         << "\" among: " << faults.join(QStringLiteral(" | ")).toStdString();
}

// A small dialog laid out as the program's forms are, with nothing wrong.
struct GoodDialog : QDialog {
    QLabel *label;
    QLineEdit *edit;
    QTableView *grid;
    // Two columns, matching the two header captions set below. setModel takes no ownership: the
    // model lives and dies with the dialog, while the widgets are deleted as its children.
    QStandardItemModel model { 2, 2 };
    QPushButton *ok;
    GoodDialog()
    {
        setWindowTitle(QStringLiteral("Panga viited"));
        auto *layout = new QVBoxLayout(this);
        auto *row = new QHBoxLayout;
        label = new QLabel(QStringLiteral("Kuupäev:"), this);
        edit = new QLineEdit(QStringLiteral("28.12.2026"), this);
        // Keeps room for the whole date; tests that need a cut-off value lower this again.
        edit->setMinimumWidth(120);
        row->addWidget(label);
        row->addWidget(edit);
        layout->addLayout(row);
        model.setHorizontalHeaderLabels({ QStringLiteral("Panga viide"), QStringLiteral("Summa") });
        grid = new QTableView(this);
        grid->setModel(&model);
        layout->addWidget(grid);
        ok = new QPushButton(QStringLiteral("Loobu"), this);
        layout->addWidget(ok);
        // At 200,100 this size ends near 620,400, well inside a 1366×768 screen with space above
        // for the title bar.
        resize(420, 300);
        move(200, 100);
    }
};

TEST(SurfaceCheck, AWellMadeWindowShowsNoFault)
{
    GoodDialog dialog;
    // The control for the other tests: a complaint about the untouched dialog would also turn up
    // in every test that expects an empty list from it.
    EXPECT_EQ(faultsOf(dialog), QStringList());
}

TEST(SurfaceCheck, AWindowMustFitTheScreenWithItsTitleBar)
{
    // Each rectangle breaks one limit: 1500 is wider than 1366; 750 is under 768 but leaves just
    // 18 pixels for the title bar; 400×300 would fit, but from y 600 it reaches 900.
    struct Case {
        const char *what;
        QRect geometry;
        const char *fault;
    } cases[] = {
        { "too wide", QRect(0, 0, 1500, 300), "does not fit a screen of 1366×768" },
        { "too tall with its title bar", QRect(0, 0, 600, 750), "does not fit a screen" },
        { "off the bottom", QRect(200, 600, 400, 300), "lies partly off the screen" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GoodDialog dialog;
        // setGeometry places the area inside the frame, so the title bar comes on top of the given
        // height. It replaces the size and position from the constructor.
        dialog.setGeometry(c.geometry);
        EXPECT_TRUE(hasFault(faultsOf(dialog), QString::fromUtf8(c.fault)));
    }
}

TEST(SurfaceCheck, AnMdiChildLiesInsideTheAreaAndIsNoSmallerThanItsContents)
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    auto *contents = new GoodDialog;
    // Clears the dialog window type so that the form can sit as a plain child; addSubWindow then
    // reparents it, which is why it is created without a parent.
    contents->setWindowFlags(Qt::Widget);
    contents->setMinimumSize(0, 0);
    QMdiSubWindow *sub = area->addSubWindow(contents);
    sub->show();
    // Set after show, so that it overrides the place the area chose. The left edge is 60 pixels
    // outside the area, while 500×400 would otherwise fit.
    sub->setGeometry(-60, 0, 500, 400);
    EXPECT_TRUE(hasFault(faultsOf(*sub), QStringLiteral("lies outside the program's window area")));
    // Now fully inside the area, so position is no longer at fault. The edit alone asks for a
    // width of 120 and has a label beside it.
    sub->setGeometry(10, 10, 120, 90);
    EXPECT_TRUE(hasFault(faultsOf(*sub), QStringLiteral("opens smaller than its contents")));
}

TEST(SurfaceCheck, ADialogOpensOverItsProgramNotOverItsMenus)
{
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("Kanded"));
    main.setCentralWidget(new QWidget);
    main.setGeometry(0, 0, 1000, 700);
    main.show();
    // Declared after its parent so that it is destroyed first; in the other order the main window
    // would delete an object on the stack.
    QDialog dialog(&main);
    dialog.setWindowTitle(QStringLiteral("Määra aruanne"));
    // Shares its top left corner with the main window, so it covers the start of the menu bar.
    dialog.setGeometry(0, 0, 300, 200);
    EXPECT_TRUE(hasFault(faultsOf(dialog), QStringLiteral("opens over the menu bar")));
}

TEST(SurfaceCheck, NothingIsDrawnOverItsSiblingOrOutsideItsParent)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Artikkel"));
    dialog.setGeometry(100, 100, 400, 300);
    auto *tabs = new QLabel(QStringLiteral("Põhiandmed"), &dialog);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setGeometry(10, 10, 200, 40);
    auto *panel = new QLabel(QStringLiteral("Lisaomadused"), &dialog);
    panel->setObjectName(QStringLiteral("panel"));
    // Covers x 20–220 and y 20–60 against 10–210 and 10–50 for tabs, an overlap of 190×30. Later
    // siblings stack on top, so panel is the one reported as drawn over tabs.
    panel->setGeometry(20, 20, 200, 40);
    auto *button = new QPushButton(QStringLiteral("Sulge"), &dialog);
    button->setObjectName(QStringLiteral("btSulge"));
    // The right edge is 350 + 100 = 450 in a dialog 400 wide; the bottom, 280, is still within
    // 300.
    button->setGeometry(350, 250, 100, 30);
    const QStringList faults = faultsOf(dialog);
    EXPECT_TRUE(hasFault(faults, QStringLiteral("panel: is drawn over tabs")));
    EXPECT_TRUE(hasFault(faults, QStringLiteral("btSulge: lies outside")));
}

TEST(SurfaceCheck, HeadersAndLabelsAreCaptionsNotFieldNames)
{
    // Shape alone does not decide: KONTO is a fault while KM and IBAN are not, and ArtikliNimi
    // passes although PartneriKontoNr, written the same way, fails.
    struct Case {
        const char *header;
        bool fault;
    } cases[] = {
        { "PANGA_VIIDE", true },
        { "KONTO", true },
        { "PartneriKontoNr", true },
        { "ArtikliNimi", false }, // as the program's description titles it
        { "invoiceId", true },
        { "transactions20", true },
        { "Panga viide", false },
        { "KM", false },
        { "IBAN", false },
        { "Summa EUR", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header);
        GoodDialog dialog;
        dialog.model.setHorizontalHeaderLabels({ QString::fromUtf8(c.header), QStringLiteral("Summa") });
        const QStringList faults = faultsOf(dialog);
        // The result converts to bool, so one line checks both the rows that must be reported and
        // those that must not.
        EXPECT_EQ(hasFault(faults, QStringLiteral("headed by a field name")), c.fault)
            << faults.join('|').toStdString();
    }
    // A label may show a value in capitals (a user's name), never a field's name.
    GoodDialog dialog;
    dialog.label->setText(QStringLiteral("RAAMATUPIDAJA"));
    EXPECT_EQ(faultsOf(dialog), QStringList());
    // The underscore makes the difference from the capitals accepted above.
    dialog.label->setText(QStringLiteral("ART_KOOD:"));
    EXPECT_TRUE(hasFault(faultsOf(dialog), QStringLiteral("the label is a field name: ART_KOOD")));
}

TEST(SurfaceCheck, AnAcceleratorMarkIsAnUnderlinedKeyNeverACharacterOnScreen)
{
    // QLabel turns "&F" into an underlined F when it has a buddy; without one it draws the
    // ampersand as it stands. The same text can therefore be right bound and wrong unbound.
    struct Case {
        const char *label;
        bool bound;
        bool fault;
        bool value = false;
    } cases[] = {
        { "&Filter:", false, true }, { "&Filter:", true, false }, { "Kokku &valuutad:", false, true },
        { "Müük && ost:", false, true }, // shown with both marks
        { "Müük && ost:", true, false }, // shown as one "&"
        { "Smith & Co", false, false }, // a value with its own character
        { "A&B OÜ", false, false, true }, // a name read from the books
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.bound ? " bound" : " unbound"));
        GoodDialog dialog;
        dialog.label->setText(QString::fromUtf8(c.label));
        dialog.label->setProperty(ui::ValueLabelProperty, c.value);
        if (c.bound) dialog.label->setBuddy(dialog.edit);
        const QStringList faults = faultsOf(dialog);
        EXPECT_EQ(hasFault(faults, QStringLiteral("on screen")), c.fault) << faults.join('|').toStdString();
    }
    // A column's caption and a window's title show their text as it is.
    GoodDialog headed;
    headed.model.setHorizontalHeaderLabels({ QStringLiteral("&Summa"), QStringLiteral("Panga viide") });
    // Columns are counted from 1 in the message: this is the model's section 0.
    EXPECT_TRUE(hasFault(faultsOf(headed), QStringLiteral("column 1 is headed \"&Summa\"")));
    GoodDialog titled;
    titled.setWindowTitle(QStringLiteral("&Pangad"));
    EXPECT_TRUE(hasFault(faultsOf(titled), QStringLiteral("the title shows \"&P\"")));
}

TEST(SurfaceCheck, ADateOrNumberFieldShowsItsWholeValue)
{
    for (const char *value : { "28.12.2026", "1 234 567,89" }) {
        SCOPED_TRACE(value);
        GoodDialog dialog;
        dialog.edit->setText(QString::fromUtf8(value));
        dialog.edit->setMinimumWidth(0);
        // Pins the minimum and maximum width together, so the layout cannot stretch the field back
        // to fit its text.
        dialog.edit->setFixedWidth(40);
        EXPECT_TRUE(hasFault(faultsOf(dialog), QStringLiteral("shows only part of")));
    }
    // A name cut short is the user's to scroll; a date or amount is not.
    GoodDialog dialog;
    dialog.edit->setText(QStringLiteral("Põhjala Ehitus AS"));
    dialog.edit->setMinimumWidth(0);
    dialog.edit->setFixedWidth(40);
    // The same 40 pixels as above, yet no complaint: what the text holds decides, not the width.
    EXPECT_EQ(faultsOf(dialog), QStringList());
}

TEST(SurfaceCheck, EnglishWordsAreFoundWhereTheUserReadsThem)
{
    // Covers an accelerator mark inside a word, a month abbreviation and an English word after a
    // neutral one. "Dokument" and "Filter" guard against flagging words that merely resemble or
    // equal English ones.
    struct Case {
        const char *text;
        bool fault;
    } cases[] = {
        { "&Cancel", true },
        { "Folder", true },
        { "28 Dec 2026", true },
        { "PDF document", true },
        { "&Loobu", false },
        { "Dokument", false },
        { "Filter", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        GoodDialog dialog;
        dialog.ok->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(hasFault(faultsOf(dialog), QStringLiteral("is in English")), c.fault);
    }
    // The sign-in dialog is titled so by the program's own description.
    GoodDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Login: Tolvar Finants"));
    EXPECT_EQ(faultsOf(dialog), QStringList());
}

TEST(SurfaceCheck, APreviewShowsAPageWithText)
{
    report::Report empty;
    empty.PrintIfEmpty = false;
    empty.ShowProgress = false;
    report::PreviewWindow none(empty);
    none.move(100, 50);
    const QStringList nothing = faultsOf(none);
    // Either message will do, for a preview without pages or with an empty one. Joining them with
    // || yields a plain bool, so a failure here does not print the fault list.
    EXPECT_TRUE(hasFault(nothing, QStringLiteral("the preview has no pages"))
        || hasFault(nothing, QStringLiteral("shows no text")));

    report::Report blank;
    blank.ShowProgress = false;
    // A band with nothing in it: the report has content to prepare but no text to show.
    blank.AddBand(report::BandType::Summary);
    blank.Prepare();
    report::PreviewWindow white(blank);
    white.move(100, 50);
    white.resize(800, 600);
    EXPECT_TRUE(hasFault(faultsOf(white), QStringLiteral("shows no text")));

    report::Report printed;
    printed.ShowProgress = false;
    printed.AddBand(report::BandType::Summary)->Add<report::Label>()->Caption
        = QStringLiteral("Kokku 123,45");
    printed.Prepare();
    report::PreviewWindow shown(printed);
    shown.move(100, 50);
    shown.resize(800, 600);
    // Checks for text alone; other complaints about this window would not fail the test.
    EXPECT_FALSE(hasFault(faultsOf(shown), QStringLiteral("shows no text")));
}

TEST(SurfaceCheck, TheWatchFailsTheRunningTestForAFaultyWindowOnce)
{
    // Held by pointer so that the test can end the watch at a chosen point, before the dialog is
    // destroyed.
    auto watch = std::make_unique<road::SurfaceWatch>();
    GoodDialog dialog;
    dialog.ok->setText(QStringLiteral("Cancel"));
    // Passes on exactly one non-fatal failure containing this text. If the wait and lookAtNew each
    // reported the dialog, the two failures would fail the test, which is how "once" is checked.
    EXPECT_NONFATAL_FAILURE(
        {
            dialog.show();
            QTest::qWait(60);
            watch->lookAtNew();
            dialog.close();
        },
        "\"Panga viited\": QPushButton: the button \"Cancel\" is in English");
    watch.reset();
}

} // namespace
