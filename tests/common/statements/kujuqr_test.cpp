/*
 * Builds small statements in memory, lays them out in portrait or landscape and compares the
 * prepared pages with the exact texts, positions and fonts expected. A test fills a Statement,
 * passes it or one of its rows to Layout and calls Prepare, after which the pages can be read. The
 * fixture supplies the company name and code through the global report environment, which the
 * header prints. No calculation is run: the amounts are planted in the rows, so a wrong value on
 * paper points to the layout. The statement has to outlive its layout, because the rows are read
 * again on each Prepare.
 */
#include "common/shell/pdfexport.h"
#include "common/shell/reportbase.h"
#include "common/statements/calcaruanne.h"
#include "common/statements/kujuqr.h"
#include "tests/support/printlayout.h"
#include "tests/support/reporttexts.h"
#include "tests/support/testsupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace kujuqr_test
{

// A computed statement as the layouts see it: the run's texts and rows whose
// sums are set directly, sum n of a row holding base + n.
struct Statement {
    TCalcAruanne aru;

    // The comparison dates are filled in even when comparison is false, so a missing comparison
    // line is due to the Vordlus flag and not to absent dates.
    explicit Statement(bool comparison = false, const QString &currency = QString())
    {
        aru.AruNimi = QStringLiteral("BIL");
        aru.AruTiitel = QStringLiteral("Bilanss");
        aru.Run.PerAlgus = rtl::toDateTime(QDate(2026, 1, 1));
        aru.Run.PerLopp = rtl::toDateTime(QDate(2026, 12, 31));
        aru.Run.Vordlus = comparison;
        aru.Run.VPerAlgus = rtl::toDateTime(QDate(2025, 1, 1));
        aru.Run.VPerLopp = rtl::toDateTime(QDate(2025, 12, 31));
        aru.Run.EsitusValuuta = currency;
    }

    // Adds one row with its first sums cells filled; with sums 0 it prints just its number and
    // text. The row is returned after it has been inserted, so a test can still change its cells
    // or style before Prepare.
    TCalcAruMasterRida *Row(int nr, const QString &text, int sums, double base = 0)
    {
        auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
        row->ReaNr = nr;
        row->ReaString = text;
        for (int n = 1; n <= sums; ++n) {
            // A value cell needs both a text and a number. The text stands at n, counted from 1,
            // and the amount at n - 1 in Container.Sums: with base 100, sum 1 is 101 in Sums[0].
            row->Sum(n) = QStringLiteral("LoppsaldoBPK");
            row->Container.Sums[n - 1] = base + n;
        }
        aru.InsertRow(row);
        return row;
    }
};

// Gives an amount as the report prints it, with two decimals, a comma and no thousands separator:
// 1.5 becomes "1,50". QString::number ignores the system locale, so the expected text is the same
// on any machine.
QString Amount(double value)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Compares whole texts, so "1" does not match "Lehekülg: 1". The first match wins, which is why
// tests search for texts that stand once on the page; null means the text was not printed.
const report::TextRecord *Find(const report::Report &r, int page, const QString &text)
{
    for (const report::TextRecord &t : r.Page(page).Texts)
        if (t.Text == text) return &t;
    return nullptr;
}

// Where a text stands from the band's left edge, in millimetres.
double LeftMm(const report::Report &r, const report::TextRecord &t)
{
    // Pixels divided by pixels per inch give inches, and an inch is 25.4 mm. Measuring from the
    // printable area keeps the page margin out of the expected positions.
    return (t.Rect.left() - r.PrintableRect().left()) * 25.4 / report::PixelsPerInch;
}

// Both orientations come back as the portrait type, so a test can run the same checks on either.
// The statement pointer may be a whole statement or a single row with a detail list.
std::unique_ptr<TfmKujuQRPortrait> Layout(bool landscape, TAruMaster *statement)
{
    std::unique_ptr<TfmKujuQRPortrait> layout = landscape
        ? std::make_unique<TfmKujuQRLandscape>(nullptr, statement)
        : std::make_unique<TfmKujuQRPortrait>(nullptr, statement);
    // A fixed time makes the "Trükitud: 18.12.2026 11:00:00" line predictable; the current time
    // would change the expected header on each run.
    layout->QuickRep1->PrintTime = QDateTime(QDate(2026, 12, 18), QTime(11, 0, 0));
    layout->QuickRep1->ShowProgress = false;
    return layout;
}

class KujuQRTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ReportEnvironment().CompanyName = [] { return QStringLiteral("Firma OÜ"); };
        ReportEnvironment().CompanyRegCode = [] { return QStringLiteral("10000001"); };
    }
    // The environment is global, so it is put back to its default state; otherwise the company
    // name and code would carry over into later tests of the same program.
    void TearDown() override { ReportEnvironment() = TReportEnvironment(); }
    testsupport::TempDir tmp;
};

} // namespace kujuqr_test

