// A received e-invoice of the demo's wholesaler becomes a purchase document
// as the storekeeper makes it in Norvic: "Dokumendid → E-arvete import",
// "Tee" on the invoice's row, the question answered, the document checked in
// its window beside the invoice's summary and confirmed; the row then shows
// the document's number, and the menu brings the same list forward again.

#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokwindow.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace einvoiceinroad
{
namespace
{

TEST(EArveImportRoad, DemoInvoiceBecomesAConfirmedPurchaseDocument)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("E-arvete import") });
    road::settle(50);
    QWidget *list = norvic.activeWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Imporditud E-arved"));
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("ArveNr"), QStringLiteral("HL-26-3310")))
        << road::column(*grid, QStringLiteral("ArveNr")).join(QLatin1Char(' ')).toStdString();

    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*list, QStringLiteral("Tee"));
    road::settle(100);
    EXPECT_EQ(norvic.boxes().seenTexts(), QStringList { QStringLiteral("E-arved: Koostame laodokumendi?") });
    auto *document = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(document, nullptr);
    auto *panel = document->findChild<QLabel *>(QStringLiteral("panEArveInfo"));
    ASSERT_NE(panel, nullptr) << "the invoice's summary shows on the document";
    EXPECT_TRUE(panel->isVisibleTo(document));
    EXPECT_TRUE(panel->text().contains(QStringLiteral("HL-26-3310"))) << panel->text().toStdString();
    EXPECT_FALSE(list->isEnabled());

    road::click(*document, QStringLiteral("Sobib"));
    road::settle(100);
    const int head = document->HeadId();
    ASSERT_GT(head, 0);
    const QString number
        = norvic
              .companyRows(QStringLiteral("SELECT DOK_NR FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(head))
              .value(0)
              .value(0)
              .toString();
    EXPECT_TRUE(list->isEnabled());
    // The invoice's goods, at its prices, in the confirmed document.
    QStringList rows;
    for (const QVariantList &r : norvic.companyRows(QStringLiteral(
             "SELECT ART_ID, KOGUS, KOKKU_VAL FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1 ORDER BY REA_NR")
                                                        .arg(head)))
        rows << QStringLiteral("%1 %2 %3")
                    .arg(r[0].toString().trimmed())
                    .arg(r[1].toDouble(), 0, 'f', 2)
                    .arg(r[2].toDouble(), 0, 'f', 2);
    EXPECT_EQ(rows,
        (QStringList { QStringLiteral("PRUSS50 300.00 690.00"), QStringLiteral("LAUD22 80.00 672.00") }));
    EXPECT_NEAR(
        norvic
            .companyRows(
                QStringLiteral("SELECT KAUBAD_KOKKU_VAL FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(head))
            .value(0)
            .value(0)
            .toDouble(),
        1362.0, 0.005);
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("ArveNr"), QStringLiteral("HL-26-3310")));
    const QStringList numbers = road::column(*grid, QStringLiteral("LaoDokNr"));
    EXPECT_TRUE(numbers.contains(number)) << numbers.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(norvic
                  .companyRows(
                      QStringLiteral("SELECT L_DOK_HEAD_ID FROM E_ARVE_IMP WHERE INVOICE_ID = 'HL-26-3310'"))
                  .value(0)
                  .value(0)
                  .toInt(),
        head);

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("E-arvete import") });
    road::settle(50);
    EXPECT_EQ(norvic.activeWindow(), list) << "the same list comes forward";

    // The demo's row waits for the next road as the demo made it.
    road::companySql(
        QStringLiteral("UPDATE E_ARVE_IMP SET L_DOK_HEAD_ID = NULL WHERE INVOICE_ID = 'HL-26-3310'"));
    road::companySql(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 2 WHERE L_DOK_HEAD_ID = %1").arg(head));
}

} // namespace
} // namespace einvoiceinroad
