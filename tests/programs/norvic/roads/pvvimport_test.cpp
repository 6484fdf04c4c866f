// Norvic's "Dokumendid" > "Pangaväljavõtte import" on the demo company: the
// bank's statement is imported into the table, a customer's payment is
// posted into the subledger as a receipt, and posting it again rewrites the
// same receipt instead of making a second one. The demo is left as it was.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QTimer>
#include <gtest/gtest.h>

namespace norvicroads::pvvimportroad
{
namespace
{

// Posts the click to the event loop with a zero timer, so the box handler that calls it can return
// first. The window is the timer's context object: if it is destroyed before the timer fires, the
// click is dropped. The caption is copied into the lambda because the caller's temporary is gone
// by then.
void clickLater(QWidget &window, const QString &caption)
{
    QTimer::singleShot(0, &window, [&window, caption] { road::click(window, caption); });
}

QString join(const QStringList &texts)
{
    return texts.join(QLatin1Char('\n'));
}

TEST(NorvicRoad, AStatementPaymentIsPostedIntoTheSubledgerOnceHoweverOftenItIsPosted)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = norvic.boxes();
    const QString statement = road::Demo::get().dir() + QStringLiteral("/pangavaljavote.xml");
    // The sessions and name mappings are noted before the import, since the cleanup at the end
    // deletes what is not among them.
    const QList<QVariantList> sessionsBefore
        = norvic.companyRows(QStringLiteral("SELECT IMP_SESS_ID FROM IMP_SESS"));
    const QList<QVariantList> mappingsBefore = norvic.companyRows(
        QStringLiteral("SELECT PVV_PART_V_ID, KASUTATUD FROM PVV_PART_VAST ORDER BY PVV_PART_V_ID"));

