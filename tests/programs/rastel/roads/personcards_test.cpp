// Roads of a bookkeeper who keeps the employees' cards.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace personcardsroad
{
namespace
{

// Joins the boxes' texts so that a failed check can print what the program had said up to then.
QString seen(road::Rastel &rastel)
{
    return rastel.boxes().seenTexts().join(QLatin1Char('\n'));
}

// Mari Tamm's card, opened from the list of the person cards.
QWidget *openMarisCard(road::Rastel &rastel)
{
    // Queued first, because the list opens during the menu call below. An ASSERT in this lambda
    // leaves only the lambda, so the caller still has to check the window it gets back.
    rastel.boxes().handle([](QWidget &list) {
        QAbstractItemView &rows = *road::views(list).first();
        // The rows may arrive after the list is shown, so up to five seconds are allowed before
        // searching it.
        ASSERT_TRUE(road::waitFor([&] { return rows.model()->rowCount() > 0; }, 5000));
        ASSERT_TRUE(road::standOn(rows, QStringLiteral("Perenimi"), QStringLiteral("Tamm")));
        road::click(list, QStringLiteral("Ava"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Töötajate isikukaardid"),
        QStringLiteral("Ava (otsi)") });
    return rastel.activeWindow();
}

} // namespace

// The kind of employment that the employment register is told is picked
// from the register's kinds, as the company's administrator keeps them.
TEST(RastelRoad, TheEmploymentKindOfACardIsPickedFromTheRegistersKinds)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Each string fills %1 as code and name, in the column order of the statement. MATCHING on the
    // code updates an existing TL or VL row and inserts a missing one, so repeated runs make no
    // duplicates.
    for (const char *row : { "'TL', 'Tööleping'", "'VL', 'Võlaõiguslik leping'" })
        road::commonSql(QStringLiteral("UPDATE OR INSERT INTO TOR_TOOTAMISE_LIIGID (TOR_TOOT_LIIK_ID, "
                                       "TOR_TOOT_LIIK_NIMI) VALUES (%1) MATCHING (TOR_TOOT_LIIK_ID)")
                            .arg(QString::fromUtf8(row)));
    road::Boxes &boxes = rastel.boxes();
    QWidget *card = openMarisCard(rastel);
    ASSERT_TRUE(card) << seen(rastel).toStdString();

    boxes.answer(QStringLiteral("Ok"),
        [](QWidget &reason) { road::click(reason, QStringLiteral("Andmete muutumine / täiendamine")); });
    road::click(*card, QStringLiteral("Muuda"));
    ASSERT_TRUE(road::showTab(*card, QStringLiteral("Amet(id)")));

    // Filled inside the handler and checked after it. The empty starting values make the checks
    // below fail if the chooser never opened.
    QString title;
    QStringList offered;
    boxes.handle([&](QWidget &chooser) {
        road::settle(20);
        title = chooser.windowTitle();
        QAbstractItemView *grid = road::firstView(chooser);
        ASSERT_TRUE(grid);
        offered = road::column(*grid, QStringLiteral("Nimi"));
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Kood"), QStringLiteral("VL")));
        road::click(chooser, QStringLiteral("OK"));
    });
    road::clickInto(*card, QStringLiteral("TÖR töötamise liik"));
    // Alt+Down opens the chooser, and the queued handler has to be finished when press() returns,
    // as the next check demands.
    road::press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(boxes.pending(), 0) << seen(rastel).toStdString();
    EXPECT_EQ(title, QStringLiteral("TÖR töötamise liigid"));
    // The whole list is compared, order included, so an extra kind in the table fails the test
    // just as a missing one does.
    EXPECT_EQ(offered, (QStringList { QStringLiteral("Tööleping"), QStringLiteral("Võlaõiguslik leping") }));
    auto *kind = qobject_cast<QLineEdit *>(road::field(*card, QStringLiteral("TÖR töötamise liik")));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->text().trimmed(), QStringLiteral("VL"));

    // The starting date and the basis document are filled in before saving, as part of recording
    // the change.
    road::clickInto(*card, QStringLiteral("Muudatused jõustuvad alates"));
    road::type(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    road::clickInto(*card, QStringLiteral("Muudatuste alusdokumendid"));
    road::type(QStringLiteral("Töölepingu muudatus"));
    road::click(*card, QStringLiteral("Salvesta"));
    EXPECT_EQ(boxes.pending(), 0) << seen(rastel).toStdString();
    // Reads the stored row back, since the field on the card shows only what was picked. Exactly
    // one row may match before saved[0] is used.
    const auto saved = rastel.companyRows(
        QStringLiteral("SELECT TOR_TOOT_LIIK_ID FROM ISIKU_KAARDID WHERE PERENIMI = 'Tamm' AND STATE = 0"));
    ASSERT_EQ(saved.size(), 1) << seen(rastel).toStdString();
    EXPECT_EQ(saved[0][0].toString().trimmed(), QStringLiteral("VL"));
    rastel.closeWindow(*card);
}

} // namespace personcardsroad
