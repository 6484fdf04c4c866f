// The packing lists from Norvic's "Aruanded" menu on the demo company: the
// window searches the days of the demo's confirmed sales, lists them with
// their customers, shows the rows to pick and keeps the packing lists as a
// PDF; the menu brings the same window forward again, and after closing it
// opens with the last date filter.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace norvicroad
{

// Takes the expected date range, document count and first customer from the demo company's
// database, then drives the window through the menu and compares what it shows with them. One
// range string runs through the whole road: typed into the filter, looked for in the PDF, and
// expected in the field again once the window has been closed and reopened. The search has to come
// before the print, because the PDF is checked for the searched range and customer.
TEST(NorvicRoad, PackingListsOfTheConfirmedSalesAreListedAndKeptAsPdf)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // EXISTS, unlike a join, counts a sale with three matching rows once, so COUNT(*) can be
    // compared with the number of lines in the document grid.
    const QList<QVariantList> span = norvic.companyRows(QStringLiteral(
        "SELECT MIN(DOK_KUUP), MAX(DOK_KUUP), COUNT(*) FROM L_DOK_HEAD "
        "WHERE STATE = 0 AND MUUDAB_LADU = 1 AND PART_ID > 0 AND EXISTS (SELECT 1 FROM "
        "L_DOK_READ R WHERE R.L_DOK_HEAD_ID = L_DOK_HEAD.L_DOK_HEAD_ID AND R.LAHTE_LADU >= 0)"));
    ASSERT_EQ(span.size(), 1);
    // An aggregate without GROUP BY gives one row even when no sale matches, so the size alone
    // proves nothing; with a count of 0 both dates would be null and the range unusable.
    ASSERT_GT(span[0][2].toInt(), 0) << "the demo has confirmed sales";
    const QString range = span[0][0].toDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("..")
        + span[0][1].toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Ordered by date, then number, because the grid's first line is compared with this customer.
    const QList<QVariantList> firstSale = norvic.companyRows(
        QStringLiteral("SELECT FIRST 1 P.FULL_NAME FROM L_DOK_HEAD H JOIN PARTNER P ON P.PART_ID = H.PART_ID "
                       "WHERE H.STATE = 0 AND H.MUUDAB_LADU = 1 AND EXISTS (SELECT 1 FROM L_DOK_READ R "
                       "WHERE R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID AND R.LAHTE_LADU >= 0) "
                       "ORDER BY H.DOK_KUUP, H.DOK_NR"));
    ASSERT_EQ(firstSale.size(), 1);
    const QString customer = firstSale[0][0].toString().trimmed();

    const QStringList menu { QStringLiteral("Aruanded"), QString::fromUtf8("Tänaste müükide pakkeleht") };
    norvic.menu(menu);
    QWidget *window = norvic.activeWindow();
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Müükidele pakkelehed"));
    EXPECT_LE(window->width(), 1366);
    EXPECT_LE(window->height(), 768);

    road::clickInto(*window, QString::fromUtf8("Kuupäev"));
    // Selecting the text already in the field makes the typed range replace it instead of adding
    // to it.
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(range);
    road::press(Qt::Key_Return);
    road::settle(20);

    QAbstractItemView *documents = nullptr, *rows = nullptr;
    for (QAbstractItemView *grid : road::views(*window)) {
        const QStringList titles = road::headers(*grid);
        if (titles.contains(QStringLiteral("KliendiNimi"))) documents = grid;
        if (titles.contains(QStringLiteral("ArtikliNimi"))) rows = grid;
    }
    ASSERT_TRUE(documents && rows);
    const QStringList customers = road::column(*documents, QStringLiteral("KliendiNimi"));
    EXPECT_EQ(customers.size(), span[0][2].toInt()) << customers.join(',').toStdString();
    // On an empty grid value(0) gives an empty string, so this fails as a mismatch instead of
    // reading past the end.
    EXPECT_EQ(customers.value(0).trimmed(), customer);
    EXPECT_FALSE(road::column(*rows, QStringLiteral("ArtikliNimi")).isEmpty());

    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("pakkelehed.pdf"));
    // Both answers are queued before the menu command that needs them: the file chooser first,
    // then the message closed with OK. The pending() check at the end fails if one was left
    // unused.
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString text = road::pdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Müükide pakkelehed"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Kuupäev: ") + range)) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(customer)) << text.left(800).toStdString();

    // The menu again: the same window, in front.
    norvic.menu(menu);
    EXPECT_EQ(norvic.activeWindow(), window);

    // Closed and opened again, the window has the last date filter back.
    QWidget *frame = window;
    // The view sits inside an MDI frame, and the frame is what gets closed. Without such a parent
    // the loop ends on null, which the assertion catches.
    while (frame && !qobject_cast<QMdiSubWindow *>(frame))
        frame = frame->parentWidget();
    ASSERT_TRUE(frame);
    frame->close();
    road::settle(20);
    norvic.menu(menu);
    QWidget *again = norvic.activeWindow();
    ASSERT_TRUE(again);
    auto *date = qobject_cast<QLineEdit *>(road::field(*again, QString::fromUtf8("Kuupäev")));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text(), range);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace norvicroad
