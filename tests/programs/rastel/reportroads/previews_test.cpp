// Roads of a bookkeeper who looks at the day book, the general ledger and
// the turnover sheet on the screen and in their print previews, and keeps
// them as PDF files: a preview draws what the PDF of the same report shows.

#include "tests/support/previewpage.h"
#include "tests/support/reporttexts.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QFile>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace rastelroad::previewroad
{
namespace
{

// Texts as the books show them, with plain blanks between the thousands
// and none around (an account is a fixed-length text).
QStringList plain(QStringList texts)
{
    for (QString &text : texts)
        text = text.replace(QChar(0xA0), QLatin1Char(' ')).trimmed();
    return texts;
}

QString seen(road::Rastel &rastel)
{
    return rastel.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The window's report saved as PDF from its menu: the file first, then the
// print setup, answered by setup.
void savePdf(road::Rastel &rastel, QWidget &window, const QString &pdf, road::Boxes::Fill setup)
{
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    rastel.boxes().answer(QStringLiteral("OK"), std::move(setup));
    road::windowMenu(
        window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    EXPECT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000)) << seen(rastel).toStdString();
}

// What the preview of the window's report showed on its first page, opened
// from the menu with the same print setup as the PDF.
struct PreviewSeen {
    bool opened = false;
    // The words that the PDF shows and the preview left blank.
    QStringList missing;
    // The texts of the page that the preview showed.
    QStringList texts;
};

PreviewSeen preview(road::Rastel &rastel, QWidget &window, const QString &pdf, road::Boxes::Fill setup)
{
    PreviewSeen seenThere;
    rastel.boxes().answer(QStringLiteral("OK"), std::move(setup));
    rastel.boxes().handle([&](QWidget &shown) {
        if (auto *page = qobject_cast<report::PreviewWindow *>(&shown)) {
            seenThere.opened = true;
            seenThere.missing = testsupport::wordsThePreviewLeavesOut(*page, pdf);
            seenThere.texts = plain(testsupport::pageTexts(page->PreviewedReport(), page->CurrentPage()));
        }
        road::click(shown, QStringLiteral("Sulge"));
    });
    road::windowMenu(window, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << seen(rastel).toStdString();
    return seenThere;
}

// An amount as the books print it: thousands apart, a decimal comma.
QString amountText(double value)
{
    const qint64 cents = std::llround(std::fabs(value) * 100);
    QString whole = QString::number(cents / 100);
    for (int at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(' '));
    return (value < 0 && cents ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',')
        + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// A line of pdftotext's layout: its first words, then the amounts in
// order, any blanks (also no-break spaces) between them and in the amounts.
QRegularExpression linePattern(const QStringList &words, const QList<double> &amounts)
{
    QStringList parts;
    for (const QString &word : words)
        parts << QRegularExpression::escape(word);
    for (double amount : amounts)
        parts << QRegularExpression::escape(amountText(amount))
                     .replace(QStringLiteral("\\ "), QStringLiteral("\\s"));
    return QRegularExpression(parts.join(QStringLiteral("\\s+")));
}

QList<QTableView *> grids(QWidget &window)
{
    QList<QTableView *> out;
    for (QAbstractItemView *view : road::views(window))
        if (auto *table = qobject_cast<QTableView *>(view)) out << table;
    return out;
}

} // namespace

// The day book lists the entries; "Valitud" previews and saves the entry
// under the cursor with its rows and totals, and the preview draws the rows
// and the totals that the PDF prints.
TEST(RastelRoad, TheDayBooksChosenEntryPrintsItsRowsAndTotalsAndItsPreviewDrawsThePdf)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto heads = rastel.companyRows(
        QStringLiteral("SELECT FIRST 1 HEAD_ID, KANDE_NR FROM KANDE_HEAD H WHERE KANDE_NR > 0 AND STATE >= 0 "
                       "AND EXISTS (SELECT 1 FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID) "
                       "ORDER BY KANDE_NR DESC"));
    ASSERT_EQ(heads.size(), 1);
    const QString number = heads[0][1].toString();
    const auto rows = rastel.companyRows(QStringLiteral(
        "SELECT TRIM(KONTO_NR), D_SUM, K_SUM, ALLKONTO_NR FROM KANDE_READ WHERE HEAD_ID = %1 ORDER BY REA_ID")
                                             .arg(heads[0][0].toInt()));
    ASSERT_GE(rows.size(), 2);
    // Each row prints its account and, when it has one, its sub-account
    // before its sums.
    // A side the row leaves empty prints nothing.
    QList<QStringList> accounts;
    QList<double> debits, credits;
    QList<QList<double>> printed;
    for (const QVariantList &row : rows) {
        accounts << QStringList { row[0].toString() };
        if (!row[3].isNull()) accounts.last() << row[3].toString();
        debits << row[1].toDouble();
        credits << row[2].toDouble();
        printed << QList<double> {};
        for (int side : { 1, 2 })
            if (!row[side].isNull()) printed.last() << row[side].toDouble();
    }
    const double debit = std::accumulate(debits.begin(), debits.end(), 0.0);
    const double credit = std::accumulate(credits.begin(), credits.end(), 0.0);

    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu(
        { QStringLiteral("Aruanded"), QStringLiteral("Muud aruanded"), QStringLiteral("Päevaraamat") });
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window);
    const QList<QTableView *> shown = grids(*window);
    ASSERT_EQ(shown.size(), 1);
    ASSERT_TRUE(road::standOn(*shown[0], QStringLiteral("Kande nr."), number));

    const auto chosen = [](QWidget &setup) { road::click(setup, QStringLiteral("Valitud")); };
    const QString pdf = folder.filePath(QStringLiteral("paevaraamat.pdf"));
    savePdf(rastel, *window, pdf, chosen);
    const QString text = road::pdfText(pdf);
    for (int i = 0; i < accounts.size(); ++i)
        EXPECT_TRUE(text.contains(linePattern(accounts[i], printed[i]))) << text.toStdString();
    EXPECT_TRUE(text.contains(
        linePattern({ QStringLiteral("Käibed"), QStringLiteral("ja"), QStringLiteral("saldo:") },
            { debit, credit, debit - credit })))
        << text.toStdString();

    const PreviewSeen page = preview(rastel, *window, pdf, chosen);
    ASSERT_TRUE(page.opened) << seen(rastel).toStdString();
    EXPECT_EQ(page.missing, QStringList());
    for (int i = 0; i < accounts.size(); ++i) {
        for (const QString &word : accounts[i])
            EXPECT_TRUE(page.texts.contains(word)) << page.texts.join('|').toStdString();
        EXPECT_TRUE(page.texts.contains(amountText(debits[i])));
        EXPECT_TRUE(page.texts.contains(amountText(credits[i])));
    }
    const int totals = int(page.texts.indexOf(QStringLiteral("Käibed ja saldo:")));
    ASSERT_GE(totals, 0) << page.texts.join('|').toStdString();
    EXPECT_EQ(page.texts.mid(totals + 1, 3),
        QStringList({ amountText(debit), amountText(credit), amountText(debit - credit) }));
    rastel.closeWindow(*window);
}

// The general ledger of the cash account and the turnover sheet of the
// year: the preview of each draws what its PDF shows, and the PDF closes
// the account's rows and the books with their turnovers.
TEST(RastelRoad, ThePreviewsOfTheLedgerAndTheTurnoverSheetDrawTheirPdfs)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto sums = [&](const QString &where) {
        const auto rows
            = rastel.companyRows(QStringLiteral("SELECT SUM(D_SUM), SUM(K_SUM) FROM KANDE_READ WHERE "
                                                "STATE = 0 AND KANDE_KUUP >= '2026-01-01'")
                + where);
        return rows.isEmpty() ? QList<double>()
                              : QList<double> { rows[0][0].toDouble(), rows[0][1].toDouble() };
    };
    const QList<double> cash = sums(QStringLiteral(" AND KONTO_NR = '1000'"));
    const QList<double> books = sums(QString());
    ASSERT_EQ(cash.size(), 2);
    ASSERT_GT(books.value(0), 0);

    struct Report {
        QStringList menu;
        const char *pdfName;
        bool accounts; // the general ledger asks for them
        // The totals line as pdftotext lays it out.
        QRegularExpression totals;
    };
    const Report reports[] = {
        { { QStringLiteral("Aruanded"), QStringLiteral("Muud aruanded"), QStringLiteral("Pearaamat") },
            "pearaamat.pdf", true, linePattern({ QStringLiteral("Kokku"), QStringLiteral("1000") }, cash) },
        { { QStringLiteral("Aruanded"), QStringLiteral("Käibeandmik") }, "kaibeandmik.pdf", false,
            linePattern({ QStringLiteral("Kokku:") }, { 0, books[0], books[1], 0, 0 }) },
    };
    for (const Report &report : reports) {
        SCOPED_TRACE(report.menu.last().toStdString());
        rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &conditions) {
            road::clickInto(conditions, QStringLiteral("Kuupäev"));
            road::type(QStringLiteral("01.01.2026"));
            if (!report.accounts) return;
            road::clickInto(conditions, QStringLiteral("Konto"));
            road::type(QStringLiteral("1000"));
        });
        rastel.menu(report.menu);
        QWidget *window = rastel.activeWindow();
        ASSERT_TRUE(window);
        const QString pdf = folder.filePath(QString::fromLatin1(report.pdfName));
        savePdf(rastel, *window, pdf, {});
        const QString text = road::pdfText(pdf);
        EXPECT_TRUE(text.contains(report.totals)) << text.toStdString();
        const PreviewSeen page = preview(rastel, *window, pdf, {});
        ASSERT_TRUE(page.opened) << seen(rastel).toStdString();
        EXPECT_EQ(page.missing, QStringList());
        EXPECT_TRUE(page.texts.contains(QStringLiteral("1000"))) << page.texts.join('|').toStdString();
        rastel.closeWindow(*window);
    }
}

} // namespace rastelroad::previewroad
