// The stock-count windows a count reaches beyond its main road, from
// Norvic's menus on the demo company: the warning that a sale's article is
// in the Tartu warehouse's open count, with the count's acts behind
// "Detailid..."; the shelf-life coefficient dialog of the second count's
// "Akti read"; and the landscape count sheet of an act with a batch row.

#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/stockcount/invaktteine.h"

#include <QAbstractItemView>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

namespace norvicroad::invextrasroad
{
namespace
{

// Both tests rest on this name: the second picks the act by it in the finder, the first expects it
// as the sole entry behind the warning's details.
const QString kTartuAct = QStringLiteral("Tartu lao inventuur");

// Opens the act through the menu and the finder. The finder's handler has to be registered before
// the menu command that brings the finder up.
TfmInvAktMDITeine *openTartuAct(road::Norvic &norvic)
{
    norvic.boxes().handle([](QWidget &finder) {
        QAbstractItemView *acts = road::firstView(finder);
        ASSERT_NE(acts, nullptr);
        ASSERT_TRUE(road::standOn(*acts, QStringLiteral("Inv.nimi"), kTartuAct));
        road::click(finder, QStringLiteral("Ava"));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Ava") });
    road::settle(100);
    // The cast gives null when the active window is of another class, for instance when the finder
    // did not open the act, so the caller asserts on the result before using it.
    return qobject_cast<TfmInvAktMDITeine *>(norvic.activeWindow());
}

QString seenTexts(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

} // namespace

TEST(NorvicRoad, ASaleOfAnArticleInAnOpenCountWarnsAndShowsTheCount)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *sale = ldokroad::newSale(norvic);
    ASSERT_NE(sale, nullptr) << seenTexts(norvic).toStdString();
    // The sale's source warehouse is set before the row is typed, so that the article is entered
    // against the warehouse whose count is expected in the warning.
    sale->Desktop()->SetChosenValue(QStringLiteral("LAHTE_LADU"), QStringLiteral("2"));
    road::settle(20);

    // Both stay empty if their box never comes up, so the comparisons after the row is typed also
    // prove that the warning and the list were shown.
    QString warning;
    QStringList acts;
    norvic.boxes().handle([&](QWidget &box) {
        warning = QString::fromLatin1(box.metaObject()->className());
        // Registered from inside the warning's own handler and before "Detailid..." is clicked, so
        // that it takes the finder which that click opens. The finder is left with "Loobu" and the
        // warning is then closed with "OK".
        norvic.boxes().handle([&](QWidget &finder) {
            QAbstractItemView *grid = road::firstView(finder);
            ASSERT_NE(grid, nullptr);
            acts = road::column(*grid, QStringLiteral("Inv.nimi"));
            road::click(finder, QStringLiteral("Loobu"));
        });
        road::click(box, QStringLiteral("Detailid..."));
        road::click(box, QStringLiteral("OK"));
    });
    QTableView &rows = *sale->grRead;
    road::windowMenu(*sale, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("KRUVI45"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("1"), Qt::Key_Return);
    road::settle(50);
    EXPECT_EQ(warning, QStringLiteral("TfmArtInventuurisTeade")) << seenTexts(norvic).toStdString();
    EXPECT_TRUE(seenTexts(norvic).contains(QStringLiteral("on inventuuris!")))
        << seenTexts(norvic).toStdString();
    // Only the warehouse's open counts that hold the article.
    EXPECT_EQ(acts, QStringList { kTartuAct });

    // The sale is not kept.
    road::click(*sale, QStringLiteral("Tühista"));
    road::settle(50);
}

TEST(NorvicRoad, TheSecondCountsCoefficientsAndItsLandscapeSheet)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmInvAktMDITeine *act = openTartuAct(norvic);
    ASSERT_NE(act, nullptr) << seenTexts(norvic).toStdString();
    const int actId = act->GetInvPaisId();

    // A row counted without a unit cost, so that there is a cost to set.
    road::companySql(QStringLiteral("INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, SN_NUM, "
                                    "KOLBLIK_KUNI, LOET_KOGUS, KASITSI_LISATUD) VALUES (NEXT VALUE FOR "
                                    "GEN_INV_READ_ID, %1, 'TRELL18', 'P-2026-11', '2028-11-30', 2, "
                                    "CURRENT_TIMESTAMP)")
                         .arg(actId));
    // Deletes by act and batch number together, which leaves the act's other rows alone. The batch
    // number must stay the same as in the insert above.
    const auto cleanUp = [actId] {
        road::companySql(
            QStringLiteral("DELETE FROM INV_READ WHERE INV_PAIS_ID = %1 AND SN_NUM = 'P-2026-11'")
                .arg(actId));
    };
    // The row was written straight into the database, so the open window is refreshed before the
    // commands below work on its rows.
    road::windowMenu(*act, { QStringLiteral("Dokument"), QStringLiteral("Värskenda") });
    road::settle(50);

    QString coefficients;
    norvic.boxes().handle([&](QWidget &dialog) {
        coefficients = dialog.windowTitle();
        QAbstractItemView *grid = road::firstView(dialog);
        ASSERT_NE(grid, nullptr);
        // One entry in the column means the scale consists of a single range.
        EXPECT_EQ(road::column(*grid, QStringLiteral("Koef")).size(), 1) << "the whole scale at 1";
        road::click(dialog, QStringLiteral("Loobu"));
    });
    road::windowMenu(*act,
        { QStringLiteral("Dokument"), QStringLiteral("Akti read"),
            QString::fromUtf8("Määra ridadele soetushind"),
            QString::fromUtf8("Suhtelise säilivuse alusel viimane ostuhind koefitsiendiga") });
    road::settle(50);
    EXPECT_EQ(coefficients, QString::fromUtf8("Suhtelise säilivuse vahemikud ja soetushinna koefitsiendid"))
        << seenTexts(norvic).toStdString();

    // A batch row makes the sheet the landscape one, with its batch column.
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("lugemisleht.pdf"));
    // The two answers are queued in the order of the boxes: the file chooser, then the one closed
    // with "OK".
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *act, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    // Waits for the PDF signature and not just for the file: one that is created but still empty
    // yields no bytes, and the wait goes on. The outcome is kept in a variable because an
    // assertion here would return before the added row is deleted.
    const bool written = road::waitFor([&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
    });
    // The text is read only from a finished file. Otherwise it stays empty, and the assertion
    // after the clean-up ends the test before it is searched.
    const QString sheet = written ? road::pdfText(pdf) : QString();
    cleanUp();
    ASSERT_TRUE(written) << seenTexts(norvic).toStdString();
    // The batch column's heading, then the batch number and the article of the row added above,
    // which shows that this very row was printed.
    for (const char *expected : { "Partii/seeria", "P-2026-11", "TRELL18" })
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(expected))) << expected << "\n" << sheet.toStdString();
}

} // namespace norvicroad::invextrasroad