using namespace kujuqr_test;

TEST_F(KujuQRTest, PortraitPrintsTheRunTextsAndAlignsCells)
{
    Statement s;
    s.Row(1, QStringLiteral("Varad"), 0);
    TCalcAruMasterRida *heading = s.Row(2, QStringLiteral("Aasta"), 0);
    // A leading apostrophe marks a cell as a label: it is dropped in print and the rest is
    // centred, not treated as an amount.
    heading->Sum(1) = QStringLiteral("'2026");
    // Blanks around the label must not hide its apostrophe, and the placeholder is replaced by the
    // run's end date, so the cell prints "31.12.2026".
    heading->Sum(2) = QStringLiteral("  '<#PER_LOPP#>  ");
    // Six sums are as many as a portrait page takes beside the number and the text. Base 0.5 gives
    // 1,50 to 6,50, which also shows that decimals survive.
    s.Row(3, QStringLiteral("Raha"), 6, 0.5);
    auto layout = Layout(false, &s.aru);
    report::Report &r = *layout->QuickRep1;

    // The rows are walked anew whenever the report is prepared again.
    for (int run = 0; run < 2; ++run) {
        r.Prepare();
        ASSERT_EQ(r.PageCount(), 1);
        EXPECT_LT(r.PaperSizePixels().width(), r.PaperSizePixels().height());
        EXPECT_EQ(testsupport::pageTexts(r, 0),
            QStringList({ "Firma OÜ  10000001", "Bilanss", "Trükitud: 18.12.2026 11:00:00", "Lehekülg: 1",
                "Periood: 01.01.2026 kuni 31.12.2026", "1", "Varad", "2", "Aasta", "2026", "31.12.2026", "3",
                "Raha", "1,50", "2,50", "3,50", "4,50", "5,50", "6,50" }))
            << "no comparison period and no currency line";
    }

    struct Case {
        const char *text;
        Qt::Alignment alignment;
        double left;
    };
    // Value columns are about 23.3 mm apart: the first starts at 51.9, the second at 75.1 and the
    // sixth at 51.9 + 5 × 23.28 = 168.3. The cases cover the left-aligned number and text, centred
    // labels and right-aligned amounts.
    for (const Case &c : { Case { "Raha", Qt::AlignLeft, 8.5 }, Case { "3", Qt::AlignLeft, 0 },
             Case { "2026", Qt::AlignHCenter, 51.9 }, Case { "31.12.2026", Qt::AlignHCenter, 75.1 },
             Case { "1,50", Qt::AlignRight, 51.9 }, Case { "6,50", Qt::AlignRight, 168.3 } }) {
        const report::TextRecord *t = Find(r, 0, QString::fromUtf8(c.text));
        ASSERT_TRUE(t) << c.text;
        // The mask removes the vertical flags, so just the horizontal alignment is compared.
        EXPECT_EQ(t->Alignment & Qt::AlignHorizontal_Mask, c.alignment) << c.text;
        EXPECT_NEAR(LeftMm(r, *t), c.left, 0.3) << c.text;
    }
    EXPECT_TRUE(printlayout::faults(r).isEmpty()) << printlayout::faults(r).join('\n').toStdString();
    // The last column as drawn reaches past the margin, where the page cuts.
    for (const report::TextRecord &t : r.Page(0).Texts)
        EXPECT_LE(t.Rect.right(), r.PrintableRect().right()) << t.Text.toStdString();
}

