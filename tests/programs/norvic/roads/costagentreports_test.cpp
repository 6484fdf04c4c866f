// The cost checks, the agents' invoice sums and the birthdays from Norvic's
// "Aruanded" menu on the demo company, each through its parameter dialog:
// the gift box sold past its stock, the gift bag whose stored cost is not
// what the stock gives, the two agents' February invoices, and the
// birthdays from mid-December to mid-January under their agents, printed
// as a PDF. A cost error row opens its document with a double click and the
// article's history from its popup menu; the report goes out through the
// text export too, and the warehouse comes from the finder's list.

#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace norvicroads::costagentreportsroad
{
namespace
{

const QString kReports = QStringLiteral("Aruanded");

// The field under the label emptied and the text typed into it.
void retype(QWidget &dialog, const QString &label, const QString &text)
{
    // The edit is taken from the focus that the click gives. Its whole text is selected so that
    // the typing replaces a value the dialog already offers, such as a date.
    road::clickInto(dialog, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
}

// The report the menu item opens after its dialog's OK; fill runs on the
// dialog first.
QWidget *openReport(road::Norvic &norvic, const QString &item, const QString &dialogTitle,
    const std::function<void(QWidget &)> &fill = {})
{
    QString title;
    // The answer is queued before the menu item is chosen, because the dialog comes up during that
    // call. Its title is read here, while the dialog still exists, and compared afterwards.
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        if (fill) fill(dialog);
    });
    norvic.menu({ kReports, item });
    road::settle(50);
    EXPECT_EQ(title, dialogTitle) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // An answer still waiting means the dialog never came, and it would then be given to some
    // later box.
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    QWidget *window = norvic.activeWindow();
    // GoogleTest allows ASSERT macros only in functions that return void, so a missing window is
    // recorded here and handed back as null. The callers stop on it with their own ASSERT_TRUE.
    EXPECT_NE(window, nullptr) << item.toStdString();
    if (window) {
        EXPECT_LE(window->width(), 1366);
        EXPECT_LE(window->height(), 768);
    }
    return window;
}

// Finds a grid by a column caption, which must match in full, so that a window with several grids
// can be asked for the right one. Gives null when no view has the caption, or when the first that
// has it is not a QTableView.
QTableView *gridWith(QWidget &window, const QString &caption)
{
    for (QAbstractItemView *view : road::views(window))
        if (road::headers(*view).contains(caption)) return qobject_cast<QTableView *>(view);
    return nullptr;
}

// Sends the mouse events straight to the viewport, because item views take their mouse input there
// and visualRect counts in viewport coordinates. The row must exist in the model; the point is the
// middle of its first column.
void mouseOn(QTableView &grid, int row, Qt::MouseButton button, bool doubleClick)
{
    const QPoint at = grid.visualRect(grid.model()->index(row, 0)).center();
    // A double click arrives in Qt as press, release, double click, release, so the second press
    // is replaced by the double click event.
    QList<QEvent::Type> types { QEvent::MouseButtonPress, QEvent::MouseButtonRelease };
    if (doubleClick) types << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
    for (const QEvent::Type type : types) {
        // On a release the button is named as the cause but is no longer among the buttons held
        // down, hence NoButton in the state argument.
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    // The context menu event normally comes from the window system along with a real right click.
    // Mouse events sent by hand do not bring it, so it is sent separately.
    if (button == Qt::RightButton) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &menu);
    }
    road::settle(100);
}

} // namespace