    QString title, payer;
    // The counts start at -1 so that a step that was never reached differs from a query that found
    // no rows (0).
    int keyFirst = 0, keyAgain = 0, receiptsAfterFirst = -1, receiptsAfterAgain = -1;
    QStringList shownAfterFirst;
    // The handler is set before the menu opens the table. It takes the title and size at once and
    // leaves the long work to a zero timer, so that it returns before further boxes come up.
    boxes.handle([&](QWidget &table) {
        title = table.windowTitle();
        EXPECT_LE(table.width(), 1366);
        EXPECT_LE(table.height(), 768);
        QTimer::singleShot(0, &table, [&] {
            // Three handlers stand ready before "Impordi" is clicked: one accepts a list, one
            // picks the statement file, one types a note and accepts it.
            boxes.handle([](QWidget &list) { clickLater(list, QStringLiteral("OK")); });
            boxes.handle([&](QWidget &chooser) {
                QTimer::singleShot(
                    0, &chooser, [&chooser, statement] { road::chooseFile(chooser, statement); });
            });
            boxes.handle([](QWidget &note) {
                road::type(QStringLiteral("Detsember"));
                clickLater(note, QStringLiteral("OK"));
            });
            road::click(table, QStringLiteral("Impordi"));
            road::settle(100);

            // The import gave each line its kind and the kind's subledger
            // option: a customer's payment is a receipt to us, to be posted.
            const auto receipts = norvic.companyRows(QStringLiteral(
                "SELECT FIRST 1 R.PARTNER FROM PVV_READ R JOIN ARVE A ON A.KLIENDI_VIIDE = R.KLIENDI_VIIDE "
                "AND A.AKG_ID = 1 WHERE R.TEH_LIIK_KOOD = 'PANK_LAEK' AND R.RES_OPT = 4 AND "
                "R.VAJA_RESKONTRASSE_KANDA = 1 ORDER BY R.PVV_REA_ID"));
            // A failed ASSERT in here leaves just this lambda. The test body still goes on, and
            // the counts left at -1 then fail its checks.
            ASSERT_EQ(receipts.size(), 1);
            payer = receipts[0][0].toString().trimmed();
            road::click(table, QStringLiteral("Otsi"));
            road::settle(100);
            QAbstractItemView *grid = road::firstView(table);
            ASSERT_NE(grid, nullptr);
            ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Partner"), payer));
            road::click(table, QStringLiteral("Reskontrasse"));
            road::settle(100);
            // The link is checked from both ends: the receipt names the statement line as its
            // base, and the line is flagged as posted and holds the receipt's key.
            const auto first = norvic.companyRows(
                QStringLiteral("SELECT L.RES_LAEK_ID FROM RES_LAEK L JOIN PVV_READ R ON R.PVV_REA_ID = "
                               "L.ALUSDOK_ID WHERE L.ALUSDOK_LIIK = 7 AND R.KANTUD_RESKONTRASSE = 1 AND "
                               "R.RES_LAEK_ID = L.RES_LAEK_ID"));
            receiptsAfterFirst = first.size();
            if (!first.isEmpty()) keyFirst = first[0][0].toInt();
            // Searched again: the posted line is no longer among those not
            // yet posted.
            shownAfterFirst = road::column(*grid, QStringLiteral("Partner"));

            // All lines shown, the posted one posted again over itself.
            road::click(table, QStringLiteral("Kõik"));
            road::click(table, QStringLiteral("Otsi"));
            road::settle(100);
            ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Partner"), payer));
            // Answers the question whether the line already posted is to be written over; its text
            // is checked further down.
            boxes.answer(QStringLiteral("OK"));
            road::click(table, QStringLiteral("Reskontrasse"));
            road::settle(100);
            // Counts all receipts of this origin without the join, so a second receipt that no
            // line points to would be found too.
            const auto again = norvic.companyRows(
                QStringLiteral("SELECT RES_LAEK_ID FROM RES_LAEK WHERE ALUSDOK_LIIK = 7"));
            receiptsAfterAgain = again.size();
            if (!again.isEmpty()) keyAgain = again[0][0].toInt();
            road::click(table, QStringLiteral("Loobu"));
        });
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Pangaväljavõtte import") });
    road::settle(200);

    EXPECT_EQ(title, QStringLiteral("Pangaväljavõtete impordi vahetabel"));
    EXPECT_EQ(boxes.pending(), 0) << join(boxes.seenTexts()).toStdString();
    EXPECT_EQ(receiptsAfterFirst, 1) << join(boxes.seenTexts()).toStdString();
    // The grid is compared by name, so this holds as long as the payer has no other line still to
    // be posted.
    EXPECT_FALSE(shownAfterFirst.contains(payer));
    EXPECT_EQ(receiptsAfterAgain, 1);
    // The same key shows that the row itself was rewritten. Both keys start at 0, so this says
    // something only together with the two counts of 1.
    EXPECT_EQ(keyAgain, keyFirst);
    EXPECT_TRUE(boxes.seenTexts().contains(
        QStringLiteral("Kinnita: Rida on juba reskontrasse kantud! Kas kirjutame üle?")))
        << join(boxes.seenTexts()).toStdString();
    const auto receipt = norvic.companyRows(QStringLiteral(
        "SELECT L.DOK_TEG_NIMI, L.ALUSDOK_REA_ID, R.PVV_REA_ID, R.PARTNER FROM RES_LAEK L JOIN "
        "PVV_READ R ON R.PVV_REA_ID = L.ALUSDOK_ID WHERE L.ALUSDOK_LIIK = 7"));
    ASSERT_EQ(receipt.size(), 1);
    EXPECT_EQ(receipt[0][0].toString(), QStringLiteral("Pangaväljavõte"));
    EXPECT_EQ(receipt[0][1].toInt(), receipt[0][2].toInt());
    EXPECT_EQ(receipt[0][3].toString().trimmed(), payer);

    // The demo as it was: the statement's session goes with its lines, then
    // the receipt, and the name mappings get their counts back.
    QStringList kept;
    for (const QVariantList &r : sessionsBefore)
        kept << r[0].toString();
    // With sessions 3 and 5 there before, the condition reads NOT IN (3,5). With none before, the
    // whole condition is left out, because an empty list in the brackets is not valid SQL, and all
    // sessions go.
    road::companySql(QStringLiteral("DELETE FROM IMP_SESS")
        + (kept.isEmpty()
                ? QString()
                : QStringLiteral(" WHERE IMP_SESS_ID NOT IN (%1)").arg(kept.join(QLatin1Char(',')))));
    road::companySql(QStringLiteral("DELETE FROM RES_LAEK WHERE ALUSDOK_LIIK = 7"));
    QStringList mappings;
    for (const QVariantList &r : mappingsBefore) {
        mappings << r[0].toString();
        // Puts each count back on its old row; mappings the import added are deleted below.
        road::companySql(QStringLiteral("UPDATE PVV_PART_VAST SET KASUTATUD = %1 WHERE PVV_PART_V_ID = %2")
                             .arg(r[1].toInt())
                             .arg(r[0].toInt()));
    }
    road::companySql(QStringLiteral("DELETE FROM PVV_PART_VAST")
        + (mappings.isEmpty()
                ? QString()
                : QStringLiteral(" WHERE PVV_PART_V_ID NOT IN (%1)").arg(mappings.join(QLatin1Char(',')))));
    // No line may be left at all, which also relies on the demo having no statement lines to begin
    // with.
    EXPECT_TRUE(norvic.companyRows(QStringLiteral("SELECT 1 FROM PVV_READ")).isEmpty());
}

} // namespace
} // namespace norvicroads::pvvimportroad
