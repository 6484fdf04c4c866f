// Roads of a bookkeeper who looks at the demo company's books in the ledger
// reports and keeps them as PDF files.

#include "common/ledger/turnover.h"
#include "common/ledger/turnoverdata.h"
#include "common/reportfilters/baasfil.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace
{

struct LedgerReport {
    QStringList menu;
    const char *pdfName;
    bool needsPeriod; // the general ledger and the turnover sheet ask for it
    bool needsAccounts; // the general ledger asks for them
};

// A posted entry of the demo: its number and explanation as the reports
// show them.
struct DemoEntry {
    QString number;
    QString text;
};

DemoEntry lastDemoEntry(road::Rastel &rastel)
{
    const auto rows
        = rastel.companyRows(QStringLiteral("SELECT FIRST 1 KANDE_NR, KANDE_SELGITUS FROM KANDE_HEAD WHERE "
                                            "KANDE_NR > 0 AND STATE >= 0 ORDER BY KANDE_NR DESC"));
    if (rows.isEmpty()) return {};
    return { rows[0][0].toString(), rows[0][1].toString().trimmed() };
}

TEST(RastelRoad, TheLedgerReportsShowTheBooksAndPrintThemToPdf)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const DemoEntry entry = lastDemoEntry(rastel);
    // What a print asks first is taken as it is offered.
    rastel.boxes().whenever(QStringLiteral("Printimise seaded"), QStringLiteral("OK"));
    ASSERT_FALSE(entry.number.isEmpty());

    const LedgerReport reports[] = {
        { { QStringLiteral("Aruanded"), QStringLiteral("Muud aruanded"), QStringLiteral("Päevaraamat") },
            "paevaraamat.pdf", false, false },
        { { QStringLiteral("Aruanded"), QStringLiteral("Muud aruanded"), QStringLiteral("Pearaamat") },
            "pearaamat.pdf", true, true },
        { { QStringLiteral("Aruanded"), QStringLiteral("Käibeandmik") }, "kaibeandmik.pdf", true, false },
    };
    for (const LedgerReport &report : reports) {
        SCOPED_TRACE(report.menu.last().toStdString());
        // The conditions as they come, with the year and the whole chart where
        // the report asks for them.
        rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &conditions) {
            if (report.needsPeriod) {
                road::clickInto(conditions, QStringLiteral("Kuupäev"));
                road::type(QStringLiteral("01.01.2026"));
            }
            if (!report.needsAccounts) return;
            road::clickInto(conditions, QStringLiteral("Konto"));
            road::type(QStringLiteral("1000"));
        });
        rastel.menu(report.menu);
        QWidget *window = rastel.activeWindow();
        ASSERT_TRUE(window);
        EXPECT_LE(window->width(), 1366);
        const auto grids = road::views(*window);
        ASSERT_FALSE(grids.isEmpty());
        EXPECT_GT(grids.first()->model()->rowCount(), 0);

        const QString pdf = folder.filePath(QString::fromLatin1(report.pdfName));
        rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
        road::windowMenu(*window,
            { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
        ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
            << pdf.toStdString() << "\n"
            << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        const QString text = road::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Demo Kaubandus"))) << text.left(400).toStdString();
        rastel.closeWindow(*window);
    }
    // The day book lists the last entry with its number apart from its date.
    const QString dayBook = road::pdfText(folder.filePath(QStringLiteral("paevaraamat.pdf")));
    EXPECT_TRUE(dayBook.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(entry.number))))
        << dayBook.right(800).toStdString();
}

