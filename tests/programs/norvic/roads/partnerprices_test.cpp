// Norvic's special prices of a partner from the partner list: the demo's
// prices, one added through its form, the list printed to PDF, and the
// summary of all partners' special prices.

#include "tests/support/road/road.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace norvicroad
{

namespace
{

// Checks special prices in two ways: through the windows, where one is added, printed and found
// again in the summary, and through the database procedure that works out a sale's price. The
// window road is a nest of handlers, one for each modal window, that fill variables of the test,
// which are mostly checked after the menu call has returned. Grids are flattened into a plain list
// of cell texts, so those checks ask whether a text is shown anywhere, not in which column. The
// price road opens no windows and compares whole hundredths.
QStringList shownTexts(QTableView &grid)
{
    QStringList out;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            out << grid.model()->index(r, c).data().toString().trimmed();
    return out;
}

} // namespace

TEST(NorvicRoad, APartnersSpecialPricesAreShownAddedAndPrinted)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("erihinnad.pdf"));

    QStringList before, after;
    bool reached = false;
    // Each handler is queued before the click or menu command that opens its window, since a modal
    // window holds up that call until it closes. The order inside out is form, prices, partners,
    // and the captured locals outlive them all.
    norvic.boxes().handle([&](QWidget &partners) {
        road::settle(20);
        auto *grid = partners.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        // The search covers all cells, so it doesn't depend on which column holds the name. Making
        // the cell current picks the partner that "Erihinnad" is then opened for.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->index(r, c).data().toString().trimmed()
                    == QStringLiteral("Põhjala Ehitus"))
                    grid->setCurrentIndex(grid->model()->index(r, c));
        norvic.boxes().handle([&](QWidget &prices) {
            reached = true;
            road::settle(20);
            EXPECT_EQ(prices.windowTitle(), QStringLiteral("Partneri erihinnad"));
            auto *list = prices.findChild<QTableView *>(QStringLiteral("DBGrid1"));
            ASSERT_TRUE(list);
            before = shownTexts(*list);
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                EXPECT_EQ(form.windowTitle(), QStringLiteral("Partneri erihind"));
                auto *code = form.findChild<QLineEdit *>(QStringLiteral("edART_ID"));
                auto *price = form.findChild<QLineEdit *>(QStringLiteral("edHIND"));
                ASSERT_TRUE(code && price);
                // road::type names no target and writes to the focused widget, so each field needs
                // the focus first.
                code->setFocus();
                road::type(QStringLiteral("TRELL18"));
                price->setFocus();
                road::type(QStringLiteral("119"));
                road::click(form, QStringLiteral("OK"));
            });
            road::click(prices, QStringLiteral("Lisa"));
            road::settle(20);
            // Read from the same open list, so the new price has to appear without reopening the
            // window.
            after = shownTexts(*list);
            // "Väljatrükk" raises a question and then the preview, so their answers are queued in
            // that order. The chooser's handler is queued only inside the preview, whose
            // "Salvesta" opens it.
            norvic.boxes().answer(QStringLiteral("Jah"));
            norvic.boxes().handle([&](QWidget &preview) {
                norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
                road::click(preview, QStringLiteral("Salvesta"));
                road::settle(20);
                preview.close();
            });
            road::click(prices, QStringLiteral("Väljatrükk"));
            prices.close();
        });
        road::click(partners, QStringLiteral("Erihinnad"));
        partners.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    // A failed ASSERT inside a handler leaves only that lambda and the test runs on; this flag
    // stops it here if the price window never came up.
    ASSERT_TRUE(reached);
    EXPECT_TRUE(before.contains(QStringLiteral("PRUSS50")));
    EXPECT_TRUE(before.contains(QStringLiteral("KRUVI45")));
    EXPECT_TRUE(after.contains(QStringLiteral("TRELL18")));
    const QString text = road::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Höövelpruss 50x100"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Akutrell 18 V"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kohale toodud"))) << text.toStdString();

    // The summary of today lists the three, each once, and stays one window.
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Partnerite erihindade koond") });
    QWidget *summary = norvic.activeWindow();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->windowTitle(), QStringLiteral("Partnerite erihindade koond"));
    road::click(*summary, QStringLiteral("Otsi"));
    road::settle(20);
    auto *grid = summary->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid);
    const QStringList codes = road::column(*grid, QStringLiteral("ArtKood"));
    // Three lines in all, together with the three different codes found below, leave no room for a
    // duplicate or another article. TRELL18 is there only because it was added above.
    EXPECT_EQ(codes.size(), 3) << codes.join(QLatin1Char(' ')).toStdString();
    for (const char *code : { "PRUSS50", "KRUVI45", "TRELL18" })
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Partnerite erihindade koond") });
    EXPECT_EQ(norvic.activeWindow(), summary);
}

// What a sale of the demo's articles costs: "Põhjala Ehitus"'s own price
// from its quantity on, its discount on the base price, and the default
// list's price for everyone else.
TEST(NorvicRoad, ASpecialPriceOverridesThePriceList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // Prices come back in hundredths, so 2.90 is compared as the integer 290 without rounding
    // trouble. -1 stands for no row. FIRST 1 keeps the partner subquery to a single value even if
    // two partners share the name.
    const auto price = [&](const char *article, const char *partner, int quantity) {
        const QList<QVariantList> rows = norvic.companyRows(
            QStringLiteral("SELECT CAST(M.HIND * 100 AS INTEGER) FROM ART_MYYGI_HIND('%1', "
                           "(SELECT FIRST 1 PART_ID FROM PARTNER WHERE NIMI = '%2' ORDER BY PART_ID), 'EUR', "
                           "CURRENT_DATE, %3, 0, 0, 0, NULL) M")
                .arg(QLatin1String(article), QString::fromUtf8(partner))
                .arg(quantity));
        return rows.isEmpty() ? -1 : rows[0][0].toInt();
    };
    const auto listPrice = [&](const char *article) {
        const QList<QVariantList> rows = norvic.companyRows(QStringLiteral(
            "SELECT CAST(R.HIND * 100 AS INTEGER) FROM HK_RIDA R JOIN HK_PAIS P ON P.HK_ID = R.HK_ID "
            "WHERE P.NIMI = 'Jaehinnad' AND R.ART_ID = '%1'")
                                                                .arg(QLatin1String(article)));
        return rows.isEmpty() ? -1 : rows[0][0].toInt();
    };
    // Without this guard a missing article could give -1 on both sides of the comparisons below,
    // and they would pass.
    ASSERT_GT(listPrice("PRUSS50"), 0);
    // The same article at 100 and at 10 shows the quantity limit at work; the other partner at 100
    // shows that quantity alone doesn't bring the special price.
    EXPECT_EQ(price("PRUSS50", "Põhjala Ehitus", 100), 290);
    EXPECT_EQ(price("PRUSS50", "Põhjala Ehitus", 10), listPrice("PRUSS50")); // below its quantity
    // 8.50 * 0.88 = 7.48, hence 748.
    EXPECT_EQ(price("KRUVI45", "Põhjala Ehitus", 1), 748); // 12 % off the base price 8.50
    EXPECT_EQ(price("PRUSS50", "Vooremaa Mööbel", 100), listPrice("PRUSS50"));
}

} // namespace norvicroad
