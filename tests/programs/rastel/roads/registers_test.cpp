// Roads of a bookkeeper who keeps the company's registers.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace
{

// Adds or changes records through Rastel's list windows and then reads the tables with SQL to see
// what was stored. Each test first sets up handlers for the windows to come, the list's before
// that of the card it opens, and only then picks the menu entry. The checks right after the menu
// call read what the handlers captured, so a handler set up later would miss its window.
TEST(RastelRoad, ANewPartnerIsSavedWithTheHomeCountry)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QString country;
    int cardHeight = 0;
    rastel.boxes().handle([&](QWidget &list) {
        road::click(list, QStringLiteral("Lisa"));
        list.close();
    });
    rastel.boxes().answer(QStringLiteral("Salvesta"), [&](QWidget &card) {
        cardHeight = card.height();
        // Read before anything is typed, so the value is the card's own default. A missing field
        // leaves the string empty, and the check for EE fails.
        if (QWidget *riik = road::field(card, QStringLiteral("Riik")))
            country = riik->property("text").toString();
        road::clickInto(card, QStringLiteral("Nimi"));
        road::type(QStringLiteral("Põldmarja OÜ"));
        road::clickInto(card, QStringLiteral("Reg.nr"));
        road::type(QStringLiteral("12345678"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(country, QStringLiteral("EE"));
    // The bound is 740, the same one the country form is held to.
    EXPECT_LE(cardHeight, 768 - 28);
    const auto rows = rastel.companyRows(
        QStringLiteral("SELECT NIMI, OMVORM, REGNR, RIIGI_KOOD FROM PARTNER WHERE NIMI = 'Põldmarja'"));
    // Stops the test here unless exactly one row matches, as the lines below index into it.
    ASSERT_EQ(rows.size(), 1) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The name was typed as one text, "Põldmarja OÜ": the legal form goes to OMVORM, and NIMI
    // keeps "Põldmarja", which the query looks for.
    EXPECT_EQ(rows[0][1].toString().trimmed(), QStringLiteral("OÜ"));
    EXPECT_EQ(rows[0][2].toString().trimmed(), QStringLiteral("12345678"));
    EXPECT_EQ(rows[0][3].toString().trimmed(), QStringLiteral("EE"));
}

} // namespace

namespace
{

// Typing the code in small letters also tests its upper-casing: "xk" must be found as XK.
TEST(RastelRoad, TheAdministratorAddsACountryToTheCountryList)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    rastel.boxes().handle([](QWidget &list) {
        road::click(list, QStringLiteral("Lisa"));
        list.close();
    });
    int formHeight = 0;
    rastel.boxes().answer(QStringLiteral("Salvesta"), [&](QWidget &form) {
        formHeight = form.height();
        road::clickInto(form, QStringLiteral("Kood"));
        road::type(QStringLiteral("xk"));
        road::clickInto(form, QStringLiteral("Nimi"));
        road::type(QStringLiteral("Kosovo"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Riigid") });
    EXPECT_LE(formHeight, 740);
    // Countries are read through commonRows, which needs no Rastel object, and not through
    // companyRows like the partners.
    const auto rows
        = road::Rastel::commonRows(QStringLiteral("SELECT RIIGI_NIMI FROM RIIGID WHERE RIIGI_KOOD = 'XK'"));
    ASSERT_EQ(rows.size(), 1) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Kosovo"));
}

} // namespace

namespace
{

// A contact person who is a partner herself: the list offers the partners
// she is the contact of, after her card is saved and after another partner
// is added.
TEST(RastelRoad, APartnerWhoIsAContactKeepsHerRelatedPartnersAfterSaves)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QList<bool> shown;
    rastel.boxes().handle([&](QWidget &list) {
        // Clears the earlier search before typing the name, then lets the list settle so that the
        // button is read for the row found. A missing button counts as not shown.
        const auto findAnu = [&] {
            road::click(list, QStringLiteral("Puhasta"));
            road::clickInto(list, QStringLiteral("Nimi"));
            road::type(QStringLiteral("Anu Mets"));
            road::press(Qt::Key_Return);
            road::settle(100);
            QWidget *related = road::button(list, QStringLiteral("Seotud partnerid"));
            shown << (related && related->isVisible());
        };
        findAnu();
        road::click(list, QStringLiteral("Muuda"));
        // Looked up again without a new search: the button must still be there straight after the
        // card is saved.
        QWidget *related = road::button(list, QStringLiteral("Seotud partnerid"));
        shown << (related && related->isVisible());
        road::click(list, QStringLiteral("Lisa"));
        // Adding another partner comes between, so she is searched for again before the third
        // reading.
        findAnu();
        list.close();
    });
    // The two Salvesta answers follow the order of the clicks: this one serves the card opened by
    // Muuda, the next the one opened by Lisa. Swapped, the phone number would go to the new
    // partner.
    rastel.boxes().answer(QStringLiteral("Salvesta"), [](QWidget &card) {
        road::clickInto(card, QStringLiteral("Tel 2"));
        road::type(QStringLiteral("5551234"));
    });
    rastel.boxes().answer(QStringLiteral("Salvesta"), [](QWidget &card) {
        road::clickInto(card, QStringLiteral("Nimi"));
        road::type(QStringLiteral("Seos Proov OÜ"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(shown, (QList<bool> { true, true, true }));
    // With no matching row, value(0) yields empty values, so the comparison fails without indexing
    // past the end.
    EXPECT_EQ(rastel.companyRows(QStringLiteral("SELECT TEL2 FROM PARTNER WHERE NIMI = 'Anu Mets'"))
                  .value(0)
                  .value(0)
                  .toString()
                  .trimmed(),
        QStringLiteral("5551234"));
    EXPECT_EQ(rastel.boxes().pending(), 0)
        << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace
{

// A new bank account typed by its IBAN alone: the bank is the one the
// IBAN's code names, with nothing to pick by hand.
TEST(RastelRoad, APartnersNewBankAccountTakesItsBankFromTheIban)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QString bankShown;
    rastel.boxes().handle([&](QWidget &list) {
        QAbstractItemView *grid = road::firstView(list);
        ASSERT_TRUE(grid);
        ASSERT_TRUE(road::standOnText(*grid, QStringLiteral("Kivi ja Puu OÜ")));
        // Handlers nest as the windows do: each is set up just before the click that opens its
        // window, the accounts before Pangakontod and the form before Lisa.
        rastel.boxes().handle([&](QWidget &accounts) {
            rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &form) {
                road::clickInto(form, QStringLiteral("IBAN"));
                road::type(QStringLiteral("EE382200221020145685"));
                // Nothing is typed here; the click takes the focus out of the IBAN field before
                // the bank is read.
                road::clickInto(form, QStringLiteral("Pangakonto omanik, kui ei ole ise"));
                if (QWidget *bank = road::field(form, QStringLiteral("Pank")))
                    bankShown = bank->property("text").toString();
            });
            road::click(accounts, QStringLiteral("Lisa"));
            accounts.close();
        });
        road::click(list, QStringLiteral("Pangakontod"));
        list.close();
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(rastel.boxes().pending(), 0)
        << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bankShown, QStringLiteral("Swedbank"));
    // PART_ID 6 has to be the partner selected in the list. The inner join returns a row only if
    // the stored PANK_ID exists in PANGAD.
    const auto stored = rastel.companyRows(QStringLiteral(
        "SELECT K.PKONTO_NR, B.PANGA_NIMI FROM PART_PANGAKONTOD K JOIN PANGAD B ON B.PANK_ID = "
        "K.PANK_ID WHERE K.PART_ID = 6 AND K.IBAN = 'EE382200221020145685'"));
    ASSERT_EQ(stored.size(), 1) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The account number is the last twelve characters of the IBAN: EE382200 is cut off and
    // 221020145685 remains.
    EXPECT_EQ(stored[0][0].toString().trimmed(), QStringLiteral("221020145685"));
    EXPECT_EQ(stored[0][1].toString().trimmed(), QStringLiteral("Swedbank"));
}

} // namespace
