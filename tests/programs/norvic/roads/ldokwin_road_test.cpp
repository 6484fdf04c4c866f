// A salesperson's whole road through the warehouse document window, from
// Norvic's menus on the demo company: a sales invoice written from an empty
// document (partner, a row by article code, a quantity, a row discount),
// its totals and VAT rows on screen, confirmed, saved as PDF, a return
// derived from it and confirmed, and a later change of the invoice
// cancelled back to the confirmed version.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/shell/dbcontrols.h"
#include "platform/db/field.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad::salesroad
{
namespace
{

double total(TfmLDokMDI &window, const char *name)
{
    for (const TfmLDokMDI::TTotalRow &row : window.TotalRows())
        if (row.BaseName == QLatin1String(name)) return ldokroad::amount(row.Base->text());
    return -1;
}

QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

} // namespace

TEST(NorvicRoad, ASalesInvoiceIsWrittenConfirmedPrintedCreditedAndItsChangeCancelled)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
        QString::fromUtf8("Müük"), QString::fromUtf8("Müük") });
    road::settle(50);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    EXPECT_EQ(window->DocState(), 5);

    // A customer of its own: the return credits what the sale billed, and
    // the reminder road counts on what 1001 owes.
    road::clickInto(*window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1003"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    const auto partner
        = norvic.companyRows(QStringLiteral("SELECT TRIM(NIMI) FROM PARTNER WHERE KOOD = '1003'"));
    ASSERT_EQ(partner.size(), 1);
    EXPECT_TRUE(window->dblbPartNimi->text().startsWith(partner[0][0].toString()));

    QTableView &rows = *window->grRead;
    const QString article = ldokroad::columnCaption(rows, "ART_ID"),
                  quantity = ldokroad::columnCaption(rows, "KOGUS"),
                  price = ldokroad::columnCaption(rows, "HIND_VAL");
    // The demo's sales form titles the row discount and the discounted sum.
    const QString discount = QStringLiteral("Ale %"), sum = QStringLiteral("Summa");
    ASSERT_TRUE(road::headers(rows).contains(discount));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    road::typeCell(rows, 0, article, QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, quantity, QStringLiteral("10"), Qt::Key_Tab);
    road::typeCell(rows, 0, discount, QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    const double unitPrice = ldokroad::amount(road::column(rows, price).value(0));
    ASSERT_GT(unitPrice, 0);
    EXPECT_NEAR(ldokroad::amount(road::column(rows, sum).value(0)), 9 * unitPrice, 0.005);
    // The goods total follows the discounted row; the VAT on top of it shows
    // as a VAT row and in the grand total.
    EXPECT_NEAR(total(*window, "KAUBAD_KOKKU"), 9 * unitPrice, 0.005);
    const double vat = total(*window, "KAIBEMAKS");
    EXPECT_GT(vat, 0);
    EXPECT_NEAR(total(*window, "KOIK_KOKKU"), 9 * unitPrice + vat, 0.011);
    ASSERT_TRUE(window->grKaibemaksud->model());
    EXPECT_GE(window->grKaibemaksud->model()->rowCount(), 1);
    // The row names the VAT rate it is taxed at, as its VAT row does.
    const QStringList rates = road::column(rows, ldokroad::columnCaption(rows, "KM_ID"));
    ASSERT_EQ(rates.size(), 1);
    EXPECT_FALSE(rates[0].trimmed().isEmpty());
    EXPECT_EQ(rates[0].trimmed(),
        road::column(*window->grKaibemaksud, road::headers(*window->grKaibemaksud)[0]).value(0).trimmed());

    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    const int saleId = window->HeadId();
    EXPECT_TRUE(window->btMuuda->isEnabled());
    EXPECT_FALSE(window->btSobib->isEnabled());

    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("myygiarve.pdf"));
    const QString text = road::savedPdfText(*window, norvic.boxes(), pdf);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(partner[0][0].toString())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PRUSS50"))) << text.toStdString();

    road::windowMenu(*window,
        { QStringLiteral("Dokument"), QStringLiteral("Tuleta"), QStringLiteral("Laodokument"),
            QString::fromUtf8("Müük"), QString::fromUtf8("Müügi tagastus") });
    road::settle(50);
    auto *credit = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(credit) << seen(norvic).toStdString();
    ASSERT_NE(credit, window);
    EXPECT_EQ(credit->GetTehLiik(), QStringLiteral("MYYKTAG"));
    EXPECT_EQ(ldokroad::headInt(*credit, "PART_ID"), ldokroad::headInt(*window, "PART_ID"));
    EXPECT_EQ(ldokroad::headInt(*credit, "ALUSDOK_ID"), saleId);
    EXPECT_EQ(road::column(*credit->grRead, ldokroad::columnCaption(*credit->grRead, "ART_ID")),
        QStringList { QStringLiteral("PRUSS50") });
    road::click(*credit, QStringLiteral("Sobib"));
    road::settle(20);
    EXPECT_EQ(credit->DocState(), 0) << seen(norvic).toStdString();
    QPointer<QWidget> creditFrame = credit->FrameWindow();
    creditFrame->close();
    road::settle(50);
    EXPECT_TRUE(creditFrame.isNull());

    // A change begun on the confirmed invoice is cancelled: the confirmed
    // version is the document again, with its row as it was.
    road::click(*window, QStringLiteral("Muuda"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 3) << seen(norvic).toStdString();
    EXPECT_EQ(ldokroad::headInt(*window, "VERSIOON"), 2);
    road::click(*window, QString::fromUtf8("Tühista"));
    road::settle(20);
    EXPECT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    EXPECT_EQ(window->HeadId(), saleId);
    EXPECT_EQ(ldokroad::headInt(*window, "VERSIOON"), 1);
    EXPECT_NEAR(ldokroad::amount(road::column(rows, sum).value(0)), 9 * unitPrice, 0.005);

    QPointer<QWidget> frame = window->FrameWindow();
    frame->close();
    road::settle(50);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << seen(norvic).toStdString();
}

} // namespace norvicroad::salesroad
