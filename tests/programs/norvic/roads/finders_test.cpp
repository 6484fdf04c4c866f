// The document finders from Norvic's menus on the demo company: a sale
// written and confirmed in its window is found by its number, and by its
// partner, a date range and its amount, and opens in the document window
// from the list; "Konteeri kõik" over what was found posts it and tells how
// many documents were posted. The cash finder opens from its own menu and
// searches.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/docfinders/ldokfinder.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/eelistused.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad::findersroad
{
namespace
{

// The finders are worked by clicks and typed text, and what their grid shows is compared with the
// documents that open and with rows of the company database. shownFinder takes the visible
// top-level window of the wanted type, so a finder hidden behind a document counts as absent until
// the menu shows it again. Conditions stay in the finder, so the tests that filter press "Puhasta"
// both before typing and before closing. The posting test takes a confirmed MYYK sale from the
// database and needs one to be there.
template <class T> T *shownFinder()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *finder = qobject_cast<T *>(w); finder && finder->isVisible()) return finder;
    return nullptr;
}

// Used in failure messages, where the text of an unexpected box often tells why a window did not
// open.
QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The click on the label has to bring the focus to its field, since the text goes to whatever
// holds the focus. The old text is selected first, so that the new one replaces it.
void typeInto(QWidget &window, const QString &label, const QString &text)
{
    road::clickInto(window, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
}

} // namespace

TEST(NorvicRoad, TheWarehouseFinderFindsASaleOpensItAndPostsWhatItFound)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    TfmLDokMDI *sale = ldokroad::newSale(norvic);
    ASSERT_TRUE(sale) << seen(norvic).toStdString();
    road::clickInto(*sale, QStringLiteral("Partner"));
    road::type(QStringLiteral("1001"));
    // Leaving the field by Tab makes the window take the partner code before a row is added.
    road::press(Qt::Key_Tab);
    road::settle(20);
    // A reference into the sale's window, so it may not be used once the frame is closed below.
    QTableView &rows = *sale->grRead;
    road::windowMenu(*sale, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    // The column is found through its field name, so the test does not depend on the wording or
    // the place of the column.
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("3"), Qt::Key_Return);
    road::settle(20);
    road::click(*sale, QStringLiteral("Sobib"));
    road::settle(20);
    // State 0 is a confirmed document, the same value the SQL of the posting test asks for.
    ASSERT_EQ(sale->DocState(), 0) << seen(norvic).toStdString();
    // The id, number and partner are read while the window is open; after its frame is closed the
    // pointer may no longer be valid.
    const int saleId = sale->HeadId();
    const QString number = ldokroad::headText(*sale, "DOK_NR");
    const QString partnerId = ldokroad::headText(*sale, "PART_ID");
    // The date and the total come from the stored document, so the test need not know the price of
    // the beam or today's date.
    const QList<QVariantList> head = norvic.companyRows(
        QStringLiteral("SELECT DOK_KUUP, KOIK_KOKKU_VAL FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")
            .arg(saleId));
    ASSERT_EQ(head.size(), 1);
    const QString date = head[0][0].toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Two decimals are written with a point, so a total of 37.5 is typed as 37.50.
    const QString amount = QString::number(head[0][1].toDouble(), 'f', 2);
    QPointer<QWidget> saleFrame = sale->FrameWindow();
    saleFrame->close();
    road::settle(50);

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    auto *finder = shownFinder<TfmOtsiLDokList>();
    ASSERT_TRUE(finder) << seen(norvic).toStdString();
    EXPECT_EQ(finder->windowTitle(), QStringLiteral("Otsi laodokument"));
    // The finder must fit a screen of 1366 by 768.
    EXPECT_LE(finder->width(), 1366);
    EXPECT_LE(finder->height(), 768);

    // Runs one search with the conditions already typed, opens the sale from the list and closes
    // it again. An ASSERT here ends only the lambda, not the test, and the given words tell in the
    // output which search failed.
    const auto openFound = [&](const char *how) {
        road::click(*finder, QStringLiteral("Otsi"));
        road::settle(50);
        QAbstractItemView &grid = *finder->DBGrid1;
        const QStringList numbers = road::column(grid, QStringLiteral("Dok.nr."));
        // The list may hold other documents that meet the same conditions, so the sale only has to
        // be among them.
        EXPECT_TRUE(numbers.contains(number)) << how << ": " << numbers.join(' ').toStdString();
        ASSERT_TRUE(road::standOn(grid, QStringLiteral("Dok.nr."), number)) << how;
        road::click(*finder, QStringLiteral("Ava"));
        road::settle(50);
        auto *opened = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
        ASSERT_TRUE(opened) << how << seen(norvic).toStdString();
        EXPECT_EQ(opened->HeadId(), saleId) << how;
        QPointer<QWidget> frame = opened->FrameWindow();
        frame->close();
        road::settle(50);
    };

    road::click(*finder, QStringLiteral("Puhasta"));
    typeInto(*finder, QStringLiteral("Dok.nr"), number);
    openFound("by number");

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    // Opening the sale hid the finder. The same object must return, because openFound goes on
    // using this pointer.
    ASSERT_EQ(shownFinder<TfmOtsiLDokList>(), finder) << "the one finder comes back";
    road::click(*finder, QStringLiteral("Puhasta"));
    typeInto(*finder, QStringLiteral("Partner"), partnerId);
    // A range with the same day at both ends, such as 05.03.2024..05.03.2024, must still find the
    // documents of that day.
    typeInto(*finder, QStringLiteral("Kuupäev"), date + QStringLiteral("..") + date);
    typeInto(*finder, QStringLiteral("Summa"), amount);
    openFound("by partner, dates and amount");

    // The search is remembered for the next finder (the cost-document
    // chooser too): the roads after this one find it empty.
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    road::click(*finder, QStringLiteral("Puhasta"));
    finder->close();
    road::settle(20);
}

