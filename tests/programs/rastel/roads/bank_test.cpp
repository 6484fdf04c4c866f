// The road of a bookkeeper who takes the bank's statement into the demo
// company: imported through the statement table, posted with "Tee kanded",
// and the invoices it pays no longer open.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// A click that comes once the answer to the window is over, so that the
// windows it opens are answered in their turn.
void clickLater(QWidget &window, const QString &caption)
{
    QTimer::singleShot(0, &window, [&window, caption] { road::click(window, caption); });
}

// The open balance of each invoice that a statement line names by its
// reference, on the receivables or payables, from the valid versions of
// the entries.
QMap<QString, double> openBalances(road::Rastel &rastel)
{
    QMap<QString, double> open;
    const auto rows = rastel.companyRows(QStringLiteral(
        "SELECT R.PARTNER, (SELECT COALESCE(SUM(COALESCE(K.D_SUM, 0) - COALESCE(K.K_SUM, 0)), 0) FROM "
        "KANDE_READ K "
        "JOIN KANDE_HEAD H ON H.HEAD_ID = K.HEAD_ID AND H.STATE = 0 "
        "WHERE K.KONTO_NR IN ('1200', '2010') AND K.ARVE_ID = (SELECT FIRST 1 A.ARVE_ID FROM ARVE A "
        "WHERE A.KLIENDI_VIIDE = R.KLIENDI_VIIDE OR A.OSTU_VIIDE = R.KLIENDI_VIIDE ORDER BY A.ARVE_ID)) "
        "FROM PVV_READ R"));
    for (const auto &r : rows)
        open[r[0].toString()] = r[1].toDouble();
    return open;
}

TEST(RastelRoad, TheBankStatementIsImportedAndPostedOntoTheInvoicesItPays)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString statement = road::Demo::get().dir() + QStringLiteral("/pangavaljavote.xml");
    road::Boxes &boxes = rastel.boxes();
    QStringList partners, kinds;
    QString purchase;
    QMap<QString, double> before;
    boxes.handle([&](QWidget &table) {
        EXPECT_LE(table.width(), 1366);
        EXPECT_LE(table.height(), 768);
        QTimer::singleShot(0, &table, [&] {
            // The statement's definition, its file, and the import's note.
            boxes.handle([](QWidget &list) {
                EXPECT_EQ(list.windowTitle(), QStringLiteral("Pangaväljavõtte impordi valik"));
                clickLater(list, QStringLiteral("OK"));
            });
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
            const auto grids = road::views(table);
            ASSERT_FALSE(grids.isEmpty());
            partners = road::column(*grids.first(), QStringLiteral("Partner"));
            for (const QString &kind : road::column(*grids.first(), QStringLiteral("Tehinguliik")))
                kinds << kind.trimmed();
            before = openBalances(rastel);
            // The supplier's invoice, which the payment names by the
            // supplier's own reference, as the bookkeeper finds it among
            // the references.
            const auto supplier = rastel.companyRows(QStringLiteral(
                "SELECT A.NIMI FROM ARVE A JOIN PVV_READ R ON R.KLIENDI_VIIDE = A.OSTU_VIIDE"));
            ASSERT_EQ(supplier.size(), 1);
            purchase = supplier[0][0].toString().trimmed();

            // Posted without showing each entry; the payments in go by their
            // reference numbers, the one out by the supplier's learnt name,
            // confirmed, and its invoice picked among the references.
            boxes.answer(QStringLiteral("Ei"));
            boxes.answer(QStringLiteral("Ei"));
            boxes.handle([](QWidget &box) { clickLater(box, QStringLiteral("Jah")); });
            boxes.handle([](QWidget &box) { clickLater(box, QStringLiteral("Jah")); });
            boxes.handle([&](QWidget &references) {
                EXPECT_EQ(references.windowTitle(), QStringLiteral("Viited"));
                road::clickInto(references, QStringLiteral("Nimi"));
                if (auto *name = qobject_cast<QLineEdit *>(road::focused())) name->clear();
                road::type(purchase);
                road::click(references, QStringLiteral("Otsi"));
                road::settle(100);
                clickLater(references, QStringLiteral("OK"));
            });
            road::click(table, QStringLiteral("Tee kanded"));
        });
    });
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Impordid"),
        QStringLiteral("Pangaväljavõtete import vahetabeli kaudu") });
    road::settle(200);
    EXPECT_EQ(boxes.pending(), 0);

    // Three payments of customers and one to a supplier, each of its kind.
    EXPECT_EQ(partners.size(), 4);
    EXPECT_EQ(kinds,
        (QStringList { QStringLiteral("PANK_LAEK"), QStringLiteral("PANK_LAEK"), QStringLiteral("PANK_LAEK"),
            QStringLiteral("PANK_MAKSE") }));
    ASSERT_EQ(before.size(), 4);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_NE(it.value(), 0.0) << it.key().toStdString() << " was open before";

    // Every line has its entry, and every invoice it named is paid.
    const auto lines = rastel.companyRows(QStringLiteral("SELECT PARTNER, KANDE_NR FROM PVV_READ"));
    for (const auto &line : lines)
        EXPECT_GT(line[1].toInt(), 0) << line[0].toString().toStdString();
    const QMap<QString, double> after = openBalances(rastel);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_NEAR(it.value(), 0.0, 0.005) << it.key().toStdString();
    EXPECT_EQ(after.keys(), before.keys());
}

} // namespace
