/*
 * Builds small reports over in-memory tables, lays them out and checks the text that lands on each
 * page, then sends such reports through the text and HTML filters, a PDF printer and the preview
 * window. The layout tests call Prepare themselves and read the pages back; the output tests never
 * do, so exporting, printing and previewing must lay the report out on their own. Page counts and
 * row numbers follow from fixed band heights on A4, so changing a height in ListReport shifts the
 * expectations throughout. The page header stays off the first page unless FirstPageHeader is set.
 */
#include "platform/db/memtable.h"
#include "platform/report/exportfilter.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/previewpage.h"
#include "tests/support/reporttexts.h"
#include "tests/support/testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// Rows "rida 1" .. "rida n" with their numbers.
void fillRows(db::MemTable &t, int count)
{
    // The fields have to be declared before CreateDataSet, which builds the table from them; rows
    // can be appended only after that.
    t.addField(QStringLiteral("NR"), db::FieldType::Integer);
    t.addField(QStringLiteral("NIMI"), db::FieldType::String, 30);
    t.CreateDataSet();
    for (int i = 1; i <= count; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("NR"))->setValue(i);
        t.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("rida %1").arg(i));
        t.Post();
    }
    // Appending leaves the cursor on the last row. Tests that go straight to Edit, as the HTML one
    // does, rely on standing on "rida 1" here. With a count of 0 the table is open but empty.
    t.First();
}

// A page header "Lk <page>", a detail band of 20 pixels with the row's name.
struct ListReport {
    // Declared before the report, so it is destroyed after it: the report and its name text hold
    // plain pointers to this table. A copy of the struct would still point at the table of the
    // original.
    db::MemTable rows;
    report::Report r;
    report::Band *header = nullptr;
    report::Band *detail = nullptr;
    report::DBText *name = nullptr;

    explicit ListReport(int count)
    {
        fillRows(rows, count);
        r.DataSet = &rows;
        header = r.AddBand(report::BandType::PageHeader);
        header->Height = 30;
        auto *page = new report::SysData(header, report::SysDataKind::PageNumber);
        // For system data the text is a prefix and the value is appended to it, so the second page
        // reads "Lk 2".
        page->Text = QStringLiteral("Lk ");
        detail = r.AddBand(report::BandType::Detail);
        detail->Height = 20;
        name = detail->Add<report::DBText>();
        name->DataSet = &rows;
        name->DataField = QStringLiteral("NIMI");
        name->Width = 200;
    }
};