TEST_F(KujuQRTest, ComparisonPeriodAndCurrencyPrintWhenTheRunHasThem)
{
    struct Case {
        bool comparison;
        const char *currency;
        const char *comparisonLine;
        const char *currencyLine;
    };
    // A currency of one blank counts as none, the same as an empty one, and must not leave a bare
    // "Esitusvaluuta" caption in the header.
    for (const Case &c : { Case { false, "", nullptr, nullptr }, Case { false, " ", nullptr, nullptr },
             Case { true, "EUR", "Võrdlusperiood: 01.01.2025 kuni 31.12.2025", "Esitusvaluuta: EUR" } }) {
        for (bool landscape : { false, true }) {
            SCOPED_TRACE(std::string(c.currency) + (landscape ? " landscape" : " portrait"));
            Statement s(c.comparison, QString::fromUtf8(c.currency));
            s.Row(1, QStringLiteral("Raha"), 2);
            auto layout = Layout(landscape, &s.aru);
            layout->QuickRep1->Prepare();
            const QStringList texts = testsupport::allTexts(*layout->QuickRep1);
            // The filter picks texts containing the word, and comparing the whole list then
            // catches a wrong line, a repeated line and one that should not be there.
            EXPECT_EQ(texts.filter(QStringLiteral("Võrdlusperiood")),
                c.comparisonLine ? QStringList { QString::fromUtf8(c.comparisonLine) } : QStringList());
            EXPECT_EQ(texts.filter(QStringLiteral("Esitusvaluuta")),
                c.currencyLine ? QStringList { QString::fromUtf8(c.currencyLine) } : QStringList());
        }
    }
}

// The dimension texts share the second header line; in landscape the object
// text has a place of its own beside the contract.
TEST_F(KujuQRTest, DimensionTextsDoNotRunIntoEachOther)
{
    Statement s(true, QStringLiteral("EUR"));
    s.aru.Run.Projekt = { QStringLiteral("P1"), QStringLiteral("P9"), false, QString() };
    s.aru.Run.Leping = { QStringLiteral("L-100"), QStringLiteral("L-200"), false, QString() };
    s.aru.Run.Objekt = { QStringLiteral("O1"), QStringLiteral("O7"), false, QString() };
    // Twelve sums make 14 columns, which fill a landscape page exactly and spill over in portrait.
    // The dimension texts are looked up on the first page in both cases.
    s.Row(1, QStringLiteral("Raha"), 12);
    for (bool landscape : { false, true }) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        auto layout = Layout(landscape, &s.aru);
        report::Report &r = *layout->QuickRep1;
        r.Prepare();
        for (const QString &text : { s.aru.GetProjekt(), s.aru.GetLeping(), s.aru.GetObjekt() }) {
            // An empty dimension text would make the search below meaningless, so the test stops
            // here if the run did not yield one.
            ASSERT_FALSE(text.isEmpty());
            EXPECT_TRUE(Find(r, 0, text)) << text.toStdString();
        }
        EXPECT_TRUE(printlayout::faults(r).isEmpty()) << printlayout::faults(r).join('\n').toStdString();
    }
}

