// Norvic's article register from its menu: the demo company's articles, a
// place in a warehouse added on an article's card, and the extra-property
// types.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad
{

// Drives the article windows through Norvic's menu and compares what they show, and in the end
// what the company's table holds, with fixed values. Each window gets its handler before the menu
// choice or click that opens it, and the handler leaves its findings in locals of the test, which
// are checked once the menu call is back. The second test nests these handlers three deep, from
// list to card to warehouse chooser. Both tests start their own session on DEMO1.
TEST(NorvicRoad, TheArticleListShowsTheDemoCatalogueAndThePropertyTypesOpen)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    QStringList codes;
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Artiklid"));
        if (auto *grid = list.findChild<QTableView *>(QStringLiteral("DBGrid1"))) {
            // Every cell is gathered whatever its column, so the check below doesn't depend on
            // where the code column stands.
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    codes << grid->model()->index(r, c).data().toString().trimmed();
        }
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artiklid") });
    // Only presence is asked for, so further articles in the list do no harm.
    for (const char *code :
        { "PRUSS50", "LAUD22", "KRUVI45", "NAEL70", "TRELL18", "LIHV125", "TRANSP", "PAIGALD" })
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;

    QString title;
    norvic.boxes().handle([&](QWidget &types) {
        road::settle(20);
        title = types.windowTitle();
        types.close();
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QString::fromUtf8("Artiklite lisaomaduste tüübid") });
    // The window says "Artikli" where the menu item says "Artiklite", so the two texts are not
    // interchangeable.
    EXPECT_EQ(title, QString::fromUtf8("Artikli lisaomaduste tüübid"));
}

TEST(NorvicRoad, AnArticlesCardStoresAPlaceInAWarehouse)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    QStringList tabs, chooserTitles;
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        auto *grid = list.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        QModelIndex article;
        // The outer loop ends after the row that holds LAUD22. The index must be valid before it
        // becomes current, as "Muuda" below is to open this article's card.
        for (int r = 0; r < grid->model()->rowCount() && !article.isValid(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->index(r, c).data().toString().trimmed() == QLatin1String("LAUD22"))
                    article = grid->model()->index(r, c);
        ASSERT_TRUE(article.isValid());
        grid->setCurrentIndex(article);
        // Queued inside the list's handler, so that it is waiting when "Muuda" is clicked further
        // down.
        norvic.boxes().handle([&](QWidget &card) {
            road::settle(20);
            auto *pages = card.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            ASSERT_TRUE(pages);
            for (int i = 0; i < pages->count(); ++i)
                tabs << pages->tabText(i);
            // tabText gives the caption with its mnemonic sign, so the search text needs the "&"
            // too.
            pages->setCurrentIndex(static_cast<int>(tabs.indexOf(QStringLiteral("&Laokohad"))));
            road::settle(20);
            // Must be queued before "Lisa", whose click brings up the chooser.
            norvic.boxes().handle([&](QWidget &chooser) {
                road::settle(20);
                chooserTitles << chooser.windowTitle();
                // Other roads may have added warehouses: the main one is chosen.
                for (QAbstractItemView *view : road::views(chooser))
                    for (int r = 0; r < view->model()->rowCount(); ++r)
                        for (int c = 0; c < view->model()->columnCount(); ++c)
                            if (view->model()->index(r, c).data().toString().trimmed()
                                == QString::fromUtf8("Põhiladu"))
                                view->setCurrentIndex(view->model()->index(r, c));
                road::click(chooser, QStringLiteral("OK"));
            });
            road::click(card, QStringLiteral("Lisa"));
            road::settle(20);
            auto *places = card.findChild<QTableView *>(QStringLiteral("ArtLaoKohadGrid"));
            ASSERT_TRUE(places);
            road::typeCell(*places, 0, QStringLiteral("Asukoht laos"), QStringLiteral("R-12"));
            // The row's own "Salvesta" comes first; then the card's.
            road::click(card, QStringLiteral("Salvesta"));
            auto *save = card.findChild<QPushButton *>(QStringLiteral("btOk"));
            ASSERT_TRUE(save);
            // Two buttons share the caption "Salvesta", so the click is confined to the parent of
            // btOk, which is the card's own.
            road::click(*save->parentWidget(), QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Muuda"));
        road::settle(20);
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artiklid") });
    for (const char *tab :
        { "&Hankijad", "Müügipakendid", "Retsept", "Müügimaksust vabastused", "Lisaandmed" })
        EXPECT_TRUE(tabs.contains(QString::fromUtf8(tab))) << tab;
    // One title means that the chooser came up exactly once.
    EXPECT_EQ(chooserTitles.size(), 1);
    // The whole result is compared, so LAUD22 must have this single place: warehouse 1, the typed
    // "R-12", and POHIKOHT 1, which the test never entered itself.
    EXPECT_EQ(norvic.companyRows(QStringLiteral(
                  "SELECT OMA_LADU_ID, LAOKOHT_KOOD, POHIKOHT FROM ART_LAOKOHAD WHERE ART_ID = 'LAUD22'")),
        (QList<QVariantList> { { 1, "R-12", 1 } }));
}

} // namespace norvicroad
