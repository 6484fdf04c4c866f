// Roads of a bookkeeper who computes a designed statement of the demo
// company for a year with a comparison year, looks into the detail of a row
// and keeps the statement as text and as a PDF file.

#include "common/statements/kujuaruvorm.h"
#include "common/statements/maaraaru.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace statementsroadtest
{
namespace
{

// Types the text into the dialog's edit of that name as the keyboard would.
void typeInto(QWidget &dialog, const char *edit, const QString &text)
{
    auto *line = dialog.findChild<QLineEdit *>(QLatin1String(edit));
    ASSERT_TRUE(line) << edit;
    line->setFocus(Qt::MouseFocusReason);
    line->selectAll();
    road::type(text);
}

// The events of a double click as the window system sends them.
void doubleClick(QWidget &target, const QPoint &at)
{
    const QPointF local(at);
    const QPointF global(target.mapToGlobal(at));
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }
    road::settle();
}

} // namespace

TEST(RastelRoad, AStatementComputesForAYearWithItsComparisonYearAndGoesOutAsText)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    // The chooser: the general descriptions of the company's chart of
    // accounts, the demo's balance sheet among them.
    QStringList offered;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &box) {
        auto *chooser = qobject_cast<TfmMaaraAru *>(&box);
        ASSERT_TRUE(chooser) << box.metaObject()->className();
        EXPECT_LE(chooser->width(), 1366);
        chooser->PageControl1->setCurrentIndex(0);
        QTableView &grid = *chooser->DBGridYld;
        offered = road::column(grid, QStringLiteral("Aruande nimi"));
        const int row = offered.indexOf(QStringLiteral("Bilanss"));
        ASSERT_GE(row, 0);
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(row, 0));
    });
    // The parameters: the year 2026 against 2025.
    QString parametersTitle;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        parametersTitle = dialog.windowTitle();
        EXPECT_LE(dialog.height(), 768);
        typeInto(dialog, "edPerAlg", QStringLiteral("01.01.2026"));
        typeInto(dialog, "edPerLopp", QStringLiteral("31.12.2026"));
        auto *comparison = dialog.findChild<QCheckBox *>(QStringLiteral("cbVordlusPeriood"));
        ASSERT_TRUE(comparison);
        // On the box itself: the row beside its caption takes no click.
        if (!comparison->isChecked())
            QTest::mouseClick(comparison, Qt::LeftButton, {}, QPoint(4, comparison->height() / 2));
        EXPECT_TRUE(comparison->isChecked());
        typeInto(dialog, "edVPAlg", QStringLiteral("01.01.2025"));
        typeInto(dialog, "edVPLopp", QStringLiteral("31.12.2025"));
        // The detail rows show the comparison year too: too wide for portrait.
        auto *detailComparison = dialog.findChild<QCheckBox *>(QStringLiteral("cbVPDet"));
        ASSERT_TRUE(detailComparison);
        if (!detailComparison->isChecked())
            QTest::mouseClick(
                detailComparison, Qt::LeftButton, {}, QPoint(4, detailComparison->height() / 2));
        EXPECT_TRUE(detailComparison->isChecked());
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Bilansid, kasumiaruanded, XBRL") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(offered, QStringList({ "Bilanss", "KMD", "Kasumiaruanne", "Laenuportfell" }));
    EXPECT_EQ(parametersTitle, "Bilanss");

    auto *window = rastel.active<TfmKujuAruVorm>();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(window->Caption(), "Bilanss");
    EXPECT_LE(window->FrameWindow()->width(), 1366);
    EXPECT_TRUE(window->lbPeriood->text().contains(QStringLiteral("31.12.2026")))
        << window->lbPeriood->text().toStdString();
    EXPECT_TRUE(window->lbVPeriood->text().contains(QStringLiteral("31.12.2025")))
        << window->lbVPeriood->text().toStdString();
    QTableWidget &grid = *window->StringGrid1;
    QStringList texts;
    for (int r = 0; r < grid.rowCount(); ++r)
        texts.append(grid.item(r, 1)->text());
    const int money = texts.indexOf(QStringLiteral("Raha"));
    ASSERT_GE(money, 0) << texts.join('|').toStdString();
    // The heading row names the two years; the year's money is there, and
    // the balance sheet balances in both years.
    EXPECT_EQ(grid.item(0, 2)->text(), "'31.12.2026");
    EXPECT_EQ(grid.item(0, 3)->text(), "'31.12.2025");
    EXPECT_NE(grid.item(money, 2)->text(), QStringLiteral("0,00"));
    const int assets = texts.indexOf(QStringLiteral("VARAD KOKKU"));
    const int sources = texts.indexOf(QStringLiteral("KOHUSTISED JA OMAKAPITAL KOKKU"));
    ASSERT_GE(assets, 0);
    ASSERT_GE(sources, 0);
    for (int c : { 2, 3 })
        EXPECT_EQ(grid.item(assets, c)->text(), grid.item(sources, c)->text()) << c;

    // The shares in the subsidiary and the associate are long-term financial
    // investments; with the tangible assets on the asset accounts they are
    // the fixed assets.
    const QList<QVariantList> shares = rastel.companyRows(
        QStringLiteral("SELECT SUM(D_SUM - K_SUM) FROM KANDE_READ WHERE KONTO_NR IN ('1810', '1820') "
                       "AND STATE = 0 AND KANDE_KUUP <= '2026-12-31'"));
    ASSERT_EQ(shares.size(), 1);
    ASSERT_GT(shares[0][0].toDouble(), 0);
    const int investments = texts.indexOf(QStringLiteral("Investeeringud tütar- ja sidusettevõtjatesse"));
    const int fixedTotal = texts.indexOf(QStringLiteral("Põhivara kokku"));
    ASSERT_GE(investments, 0) << texts.join('|').toStdString();
    ASSERT_GT(investments, texts.indexOf(QStringLiteral("Põhivara")));
    ASSERT_GT(fixedTotal, investments);
    EXPECT_NEAR(road::shownAmount(grid.item(investments, 2)->text()), shares[0][0].toDouble(), 0.005)
        << grid.item(investments, 2)->text().toStdString();
    const QList<QVariantList> tangible = rastel.companyRows(
        QStringLiteral("SELECT SUM(COALESCE(D_SUM, 0) - COALESCE(K_SUM, 0)) FROM KANDE_READ WHERE KONTO_NR "
                       "STARTING '19' "
                       "AND STATE = 0 AND KANDE_KUUP <= '2026-12-31'"));
    ASSERT_EQ(tangible.size(), 1);
    const int tangibleRow = texts.indexOf(QStringLiteral("Materiaalne ja immateriaalne põhivara"));
    ASSERT_GT(tangibleRow, investments) << texts.join('|').toStdString();
    EXPECT_NEAR(road::shownAmount(grid.item(tangibleRow, 2)->text()), tangible[0][0].toDouble(), 0.005);
    EXPECT_NEAR(road::shownAmount(grid.item(fixedTotal, 2)->text()),
        shares[0][0].toDouble() + tangible[0][0].toDouble(), 0.005);

    // A double click on the grouped row opens its detail rows.
    grid.scrollToItem(grid.item(money, 1));
    const QRect cell = grid.visualRect(grid.model()->index(money, 1));
    doubleClick(*grid.viewport(), cell.center());
    auto *drill = rastel.active<TfmKujuAruVorm>();
    ASSERT_TRUE(drill);
    EXPECT_NE(drill, window);
    EXPECT_FALSE(drill->ShowsOwnStatement());
    // One line per money account that has entries.
    EXPECT_GT(drill->StringGrid1->rowCount(), 0);
    EXPECT_EQ(drill->Caption(), "Bilanss");
    QPointer<TfmKujuAruVorm> openDrill(drill);

    // The statement as text, with the detail rows asked for.
    const QString file = folder.filePath(QStringLiteral("bilanss.txt"));
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        auto *name = setup.findChild<QLineEdit *>(QStringLiteral("edDestFileName"));
        ASSERT_TRUE(name);
        name->setText(file);
    });
    rastel.boxes().answer(QStringLiteral("Jah"));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Ekspordi...") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QString written = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("30\tRaha\t") + grid.item(money, 2)->text()))
        << written.toStdString();
    // The money accounts follow their row under their own titles, all sums
    // of them, as the statement names no default sums for detail rows.
    const QStringList lines = written.split(QStringLiteral("\r\n"));
    const int at = int(lines.indexOf(QRegularExpression(QStringLiteral("^30\tRaha\t.*"))));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(lines.value(at + 1).startsWith(QStringLiteral("\tRaha\tAlgsaldoBPK")))
        << lines.value(at + 1).toStdString();
    EXPECT_TRUE(lines.value(at + 2).startsWith(QStringLiteral("0\t"))) << lines.value(at + 2).toStdString();

    // And on paper, as a PDF file.
    const QString pdf = folder.filePath(QStringLiteral("bilanss.pdf"));
    rastel.boxes().whenever(QStringLiteral("Printimise seaded"), QStringLiteral("OK"));
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
        << rastel.boxes().seenTexts().join('\n').toStdString();
    const QString printed = road::pdfText(pdf);
    for (const char *expected : { "Bilanss", "Raha", "VARAD KOKKU", "31.12.2025" })
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << printed.toStdString();

    EXPECT_LT(road::pdfPageSize(pdf).width(), road::pdfPageSize(pdf).height());

    // The detail rows with both years take the landscape page.
    ASSERT_TRUE(openDrill);
    EXPECT_GT(openDrill->StringGrid1->columnCount(), 8);
    const QString drillPdf = folder.filePath(QStringLiteral("raha.pdf"));
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, drillPdf); });
    road::windowMenu(
        *openDrill, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(drillPdf); }, 10000))
        << rastel.boxes().seenTexts().join('\n').toStdString();
    const QSizeF page = road::pdfPageSize(drillPdf);
    EXPECT_GT(page.width(), page.height());
    EXPECT_TRUE(road::pdfText(drillPdf).contains(QStringLiteral("Raha")));

    // Closing the statement closes the detail window opened from it.
    ASSERT_TRUE(openDrill);
    rastel.closeWindow(*window);
    EXPECT_TRUE(openDrill.isNull());
    for (QWidget *w : rastel.windows())
        EXPECT_FALSE(qobject_cast<TfmKujuAruVorm *>(w)) << w->windowTitle().toStdString();
}

} // namespace statementsroadtest
