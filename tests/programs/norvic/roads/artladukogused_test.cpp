// "Artikkel-Ladu kogused" from Norvic's menu on the demo: the minimum and
// the purchase quantity of each article in a warehouse, under the window's
// own captions and with their decimals, as a bookkeeper compares them with
// the stock.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace
{

TEST(NorvicRoad, TheArticleWarehouseQuantitiesShowMinimumAndPurchaseQuantitiesWithTheirDecimals)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    QString title;
    QStringList captions, codes, minimums, purchases;
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        title = list.windowTitle();
        if (QAbstractItemView *grid = road::firstView(list)) {
            captions = road::headers(*grid);
            codes = road::column(*grid, QStringLiteral("ArtKood"));
            minimums = road::column(*grid, QStringLiteral("MinKogus"));
            purchases = road::column(*grid, QStringLiteral("OstuKogus"));
        }
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artikkel-Ladu kogused") });

    EXPECT_EQ(title, QStringLiteral("Artikkel-Ladu kogused"));
    for (const char *caption : { "ArtKood", "ArtikliNimi", "Ühik", "Ladu", "MinKogus", "OstuKogus" })
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    // The window keeps no stock: a stock column would be read as the
    // quantities' sum.
    for (const QString &caption : captions)
        EXPECT_FALSE(caption.contains(QStringLiteral("Laoseis")) || caption.contains(QStringLiteral("Jääk")))
            << caption.toStdString();
    const int beams = int(codes.indexOf(QStringLiteral("PRUSS50")));
    ASSERT_GE(beams, 0) << codes.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(minimums.value(beams), QStringLiteral("200,0000"));
    EXPECT_EQ(purchases.value(beams), QStringLiteral("1\u00A0000,0000"));
}

} // namespace
