// The demo's first-stage count from Norvic's "Dokumendid → Inventuurid →
// Ava": its count sheet is saved as PDF from the window's menu, then the
// count is confirmed into the surplus and the shortage document, which
// post with their entries, open, and bring the main warehouse's stock to
// what was counted. The
// documents are deleted and the count opened again afterwards, so the demo
// is left as it was.

#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/stockcount/invaktwindow.h"

#include <QAbstractItemView>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace norvicroad::invconfirmroad
{
namespace
{

const char kActName[] = "Põhilao aastalõpu inventuur";

// The main warehouse's stock of the article by the count's day.
double mainStock(road::Norvic &norvic, const char *article)
{
    return norvic
        .companyRows(QStringLiteral(
            "SELECT COALESCE(SUM(IIF(R.SIHT_LADU = 1, R.KOGUS, 0)) - SUM(IIF(R.LAHTE_LADU = 1, R.KOGUS, 0)), "
            "0) FROM L_DOK_READ R JOIN INV_PAIS P ON R.DOK_KUUP <= P.ARV_KUUP WHERE P.INV_NIMI = '%1' AND "
            "R.ART_ID = '%2' AND R.STATE IN (0, 5) AND R.MUUDAB_LADU = 1")
                         .arg(QString::fromUtf8(kActName), QLatin1String(article)))
        .value(0)
        .value(0)
        .toDouble();
}

double counted(road::Norvic &norvic, int act, const char *article, const char *column = "LOET_KOGUS")
{
    return norvic
        .companyRows(QStringLiteral("SELECT %3 FROM INV_READ WHERE INV_PAIS_ID = %1 AND ART_ID = '%2'")
                         .arg(act)
                         .arg(QLatin1String(article), QLatin1String(column)))
        .value(0)
        .value(0)
        .toDouble();
}

QList<int> shownDocuments(road::Norvic &norvic)
{
    QList<int> found;
    for (QMdiSubWindow *sub : norvic.main().MdiArea->subWindowList())
        if (auto *w = qobject_cast<TfmLDokMDI *>(sub->widget())) found << w->HeadId();
    return found;
}

} // namespace

TEST(NorvicRoad, AFirstStageCountPrintsItsSheetAndIsConfirmedIntoDocuments)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    norvic.boxes().answer(QStringLiteral("Ava"), [](QWidget &finder) {
        QAbstractItemView *grid = road::firstView(finder);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Inv.nimi"), QString::fromUtf8(kActName)));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Ava") });
    road::settle(100);
    auto *window = qobject_cast<TfmInvAktMDIEsimene *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr);
    const int act = window->GetInvPaisId();

    // The count sheet as PDF: the file first, then the sheet's print setup.
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("lugemisleht.pdf"));
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    ASSERT_TRUE(road::waitFor([&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
    })) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString sheet = road::pdfText(pdf);
    for (const QString &expected : { QString::fromUtf8(kActName), QStringLiteral("PRUSS50"),
             QStringLiteral("KRUVI45"), QStringLiteral("Luges:") })
        EXPECT_TRUE(sheet.contains(expected)) << expected.toStdString() << "\n" << sheet.toStdString();

    // Confirmed with the screws not counted: a surplus of timber and a
    // shortage of boards, each on its own document, shown at once.
    // What the count finds more or less than the books of the count held
    // moves the stock as it stands, other roads' sales in it.
    const double pruss = mainStock(norvic, "PRUSS50") + counted(norvic, act, "PRUSS50")
        - counted(norvic, act, "PRUSS50", "ARV_KOGUS");
    const double laud = mainStock(norvic, "LAUD22") + counted(norvic, act, "LAUD22")
        - counted(norvic, act, "LAUD22", "ARV_KOGUS");
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("Jah"));
    road::click(*window, QStringLiteral("Kinnita ja tee laokanded"));
    road::settle(200);
    const auto links = norvic.companyRows(
        QStringLiteral("SELECT KINNITATUD, YLE_L_DOK_ID, PUUDU_L_DOK_ID FROM INV_PAIS WHERE INV_PAIS_ID = %1")
            .arg(act));
    ASSERT_EQ(links.value(0).value(0).toInt(), 1)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const int surplus = links[0][1].toInt(), shortage = links[0][2].toInt();
    ASSERT_GT(surplus, 0);
    ASSERT_GT(shortage, 0);
    EXPECT_NE(surplus, shortage);
    EXPECT_DOUBLE_EQ(mainStock(norvic, "PRUSS50"), pruss);
    EXPECT_DOUBLE_EQ(mainStock(norvic, "LAUD22"), laud);
    // Each posts at once: its journal entry stands, goods against the cost
    // of goods.
    for (const int headId : { surplus, shortage }) {
        const auto entry = norvic.companyRows(
            QStringLiteral("SELECT COUNT(*), SUM(R.D_SUM), SUM(R.K_SUM) FROM L_DOK_HEAD H JOIN KANDE_READ R "
                           "ON R.HEAD_ID = H.KANDE_HEAD_ID WHERE H.L_DOK_HEAD_ID = %1")
                .arg(headId));
        EXPECT_GE(entry.value(0).value(0).toInt(), 2) << headId;
        EXPECT_GT(entry.value(0).value(1).toDouble(), 0) << headId;
        EXPECT_DOUBLE_EQ(entry.value(0).value(1).toDouble(), entry.value(0).value(2).toDouble()) << headId;
    }
    const QList<int> shown = shownDocuments(norvic);
    EXPECT_TRUE(shown.contains(surplus) && shown.contains(shortage));
    EXPECT_FALSE(window->btKinnitaTeeLaoDok->isEnabled());
    EXPECT_TRUE(window->btNaitaLaoDok->isEnabled());
    EXPECT_TRUE(window->lblPuudujaak->text().contains(QStringLiteral("LADU")))
        << window->lblPuudujaak->text().toStdString();

    // Taken back: the documents deleted and the count open again.
    for (const int headId : { surplus, shortage })
        EXPECT_TRUE(norvic.main().DocRouter().DeleteLDok(headId, false))
            << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    road::companySql(QStringLiteral("UPDATE INV_PAIS SET KINNITATUD = 0, YLE_L_DOK_ID = NULL, PUUDU_L_DOK_ID "
                                    "= NULL WHERE INV_PAIS_ID = %1")
                         .arg(act));
    EXPECT_NE(mainStock(norvic, "PRUSS50"), pruss);
}

} // namespace norvicroad::invconfirmroad
