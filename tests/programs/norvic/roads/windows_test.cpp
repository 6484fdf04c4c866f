// Roads through the warehouse windows that users look into most: the
// article list with its group lookup and stock view, every page of an
// article's card, and a cash receipt as it shows maximised. Each is opened
// from the menus, looked at as the user sees it and closed again, leaving
// the demo as it was.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/programs/norvic/roads/rdokroad.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace norvicroad::windowsroad
{
namespace
{

// The article list from "Baasandmed → Artiklid", given to the body while it
// shows and closed after it.
void inArticleList(
    road::Norvic &norvic, const std::function<void(QWidget &list, QAbstractItemView &grid)> &body)
{
    bool opened = false;
    norvic.boxes().handle([&](QWidget &list) {
        opened = true;
        QAbstractItemView *grid = road::firstView(list);
        EXPECT_TRUE(grid) << "the article list shows no grid";
        if (grid) body(list, *grid);
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artiklid") });
    EXPECT_TRUE(opened);
}

} // namespace

// The group filter of the article list takes its group from the group
// list, opened by the button of its field, and the list then shows the
// group's articles.
TEST(NorvicRoad, TheArticleListsGroupFilterChoosesAGroupFromItsLookup)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    QString chooserTitle, chosen;
    bool offered = false, tools = false, beams = true;
    inArticleList(norvic, [&](QWidget &list, QAbstractItemView &grid) {
        auto *group = list.findChild<QLineEdit *>(QStringLiteral("edArtGrupp"));
        ASSERT_TRUE(group);
        norvic.boxes().handle([&](QWidget &chooser) {
            chooserTitle = chooser.windowTitle();
            QAbstractItemView *groups = road::firstView(chooser);
            ASSERT_TRUE(groups);
            offered = road::showsText(*groups, QStringLiteral("Ehitusmaterjalid"));
            EXPECT_TRUE(road::standOnText(*groups, QString::fromUtf8("Tööriistad")));
            road::click(chooser, QStringLiteral("OK"));
        });
        // The button at the field's right end, as the user clicks it.
        QTest::mouseClick(
            group, Qt::LeftButton, Qt::NoModifier, QPoint(group->width() - 5, group->height() / 2));
        road::settle(50);
        chosen = group->text().trimmed();
        road::click(list, QStringLiteral("Otsi"));
        road::settle(50);
        tools = road::showsText(grid, QStringLiteral("TRELL18"));
        beams = road::showsText(grid, QStringLiteral("PRUSS50"));
    });
    EXPECT_EQ(norvic.boxes().pending(), 0) << rdokroad::seen(norvic).toStdString();
    EXPECT_EQ(chooserTitle, QStringLiteral("Artiklite grupid"));
    EXPECT_TRUE(offered);
    EXPECT_EQ(chosen, QStringLiteral("2"));
    // The demo's tools, not its building materials.
    EXPECT_TRUE(tools);
    EXPECT_FALSE(beams);
}

// "Laojääk" of the article list shows the stock of the article stood on in
// each own warehouse.
TEST(NorvicRoad, TheArticleListShowsAnArticlesStockPerWarehouse)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    QString title;
    int warehouses = -1;
    inArticleList(norvic, [&](QWidget &list, QAbstractItemView &grid) {
        ASSERT_TRUE(road::standOnText(grid, QStringLiteral("KRUVI45")));
        norvic.boxes().handle([&](QWidget &stock) {
            title = stock.windowTitle();
            if (QAbstractItemView *rows = road::firstView(stock)) warehouses = rows->model()->rowCount();
            stock.close();
        });
        road::click(list, QString::fromUtf8("Laojääk"));
        road::settle(50);
    });
    EXPECT_EQ(norvic.boxes().pending(), 0) << rdokroad::seen(norvic).toStdString();
    EXPECT_EQ(title, QString::fromUtf8("Artikli 'KRUVI45' laojäägid"));
    EXPECT_GT(warehouses, 0);
}

// Every page of an article's card, the extra properties of a base article
// too, which the card offers once the article is made a base article, and
// the stock that Ctrl+J shows from it; the card is left without saving.
TEST(NorvicRoad, EachPageOfAnArticlesCardShowsWithTheBaseArticlesProperties)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    QStringList pages, basePages;
    QString cardStock;
    int values = -1;
    inArticleList(norvic, [&](QWidget &list, QAbstractItemView &grid) {
        ASSERT_TRUE(road::standOnText(grid, QStringLiteral("PRUSS50")));
        norvic.boxes().handle([&](QWidget &card) {
            EXPECT_EQ(card.windowTitle(), QStringLiteral("Artikkel"));
            // The card's own way to the stock, once the card has the keyboard.
            norvic.boxes().handle([&](QWidget &stock) {
                cardStock = stock.windowTitle();
                stock.close();
            });
            road::settle(50);
            road::press(Qt::Key_J, Qt::ControlModifier);
            road::settle(50);
            pages = road::showEachTab(card);
            // The demo gives the beam an extra-property value.
            if (auto *grid = card.findChild<QAbstractItemView *>(QStringLiteral("ArtVarValuesGrid")))
                values = grid->model()->rowCount();
            // The card opens on the page it was left on: it is left there again.
            auto *tabs = card.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            ASSERT_TRUE(tabs);
            const QString openedOn = tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&'));
            EXPECT_TRUE(road::showTab(card, QString::fromUtf8("Üldandmed")));
            road::click(card, QStringLiteral("Baasartikkel"));
            EXPECT_TRUE(road::showTab(card, QStringLiteral("Artiklite lisaomadused")));
            basePages = road::showEachTab(card);
            EXPECT_TRUE(road::showTab(card, openedOn));
            road::click(card, QString::fromUtf8("Jäta"));
        });
        road::click(list, QStringLiteral("Muuda"));
        road::settle(50);
    });
    EXPECT_EQ(norvic.boxes().pending(), 0) << rdokroad::seen(norvic).toStdString();
    for (const char *page : { "Üldandmed", "Lisaandmed", "KM-määrad", "Laokohad", "Hankijad", "Lisaomadused",
             "Lisaklassifikaatorid", "Kirjeldus", "Selgitus omale" })
        EXPECT_TRUE(pages.contains(QString::fromUtf8(page))) << page << ": " << pages.join('|').toStdString();
    EXPECT_GE(values, 1);
    EXPECT_EQ(cardStock, QStringLiteral("Artikli 'PRUSS50' laojäägid"));
    for (const char *page : { "Artiklite lisaomadused", "Omadused", "Omaduse väärtuste variandid" })
        EXPECT_TRUE(basePages.contains(QString::fromUtf8(page)))
            << page << ": " << basePages.join('|').toStdString();
    // Left without saving: the beam is no base article.
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral("SELECT BAASARTIKKEL FROM ARTIKKEL WHERE ART_ID = 'PRUSS50'")),
        (QList<QVariantList> { { 0 } }));
}