// Runs pdftotext with "-" as the output file, so the text arrives on standard output, with a form
// feed ending each page. A program that cannot be started gives an empty string, which is why the
// caller looks for the executable first.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The printable height of A4 with 10 mm margins is 1047 pixels: 52 rows of
// 20 on a page without header, 50 under a header of 30.
TEST(ReportLayout, RowsFillPagesBelowTheHeaders)
{
    struct Case {
        bool firstPageHeader;
        int rows;
        int pages;
        QString lastOnFirstPage;
    };
    // Without the first header 100 rows split 52 + 48, with it 50 + 50. The exact fits matter: 150
    // rows are 3 × 50 and 52 rows are one full page, so a break made as soon as a page is full,
    // rather than when the next row does not fit, would show as an extra page.
    const Case cases[] = {
        { false, 100, 2, QStringLiteral("rida 52") },
        { true, 100, 2, QStringLiteral("rida 50") },
        { true, 150, 3, QStringLiteral("rida 50") },
        { false, 52, 1, QStringLiteral("rida 52") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 rows, header %2").arg(c.rows).arg(c.firstPageHeader).toStdString());
        ListReport lr(c.rows);
        lr.r.Options.FirstPageHeader = c.firstPageHeader;
        lr.r.Prepare();
        // Fatal on purpose, because the checks below index pages up to the expected count.
        ASSERT_EQ(lr.r.PageCount(), c.pages);
        const QStringList first = testsupport::pageTexts(lr.r, 0);
        EXPECT_EQ(first.contains(QStringLiteral("Lk 1")), c.firstPageHeader);
        EXPECT_EQ(first.last(), c.lastOnFirstPage);
        // Every later page starts with its header, then the next row.
        for (int p = 1; p < c.pages; ++p)
            EXPECT_EQ(testsupport::pageTexts(lr.r, p).first(), QStringLiteral("Lk %1").arg(p + 1));
        EXPECT_EQ(testsupport::allTexts(lr.r).filter(QStringLiteral("rida")).size(), c.rows)
            << "a row lost or doubled";
        // The top plus the band height of 20 is compared, not the bottom of the text itself, since
        // it is the whole band that has to fit. The hundredth of a pixel absorbs rounding in the
        // floating-point positions.
        const double bottom = lr.r.PrintableRect().bottom();
        for (int p = 0; p < c.pages; ++p)
            for (const report::TextRecord &t : lr.r.Page(p).Texts)
                EXPECT_LE(t.Rect.top() + 20, bottom + 0.01) << t.Text.toStdString();
    }
}

// Covers three exceptions to plain row flow: a page break before each detail band, handlers that
// drop a band or change its text, and a dataset without rows. Each part has its own ListReport, so
// no setting leaks into the next.
TEST(ReportLayout, ForcedPagesHandlersAndEmptyData)
{
    ListReport lr(3);
    lr.detail->ForceNewPage = true;
    lr.r.Prepare();
    ASSERT_EQ(lr.r.PageCount(), 3) << "the first row must not leave an empty page";
    EXPECT_EQ(testsupport::pageTexts(lr.r, 2), QStringList({ "Lk 3", "rida 3" }));

    // A band can leave itself out, a text can replace its value.
    ListReport handled(4);
    // The handler reads the table itself, so the report must already stand on the row being
    // printed when it asks. NR 2 and 4 give a remainder of 0 and are left out whole.
    handled.detail->BeforePrint = [&](report::Band &, bool &print) {
        print = handled.rows.FieldByName(QStringLiteral("NR"))->AsInteger() % 2 == 1;
    };
    handled.name->OnPrint = [](report::TextItem &, QString &v) { v = v.toUpper(); };
    handled.r.Prepare();
    EXPECT_EQ(testsupport::allTexts(handled.r), QStringList({ "RIDA 1", "RIDA 3" }));

    // No rows: the other bands still print, unless the report says not to.
    ListReport empty(0);
    empty.r.Options.FirstPageHeader = true;
    empty.r.AddBand(report::BandType::Summary)->Add<report::Label>()->Caption = QStringLiteral("Kokku");
    empty.r.Prepare();
    ASSERT_EQ(empty.r.PageCount(), 1);
    EXPECT_EQ(testsupport::pageTexts(empty.r, 0), QStringList({ "Lk 1", "Kokku" }));
    // The same report is prepared a second time: the page from the run before has to be gone, not
    // merely no new one added.
    empty.r.PrintIfEmpty = false;
    empty.r.Prepare();
    EXPECT_EQ(empty.r.PageCount(), 0);
}

// Records that no dataset holds: the report asks for each one, and a report
// prepared again starts from the first.
TEST(ReportLayout, RecordsTheReportIsGivenOneByOne)
{
    report::Report r;
    r.Options.FirstPageHeader = true;
    r.AddBand(report::BandType::PageHeader)->Add<report::Label>()->Caption = QStringLiteral("Päis");
    auto *cell = r.AddBand(report::BandType::Detail)->Add<report::Label>();
    // The three counters are shared by reference with the handlers below: OnNeedData advances the
    // current record, and OnPrint turns it into text. They can therefore be changed between runs
    // without setting the handlers again.
    int records = 3;
    int current = 0;
    int starts = 0;
    r.BeforePrint = [&] {
        current = 0;
        ++starts;
    };
    r.OnNeedData = [&](bool &more) {
        // The answer is settled before the counter moves. With 3 records the calls give true at 0,
        // 1 and 2, leaving 1, 2 and 3 to print; the fourth gives false and leaves the counter at
        // 3.
        more = current < records;
        if (more) ++current;
    };
    cell->OnPrint = [&](report::TextItem &, QString &v) { v = QStringLiteral("kirje %1").arg(current); };

    for (int run = 1; run <= 2; ++run) {
        r.Prepare();
        // One start per Prepare. Without the reset in that handler the second run would begin at
        // 3, get no record and print only the header.
        EXPECT_EQ(starts, run);
        ASSERT_EQ(r.PageCount(), 1);
        EXPECT_EQ(testsupport::pageTexts(r, 0), QStringList({ "Päis", "kirje 1", "kirje 2", "kirje 3" }));
        EXPECT_EQ(r.RecordCount(), 3);
    }

    // With no record at all the header still makes a page; only PrintIfEmpty set to false brings
    // the count down to none.
    records = 0;
    r.Prepare();
    EXPECT_EQ(testsupport::allTexts(r), QStringList({ "Päis" }));
    r.PrintIfEmpty = false;
    r.Prepare();
    EXPECT_EQ(r.PageCount(), 0);
}

// Prints a long text in a column of 60 pixels twice, first fixed and then stretching, and judges
// the band's height by where the following row begins.
TEST(ReportLayout, StretchedTextGrowsItsBand)
{
    ListReport lr(2);
    lr.rows.First();
    lr.rows.Edit();
    lr.rows.FieldByName(QStringLiteral("NIMI"))
        ->setAsString(QStringLiteral("pikk selgitus mis ei mahu ühele reale ära"));
    lr.rows.Post();
    lr.name->Width = 60;
    lr.r.Prepare();
    // Texts 0 and 1 are the first two rows only because the first page carries no header here. The
    // lambda looks the page up anew at each call, so it also serves after the second Prepare.
    auto secondTop
        = [&] { return lr.r.Page(0).Texts.at(1).Rect.top() - lr.r.Page(0).Texts.at(0).Rect.top(); };
    EXPECT_DOUBLE_EQ(secondTop(), 20) << "a fixed text is clipped, not grown";
    lr.name->AutoStretch = true;
    lr.r.Prepare();
    EXPECT_GT(secondTop(), 40);
}

// Each order with its lines: a header and a footer around them, nothing
// for an order without lines unless the band prints when empty; the
// datasets are back where they were afterwards.
TEST(ReportLayout, SubDetailsFollowTheirMaster)
{
    db::MemTable orders;
    orders.addField(QStringLiteral("TELLIMUS"), db::FieldType::String, 5);
    orders.CreateDataSet();
    for (const char *o : { "A", "B", "C" }) {
        orders.Append();
        orders.FieldByName(QStringLiteral("TELLIMUS"))->setAsString(QLatin1String(o));
        orders.Post();
    }
    db::MemTable lines;
    lines.addField(QStringLiteral("TELLIMUS"), db::FieldType::String, 5);
    lines.addField(QStringLiteral("RIDA"), db::FieldType::String, 5);
    lines.CreateDataSet();
    // The first element spells out the pair type and the braced ones after it are converted to it.
    // Order B gets no line, which is the case the test turns on.
    for (auto [o, l] : { std::pair { "A", "a1" }, { "A", "a2" }, { "C", "c1" } }) {
        lines.Append();
        lines.FieldByName(QStringLiteral("TELLIMUS"))->setAsString(QLatin1String(o));
        lines.FieldByName(QStringLiteral("RIDA"))->setAsString(QLatin1String(l));
        lines.Post();
    }
    // This handler is the whole master-detail link: whenever orders moves, lines is filtered down
    // to the new order. The key is captured by value because the filter runs later, after this
    // local is gone.
    orders.AfterScroll = [&](db::DataSet &) {
        const QString key = orders.FieldByName(QStringLiteral("TELLIMUS"))->AsString();
        lines.setFilter(
            [key](db::DataSet &ds) { return ds.FieldByName(QStringLiteral("TELLIMUS"))->AsString() == key; });
        lines.setFiltered(true);
    };

    report::Report r;
    r.DataSet = &orders;
    auto *detail = r.AddBand(report::BandType::Detail);
    auto *order = detail->Add<report::DBText>();
    order->DataSet = &orders;
    order->DataField = QStringLiteral("TELLIMUS");
    auto *header = r.AddBand(report::BandType::GroupHeader);
    header->Add<report::Label>()->Caption = QStringLiteral("read:");
    auto *footer = r.AddBand(report::BandType::GroupFooter);
    footer->Add<report::Label>()->Caption = QStringLiteral("lõpp");
    auto *sub = r.AddBand(report::BandType::SubDetail);
    sub->DataSet = &lines;
    sub->HeaderBand = header;
    sub->FooterBand = footer;
    auto *line = sub->Add<report::DBText>();
    line->DataSet = &lines;
    line->DataField = QStringLiteral("RIDA");

    struct Case {
        bool printIfEmpty;
        QStringList texts;
    };
    const Case cases[] = {
        { false, { "A", "read:", "a1", "a2", "lõpp", "B", "C", "read:", "c1", "lõpp" } },
        { true, { "A", "read:", "a1", "a2", "lõpp", "B", "read:", "lõpp", "C", "read:", "c1", "lõpp" } },
    };
    for (const Case &c : cases) {
        sub->PrintIfEmpty = c.printIfEmpty;
        // Record numbers count from 0, so this stands on B, the order without lines. After the run
        // lines must be empty again; had only the record number been put back and not the scroll
        // handler run, lines would still show "c1" of the last order.
        orders.setRecNo(1);
        r.Prepare();
        EXPECT_EQ(testsupport::allTexts(r), c.texts);
        EXPECT_EQ(orders.RecNo(), 1);
        EXPECT_TRUE(lines.IsEmpty()) << "the lines do not follow the restored order";
    }
}

// 60 rows under a header on both pages split 50 + 10, so the second page shows values that change
// during the run as well as those fixed for the whole report.
TEST(ReportLayout, SystemDataOfTheRunningReport)
{
    ListReport lr(60);
    lr.r.ReportTitle = QStringLiteral("Müük");
    // A print time set beforehand is kept by Prepare, which makes the printed text predictable:
    // day and month with two digits, dots between, then a 24-hour time.
    lr.r.PrintTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    lr.r.Options.FirstPageHeader = true;
    for (auto [kind, prefix] : { std::pair { report::SysDataKind::ReportTitle, "T:" },
             { report::SysDataKind::DateTime, "D:" }, { report::SysDataKind::DetailNo, "N:" } }) {
        auto *item = new report::SysData(kind == report::SysDataKind::DetailNo ? lr.detail : lr.header, kind);
        item->Text = QLatin1String(prefix);
    }
    lr.r.Prepare();
    ASSERT_EQ(lr.r.PageCount(), 2);
    const QStringList second = testsupport::pageTexts(lr.r, 1);
    EXPECT_TRUE(second.contains("T:Müük"));
    EXPECT_TRUE(second.contains("D:05.03.2024 14:07:09"));
    EXPECT_TRUE(second.contains("Lk 2"));
    // The detail number runs on across pages; counted per page, the last one would be "N:10". It
    // comes last because its item was added to the detail band after the name.
    EXPECT_EQ(second.last(), "N:60");
    EXPECT_EQ(lr.r.RecordCount(), 60);
}

// --- output -----------------------------------------------------------------------------

namespace
{
// Takes nothing it is given.
class FullDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Returning -1 is how a QIODevice reports a failed write. The error string set here is the one
    // the export test expects back from the filter.
    qint64 writeData(const char *, qint64) override
    {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

class FullTextFilter : public report::TextExportFilter
{
public:
    using TextExportFilter::TextExportFilter;
    // Replaces the step that opens the target, so the file name is ignored and nothing touches the
    // disk. The device is opened before it is handed over, and the filter owns it from then on.
    void CreateStream(const QString &) override
    {
        auto device = std::make_unique<FullDevice>();
        device->open(QIODevice::WriteOnly);
        SetStream(std::move(device));
    }
};
} // namespace

// Exports a list of 52 + 8 rows to text, then fails in two different ways: a target that cannot be
// created throws, while a write error during the export returns false and leaves its reason in
// ErrorText.
TEST(ReportOutput, TextExportAndItsFailures)
{
    testsupport::TempDir tmp;
    ListReport lr(60);
    const QString target = tmp.filePath(QStringLiteral("list.txt"));
    report::TextExportFilter filter(target);
    ASSERT_TRUE(lr.r.ExportToFilter(filter));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Exactly two pieces means the form feed stands between pages and not after the last one, as a
    // trailing one would add an empty third piece.
    const QList<QByteArray> pages = file.readAll().split('\f');
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].startsWith("rida 1\n"));
    EXPECT_TRUE(pages[1].startsWith("Lk 2\nrida 53\n"));

    // A file that cannot be made stops the export before it starts; output
    // that does not get written is a failed export.
    report::TextExportFilter nowhere(tmp.filePath(QStringLiteral("missing/list.txt")));
    EXPECT_THROW(lr.r.ExportToFilter(nowhere), report::ExportError);
    FullTextFilter full(QStringLiteral("unused"));
    EXPECT_FALSE(lr.r.ExportToFilter(full));
    EXPECT_EQ(full.ErrorText(), "No space left on device");
}