// What does not fit beside the row number and text prints on further
// pages: every value once, every row once per set of columns.
TEST_F(KujuQRTest, ColumnsBeyondTheLayoutPrintOnFurtherPages)
{
    struct Case {
        bool landscape;
        int sums;
        QStringList columnLines; // per page
        // The statement column whose first value starts the last page's
        // first value slot.
        int firstOnLastPage;
    };
    // The number and text are columns 1 and 2, so 7 sums make 9 columns. Portrait holds 8 per
    // page, hence a second page with 1–2 and 9. Landscape holds 14. firstOnLastPage counts from
    // zero, unlike the printed line: 8 stands for column 9, which is sum 7, so the amount looked
    // up is 100 + 8 - 1 = 107.
    const Case cases[] = {
        { false, 6, { "" }, 2 },
        { true, 7, { "" }, 2 },
        { true, 12, { "" }, 2 },
        { false, 7, { "Veerud 1–8 (kokku 9)", "Veerud 1–2, 9 (kokku 9)" }, 8 },
        { true, 13, { "Veerud 1–14 (kokku 15)", "Veerud 1–2, 15 (kokku 15)" }, 14 },
        { true, 15, { "Veerud 1–14 (kokku 17)", "Veerud 1–2, 15–17 (kokku 17)" }, 14 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 sums %2").arg(c.sums).arg(c.landscape).toStdString());
        Statement s;
        s.Row(1, QStringLiteral("Varad"), 0);
        // Bases 100 and 200 keep the two rows' amounts apart (101 to 115 and 201 to 215), so an
        // amount counted twice can only be one printed twice.
        s.Row(2, QStringLiteral("Raha"), c.sums, 100);
        s.Row(3, QStringLiteral("Nõuded"), c.sums, 200);
        auto layout = Layout(c.landscape, &s.aru);
        report::Report &r = *layout->QuickRep1;
        r.Prepare();
        ASSERT_EQ(r.PageCount(), c.columnLines.size());
        EXPECT_EQ(c.landscape, r.PaperSizePixels().width() > r.PaperSizePixels().height());

        const QStringList texts = testsupport::allTexts(r);
        for (int base : { 100, 200 })
            for (int n = 1; n <= c.sums; ++n)
                EXPECT_EQ(texts.count(Amount(base + n)), 1) << base + n;
        for (int p = 0; p < r.PageCount(); ++p) {
            const QStringList page = testsupport::pageTexts(r, p);
            for (const char *row : { "Varad", "Raha", "Nõuded" })
                EXPECT_EQ(page.count(QString::fromUtf8(row)), 1) << row << " on page " << p + 1;
            // The column line appears only when the columns are split; a statement that fits on
            // one page must print none.
            EXPECT_EQ(page.filter(QStringLiteral("Veerud")),
                c.columnLines[p].isEmpty() ? QStringList() : QStringList { c.columnLines[p] });
        }
        // The first value of a page stands in the first value column.
        const report::TextRecord *first = Find(r, r.PageCount() - 1, Amount(100 + c.firstOnLastPage - 1));
        ASSERT_TRUE(first);
        // The columns that continue on a later page move back to the first value slot, 47.6 mm in
        // landscape and 51.9 mm in portrait, instead of keeping the place they would have had on a
        // wider sheet.
        EXPECT_NEAR(LeftMm(r, *first), c.landscape ? 47.6 : 51.9, 0.3);
        EXPECT_TRUE(printlayout::faults(r).isEmpty()) << printlayout::faults(r).join('\n').toStdString();
    }
}

// A set of columns that takes several pages: the next set starts on a page
// of its own, and every page's foot names the columns of that page.
TEST_F(KujuQRTest, EachSetOfColumnsKeepsToItsOwnPages)
{
    Statement s;
    // All 90 rows carry the same amounts 1 to 15, so an amount identifies its column, not its row.
    // The 17 columns split into 1–14 and 1–2, 15–17.
    for (int nr = 1; nr <= 90; ++nr)
        s.Row(nr, QStringLiteral("Rida %1").arg(nr), 15);
    auto layout = Layout(true, &s.aru);
    report::Report &r = *layout->QuickRep1;
    r.Prepare();
    // More than two pages proves that a set runs over several pages. Both sets print the same rows
    // and so take equally many pages, which makes the count even and puts the start of the second
    // set at half.
    ASSERT_GT(r.PageCount(), 2);
    ASSERT_EQ(r.PageCount() % 2, 0);
    const int half = r.PageCount() / 2;
    for (int p = 0; p < r.PageCount(); ++p) {
        const QStringList page = testsupport::pageTexts(r, p);
        EXPECT_EQ(page.filter(QStringLiteral("Veerud")),
            QStringList { p < half ? QStringLiteral("Veerud 1–14 (kokku 17)")
                                   : QStringLiteral("Veerud 1–2, 15–17 (kokku 17)") })
            << "page " << p + 1;
        // Sum 15 is the last column; sum 12 the last of the first set.
        EXPECT_EQ(page.contains(Amount(15)), p >= half) << "page " << p + 1;
        EXPECT_EQ(page.contains(Amount(12)), p < half) << "page " << p + 1;
    }
    // The second set starts again from the first row. The list compares whole texts, so "Rida 10"
    // would not pass for "Rida 1".
    EXPECT_TRUE(testsupport::pageTexts(r, half).contains(QStringLiteral("Rida 1")));
    EXPECT_EQ(testsupport::allTexts(r).count(QStringLiteral("Rida 90")), 2);
}

// A row's detail list with currency and comparison columns has 20 columns:
// it prints in landscape over two sets of pages, titles and all, and the
// PDF carries the second set.
TEST_F(KujuQRTest, DetailListPrintsEveryValueColumnWithItsTitle)
{
    Statement s(true, QStringLiteral("EUR"));
    s.aru.Run.ValuutaDet = true;
    s.aru.Run.VPDet = true;
    TCalcAruMasterRida *master = s.Row(5, QStringLiteral("Ostjad"), 1);
    for (int g = 1; g <= 2; ++g) {
        auto *detail = static_cast<TCalcAruRida *>(master->CreateDetailRow());
        detail->Container.GroupName = QStringLiteral("Klient %1").arg(QChar(u'A' + g - 1));
        // Group g holds g * 100 + k in value k, so 101 to 118 belong to "Klient A" and 201 to 218
        // to "Klient B"; each amount tells both its row and its column.
        for (int k = 1; k <= 18; ++k)
            detail->Container.Journal(k) = g * 100 + k;
        master->InsertRow(detail);
    }
    ASSERT_EQ(master->GetColumnCount(), 20);

    // The layout gets the row itself, not the statement, so it prints the row's detail list.
    auto layout = Layout(true, master);
    report::Report &r = *layout->QuickRep1;
    r.Prepare();
    ASSERT_EQ(r.PageCount(), 2);
    const QStringList texts = testsupport::allTexts(r);
    for (int k = 1; k <= 18; ++k) {
        // The captions are indexed from 0 while k counts from 1. A count of one also shows that
        // the second page has its own titles and does not repeat those of the first.
        EXPECT_EQ(texts.count(CalcValueCaptions()[k - 1]), 1) << k;
        for (int g = 1; g <= 2; ++g)
            EXPECT_EQ(texts.count(Amount(g * 100 + k)), 1) << g * 100 + k;
    }
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(testsupport::pageTexts(r, p).contains(QStringLiteral("Ostjad")))
            << "the list's title over its rows";
        EXPECT_EQ(testsupport::pageTexts(r, p).count(QStringLiteral("Klient B")), 1);
    }
    // The long one-word titles and large amounts of the narrow columns
    // print smaller rather than into their neighbours.
    master->DetailRow(1)->Container.Journal(12) = 123456789.5;
    // The changed amount reaches the page only through a new Prepare; the PDF exported below is
    // made from this second run.
    r.Prepare();
    EXPECT_TRUE(printlayout::faults(r).isEmpty()) << printlayout::faults(r).join('\n').toStdString();

    const QString pdf = tmp.filePath(QStringLiteral("detail.pdf"));
    TMyQrPdfExportFilter filter(pdf);
    ASSERT_TRUE(r.ExportToFilter(filter));
    const QString text = printlayout::pdfText(pdf);
    // Without the external tool there is no text to read, so the remaining PDF checks are skipped;
    // those on the prepared pages have already run.
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // pdftotext ends each page with a form feed. The last one leaves an empty piece behind, which
    // has to be dropped for the page count to come out as 2.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Veerud 1–14 (kokku 20)")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Veerud 1–2, 15–20 (kokku 20)")));
    // The last value of the second group, in the last column of the list.
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Klient B\\s.*218,00"))))
        << pages[1].toStdString();
}