// The turnover sheet of the demo's second year: the income and expense
// accounts open it at zero, and the undistributed profit opens with the
// first year's result beside its own balance; the openings balance.
TEST(RastelRoad, TheTurnoverSheetOpensTheYearWithTheResultInEquity)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto sum = [&](const QString &where) {
        return rastel
            .companyRows(QStringLiteral("SELECT COALESCE(SUM(R.D_SUM - R.K_SUM), 0) FROM KANDE_READ R JOIN "
                                        "KONTOPLAAN P ON P.KONTO_NR = R.KONTO_NR WHERE R.STATE = 0 AND ")
                + where)
            .value(0)
            .value(0)
            .toDouble();
    };
    const double result2025
        = sum(QStringLiteral("R.KANDE_KUUP < '2026-01-01' AND P.KT_KOOD IN ('TUL', 'KUL')"));
    const double equity2025 = sum(QStringLiteral("R.KANDE_KUUP < '2026-01-01' AND P.KONTO_NR = '3300'"));
    const double sales2025 = sum(QStringLiteral("R.KANDE_KUUP < '2026-01-01' AND P.KONTO_NR = '4000'"));
    ASSERT_NE(result2025, 0);
    ASSERT_NE(sales2025, 0);

    rastel.boxes().answer(QStringLiteral("OK"), [](QWidget &conditions) {
        auto &filter = dynamic_cast<TfmBaasFil &>(conditions);
        filter.edP_KUUP_ALG->setText(QStringLiteral("01.01.2026"));
        filter.ed_P_KUUP_LOPP->setText(QStringLiteral("31.12.2026"));
        filter.edP_KONTO_ALG->clear();
        filter.edP_KONTO_LOPP->clear();
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Käibeandmik") });
    auto *sheet = rastel.active<TfmKaibmik>();
    ASSERT_TRUE(sheet) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    db::Query &accounts = *sheet->DataModule()->quKaibmikPais;
    std::map<QString, double> openings;
    double total = 0;
    for (int row = 0; row < accounts.RecordCount(); ++row) {
        const double opening
            = accounts.valueAt(row, accounts.FieldByName(QStringLiteral("ALGSALDO"))->Index()).toDouble();
        openings[accounts.valueAt(row, accounts.FieldByName(QStringLiteral("KONTO_NR"))->Index())
                     .toString()
                     .trimmed()]
            = opening;
        total += opening;
    }
    EXPECT_NEAR(openings[QStringLiteral("4000")], 0, 0.005);
    EXPECT_NEAR(openings[QStringLiteral("3300")], equity2025 + result2025, 0.005);
    EXPECT_NEAR(total, 0, 0.005);
    rastel.closeWindow(*sheet);
}

} // namespace

namespace
{

// The dates a report's conditions keep from the last time are typed over,
// not run on from their end.
TEST(RastelRoad, TheDatesAReportKeptAreTypedOver)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList turnover { QStringLiteral("Aruanded"), QStringLiteral("Käibeandmik") };
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &conditions) {
        road::clickInto(conditions, QStringLiteral("Kuupäev"));
        road::type(QStringLiteral("01.01.2026"));
    });
    rastel.menu(turnover);
    ASSERT_TRUE(rastel.activeWindow());
    rastel.closeWindow(*rastel.activeWindow());

    QString typed, next;
    rastel.boxes().answer(QStringLiteral("Loobu"), [&](QWidget &conditions) {
        auto *start = qobject_cast<QLineEdit *>(road::field(conditions, QStringLiteral("Kuupäev")));
        ASSERT_TRUE(start);
        EXPECT_EQ(start->text(), QStringLiteral("01.01.2026"));
        ASSERT_EQ(road::focused(), start) << "the conditions open at their first date, not at "
                                          << road::focused()->metaObject()->className() << " "
                                          << road::focused()->objectName().toStdString();
        // Away by Tab and back by a click behind the date, where a hand
        // puts it into a field.
        road::press(Qt::Key_Tab);
        ASSERT_NE(road::focused(), start);
        start->setFocus(Qt::MouseFocusReason);
        const QPoint behind(start->fontMetrics().horizontalAdvance(start->text()) + 12, start->height() / 2);
        QTest::mouseClick(start, Qt::LeftButton, {}, behind);
        road::settle(0);
        road::type(QStringLiteral("01.02.2026"));
        typed = start->text();
        // The next date, reached by Tab, is typed over as well.
        road::press(Qt::Key_Tab);
        auto *end = qobject_cast<QLineEdit *>(road::focused());
        ASSERT_TRUE(end);
        road::type(QStringLiteral("28.02.2026"));
        next = end->text();
    });
    rastel.menu(turnover);
    EXPECT_EQ(typed, QStringLiteral("01.02.2026"));
    EXPECT_EQ(next, QStringLiteral("28.02.2026"));
}

} // namespace