// Puts letters outside ASCII and the markup characters into both the title and a row. They must
// come out as character references, such as 252 for "ü" and 213 for "Õ", so the file reads the
// same under any ASCII-compatible encoding.
TEST(ReportOutput, HtmlHoldsEveryPageInAscii)
{
    testsupport::TempDir tmp;
    ListReport lr(60);
    lr.r.ReportTitle = QStringLiteral("Müük <kuu>");
    lr.rows.Edit();
    lr.rows.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Õun & pirn"));
    lr.rows.Post();
    const QString target = tmp.filePath(QStringLiteral("list.html"));
    report::HtmlExportFilter filter(target);
    ASSERT_TRUE(lr.r.ExportToFilter(filter));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    // The cast matters where char is signed: a byte of 128 or more would be negative there and
    // pass the comparison.
    for (char c : html)
        ASSERT_LT(uchar(c), 128) << "not ASCII";
    EXPECT_TRUE(html.contains("<title>M&#252;&#252;k &lt;kuu&gt;</title>"));
    EXPECT_TRUE(html.contains(">&#213;un &amp; pirn</div>"));
    EXPECT_TRUE(html.contains(">rida 60</div>"));
    EXPECT_TRUE(html.contains(">Lk 2</div>"));
}

// Prints to PDF in landscape and compares the page break in the layout with the one in the
// finished file. The printable height is about 718 pixels, and 35 rows of 20 take 700 of them.
TEST(ReportOutput, PrintedPagesCarryTheLayout)
{
    testsupport::TempDir tmp;
    ListReport lr(60);
    lr.r.Orientation = QPageLayout::Landscape;
    const QString target = tmp.filePath(QStringLiteral("print.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    ASSERT_TRUE(lr.r.Print(printer));
    // Landscape A4 holds 35 rows on the first page.
    EXPECT_EQ(testsupport::pageTexts(lr.r, 0).last(), "rida 35");
    // Placed after the layout check, so that printing and the row count are still tested on a
    // machine without the tool.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The form feed after the last page would leave an empty piece, hence the skipping.
    const QStringList pages = pdfText(target).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("rida 35"));
    EXPECT_FALSE(pages[0].contains("rida 36"));
    EXPECT_TRUE(pages[1].contains("Lk 2"));
    EXPECT_TRUE(pages[1].contains("rida 60"));
}

// Drives the modal preview from a script: paging, zooming, printing, saving and closing all happen
// inside the handler while Preview waits.
TEST(ReportOutput, PreviewPagesZoomsPrintsAndSaves)
{
    testsupport::TempDir tmp;
    ListReport lr(60);
    int printed = 0;
    // Printing goes to a counter instead of a printer. The sink is shared beyond this test and
    // refers to a local variable, so it has to be put back before the test ends; a fatal assertion
    // between here and there would return early and skip that.
    report::PrintSink previous = report::setPrintSink([&](report::Report &) { ++printed; });
    const QString target = tmp.filePath(QStringLiteral("eelvaade.txt"));
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // Both answers are queued before Preview is called, since that call does not return until the
    // dialog is closed. The cast to a reference throws if another dialog turns up.
    boxes->answerModal([&](QDialog &d) {
        auto &w = dynamic_cast<report::PreviewWindow &>(d);
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w.lbPage->text(), "1 / 2");
        EXPECT_FALSE(w.btPrior->isEnabled());
        w.btNext->click();
        // CurrentPage counts from 0 while the label counts from 1, so this is the page shown as "2
        // / 2".
        EXPECT_EQ(w.CurrentPage(), 1);
        EXPECT_FALSE(w.btNext->isEnabled());
        w.btZoomIn->click();
        EXPECT_EQ(w.Zoom(), 125);
        w.btZoomOut->click();
        w.btZoomOut->click();
        EXPECT_EQ(w.Zoom(), 75);
        w.btPrint->click();
        w.btSave->click();
        w.btClose->click();
    });
    boxes->answerFile(target);
    lr.r.Preview();
    report::setPrintSink(previous);
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(boxes->problems().isEmpty()) << boxes->problems().join('\n').toStdString();
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("rida 60"));
}