TEST_F(KujuQRTest, RowStylesFollowBoldAndItalic)
{
    struct Case {
        const char *text;
        bool bold;
        bool italic;
    };
    const Case cases[] = { { "Kokku varad", true, true }, { "Raha", false, false }, { "Nõuded", true, false },
        { "Ettemaksed", false, true } };
    Statement s;
    int nr = 0;
    for (const Case &c : cases) {
        ++nr;
        // Base nr * 10 gives each row amounts of its own: row 2 holds 21 and 22. The check below
        // looks for the second one, nr * 10 + 2.
        TCalcAruMasterRida *row = s.Row(nr, QString::fromUtf8(c.text), 2, nr * 10);
        row->Bold = c.bold;
        row->Italic = c.italic;
    }
    auto layout = Layout(false, &s.aru);
    report::Report &r = *layout->QuickRep1;
    r.Prepare();
    nr = 0;
    for (const Case &c : cases) {
        ++nr;
        // The style belongs to the whole row, so the text, the number and an amount must all show
        // it, while the font size stays 7 whatever the style.
        for (const QString &text : { QString::fromUtf8(c.text), QString::number(nr), Amount(nr * 10 + 2) }) {
            const report::TextRecord *t = Find(r, 0, text);
            ASSERT_TRUE(t) << text.toStdString();
            EXPECT_EQ(t->Font.bold(), c.bold) << text.toStdString();
            EXPECT_EQ(t->Font.italic(), c.italic) << text.toStdString();
            EXPECT_EQ(t->Font.pointSize(), 7);
        }
    }
}

