// The cash finder from Norvic's menus on the demo company: a cash receipt
// made and confirmed in its window is found by its number, its partner, a
// date range and its amount; "Ava" opens it in its cash window, and in the
// same window when that is already open; "Trüki kõik" prints what was found
// after the copy question, once per copy, leaving the user's window open and
// freeing the one it opened itself. A date that is no date is refused, and
// an empty list has nothing to open.

#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/programs/norvic/roads/rdokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/docfinders/rdokfinder.h"
#include "warehouse/documents/rdokwindow.h"
#include "warehouse/mainwin/docrouter.h"

#include "platform/report/report.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

#include <vector>

namespace norvicroad::cashfinderroad
{
namespace
{

using rdokroad::seen;

TfmOtsiRDokList *cfShownFinder()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *finder = qobject_cast<TfmOtsiRDokList *>(w); finder && finder->isVisible()) return finder;
    return nullptr;
}

TfmOtsiRDokList *cfOpenFinder(road::Norvic &norvic)
{
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Kassadokument"), QStringLiteral("Ava") });
    road::settle(50);
    return cfShownFinder();
}

void cfTypeFilter(QWidget &finder, const QString &label, const QString &text)
{
    road::clickInto(finder, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
}

// The cash document windows the main window shows.
QList<TfmRDokMDI *> cfCashWindows()
{
    QList<TfmRDokMDI *> found;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *cash = qobject_cast<TfmRDokMDI *>(w); cash && cash->isVisible()) found << cash;
    return found;
}

struct TCfPrintCatcher {
    std::vector<int> copies;
    report::PrintSink previous;
    TCfPrintCatcher()
    {
        previous
            = report::setPrintSink([this](report::Report &r) { copies.push_back(r.PrinterSettings.Copies); });
    }
    ~TCfPrintCatcher() { report::setPrintSink(previous); }
};

} // namespace