// A new cash receipt maximised by the cashier, as the till's screen has it,
// then dropped.
TEST(NorvicRoad, ACashReceiptShowsMaximised)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rdokroad::TMadeCashDocs made(norvic);
    QPointer<TfmRDokMDI> receipt = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(receipt) << rdokroad::seen(norvic).toStdString();
    EXPECT_EQ(receipt->windowTitle(), QStringLiteral("Kassa sissetulek"));
    road::maximise(*receipt);
    EXPECT_TRUE(road::field(*receipt, QStringLiteral("Sihtkassa"))) << "the receipt shows no cash desk";
    road::click(*receipt, QString::fromUtf8("Tühista"));
    EXPECT_TRUE(road::waitFor([&] { return receipt.isNull() || !receipt->isVisible(); }));
    EXPECT_EQ(norvic.boxes().pending(), 0) << rdokroad::seen(norvic).toStdString();
}

} // namespace norvicroad::windowsroad

namespace norvicroad::windowsroad
{

// A cash receipt opened over a maximised sale opens maximised as the area
// has it, and then fills the area: no part of the sale behind it shows.
TEST(NorvicRoad, ACashReceiptOverAMaximisedSaleFillsTheArea)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rdokroad::TMadeCashDocs made(norvic);
    const int lastDocument = ldokroad::lastDocumentId(norvic);
    QPointer<TfmLDokMDI> sale = ldokroad::newSale(norvic);
    ASSERT_TRUE(sale) << rdokroad::seen(norvic).toStdString();
    road::maximise(*sale);
    ASSERT_TRUE(sale->FrameWindow()->isMaximized());

    QPointer<TfmRDokMDI> receipt = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(receipt) << rdokroad::seen(norvic).toStdString();
    road::settle(50);
    QWidget *frame = receipt->FrameWindow();
    const QRect area = frame->parentWidget()->rect();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), area);
    // The contents fill their frame.
    EXPECT_EQ(receipt->geometry().size(), frame->contentsRect().size());
    road::click(*receipt, QString::fromUtf8("Tühista"));
    EXPECT_TRUE(road::waitFor([&] { return receipt.isNull() || !receipt->isVisible(); }));
    if (sale) road::click(*sale, QString::fromUtf8("Tühista"));
    road::settle(50);
    ldokroad::removeDocumentsAfter(norvic, lastDocument);
}

} // namespace norvicroad::windowsroad
