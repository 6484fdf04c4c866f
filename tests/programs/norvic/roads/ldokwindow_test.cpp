// The warehouse document window from Norvic's "Dokumendid" menu: a new sale
// opens laid out by its kind, takes a partner typed by code and a row typed
// by article code, prices the row, shows the totals and closes, once the
// user agrees to leave the unconfirmed document, without an error.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace norvicroad
{
namespace
{

} // namespace

TEST(NorvicRoad, ANewSaleTakesAPartnerAndARowByCodeAndShowsItsTotals)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
        QString::fromUtf8("Müük"), QString::fromUtf8("Müük") });
    road::settle(50);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(window->Desktop());
    EXPECT_EQ(window->Desktop()->UseCount, 1);
    EXPECT_EQ(window->GetFormKey(), QStringLiteral("TfmLDokMDI_MYYK"));
    EXPECT_FALSE(window->windowTitle().trimmed().isEmpty());
    EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("<#")));
    const QSize frame = window->FrameWindow()->size();
    EXPECT_LE(frame.width(), 1366);
    EXPECT_LE(frame.height(), 768);
    // A sale expects a receipt, but a new one has no card payments to tell
    // of: the card button waits for them.
    EXPECT_FALSE(window->btKaardiMakseInfo->isVisibleTo(window));
    EXPECT_TRUE(window->grRead->isVisible());

    const auto partner
        = norvic.companyRows(QStringLiteral("SELECT TRIM(NIMI) FROM PARTNER WHERE KOOD = '1001'"));
    ASSERT_EQ(partner.size(), 1);
    road::clickInto(*window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1001"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    // The name as the document shows it, with the legal form after it.
    EXPECT_TRUE(window->dblbPartNimi->text().startsWith(partner[0][0].toString()))
        << window->dblbPartNimi->text().toStdString();

    QTableView &rows = *window->grRead;
    const QString article = ldokroad::columnCaption(rows, "ART_ID"),
                  quantity = ldokroad::columnCaption(rows, "KOGUS"),
                  price = ldokroad::columnCaption(rows, "HIND_VAL"), sum = QStringLiteral("Summa");
    ASSERT_FALSE(article.isEmpty());
    ASSERT_FALSE(quantity.isEmpty());
    rows.setFocus();
    road::press(Qt::Key_Insert);
    road::typeCell(rows, 0, article, QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, quantity, QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    ASSERT_EQ(road::column(rows, article).size(), 1);
    const double rowPrice = ldokroad::amount(road::column(rows, price).value(0));
    EXPECT_GT(rowPrice, 0);
    EXPECT_NEAR(ldokroad::amount(road::column(rows, sum).value(0)), 10 * rowPrice, 0.005);

    // The goods total and the grand total follow the row.
    double goods = -1, grand = -1;
    for (const TfmLDokMDI::TTotalRow &row : window->TotalRows()) {
        if (row.CurrencyName == QLatin1String("KAUBAD_KOKKU_VAL")) {
            EXPECT_TRUE(row.Shown);
            goods = ldokroad::amount(row.Currency->text());
        }
        if (row.CurrencyName == QLatin1String("KOIK_KOKKU_VAL"))
            grand = ldokroad::amount(row.Currency->text());
    }
    EXPECT_NEAR(goods, 10 * rowPrice, 0.005);
    EXPECT_GT(grand, goods);
    EXPECT_TRUE(window->CurrencyShown());

    QPointer<QWidget> frameWindow = window->FrameWindow();
    norvic.boxes().answer(QStringLiteral("Jah"));
    frameWindow->close();
    road::settle(50);
    EXPECT_TRUE(frameWindow.isNull());
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

// The card button belongs to the documents that expect a receipt: a
// purchase, which expects none, never shows it.
TEST(NorvicRoad, ANewPurchaseShowsNoCardPaymentButton)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
        QStringLiteral("Ost"), QStringLiteral("Ost") });
    road::settle(50);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->GetFormKey(), QStringLiteral("TfmLDokMDI_OST"));
    EXPECT_FALSE(window->btKaardiMakseInfo->isVisibleTo(window));
    EXPECT_TRUE(window->pnPartner->isVisibleTo(window));
}

// The kind's screen form decides what the window shows: a sale whose form
// hides partner, currency and discount has no partner panel; a usable
// rounding shows its editable twin in place of the text.
TEST(NorvicRoad, TheSalesFormHidesThePartnerAndOpensTheRounding)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TDocDesc *desc = dmLaduMainData->DocDescs->StockDocDescs.FindDesc(
        { QStringLiteral("LADU"), QStringLiteral("MYYK"), 2 });
    ASSERT_TRUE(desc);
    TDocFormDesc &form = warehouse::ScreenFormOf(*desc);
    auto set = [&](const char *field, bool visible, bool usable) {
        for (TFormControlDesc *c : form.Controls)
            if (c->FieldName.trimmed() == QLatin1String(field)) {
                c->Visible = visible;
                c->Enabled = usable;
                return;
            }
        form.DefineControl(QLatin1String(field), QLatin1String(field), QLatin1String(field), visible, usable,
            true, QString(), false);
    };
    set("PART_ID", false, true);
    set("VAL_KOOD", false, true);
    set("SOODUSTUS", false, true);
    set("YMARDUS_VAL", true, true);
    set("MAKSE_T_ID", false, true);

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
        QString::fromUtf8("Müük"), QString::fromUtf8("Müük") });
    road::settle(50);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(window->pnPartner->isVisibleTo(window));
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("dbluMakseTingimus"))->isVisibleTo(window));
    bool rounding = false;
    for (const TfmLDokMDI::TTotalRow &row : window->TotalRows())
        if (row.CurrencyName == QLatin1String("YMARDUS_VAL")) {
            rounding = true;
            EXPECT_TRUE(row.TwinUsed);
            EXPECT_TRUE(row.Twin->isVisibleTo(window));
            EXPECT_FALSE(row.Currency->isVisibleTo(window));
        }
    EXPECT_TRUE(rounding);
}

} // namespace norvicroad