// The preview draws each page where the PDF of the same pages prints its
// words, at every zoom, and nothing where the PDF prints none; a report
// handed over unprepared is prepared before its first page shows.
TEST(ReportOutput, ThePreviewDrawsItsPagesWhereThePdfPrintsTheirWords)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    testsupport::TempDir tmp;
    ListReport lr(60);
    auto *heading = lr.header->Add<report::Label>();
    heading->Left = 300;
    heading->Caption = QStringLiteral("Müügid kokku");
    const QString pdf = tmp.filePath(QStringLiteral("eelvaade.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(lr.r.Print(printer));
    // Printing has already prepared the report; dropping the pages makes the window do it again,
    // which the page count after show confirms.
    lr.r.ClearPages();

    report::PreviewWindow preview(lr.r);
    preview.show();
    ASSERT_EQ(lr.r.PageCount(), 2);
    for (int page : { 0, 1 })
        for (int zoom : { 100, 50, 200 }) {
            SCOPED_TRACE(QStringLiteral("page %1 at %2%").arg(page + 1).arg(zoom).toStdString());
            preview.ShowPage(page);
            preview.SetZoom(zoom);
            const QList<testsupport::PdfPage> pages = testsupport::pdfPages(pdf);
            ASSERT_EQ(pages.size(), 2);
            // Guards against an empty pass: without words in the PDF there would be nothing for
            // the preview to leave out.
            ASSERT_GT(pages[page].words.size(), 10);
            EXPECT_TRUE(testsupport::wordsThePreviewLeavesOut(preview, pdf).isEmpty())
                << testsupport::wordsThePreviewLeavesOut(preview, pdf).join(' ').toStdString();
            // Nothing dark lies off the words: the page is not drawn shifted
            // or at another scale over the words by chance.
            const QImage image = testsupport::previewPageImage(preview);
            // A mask of the size of the preview image: black everywhere, white where the PDF has a
            // word. Each box is scaled from PDF page size to image size and widened by a pixel on
            // every side, which leaves room for rounding and soft glyph edges.
            QImage words(image.size(), QImage::Format_Grayscale8);
            words.fill(Qt::black);
            QPainter mark(&words);
            for (const testsupport::PdfWord &w : pages[page].words)
                mark.fillRect(
                    testsupport::onImage(w.box, pages[page].size, image).adjusted(-1, -1, 1, 1), Qt::white);
            // The painter has to let go of the image before its pixels are read below.
            mark.end();
            int stray = 0;
            // Counts pixels that are dark in the preview and black in the mask, meaning ink where
            // the PDF has no word. Pale pixels from smoothing, 128 and above, are not counted.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128 && qGray(words.pixel(x, y)) == 0) ++stray;
            EXPECT_EQ(stray, 0);
        }
    // Page index 1 is the second page, which opens with the header; the first has none and would
    // begin with "rida".
    EXPECT_EQ(testsupport::pdfWords(pdf, 1).first(), "Lk");
}

// The remembered size of the preview, wherever it was remembered, opens on
// this screen with its frame and title bar; maximised, it keeps a size to
// fall back to that fits as well.
TEST(ReportOutput, ThePreviewOpensWithinTheScreen)
{
    struct Case {
        bool maximized;
        QSize remembered;
        QSize expected; // empty: as large as the screen lets it be
    };
    const Case cases[] = {
        { false, QSize(700, 500), QSize(700, 500) },
        { false, QSize(1366, 768), QSize() },
        { false, QSize(1920, 1200), QSize() },
        { true, QSize(1920, 1200), QSize() },
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remembered.width());
        ListReport lr(3);
        // The settings are filled in before the window is constructed, so that it can take its
        // opening size from them.
        lr.r.PreviewSettings.Maximized = c.maximized;
        lr.r.PreviewSettings.RestoredSize = c.remembered;
        report::PreviewWindow preview(lr.r);
        preview.show();
        // Lets pending resize and move events arrive, as the geometry read next may otherwise not
        // be final.
        QCoreApplication::processEvents();
        // A maximised window reports the screen-filling size as its geometry; the size it falls
        // back to is the normal geometry.
        const QRect normal = c.maximized ? preview.normalGeometry() : preview.geometry();
        EXPECT_LE(normal.height() + 30, screen.height());
        EXPECT_LE(normal.width(), screen.width());
        // A default QSize counts as empty, so those cases check only the limits. The exact case
        // presumes a screen with room for 700 by 500 plus the frame.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(preview.size(), c.expected);
        }
        if (c.maximized) continue;
        QRect outer = preview.frameGeometry();
        // Demands 30 pixels of height below the reported frame as well, so a window that just fits
        // without them still fails.
        outer.setHeight(outer.height() + 30);
        EXPECT_TRUE(screen.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    }
}