TEST(NorvicRoad, TheCashFinderFindsAReceiptOpensItOnceAndPrintsWhatItFound)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rdokroad::TMadeCashDocs made(norvic);

    TfmRDokMDI *receipt = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(receipt) << seen(norvic).toStdString();
    rdokroad::typeInto(*receipt, QStringLiteral("Partner"), QStringLiteral("1001"));
    norvic.boxes().answer(QStringLiteral("OK"));
    road::clickInto(*receipt, QStringLiteral("Sihtkassa"));
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    // An amount no demo document has, so that the amount alone finds it.
    rdokroad::typeInto(*receipt, QStringLiteral("Summa"), QStringLiteral("37,13"));
    road::click(*receipt, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(receipt->DocState(), 0) << seen(norvic).toStdString();
    const int headId = receipt->HeadId();
    const QList<QVariantList> head = norvic.companyRows(
        QStringLiteral("SELECT DOK_NR, PART_ID, DOK_KUUP, SUMMA FROM R_DOK WHERE R_DOK_HEAD_ID = %1")
            .arg(headId));
    ASSERT_EQ(head.size(), 1);
    const QString number = head[0][0].toString().trimmed();
    const QString partnerId = head[0][1].toString();
    const QString date = head[0][2].toDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString day = head[0][2].toDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_DOUBLE_EQ(head[0][3].toDouble(), 37.13);
    QPointer<QWidget> frame = receipt->parentWidget();
    if (qobject_cast<QMdiSubWindow *>(frame.data()))
        frame->close();
    else
        receipt->close();
    road::settle(50);
    ASSERT_TRUE(cfCashWindows().isEmpty());

    TfmOtsiRDokList *finder = cfOpenFinder(norvic);
    ASSERT_TRUE(finder) << seen(norvic).toStdString();
    EXPECT_LE(finder->width(), 1366);
    EXPECT_LE(finder->height(), 768);

    struct Search {
        const char *how;
        QList<QPair<QString, QString>> filters;
    };
    const Search searches[] = {
        { "by number", { { QStringLiteral("Dok.nr"), number } } },
        { "by partner", { { QStringLiteral("Partner"), partnerId } } },
        { "by dates", { { QStringLiteral("Kuupäev"), day + QStringLiteral("..") + date } } },
        { "by amount", { { QStringLiteral("Summa"), QStringLiteral("37.13") } } },
    };
    QPointer<TfmRDokMDI> opened;
    for (const Search &search : searches) {
        SCOPED_TRACE(search.how);
        road::click(*finder, QStringLiteral("Puhasta"));
        for (const auto &[label, text] : search.filters)
            cfTypeFilter(*finder, label, text);
        road::click(*finder, QStringLiteral("Otsi"));
        road::settle(50);
        QAbstractItemView &grid = *finder->DBGrid1;
        const QStringList numbers = road::column(grid, QStringLiteral("Dok. nr."));
        ASSERT_TRUE(road::standOn(grid, QStringLiteral("Dok. nr."), number))
            << numbers.join(' ').toStdString();
        road::click(*finder, QStringLiteral("Ava"));
        road::settle(50);
        auto *window = qobject_cast<TfmRDokMDI *>(norvic.activeWindow());
        ASSERT_TRUE(window) << seen(norvic).toStdString();
        EXPECT_EQ(window->HeadId(), headId);
        // The window opened by the first search is the one every later
        // "Ava" brings forward.
        if (!opened) opened = window;
        EXPECT_EQ(window, opened.data());
        EXPECT_EQ(cfCashWindows().size(), 1);
        // The modeless finder hides itself after a choice; the menu shows it
        // again with what it found.
        finder = cfOpenFinder(norvic);
        ASSERT_TRUE(finder) << seen(norvic).toStdString();
    }
    // The amount alone finds only the road's receipt: print all of it.
    EXPECT_EQ(finder->DBGrid1->model()->rowCount(), 1);

    TCfPrintCatcher printer;
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        // Two copies of each document, typed into the count.
        if (auto *count = dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))) {
            count->selectAll();
            count->setFocus();
            road::type(QStringLiteral("2"));
        }
    });
    road::click(*finder, QStringLiteral("Trüki kõik"));
    road::settle(50);
    ASSERT_GE(norvic.boxes().seen().size(), 1);
    EXPECT_TRUE(
        norvic.boxes().seen().front().text.startsWith(QStringLiteral("Kas soovid trükkida 1 dokumenti ")))
        << seen(norvic).toStdString();
    // Each copy asked is a print of its own, of one copy.
    EXPECT_EQ(printer.copies, (std::vector<int> { 1, 1 })) << seen(norvic).toStdString();
    // The window the user had open stays open after the print.
    ASSERT_TRUE(opened);
    EXPECT_EQ(cfCashWindows().size(), 1);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();

    // Without the user's window, the one opened for the print goes after
    // it. The count is remembered for the next batch: set back to one.
    QPointer<QWidget> openedFrame = opened->parentWidget();
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(openedFrame.data()));
    openedFrame->close();
    road::settle(50);
    ASSERT_TRUE(cfCashWindows().isEmpty());
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        if (auto *count = dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"))) {
            count->selectAll();
            count->setFocus();
            road::type(QStringLiteral("1"));
        }
    });
    road::click(*finder, QStringLiteral("Trüki kõik"));
    road::settle(20);
    EXPECT_EQ(printer.copies, (std::vector<int> { 1, 1, 1 })) << seen(norvic).toStdString();
    EXPECT_TRUE(cfCashWindows().isEmpty());
    EXPECT_FALSE(fmMainLadu->DocRouter().FindDocWindow(1, headId, false));
    // A date that is no date is refused in a box under the finder's caption
    // and the list stays closed.
    road::click(*finder, QStringLiteral("Puhasta"));
    cfTypeFilter(*finder, QStringLiteral("Kuupäev"), QStringLiteral("31.02.2026"));
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    ASSERT_EQ(norvic.boxes().seen().size(), 1);
    EXPECT_EQ(norvic.boxes().seen().front().title, QStringLiteral("Otsi kassadokument"))
        << seen(norvic).toStdString();
    EXPECT_TRUE(norvic.boxes().seen().front().text.contains(QStringLiteral("31.02.2026")))
        << seen(norvic).toStdString();
    EXPECT_FALSE(finder->GetDataSet()->Active());
    EXPECT_FALSE(finder->btTrykiKoik->isEnabled());

    // A search that finds nothing has nothing to open.
    road::click(*finder, QStringLiteral("Puhasta"));
    cfTypeFilter(*finder, QStringLiteral("Dok.nr"), QStringLiteral("987654"));
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    EXPECT_EQ(finder->DBGrid1->model()->rowCount(), 0);
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*finder, QStringLiteral("Ava"));
    road::settle(20);
    ASSERT_EQ(norvic.boxes().seen().size(), 1);
    EXPECT_EQ(norvic.boxes().seen().front().text, QStringLiteral("Valik on tühi"));
    EXPECT_TRUE(cfCashWindows().isEmpty());

    // The search is remembered too: the roads after this one find it empty.
    road::click(*finder, QStringLiteral("Puhasta"));
    finder->close();
    road::settle(20);
    if (opened) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(opened->parentWidget())) sub->close();
        road::settle(50);
    }
}

} // namespace norvicroad::cashfinderroad
