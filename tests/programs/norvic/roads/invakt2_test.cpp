// The demo's second-stage count from Norvic's "Dokumendid → Inventuurid → Ava": the
// screws of the Tartu warehouse are counted and given a unit cost, the row
// is confirmed and acted into the write-off and the write-on document, which
// open and bring the warehouse's stock to the counted quantity; deleting
// them puts the stock back, and the row is taken back to not counted, so the
// demo is left as it was.

#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/stockcount/invaktteine.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

namespace norvicroad::invakt2road
{
namespace
{

const QString kAct = QStringLiteral("Tartu lao inventuur");
const QString kArticle = QStringLiteral("KRUVI45");

// The stock of the screws in the Tartu warehouse up to the count day, as
// the live document rows add it up.
double tartuStock(road::Norvic &norvic)
{
    return norvic
        .companyRows(QStringLiteral(
            "SELECT COALESCE(SUM(IIF(SIHT_LADU = 2, KOGUS, 0)) - SUM(IIF(LAHTE_LADU = 2, KOGUS, 0)), 0) "
            "FROM L_DOK_READ WHERE ART_ID = 'KRUVI45' AND STATE IN (0, 5) AND MUUDAB_LADU = 1 AND DOK_KUUP "
            "<= "
            "'2026-12-15'"))
        .value(0)
        .value(0)
        .toDouble();
}

// The screws' row of the act: counted, confirmed, write-on and write-off
// document ids as the act's view gives them.
QVariantList screwRow(road::Norvic &norvic)
{
    return norvic
        .companyRows(QStringLiteral(
            "SELECT V.LOET_KOGUS, V.KOGUS_KINNITATUD, V.KOGUS_TYHISTATUD, V.PEALEKANDMISE_DOK_ID, "
            "V.MAHAKANDMISE_DOK_ID FROM INV_PAIS P CROSS JOIN INV_READ_VIEW(P.INV_PAIS_ID, NULL) V WHERE "
            "P.INV_NIMI = 'Tartu lao inventuur' AND V.ART_ID = 'KRUVI45'"))
        .value(0);
}

QList<TfmLDokMDI *> documentWindows(road::Norvic &norvic)
{
    QList<TfmLDokMDI *> found;
    for (QMdiSubWindow *sub : norvic.main().MdiArea->subWindowList())
        if (auto *w = qobject_cast<TfmLDokMDI *>(sub->widget())) found << w;
    return found;
}

} // namespace

TEST(NorvicRoad, ASecondStageCountIsConfirmedActedAndTakenBack)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const double booked = tartuStock(norvic);

    // The finder shows the open counts; the Tartu count opens in its window.
    norvic.boxes().handle([](QWidget &finder) {
        QAbstractItemView *acts = road::firstView(finder);
        ASSERT_NE(acts, nullptr);
        ASSERT_TRUE(road::standOn(*acts, QStringLiteral("Inv.nimi"), kAct));
        road::click(finder, QStringLiteral("Ava"));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Ava") });
    ASSERT_TRUE(road::waitFor([&] { return qobject_cast<TfmInvAktMDITeine *>(norvic.activeWindow()); }));
    auto *act = qobject_cast<TfmInvAktMDITeine *>(norvic.activeWindow());
    EXPECT_EQ(act->windowTitle(), QStringLiteral("Inventuuri lugemisakt - Tartu lao inventuur - 15.12.2026"));
    QAbstractItemView *rows = act->ReadDBGrid;
    EXPECT_EQ(road::column(*rows, QStringLiteral("ArtKood")),
        (QStringList { QStringLiteral("KRUVI45"), QStringLiteral("LAUD22"), QStringLiteral("PRUSS50") }));

    // Only the screws: the code typed and searched with Enter.
    road::clickInto(*act, QStringLiteral("Kood"));
    road::type(kArticle);
    road::press(Qt::Key_Return);
    road::settle(50);
    ASSERT_EQ(road::column(*rows, QStringLiteral("ArtKood")), QStringList { kArticle });

    // Counted without a cost cannot be confirmed; with one it can.
    road::typeCell(*rows, 0, QStringLiteral("Loet.kogus"), QStringLiteral("250"));
    road::settle(50);
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*act, QStringLiteral("Kinnita rida"));
    road::settle(50);
    EXPECT_EQ(norvic.boxes().seen().value(norvic.boxes().seen().size() - 1).text,
        QStringLiteral("Loetud koguse ühikusoetus väärtustamata!"));
    road::typeCell(*rows, 0, QStringLiteral("Hinnatud ühe soetus"), QStringLiteral("0,12"));
    road::settle(50);
    road::click(*act, QStringLiteral("Kinnita rida"));
    road::settle(50);
    EXPECT_FALSE(screwRow(norvic).value(1).isNull()) << "confirmed";
    EXPECT_TRUE(road::button(*act, QStringLiteral("Tühista rida"))->isEnabled());

    // Acted: the write-off and the write-on document, shown when asked.
    norvic.boxes().answer(QStringLiteral("OK")); // Teeme kinnitatud ridade kohta laokanded?
    norvic.boxes().answer(QStringLiteral("OK")); // Näitame koostatud laokandeid?
    road::click(*act, QStringLiteral("Tee laoaktid"));
    road::settle(200);
    const QVariantList acted = screwRow(norvic);
    const int writeOn = acted.value(3).toInt(), writeOff = acted.value(4).toInt();
    ASSERT_GT(writeOn, 0) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(writeOff > 0, booked != 0);
    EXPECT_EQ(tartuStock(norvic), 250.0);
    QList<int> shown;
    for (TfmLDokMDI *w : documentWindows(norvic))
        shown << w->HeadId();
    EXPECT_TRUE(shown.contains(writeOn)) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    if (writeOff > 0) {
        EXPECT_TRUE(shown.contains(writeOff));
    }
    EXPECT_EQ(act->ConfirmationChoice(), 3) << "the acted rows in view";

    // The documents deleted from the act: the stock is the book's again and
    // the row is confirmed and not acted.
    QMdiSubWindow *actFrame = qobject_cast<QMdiSubWindow *>(act->FrameWindow());
    ASSERT_NE(actFrame, nullptr);
    norvic.main().MdiArea->setActiveSubWindow(actFrame);
    ASSERT_TRUE(road::standOn(*rows, QStringLiteral("ArtKood"), kArticle));
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*act, QStringLiteral("Kustuta laoaktid"));
    road::settle(200);
    EXPECT_EQ(tartuStock(norvic), booked);
    const QVariantList back = screwRow(norvic);
    EXPECT_TRUE(back.value(3).isNull() && back.value(4).isNull());

    // The confirmation taken back and the count cleared: not counted again.
    act->SetConfirmationFilter(0);
    road::settle(50);
    ASSERT_TRUE(road::standOn(*rows, QStringLiteral("ArtKood"), kArticle));
    road::click(*act, QStringLiteral("Tühista rida"));
    road::settle(50);
    // A blank typed over a number clears it.
    road::typeCell(*rows, 0, QStringLiteral("Hinnatud ühe soetus"), QStringLiteral(" "));
    road::typeCell(*rows, 0, QStringLiteral("Loet.kogus"), QStringLiteral(" "));
    road::settle(50);
    const QVariantList cleared = screwRow(norvic);
    EXPECT_TRUE(cleared.value(0).isNull());
    EXPECT_FALSE(cleared.value(2).isNull()) << "the confirmation taken back";
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    act->FrameWindow()->close();
    road::settle(20);
}

} // namespace norvicroad::invakt2road