TEST(NorvicRoad, CostChecksFindTheGiftArticlesAndOpenTheirDocumentAndHistory)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString dialogTitle = QStringLiteral("Soetuse arvut.vigade aruande parameetrid");

    QWidget *negative = openReport(norvic, QStringLiteral("Ladu müüdud miinusesse"), dialogTitle);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->windowTitle(), QStringLiteral("Lao miinusesse müügid"));
    QTableView *grid = gridWith(*negative, QStringLiteral("ArtID"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(road::column(*grid, QStringLiteral("ArtID")), QStringList { QStringLiteral("KINK-KARP") });
    EXPECT_EQ(road::column(*grid, QStringLiteral("Kogus")), QStringList { QStringLiteral("8,000") });

    // The row's document opens on a double click.
    const int head = DataSetOfGrid(grid)->FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger();
    // The document must not be open yet, otherwise finding it after the double click would prove
    // nothing.
    EXPECT_EQ(norvic.main().DocRouter().FindDocWindow(2, head, false), nullptr);
    mouseOn(*grid, 0, Qt::LeftButton, true);
    warehouse::TLaduDocWindow *document = norvic.main().DocRouter().FindDocWindow(2, head, false);
    EXPECT_NE(document, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // A document that did not open is already recorded as a failure, and the rest of the test can
    // go on without it. An open one is closed through its MDI frame, so that it does not stay
    // behind for the steps that follow.
    if (document) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(document->Widget()->parentWidget())) frame->close();
        road::settle(50);
    }

    // Its popup menu opens the article's history in the row's warehouse.
    mouseOn(*grid, 0, Qt::RightButton, false);
    // The menu is still open when mouseOn returns, so it can be found as the active popup.
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup);
    QAction *history = nullptr;
    for (QAction *a : popup->actions())
        if (a->text() == QStringLiteral("Artikli liikumiste ajalugu")) history = a;
    ASSERT_TRUE(history && history->isEnabled());
    // An open popup holds the mouse and keyboard, so it is closed before the action opens a
    // window. The action is used after the close and therefore has to outlive it.
    popup->close();
    history->trigger();
    road::settle(100);
    QWidget *shown = norvic.activeWindow();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->windowTitle().startsWith(QStringLiteral("Artikli ajalugu")))
        << shown->windowTitle().toStdString();
    QTableView *moves = gridWith(*shown, QStringLiteral("Kogus"));
    ASSERT_TRUE(moves);
    EXPECT_GE(moves->model()->rowCount(), 2) << "the receipt and the sale";
    // The parent is the frame around the history window; closing it leaves the report, whose own
    // menu is used next.
    shown->parentWidget()->close();
    road::settle(50);

    // The rows as text, through the export's own set-up.
    testsupport::TempDir folder;
    const QString file = folder.filePath(QStringLiteral("miinus.txt"));
    // The file name goes in before OK is pressed. A failed ASSERT inside the lambda leaves only
    // the lambda, and the test itself stops later, when the file cannot be opened.
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        auto *name = setup.findChild<QLineEdit *>(QStringLiteral("edDestFileName"));
        ASSERT_TRUE(name);
        name->setText(file);
    });
    road::windowMenu(*negative, { QStringLiteral("Dokument"), QStringLiteral("Ekspordi") });
    road::settle(50);
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString written = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("KINK-KARP"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Kinkekarp"))) << written.toStdString();
    negative->parentWidget()->close();
    road::settle(50);

    // The second check lists the bag whose stored 10.00 should be 8.00, in
    // the main warehouse that the finder gives for part of its name: its
    // button opens the list of own warehouses, and OK follows.
    QString foundWarehouse, foundName;
    // Here the handler presses OK itself, because a second box has to come and go before the
    // dialog may be confirmed. The queue order matters: this dialog first, then the finder's list
    // answered below.
    norvic.boxes().handle([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), dialogTitle);
        auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("cbKoikLaod"));
        auto *warehouse = dialog.findChild<TEditBtn *>(QStringLiteral("edOmaLadu"));
        // The dialog starts with all warehouses ticked. The click takes the tick away, and that
        // must enable the warehouse field.
        ASSERT_TRUE(all && all->isChecked() && warehouse);
        all->click();
        EXPECT_TRUE(warehouse->isEnabled());
        warehouse->setText(QStringLiteral("Põhi"));
        // ClickButton opens the finder's list over this dialog, so it waits for the event loop
        // until this handler has returned and the next answer in the queue can serve the list. The
        // timer belongs to the dialog and dies with it. The two result strings are captured by
        // reference and must live until it has run.
        QTimer::singleShot(0, &dialog, [&dialog, warehouse, &foundWarehouse, &foundName] {
            warehouse->ClickButton();
            // After the choice the field holds the warehouse's id and its tooltip the name: "Põhi"
            // turns into "1" with "Põhiladu".
            foundWarehouse = warehouse->text();
            foundName = warehouse->toolTip();
            road::click(dialog, QStringLiteral("OK"));
        });
    });
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &list) {
        road::settle(20);
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        bool chosen = false;
        // Tries the columns one by one until a cell reads "Põhiladu", so the test does not depend
        // on the caption of the name column. Once a row is found, the || keeps further calls from
        // moving off it.
        for (const QString &caption : road::headers(*view))
            chosen = chosen || road::standOn(*view, caption, QStringLiteral("Põhiladu"));
        EXPECT_TRUE(chosen) << road::headers(*view).join(QLatin1Char('|')).toStdString();
    });
    norvic.menu({ kReports, QStringLiteral("Müügisoetus erineb arvutuslikust") });
    // Both conditions are needed: the queue is empty as soon as the list is taken care of, while
    // the parameter dialog may still be open and waiting for its delayed OK.
    EXPECT_TRUE(road::waitFor([&] {
        return norvic.boxes().pending() == 0 && !QApplication::activeModalWidget();
    })) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    road::settle(50);
    QWidget *differs = norvic.activeWindow();
    EXPECT_EQ(foundWarehouse, QStringLiteral("1"));
    EXPECT_EQ(foundName, QStringLiteral("Põhiladu"));
    ASSERT_TRUE(differs);
    EXPECT_EQ(differs->windowTitle(), QStringLiteral("Müügisoetus erineb arvutuslikust"));
    auto *params = differs->findChild<QListWidget *>();
    ASSERT_TRUE(params);
    // The report's parameter list shows that the warehouse chosen in the finder reached the
    // report.
    EXPECT_EQ(params->item(0)->text(), QStringLiteral("Ladu: 1"));
    grid = gridWith(*differs, QStringLiteral("ArvutSoetusSumma"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(road::column(*grid, QStringLiteral("ArtID")), QStringList { QStringLiteral("KINK-KOTT") });
    EXPECT_EQ(road::column(*grid, QStringLiteral("SoetusSumma")), QStringList { QStringLiteral("10,00") });
    EXPECT_EQ(
        road::column(*grid, QStringLiteral("ArvutSoetusSumma")), QStringList { QStringLiteral("8,00") });
}

TEST(NorvicRoad, OverheadsSumTheAgentsInvoicesOfThePeriod)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString title = QStringLiteral("Müügiarvete koond (üldkulud)");
    QWidget *window = openReport(norvic, title, title, [](QWidget &dialog) {
        retype(dialog, QStringLiteral("Kuupäev"), QStringLiteral("01.02.2026"));
        retype(dialog, QStringLiteral("kuni"), QStringLiteral("28.02.2026"));
    });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), title);
    QTableView *grid = gridWith(*window, QStringLiteral("ÜldKulud"));
    ASSERT_TRUE(grid);
    const QStringList names = road::column(*grid, QStringLiteral("Nimi"));
    const QStringList net = road::column(*grid, QStringLiteral("KokkuKMta"));
    const QStringList overheads = road::column(*grid, QStringLiteral("ÜldKulud"));
    // The agents' rows are found by name, so their order in the grid does not matter. The index
    // then serves the other columns, which list the same rows.
    const int kadri = int(names.indexOf(QStringLiteral("Kadri Tamm")));
    const int margus = int(names.indexOf(QStringLiteral("Margus Kask")));
    ASSERT_GE(kadri, 0) << names.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(margus, 0) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(net.value(kadri), QStringLiteral("40,00"));
    // The overheads are a tenth of this agent's net sum: 4,00 of 40,00.
    EXPECT_EQ(overheads.value(kadri), QStringLiteral("4,00"));
    EXPECT_EQ(net.value(margus), QStringLiteral("96,00"));
    // 96,00 times 1.24 gives 119,04.
    EXPECT_EQ(road::column(*grid, QStringLiteral("KokkuKMga")).value(margus), QStringLiteral("119,04"));

    // The generated printout as PDF, with its tables and columns as offered.
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("yldkulud.pdf"));
    // Two boxes follow each other: the file chooser, which gets the path, and then the print
    // set-up, confirmed as it stands.
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    // The file may exist before its content does, so the wait is for the signature "%PDF" at its
    // start and not merely for the file.
    ASSERT_TRUE(road::waitFor([&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
    })) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString printed = road::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("Margus Kask"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("119,04"))) << printed.toStdString();

    const QString file = folder.filePath(QStringLiteral("yldkulud.txt"));
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        auto *name = setup.findChild<QLineEdit *>(QStringLiteral("edDestFileName"));
        ASSERT_TRUE(name);
        name->setText(file);
    });
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Ekspordi") });
    road::settle(50);
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QStringLiteral("Kadri Tamm")));
}