TEST_F(KujuQRTest, AlignCellKeepsTheRowTextsAndCentresLabels)
{
    Statement s;
    // AlignCell is called directly here, without preparing a report, so each case sees just the
    // alignment and text it was given.
    TfmKujuQRPortrait layout(nullptr, &s.aru);
    struct Case {
        int tag;
        const char *text;
        Qt::Alignment before;
        const char *printed;
        Qt::Alignment after;
    };
    // Cells 0 and 1, the row number and text, go left and keep a leading apostrophe. From cell 2
    // on, an empty text leaves the alignment as it was, an apostrophe is removed and the cell
    // centred, even when nothing remains, and other text goes right.
    for (const Case &c : {
             Case { 0, "'1", Qt::AlignRight, "'1", Qt::AlignLeft },
             Case { 1, "'Varad", Qt::AlignHCenter, "'Varad", Qt::AlignLeft },
             Case { 2, "", Qt::AlignHCenter, "", Qt::AlignHCenter },
             Case { 3, "'Kokku", Qt::AlignRight, "Kokku", Qt::AlignHCenter },
             Case { 4, "'", Qt::AlignRight, "", Qt::AlignHCenter },
             Case { 5, "12,50", Qt::AlignHCenter, "12,50", Qt::AlignRight },
         }) {
        report::Label &label = *layout.Cells.at(c.tag);
        label.Alignment = c.before;
        QString text = QString::fromUtf8(c.text);
        // The text is passed by reference and changed in place, so both it and the label's
        // alignment are results to check.
        layout.AlignCell(label, text);
        EXPECT_EQ(text, QString::fromUtf8(c.printed)) << c.tag << c.text;
        EXPECT_EQ(label.Alignment, c.after) << c.tag << c.text;
    }
}

TEST_F(KujuQRTest, NoShownRowsPrintTheHeaderAlone)
{
    Statement s;
    for (bool landscape : { false, true }) {
        auto layout = Layout(landscape, &s.aru);
        layout->QuickRep1->Prepare();
        // A statement without rows still gives one page with its header, not an empty report, and
        // prints no column line.
        ASSERT_EQ(layout->QuickRep1->PageCount(), 1);
        EXPECT_EQ(testsupport::pageTexts(*layout->QuickRep1, 0),
            QStringList({ "Firma OÜ  10000001", "Bilanss", "Trükitud: 18.12.2026 11:00:00", "Lehekülg: 1",
                "Periood: 01.01.2026 kuni 31.12.2026" }));
    }
}