// "Ava" puts the opened document in front of the finder, which steps aside
// as a free window does; "Ava" of the menu brings it back with what it
// found, so the next document opens from the same list without a new
// search.
TEST(NorvicRoad, TheWarehouseFinderComesBackWithItsListForTheNextDocument)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    auto *finder = shownFinder<TfmOtsiLDokList>();
    ASSERT_TRUE(finder) << seen(norvic).toStdString();
    road::click(*finder, QStringLiteral("Puhasta"));
    typeInto(*finder, QStringLiteral("Dok.teh.liik"), QStringLiteral("MYYK"));
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    const QStringList found = road::column(*finder->DBGrid1, QStringLiteral("Dok.nr."));
    // Two rows are needed, since the test opens the first and then the second of them.
    ASSERT_GE(found.size(), 2) << seen(norvic).toStdString();

    // Gives the id of the document that opened, or 0 if the row was not found or no document
    // window came up. A lambda that returns a value cannot hold an ASSERT, so the caller checks
    // for more than 0.
    const auto open = [&](const QString &number) -> int {
        if (!road::standOn(*finder->DBGrid1, QStringLiteral("Dok.nr."), number)) return 0;
        road::click(*finder, QStringLiteral("Ava"));
        road::settle(50);
        auto *opened = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
        if (!opened) return 0;
        const int id = opened->HeadId();
        QPointer<QWidget> frame = opened->FrameWindow();
        frame->close();
        road::settle(50);
        return id;
    };
    const QString numberOf = QStringLiteral("SELECT DOK_NR FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1");
    const int first = open(found[0]);
    ASSERT_GT(first, 0) << seen(norvic).toStdString();
    // The number is read from the database by the id of the opened window, which proves that the
    // row and the document belong together. Both sides are trimmed, so padding does not count as a
    // difference.
    EXPECT_EQ(
        norvic.companyRows(numberOf.arg(first)).value(0).value(0).toString().trimmed(), found[0].trimmed());
    // The document's window is already closed here, yet the finder does not come back by itself.
    EXPECT_FALSE(finder->isVisible());

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    ASSERT_EQ(shownFinder<TfmOtsiLDokList>(), finder);
    // "Otsi" was not pressed again, so an equal list, in the same order, is the one kept from
    // before.
    EXPECT_EQ(road::column(*finder->DBGrid1, QStringLiteral("Dok.nr.")), found);
    const int second = open(found[1]);
    ASSERT_GT(second, 0) << seen(norvic).toStdString();
    // A finder that stayed on its old row would open the first document again.
    EXPECT_NE(second, first);
    EXPECT_EQ(
        norvic.companyRows(numberOf.arg(second)).value(0).value(0).toString().trimmed(), found[1].trimmed());

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    road::click(*finder, QStringLiteral("Puhasta"));
    finder->close();
    road::settle(20);
}

