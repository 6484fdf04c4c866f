// A salesperson confirms a sale in the warehouse document window, keeps the
// invoice as PDF and looks at its print preview from the "Dokument" menu:
// the preview draws what the PDF shows, the partner, the article and the
// total to pay.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/previewpage.h"
#include "tests/support/reporttexts.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include "platform/db/field.h"

#include <QFile>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad::previewroad
{
namespace
{

// Takes one sale through entry, confirmation, a saved PDF and the preview, and holds both outputs
// against the same facts from the company's database. The partner's name and the total are read
// back by the document's id, so the expected texts come from what was stored rather than from the
// window. The PDF has to be saved before the preview opens, because the preview's handler compares
// its page with that file. The joined box texts serve only as failure messages.
QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

} // namespace

TEST(NorvicRoad, ThePreviewOfAConfirmedSaleDrawsWhatItsPdfShows)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = ldokroad::newSale(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    road::clickInto(*window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1001"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    QTableView &rows = *window->grRead;
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    const auto facts = norvic.companyRows(QStringLiteral(
        "SELECT TRIM(P.NIMI), H.KOIK_KOKKU_VAL FROM L_DOK_HEAD H JOIN PARTNER P ON P.PART_ID = "
        "H.PART_ID WHERE H.L_DOK_HEAD_ID = %1")
                                              .arg(window->HeadId()));
    // Stops the test before facts[0] is indexed, which would be out of range if the document or
    // its partner were not found.
    ASSERT_EQ(facts.size(), 1);
    const QString partner = facts[0][0].toString();
    // The checks below look for text, so the total needs its two decimals: a plain conversion
    // would turn 12.50 into "12.5".
    const QString total = db::formatFloat(QStringLiteral("0.00"), facts[0][1].toDouble());

    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("arve.pdf"));
    const QString text = road::savedPdfText(*window, norvic.boxes(), pdf);
    ASSERT_FALSE(text.isEmpty());
    for (const QString &expected : { partner, QStringLiteral("PRUSS50"), total })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    bool opened = false;
    QStringList missing, texts;
    // Queued before the menu call that opens the preview. Its findings go into locals, which are
    // checked once the window is gone.
    norvic.boxes().handle([&](QWidget &shown) {
        if (auto *preview = qobject_cast<report::PreviewWindow *>(&shown)) {
            opened = true;
            // Both readings need the live preview, so they come before the click on "Sulge".
            missing = testsupport::wordsThePreviewLeavesOut(*preview, pdf);
            texts = testsupport::pageTexts(preview->PreviewedReport(), preview->CurrentPage());
        }
        // Clicked for whatever window appears, so a wrong one is closed too and the test then
        // fails on opened.
        road::click(shown, QStringLiteral("Sulge"));
    });
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
    ASSERT_TRUE(opened) << seen(norvic).toStdString();
    EXPECT_EQ(missing, QStringList());
    const QString page = texts.join(QLatin1Char('\n'));
    for (const QString &expected : { partner, QStringLiteral("PRUSS50"), total })
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

} // namespace norvicroad::previewroad
