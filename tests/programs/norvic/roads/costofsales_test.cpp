// The cost of sales on the demo company: an article bought twice from the
// menus at two prices, each purchase's totals, VAT, debt, stock and entry,
// and then sold: the sale shows and posts the goods' average cost, and the
// stock falls.

#include "tests/programs/norvic/roads/costroad.h"
#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokwindow.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace norvicroad::costofsales
{
namespace
{

// The caption the totals panel gives the total, empty when it shows none.
QString cosTotalCaption(TfmLDokMDI &window, const char *name)
{
    for (const TfmLDokMDI::TTotalRow &row : window.TotalRows())
        if (row.BaseName == QLatin1String(name) && row.Shown) return row.Label->text();
    return QString();
}

} // namespace

TEST(NorvicRoad, ASaleOfBoughtGoodsPostsTheirAverageCost)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString article = QStringLiteral("KULU-1");
    costroad::newArticle(article);
    const int supplier = costroad::partnerId(norvic, QStringLiteral("1001"));

    // Two purchases into the main warehouse, the workstation naming none.
    const struct {
        const char *price;
        double net, vat;
    } purchases[] = { { "8", 80.00, 19.20 }, { "11", 110.00, 26.40 } };
    double stockBefore = costroad::stock(norvic, article, 1);
    EXPECT_EQ(stockBefore, 0);
    for (const auto &p : purchases) {
        SCOPED_TRACE(p.price);
        TfmLDokMDI *buy = costroad::typeDocument(norvic, QStringLiteral("Ost"), QStringLiteral("Ost"),
            { QStringLiteral("1001"), {} }, { { article, QStringLiteral("10"), QLatin1String(p.price) } });
        ASSERT_TRUE(buy) << costroad::seen(norvic).toStdString();
        EXPECT_EQ(ldokroad::headInt(*buy, "SIHT_LADU"), 1);
        EXPECT_NEAR(costroad::shownTotal(*buy, "KAUBAD_KOKKU"), p.net, 0.005);
        EXPECT_NEAR(costroad::shownTotal(*buy, "KAIBEMAKS"), p.vat, 0.005);
        EXPECT_NEAR(costroad::shownTotal(*buy, "KOIK_KOKKU"), p.net + p.vat, 0.005);
        ASSERT_TRUE(buy->grKaibemaksud->model());
        EXPECT_EQ(buy->grKaibemaksud->model()->rowCount(), 1);
        road::click(*buy, QStringLiteral("Sobib"));
        road::settle(20);
        ASSERT_EQ(buy->DocState(), 0) << costroad::seen(norvic).toStdString();
        const int id = buy->HeadId();
        EXPECT_EQ(costroad::stock(norvic, article, 1), stockBefore + 10);
        stockBefore += 10;
        // The goods and the input VAT against the supplier's payable, which
        // the subledger holds as our debt.
        EXPECT_EQ(costroad::entryRows(norvic, id),
            (QStringList { QStringLiteral("1510 D %1").arg(p.net, 0, 'f', 2),
                QStringLiteral("1560 D %1").arg(p.vat, 0, 'f', 2),
                QStringLiteral("2010/sub K %1").arg(p.net + p.vat, 0, 'f', 2) }));
        const auto debt = norvic.companyRows(QStringLiteral(
            "SELECT RES_OPT, DOK_SUMMA, PART_ID FROM RES_VOLAD WHERE ALUSDOK_LIIK = 2 AND ALUSDOK_ID = %1")
                                                 .arg(id));
        ASSERT_EQ(debt.size(), 1);
        EXPECT_EQ(debt[0][0].toInt(), 1);
        EXPECT_NEAR(debt[0][1].toDouble(), p.net + p.vat, 0.005);
        EXPECT_EQ(debt[0][2].toInt(), supplier);
        buy->FrameWindow()->close();
        road::settle(20);
    }

    // Four sold at 15.00 go out at the average of 8.00 and 11.00.
    TfmLDokMDI *sale = costroad::typeDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8("Müük"),
        { QStringLiteral("1001"), {} }, { { article, QStringLiteral("4"), QStringLiteral("15") } });
    ASSERT_TRUE(sale) << costroad::seen(norvic).toStdString();
    EXPECT_EQ(ldokroad::headInt(*sale, "LAHTE_LADU"), 1);
    EXPECT_TRUE(cosTotalCaption(*sale, "KAUBA_SOETUS").startsWith(QStringLiteral("Soetushind")));
    EXPECT_NEAR(costroad::shownTotal(*sale, "KAUBA_SOETUS"), 38.00, 0.005);
    EXPECT_NEAR(costroad::shownTotal(*sale, "KOIK_KOKKU"), 74.40, 0.005);
    road::click(*sale, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(sale->DocState(), 0) << costroad::seen(norvic).toStdString();
    const int id = sale->HeadId();
    EXPECT_EQ(costroad::stock(norvic, article, 1), 16);
    EXPECT_EQ(norvic.companyRows(
                  QStringLiteral("SELECT SOETUS_VALJA, KAUBA_SOETUS FROM L_DOK_READ R JOIN L_DOK_HEAD H ON "
                                 "H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID WHERE H.L_DOK_HEAD_ID = %1")
                      .arg(id)),
        (QList<QVariantList> { { 38.0, 38.0 } }));
    EXPECT_EQ(costroad::entryRows(norvic, id),
        (QStringList { QStringLiteral("1200/sub D 74.40"), QStringLiteral("1510 K 38.00"),
            QStringLiteral("2210 K 14.40"), QStringLiteral("4000 K 60.00"),
            QStringLiteral("5000 D 38.00") }));
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << costroad::seen(norvic).toStdString();
}

} // namespace norvicroad::costofsales