// Needs the document modules' run to open each found document before its
// entry is linked to it; until then the link finds no open document.
TEST(NorvicRoad, KonteeriKoikPostsWhatTheWarehouseFinderFound)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The newest confirmed sale is taken, as the highest id comes first.
    const QList<QVariantList> sales = norvic.companyRows(QStringLiteral(
        "SELECT FIRST 1 L_DOK_HEAD_ID, DOK_NR FROM L_DOK_HEAD WHERE STATE = 0 AND TEH_LIIK_KOOD = 'MYYK' "
        "ORDER BY L_DOK_HEAD_ID DESC"));
    ASSERT_EQ(sales.size(), 1);
    const int saleId = sales[0][0].toInt();
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    auto *finder = shownFinder<TfmOtsiLDokList>();
    ASSERT_TRUE(finder) << seen(norvic).toStdString();
    road::click(*finder, QStringLiteral("Puhasta"));
    // The number narrows the list to the one sale, which the message "Konteeritud dokumente: 1"
    // below relies on.
    typeInto(*finder, QStringLiteral("Dok.nr"), sales[0][1].toString());
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    ASSERT_TRUE(finder->btKonteeriKoik->isEnabled());
    QString options;
    // The settings window comes first and the message with the count after it, so they are queued
    // in that order, both before the click.
    norvic.boxes().handle([&](QWidget &dialog) {
        options = dialog.windowTitle();
        // The boxes are found by object name, and one that is absent is passed over.
        for (const char *name : { "cbKonteeriKonteerimata", "cbVarasemKonteering" })
            if (auto *box = dialog.findChild<QCheckBox *>(QLatin1String(name))) box->setChecked(true);
        road::click(dialog, QStringLiteral("OK"));
    });
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*finder, QStringLiteral("Konteeri kõik"));
    road::settle(100);
    EXPECT_EQ(options, QStringLiteral("Masskonteerimise ja arvutuse seaded"));
    EXPECT_TRUE(seen(norvic).contains(QStringLiteral("Konteeritud dokumente: 1")))
        << seen(norvic).toStdString();
    // The inner join gives a row only if the sale is linked to an entry that exists, so the row
    // count alone proves the link.
    const QList<QVariantList> posted = norvic.companyRows(
        QStringLiteral("SELECT K.STATE FROM L_DOK_HEAD H JOIN KANDE_HEAD K ON K.HEAD_ID = H.KANDE_HEAD_ID "
                       "WHERE H.L_DOK_HEAD_ID = %1")
            .arg(saleId));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0][0].toInt(), 0);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    road::click(*finder, QStringLiteral("Puhasta"));
    finder->close();
    road::settle(20);
}

// With the preference to open it in the main window, the warehouse finder is
// a child of the main window's work area; its cancel closes it there, and
// without the preference it is a window of its own again.
TEST(NorvicRoad, TheWarehouseFinderOpensInTheMainWindowByThePreference)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    ASSERT_TRUE(fmEelistused);
    // Setting the check box is enough for the next opening to follow it; the preferences window is
    // not opened or confirmed.
    fmEelistused->cbAvaLDokAsMDI->setChecked(true);
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    // A child of the work area is no top-level window, so shownFinder would not see it and the
    // active window is asked instead. The QPointer turns null when the child is deleted, which the
    // check after "Loobu" needs.
    QPointer<TfmOtsiLDokListMDI> child = qobject_cast<TfmOtsiLDokListMDI *>(norvic.activeWindow());
    ASSERT_TRUE(child) << seen(norvic).toStdString();
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(child->parentWidget()));
    road::click(*child, QStringLiteral("Otsi"));
    road::settle(50);
    // No condition is typed, so rows appear only if the search starts out empty and the demo has
    // documents.
    EXPECT_GT(child->DBGrid1->model()->rowCount(), 0);
    road::click(*child, QStringLiteral("Loobu"));
    road::settle(50);
    EXPECT_TRUE(child.isNull()) << "cancel closes the child";

    // Put back before the second opening, both to test the other way and to leave the preference
    // off for later tests.
    fmEelistused->cbAvaLDokAsMDI->setChecked(false);
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    auto *finder = shownFinder<TfmOtsiLDokList>();
    ASSERT_TRUE(finder);
    // shownFinder would also accept a type derived from the one asked for, so the main-window type
    // is ruled out separately.
    EXPECT_FALSE(qobject_cast<TfmOtsiLDokListMDI *>(finder));
    finder->close();
    road::settle(20);
}

TEST(NorvicRoad, TheCashFinderOpensFromItsMenuAndSearches)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Boxes from the start are forgotten, so the check at the end speaks only of opening the
    // finder and searching.
    norvic.boxes().clearSeen();
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Kassadokument"), QStringLiteral("Ava") });
    road::settle(50);
    auto *finder = shownFinder<TfmOtsiRDokList>();
    ASSERT_TRUE(finder) << seen(norvic).toStdString();
    EXPECT_EQ(finder->windowTitle(), QStringLiteral("Otsi kassadokument"));
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    // An active data set shows that the query ran; the test does not ask for rows, so a company
    // without cash documents passes too.
    EXPECT_TRUE(finder->GetDataSet()->Active()) << seen(norvic).toStdString();
    EXPECT_TRUE(norvic.boxes().seen().isEmpty()) << seen(norvic).toStdString();
    finder->close();
    road::settle(20);
}

} // namespace norvicroad::findersroad