// Hangs 200000 bands below one another under a single detail band and expects the last one to
// print, which a layout calling itself once per child could not manage.
TEST(ReportLayout, LongChainsOfChildBandsPrintWhole)
{
    // Far deeper than the stack would hold frames for, had each child band
    // its own; the middle one not printing takes the rest of the chain along.
    constexpr int length = 200000;
    db::MemTable rows;
    fillRows(rows, 1);
    report::Report r;
    r.DataSet = &rows;
    report::Band *band = r.AddBand(report::BandType::Detail);
    report::Band *middle = nullptr;
    for (int k = 1; k <= length; ++k) {
        band = band->AddChild();
        // Bands without height keep the whole chain on one page; only the last one takes up space
        // and carries text, so its text appearing proves that the chain was walked to the end.
        band->Height = 0;
        if (k == length / 2) middle = band;
    }
    band->Height = 16;
    band->Add<report::Label>()->Caption = QStringLiteral("viimane");
    r.Prepare();
    EXPECT_EQ(testsupport::allTexts(r), QStringList { QStringLiteral("viimane") });

    // Switches off band 100000 alone. The last band has no handler of its own, so its text can
    // vanish only because the refusal carries down the chain.
    middle->BeforePrint = [](report::Band &, bool &print) { print = false; };
    r.Prepare();
    EXPECT_TRUE(testsupport::allTexts(r).isEmpty());
}