TEST(NorvicRoad, BirthdaysOverTheNewYearArePrintedUnderTheirAgents)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString title = QStringLiteral("Partnerite ja kontaktisikute sünnipäevad");
    // The period crosses the new year, so birthdays cannot be picked by a plain comparison of day
    // and month: 15.12 is later in the year than 15.01.
    QWidget *window = openReport(norvic, title, QStringLiteral("Aruande parameetrid"), [](QWidget &dialog) {
        retype(dialog, QStringLiteral("Alates"), QStringLiteral("15.12.2026"));
        retype(dialog, QStringLiteral("Kuni"), QStringLiteral("15.01.2027"));
        auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("cbKoikAgendid"));
        ASSERT_TRUE(all);
        // A click toggles the box, so it is given only when the tick is missing.
        if (!all->isChecked()) all->click();
    });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), title);
    // The window has two grids, the agents and the birthdays of the agent stood on; a caption that
    // belongs to each tells them apart.
    QTableView *agents = gridWith(*window, QStringLiteral("Agent"));
    QTableView *rows = gridWith(*window, QStringLiteral("Päev"));
    ASSERT_TRUE(agents && rows);
    // Sorted, because only the set of agents is checked and not their order.
    QStringList shownAgents = road::column(*agents, QStringLiteral("Agent"));
    shownAgents.sort();
    EXPECT_EQ(shownAgents, (QStringList { QStringLiteral("Kadri Tamm"), QStringLiteral("Margus Kask") }));
    // The birthdays follow the current agent, so the row is chosen and the events are left to run
    // before the second grid is read.
    ASSERT_TRUE(road::standOn(*agents, QStringLiteral("Agent"), QStringLiteral("Kadri Tamm")));
    road::settle(50);
    EXPECT_EQ(road::column(*rows, QStringLiteral("Nimi")), QStringList { QStringLiteral("Peeter Lepik") });
    // The day alone also settles the month: a 28 inside 15.12 to 15.01 can only be in December,
    // and the 05 of the other agent only in January.
    EXPECT_EQ(road::column(*rows, QStringLiteral("Päev")), QStringList { QStringLiteral("28") });
    ASSERT_TRUE(road::standOn(*agents, QStringLiteral("Agent"), QStringLiteral("Margus Kask")));
    road::settle(50);
    EXPECT_EQ(road::column(*rows, QStringLiteral("Nimi")), QStringList { QStringLiteral("Liisa Rebane") });
    EXPECT_EQ(road::column(*rows, QStringLiteral("Päev")), QStringList { QStringLiteral("05") });

    // As PDF: the file, then the agents' print dialog with every agent.
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("synnipaevad.pdf"));
    QString printTitle;
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        printTitle = setup.windowTitle();
        auto *all = setup.findChild<QCheckBox *>(QStringLiteral("cbKoik"));
        ASSERT_TRUE(all && all->isEnabled());
        if (!all->isChecked()) all->click();
    });
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    EXPECT_TRUE(road::waitFor([&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
    })) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(printTitle, QStringLiteral("Trüki"));
    // Runs of spaces and line breaks become single spaces, so a title broken over two lines in the
    // PDF is still found as one text.
    const QString printed = road::pdfText(pdf).simplified();
    for (const char *line : { "Partnerite ja kontaktisikute sünnipäevad", "Kadri Tamm", "Peeter Lepik",
             "Margus Kask", "Liisa Rebane" })
        EXPECT_TRUE(printed.contains(QString::fromUtf8(line))) << line << " in " << printed.toStdString();
    // The agent's name has to come before the person listed under it. indexOf gives the first
    // place of each name in the extracted text.
    EXPECT_LT(printed.indexOf(QStringLiteral("Kadri Tamm")), printed.indexOf(QStringLiteral("Peeter Lepik")))
        << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Toomas Saar"))) << "June is outside the window";
}

} // namespace norvicroads::costagentreportsroad
