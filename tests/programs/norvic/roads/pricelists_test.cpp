// The price lists from Norvic's menus on the demo company: the settings
// window shows the demo lists, a rule added to a list prices its articles
// after "Arvuta", a price changed by hand is kept as such, a list is copied
// with its manual prices times a coefficient, and the plain list of price
// lists opens read-only.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace norvicroad
{

namespace
{

// Walks the price-list windows with handlers queued before the click or menu call that opens the
// window they serve, nested as deep as the windows are. The steps build on each other: the rule
// must be saved before "Arvuta" uses it, and the nail's price must be typed before "Koopia" can
// carry it over. Handlers note what the windows show in locals, while the stored prices are read
// by SQL after the settings window has closed. The second half opens the plain list from another
// menu, checks which buttons are absent and prints the list to a PDF.
QList<QVariantList> rowsOf(road::Norvic &norvic, const char *sql)
{
    return norvic.companyRows(QString::fromUtf8(sql));
}

} // namespace

TEST(NorvicRoad, PriceListsAreDesignedCalculatedEditedAndCopied)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hinnakiri.pdf"));
    // The starting point: the drill costs 193.50 before the new rule, so the 258.00 expected later
    // can't be a price that was already there. Prices are compared as whole hundredths, which
    // keeps floating-point values out of the comparison.
    ASSERT_EQ(rowsOf(norvic,
                  "SELECT CAST(HIND * 100 AS INTEGER) FROM HK_RIDA WHERE HK_ID = 1 AND ART_ID = 'TRELL18'"),
        (QList<QVariantList> { { 19350 } }));

    QStringList names;
    bool designed = false, contentsShown = false;
    QStringList codes;
    // A failed ASSERT inside a handler leaves only that handler, not the test, so the checks after
    // the menu call still run.
    norvic.boxes().handle([&](QWidget &settings) {
        QAbstractItemView *grid = road::firstView(settings);
        ASSERT_TRUE(grid);
        names = road::column(*grid, QStringLiteral("Nimi"));
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), QStringLiteral("Jaehinnad")));

        // The design window: a rule for the drill at twice its base price,
        // after the demo's rules, so that it decides the drill's price.
        norvic.boxes().handle([&](QWidget &design) {
            designed = design.windowTitle() == QStringLiteral("Hinnakirja kujundus");
            QAbstractItemView *rules = road::firstView(design);
            ASSERT_TRUE(rules);
            // The row stood on when "Lisa" is clicked is what the test relies on to get the new
            // rule behind the demo's rules.
            ASSERT_TRUE(road::standOn(*rules, QString::fromUtf8("Tunnussõna"), QStringLiteral("Teenused")));
            norvic.boxes().handle([&](QWidget &rule) {
                road::clickInto(rule, QString::fromUtf8("Tunnussõna"));
                road::type(QStringLiteral("Trell"));
                road::clickInto(rule, QStringLiteral("Artikli koodi filter"));
                // The code filter keeps the rule to the one article, so the other articles' prices
                // don't take the coefficient of 2.
                road::type(QStringLiteral("TRELL18"));
                road::clickInto(rule, QStringLiteral("Koefitsent"));
                road::type(QStringLiteral("2"));
                road::click(rule, QStringLiteral("OK"));
            });
            road::click(design, QStringLiteral("Lisa"));
            road::settle(20);
            road::click(design, QStringLiteral("OK"));
        });
        road::click(settings, QStringLiteral("Muuda"));
        road::settle(20);

        // The list is chosen anew rather than trusting the grid to have kept its row after the
        // design window; "Arvuta" is meant for this list.
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), QStringLiteral("Jaehinnad")));
        road::click(settings, QStringLiteral("Arvuta"));
        road::settle(20);

        // The contents: the new price shows, and the nail's price is typed
        // by hand.
        norvic.boxes().handle([&](QWidget &contents) {
            contentsShown = contents.windowTitle() == QStringLiteral("Hinnakiri");
            QAbstractItemView *prices = road::firstView(contents);
            ASSERT_TRUE(prices);
            codes = road::column(*prices, QStringLiteral("Kood"));
            ASSERT_TRUE(road::standOn(*prices, QStringLiteral("Kood"), QStringLiteral("NAEL70")));
            norvic.boxes().handle([&](QWidget &price) {
                auto *edit = qobject_cast<QLineEdit *>(road::field(price, QStringLiteral("Hind KM-ta")));
                ASSERT_TRUE(edit);
                road::clickInto(price, QStringLiteral("Hind KM-ta"));
                // Selecting the old price makes the typed 6 replace it; otherwise the digit would
                // be added to the text already there.
                edit->selectAll();
                road::type(QStringLiteral("6"));
                road::click(price, QStringLiteral("OK"));
            });
            road::click(contents, QStringLiteral("Muuda"));
            road::settle(20);
            contents.close();
        });
        road::click(settings, QStringLiteral("Read"));
        road::settle(20);

        // The copy takes the manual price times 1.1.
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), QStringLiteral("Jaehinnad")));
        // Three answers are queued for the single click on "Koopia", in the order they are needed:
        // "Jah", then the coefficient with "OK", then a last "OK". The coefficient is entered with
        // a decimal comma.
        norvic.boxes().answer(QStringLiteral("Jah"));
        norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &input) {
            auto *edit = input.findChild<QLineEdit *>();
            ASSERT_TRUE(edit);
            edit->setText(QStringLiteral("1,1"));
        });
        norvic.boxes().answer(QStringLiteral("OK"));
        road::click(settings, QStringLiteral("Koopia"));
        road::settle(20);
        settings.close();
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Hinnakirjade seaded") });

    EXPECT_TRUE(names.contains(QStringLiteral("Jaehinnad"))) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Ehitajate hinnakiri"))) << names.join(',').toStdString();
    EXPECT_TRUE(designed);
    EXPECT_TRUE(contentsShown);
    EXPECT_TRUE(codes.contains(QStringLiteral("TRELL18"))) << codes.join(',').toStdString();
    // The join to the rule shows not only the price but which rule set it: 258.00 is twice a base
    // price of 129.00, under the keyword "Trell".
    EXPECT_EQ(rowsOf(norvic,
                  "SELECT CAST(R.HIND * 100 AS INTEGER), K.TUNNUS_SONA FROM HK_RIDA R JOIN HK_KIR K ON "
                  "K.HK_KIR_ID = R.HK_KIR_ID "
                  "WHERE R.HK_ID = 1 AND R.ART_ID = 'TRELL18'"),
        (QList<QVariantList> { { 25800, QStringLiteral("Trell") } }));
    // The typed 6 is stored as 6.00, and the flag of 1 marks it as written by hand.
    EXPECT_EQ(rowsOf(norvic,
                  "SELECT CAST(HIND * 100 AS INTEGER), KASITSI_KIRJUTATUD FROM HK_RIDA WHERE HK_ID = 1 AND "
                  "ART_ID = 'NAEL70'"),
        (QList<QVariantList> { { 600, 1 } }));
    // There is no filter on the article, so the single expected row also proves that the copy
    // holds nothing but the manual price: 6.00 times 1.1 is 6.60, or 660 hundredths. The drill's
    // calculated price is not copied.
    EXPECT_EQ(rowsOf(norvic,
                  "SELECT CAST(R.HIND * 100 AS INTEGER), R.KASITSI_KIRJUTATUD FROM HK_RIDA R JOIN HK_PAIS P "
                  "ON P.HK_ID = R.HK_ID "
                  "WHERE P.NIMI = 'KOOPIA Jaehinnad'"),
        (QList<QVariantList> { { 660, 1 } }));
    // Nothing may be left in the queue here, or a leftover answer could be taken by a window of
    // the second half.
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();

    // The plain list is read-only: no add, edit or delete, and its
    // contents show no edit either.
    bool plainShown = false, addHidden = false, contentsReadOnly = false;
    norvic.boxes().handle([&](QWidget &list) {
        plainShown = list.windowTitle() == QStringLiteral("Hinnakirjad");
        // True only when none of the three buttons is found; one of them being present is enough
        // to fail the check.
        addHidden = !road::button(list, QStringLiteral("Lisa"))
            && !road::button(list, QStringLiteral("Muuda")) && !road::button(list, QStringLiteral("Kustuta"));
        norvic.boxes().handle([&](QWidget &contents) {
            road::settle(20);
            contentsReadOnly = !road::button(contents, QStringLiteral("Muuda"))
                && !road::button(contents, QString::fromUtf8("Taasta autom.ülearvut"));
            contents.close();
        });
        road::click(list, QStringLiteral("Read"));
        road::settle(20);
        // The current list printed through the company's first print form, from the preview into
        // a PDF.
        norvic.boxes().answer(QStringLiteral("OK"));
        // Queued after the "OK" that answers the choice of form, since the preview comes second.
        // The file chooser opened by "Salvesta" gets its own handler first.
        norvic.boxes().handle([&](QWidget &preview) {
            norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
            road::click(preview, QStringLiteral("Salvesta"));
            road::settle(20);
            preview.close();
        });
        road::click(list, QStringLiteral("Väljatrükk"));
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Hinnakirjad") });
    // Read only after the menu call has returned, when the preview has saved the file. The heading
    // "HINNAKIRI" also tells which form was used, as the short form prints "HINNAD" instead.
    const QString printed = road::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("HINNAKIRI"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Höövelpruss 50x100"))) << printed.toStdString();
    EXPECT_TRUE(plainShown);
    EXPECT_TRUE(addHidden);
    EXPECT_TRUE(contentsReadOnly);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace norvicroad
