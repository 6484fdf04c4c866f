// The purchase and internal kinds of the demo's "Uus" menus besides the
// purchase itself, each made from the menu on an article bought at 8.00,
// its rows typed and confirmed: what it totals, how it moves the stock of
// both warehouses, what it posts and what the supplier's subledger holds.

#include "tests/programs/norvic/roads/costroad.h"
#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokwindow.h"

#include <gtest/gtest.h>

namespace norvicroad::purchasekinds
{

TEST(NorvicRoad, ThePurchaseAndInternalKindsTotalMoveStockAndPost)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString article = QStringLiteral("KULU-2");
    costroad::newArticle(article);
    TfmLDokMDI *buy = costroad::typeDocument(norvic, QStringLiteral("Ost"), QStringLiteral("Ost"),
        { QStringLiteral("1001"), {} }, { { article, QStringLiteral("20"), QStringLiteral("8") } });
    ASSERT_TRUE(buy);
    road::click(*buy, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(buy->DocState(), 0) << costroad::seen(norvic).toStdString();
    buy->FrameWindow()->close();
    road::settle(20);

    const struct {
        const char *group, *kind;
        costroad::Head head;
        const char *quantity, *price; // an empty price: the kind's own
        double total; // the grand total shown
        double main, tartu; // what the stock of Põhiladu and Tartu ladu changes by
        QStringList entry;
        int subledger; // RES_OPT of the supplier's subledger row, 0 for none
    } kinds[] = {
        // Back to the supplier at the price bought: his debt lessens by the
        // total, the goods leave at their cost and the input VAT goes back.
        { "Ost", "Ostu tagastus", { QStringLiteral("1001"), {} }, "2", "8", 19.84, -2, 0,
            { QStringLiteral("1510 K 16.00"), QStringLiteral("1560 K 3.84"),
                QStringLiteral("2010/sub D 19.84") },
            3 },
        // Back at a price above the cost: the difference lowers the cost of
        // goods.
        { "Ost", "Ostu tagastus", { QStringLiteral("1001"), {} }, "1", "9", 11.16, -1, 0,
            { QStringLiteral("1510 K 8.00"), QStringLiteral("1560 K 2.16"),
                QStringLiteral("2010/sub D 11.16"), QStringLiteral("5000 K 1.00") },
            3 },
        // From the main warehouse to Tartu at cost: no entry.
        { "Laosisesed", "Liikumine", { {}, QStringLiteral("Tartu ladu") }, "3", "", 24.00, -3, 3, {}, 0 },
        // Handed out for the shop's own use at cost.
        { "Laosisesed", "Väljastus", { {}, {} }, "1", "", 8.00, -1, 0,
            { QStringLiteral("1510 K 8.00"), QStringLiteral("5000 D 8.00") }, 0 },
        // An order moves nothing and posts nothing; its delivery comes in as
        // a purchase does, owed to the supplier in the subledger too (last,
        // since it changes the average cost).
        { "Ost", "Ostutellimus", { QStringLiteral("1001"), {} }, "5", "9", 55.80, 0, 0, {}, 0 },
        { "Ost", "Ostutarne", { QStringLiteral("1001"), {} }, "5", "9", 55.80, 5, 0,
            { QStringLiteral("1510 D 45.00"), QStringLiteral("1560 D 10.80"),
                QStringLiteral("2010/sub K 55.80") },
            1 },
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.quantity);
        const double main = costroad::stock(norvic, article, 1), tartu = costroad::stock(norvic, article, 2);
        TfmLDokMDI *doc
            = costroad::typeDocument(norvic, QString::fromUtf8(k.group), QString::fromUtf8(k.kind), k.head,
                { { article, QLatin1String(k.quantity), QLatin1String(k.price) } });
        ASSERT_TRUE(doc) << costroad::seen(norvic).toStdString();
        EXPECT_NEAR(costroad::shownTotal(*doc, "KOIK_KOKKU"), k.total, 0.005);
        road::click(*doc, QStringLiteral("Sobib"));
        road::settle(20);
        ASSERT_EQ(doc->DocState(), 0) << costroad::seen(norvic).toStdString();
        const int id = doc->HeadId();
        EXPECT_EQ(costroad::stock(norvic, article, 1), main + k.main);
        EXPECT_EQ(costroad::stock(norvic, article, 2), tartu + k.tartu);
        EXPECT_EQ(costroad::entryRows(norvic, id), k.entry);
        const auto ledger = norvic.companyRows(QStringLiteral(
            "SELECT RES_OPT, DOK_SUMMA FROM RES_LAEK WHERE ALUSDOK_LIIK = 2 AND ALUSDOK_ID = %1 "
            "UNION ALL SELECT RES_OPT, DOK_SUMMA FROM RES_VOLAD WHERE ALUSDOK_LIIK = 2 AND "
            "ALUSDOK_ID = %1")
                                                   .arg(id));
        if (k.subledger) {
            ASSERT_EQ(ledger.size(), 1);
            EXPECT_EQ(ledger[0][0].toInt(), k.subledger);
            EXPECT_NEAR(ledger[0][1].toDouble(), k.total, 0.005);
        } else {
            EXPECT_TRUE(ledger.isEmpty());
        }
        doc->FrameWindow()->close();
        road::settle(20);
    }
    // What moved into Tartu comes in at the cost of one unit it left at.
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral("SELECT SOETUS_SISSE, SOETUS_VALJA FROM L_DOK_READ WHERE ART_ID = "
                                          "'%1' AND SIHT_LADU = 2 AND STATE = 0")
                               .arg(article)),
        (QList<QVariantList> { { 8.0, 24.0 } }));
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << costroad::seen(norvic).toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

} // namespace norvicroad::purchasekinds
