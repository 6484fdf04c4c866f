// Roads of a bookkeeper who follows the demo company's receivables and
// payables.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The receivables report kept as PDF twice: its balances, then with the
// rows of every sub-account ("Trüki detailid" in the print settings, which
// come after the file is chosen).
void keepAsPdf(road::Rastel &rastel, QWidget &window)
{
    testsupport::TempDir folder;
    for (const bool details : { false, true }) {
        SCOPED_TRACE(details ? "details" : "balances");
        const QString pdf
            = folder.filePath(details ? QStringLiteral("detailid.pdf") : QStringLiteral("saldod.pdf"));
        rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
        rastel.boxes().answer(QStringLiteral("OK"), [details](QWidget &settings) {
            auto *box = settings.findChild<QCheckBox *>(QStringLiteral("cbDetailid"));
            ASSERT_TRUE(box);
            if (box->isChecked() != details) road::click(settings, QStringLiteral("Trüki detailid"));
        });
        road::windowMenu(
            window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
        ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
            << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        const QString text = road::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Demo Kaubandus"))) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1200"))) << text.left(800).toStdString();
    }
}

TEST(RastelRoad, TheSubledgerAndTheDebtReportsOpenWithTheOpenInvoices)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList reports[] = {
        { QStringLiteral("Aruanded"), QStringLiteral("Reskontro") },
        { QStringLiteral("Aruanded"), QStringLiteral("Klientide võlad ja ettemaksud") },
        { QStringLiteral("Aruanded"), QStringLiteral("Hankijatele võlad ja ettemaksud") },
    };
    for (const QStringList &menu : reports) {
        SCOPED_TRACE(menu.last().toStdString());
        // The conditions from the start of the year; the debt reports' own
        // conditions as they come.
        rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &conditions) {
            if (road::field(conditions, QStringLiteral("Kuupäev"))) {
                road::clickInto(conditions, QStringLiteral("Kuupäev"));
                road::type(QStringLiteral("01.01.2026"));
            }
            if (road::field(conditions, QStringLiteral("Konto"))) {
                road::clickInto(conditions, QStringLiteral("Konto"));
                road::type(QStringLiteral("1200"));
            }
        });
        rastel.menu(menu);
        QWidget *window = rastel.activeWindow();
        ASSERT_TRUE(window) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_LE(window->width(), 1366);
        EXPECT_LE(window->height(), 768);
        int rows = 0;
        for (QAbstractItemView *grid : road::views(*window))
            if (grid->model()) rows += grid->model()->rowCount();
        EXPECT_GT(rows, 0) << "the open invoices of the demo";
        if (menu.last() == QStringLiteral("Reskontro")) keepAsPdf(rastel, *window);
        rastel.closeWindow(*window);
    }
}

} // namespace
