/*
 * Builds reports over small in-memory tables and checks the texts, column geometry and PDF files
 * that come out. Most tests fill a MemTable, bind it with SetData or AddDetail, call Prepare, and
 * read the printed texts back page by page. The PDF tests hand a filter to ExportToFilter and then
 * inspect the result with the poppler command-line tools, skipping those checks where a tool is
 * not installed. Company name and registration code come from the shared ReportEnvironment, which
 * the fixture sets before a test and resets after it.
 */
#include "common/shell/pdfexport.h"
#include "common/shell/reportbase.h"
#include "common/shell/simpledynreport.h"
#include "platform/db/memtable.h"
#include "platform/report/exportfilter.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/reporttexts.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace
{

QList<report::TextItem *> textsOf(report::Band *band)
{
    // Keeps the band's own item order, so the index of a text is the index of its column. Items
    // that are not texts are left out.
    QList<report::TextItem *> out;
    for (report::PrintItem *item : band->Items())
        if (auto *t = qobject_cast<report::TextItem *>(item)) out << t;
    return out;
}

// Runs a poppler tool on a file; empty when the tool is missing.
QString popplerOutput(const QString &tool, const QStringList &args)
{
    // Callers treat empty output as a reason to skip, so a machine without poppler does not fail
    // the test.
    if (QStandardPaths::findExecutable(tool).isEmpty()) return {};
    QProcess p;
    p.start(tool, args);
    // Waits at most 30 seconds, so a hanging tool cannot block the run for good.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A document's rows: a code with a long caption, a long name, a date, an
// amount and a hidden key.
void fillDocuments(db::MemTable &t, int rows)
{
    // Five fields, of which four stay visible. Row 2, for example, is D2, Dokument 2, 3 January
    // 2024, 3.0 and the hidden 2. With rows = 0 the fields and captions are still made, which the
    // empty-report test needs.
    t.addField(QStringLiteral("KOOD"), db::FieldType::String, 5);
    t.addField(QStringLiteral("NIMI"), db::FieldType::String, 200);
    t.addField(QStringLiteral("KUUP"), db::FieldType::Date);
    t.addField(QStringLiteral("SUMMA"), db::FieldType::Float);
    t.addField(QStringLiteral("ID"), db::FieldType::Integer);
    t.CreateDataSet();
    db::SetDisplayLabels(
        t, { { "KOOD", QStringLiteral("Dokumendi kood") }, { "KUUP", QStringLiteral("Kuupäev") } });
    db::HideFields(t, { "ID" });
    for (int i = 1; i <= rows; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("KOOD"))->setAsString(QStringLiteral("D%1").arg(i));
        t.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Dokument %1").arg(i));
        t.FieldByName(QStringLiteral("KUUP"))->setAsDate(QDate(2024, 1, 1).addDays(i));
        t.FieldByName(QStringLiteral("SUMMA"))->setValue(i * 1.5);
        t.FieldByName(QStringLiteral("ID"))->setValue(i);
        t.Post();
    }
    // Appending leaves the cursor on the last row; go back so that a report starts at row 1.
    t.First();
}

// ReportEnvironment is shared by the whole process, so TearDown replaces it with a default one.
// Otherwise the company texts set here would reach tests that run later.
class ReportBaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ReportEnvironment().CompanyName = [] { return QStringLiteral("Firma OÜ"); };
        ReportEnvironment().CompanyRegCode = [] { return QStringLiteral("10000001"); };
    }
    void TearDown() override { ReportEnvironment() = TReportEnvironment(); }
    testsupport::TempDir tmp;
};

} // namespace

TEST_F(ReportBaseTest, PageHeaderTexts)
{
    struct Case {
        QString currency;
        QString line;
    };
    // A currency of blanks only counts as no currency, so the line is left out and not printed
    // with an empty value.
    const Case cases[] = { { QString(), QString() }, { QStringLiteral("  "), QString() },
        { QStringLiteral("EUR"), QStringLiteral("Esitusvaluuta: EUR") } };
    for (const Case &c : cases) {
        TfmBaasQReport form;
        form.QuickRep1->Options.FirstPageHeader = true;
        // A fixed print time gives a printed line that can be compared: 05.03.2024 14:07:09.
        form.QuickRep1->PrintTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        form.PresentationCurrency = c.currency;
        form.QuickRep1->Prepare();
        ASSERT_EQ(form.QuickRep1->PageCount(), 1);
        QStringList expected
            = { "Firma OÜ  10000001", "Baasaruanne", "Trükitud: 05.03.2024 14:07:09", "Lehekülg: 1" };
        if (!c.line.isEmpty()) expected << c.line;
        EXPECT_EQ(testsupport::pageTexts(*form.QuickRep1, 0), expected) << c.currency.toStdString();
    }

    // The plain form has no first-page header: its one page is empty.
    TfmBaasQReport plain;
    EXPECT_FALSE(plain.ArchivePrint || plain.StretchExplanations || plain.ShowZeroRows);
    plain.QuickRep1->Prepare();
    ASSERT_EQ(plain.QuickRep1->PageCount(), 1);
    EXPECT_TRUE(testsupport::pageTexts(*plain.QuickRep1, 0).isEmpty());
}

TEST_F(ReportBaseTest, AllAmountsZeroReadsOnlyAmounts)
{
    db::MemTable t;
    t.addField(QStringLiteral("NIMI"), db::FieldType::String, 10);
    t.addField(QStringLiteral("KOGUS"), db::FieldType::Integer);
    t.addField(QStringLiteral("DEEBET"), db::FieldType::Float);
    t.addField(QStringLiteral("KREEDIT"), db::FieldType::Float);
    t.CreateDataSet();
    struct Case {
        QVariant debit, credit;
        bool zero;
    };
    // The check is on exact zeros, not on a sum or a sign: -0.01 already makes the row non-zero. A
    // null amount is not a zero either, so 0.0 with null gives false.
    const Case cases[] = {
        { 0.0, 0.0, true },
        { 0.0, 2.5, false },
        { -0.01, 0.0, false },
        { 0.0, QVariant(), false },
    };
    TfmBaasQReport form;
    for (const Case &c : cases) {
        t.Append();
        t.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("x"));
        // A non-zero quantity in an integer field must not influence the answer; only the Float
        // fields are amounts.
        t.FieldByName(QStringLiteral("KOGUS"))->setValue(7);
        t.FieldByName(QStringLiteral("DEEBET"))->setValue(c.debit);
        t.FieldByName(QStringLiteral("KREEDIT"))->setValue(c.credit);
        t.Post();
        // The table still stands on the row just posted, and that is the row being judged.
        EXPECT_EQ(form.AllAmountsZero(&t), c.zero)
            << c.debit.toString().toStdString() << " " << c.credit.toString().toStdString();
    }
    db::MemTable noAmounts;
    noAmounts.addField(QStringLiteral("KOGUS"), db::FieldType::Integer);
    noAmounts.CreateDataSet();
    noAmounts.Append();
    noAmounts.FieldByName(QStringLiteral("KOGUS"))->setValue(3);
    noAmounts.Post();
    // With no Float field there is nothing that could differ from zero, so the answer is true
    // although the quantity is 3.
    EXPECT_TRUE(form.AllAmountsZero(&noAmounts));
    // IsZeroRow is a separate question: it answers false on this form even right after
    // AllAmountsZero answered true.
    EXPECT_FALSE(form.IsZeroRow());
}

TEST_F(ReportBaseTest, StretchExplanationsTouchesOnlyExplanations)
{
    TfmBaasQReport form;
    QList<report::DBText *> items;
    // The match is on the end of the field name and ignores case: the first three end in selgitus,
    // while SELGITUS2 has a digit after it and does not count.
    for (const char *field : { "kande_selgitus", "Rea_Selgitus", "SELGITUS", "NIMI", "SELGITUS2" }) {
        auto *text = form.QRBand2->Add<report::DBText>();
        text->DataField = QLatin1String(field);
        items << text;
    }
    form.SetStretchExplanations(true);
    EXPECT_TRUE(form.StretchExplanations);
    QList<bool> stretched;
    for (report::DBText *t : items)
        stretched << t->AutoStretch;
    EXPECT_EQ(stretched, QList<bool>({ true, true, true, false, false }));
    // Set by hand on the NIMI text, to show that switching explanations off leaves the other
    // fields alone.
    items[3]->AutoStretch = true;
    form.SetStretchExplanations(false);
    EXPECT_FALSE(items[0]->AutoStretch);
    EXPECT_TRUE(items[3]->AutoStretch) << "a text of another field was switched";
}

// The band is 718 pixels wide: 4 visible columns average 179, so the long
// name is capped at 537; with the gaps the sum is 771 and every column is
// scaled by 718 / 771.
TEST_F(ReportBaseTest, ColumnsShareTheBandWidth)
{
    db::MemTable docs;
    fillDocuments(docs, 2);
    TfmSimpleDynQReport form;
    // The expected numbers below hold only for this width, so stop here if the page layout ever
    // changes.
    ASSERT_EQ(form.QRBand1->Width(), 718);
    // No column list and a count of 0 means every visible field in table order; the hidden ID gets
    // no column.
    form.SetData(&docs, nullptr, 0);

    struct Column {
        QString caption, field;
        int left, width;
        Qt::Alignment alignment;
        bool stretch;
    };
    // The name column shows the scaling: 537 * 718 / 771 is 500. Each column starts 5 pixels after
    // the previous one ends, as in 84 + 500 + 5 = 589. Only the two string columns stretch, and
    // the amount is aligned right.
    const Column expected[] = {
        { "Dokumendi kood", "KOOD", 1, 78, Qt::AlignLeft, true },
        { "Nimi", "NIMI", 84, 500, Qt::AlignLeft, true },
        { "Kuupäev", "KUUP", 589, 61, Qt::AlignLeft, false },
        { "Summa", "SUMMA", 655, 55, Qt::AlignRight, false },
    };
    const QList<report::TextItem *> captions = textsOf(form.ColumnHeaderBand1);
    const QList<report::TextItem *> values = textsOf(form.QRBand2);
    ASSERT_EQ(captions.size(), 4);
    ASSERT_EQ(values.size(), 4);
    EXPECT_EQ(form.ColumnHeaderBand1->Height, 16);
    for (int i = 0; i < 4; ++i) {
        const Column &c = expected[i];
        SCOPED_TRACE(c.field.toStdString());
        auto *caption = qobject_cast<report::Label *>(captions[i]);
        auto *value = qobject_cast<report::DBText *>(values[i]);
        ASSERT_TRUE(caption && value);
        EXPECT_EQ(caption->Caption, c.caption);
        // Caption and value share left edge and width, so they line up; the value sits one pixel
        // lower in its own band.
        EXPECT_EQ(std::tuple(caption->Left, caption->Width, caption->Top), std::tuple(c.left, c.width, 0));
        EXPECT_EQ(caption->font().pointSize(), 8);
        EXPECT_FALSE(caption->AutoSize);
        EXPECT_EQ(value->DataField, c.field);
        EXPECT_EQ(std::tuple(value->Left, value->Width, value->Top), std::tuple(c.left, c.width, 1));
        EXPECT_EQ(value->Alignment, c.alignment);
        EXPECT_EQ(caption->Alignment, c.alignment);
        EXPECT_EQ(value->AutoStretch, c.stretch);
    }

    // Chosen columns, and levels whose columns are none or all hidden.
    TfmSimpleDynQReport chosen;
    // Columns are given by field index and print in the order listed, so SUMMA (3) comes before
    // NIMI (1).
    const int two[] = { 3, 1 };
    chosen.SetData(&docs, two, 2);
    ASSERT_EQ(textsOf(chosen.QRBand2).size(), 2);
    EXPECT_EQ(qobject_cast<report::DBText *>(textsOf(chosen.QRBand2)[0])->DataField, "SUMMA");

    TfmSimpleDynQReport none;
    // A count of -1 asks for no columns at all, unlike 0, which asks for all visible ones.
    none.SetDataEx(&docs, nullptr, -1, true, false, true, false);
    EXPECT_EQ(none.QRBand2->Height, 0);
    EXPECT_EQ(none.ColumnHeaderBand1->Height, 16) << "the header keeps its height";
    EXPECT_TRUE(textsOf(none.QRBand2).isEmpty());

    db::MemTable hidden;
    hidden.addField(QStringLiteral("X"), db::FieldType::Integer);
    hidden.CreateDataSet();
    db::HideFields(hidden, { "X" });
    TfmSimpleDynQReport noVisible;
    // Here 0 does ask for all visible fields, but the only field is hidden, so both bands stay
    // without texts. The table still counts as a level.
    noVisible.SetDataEx(&hidden, nullptr, 0, true, false, false, true);
    EXPECT_TRUE(textsOf(noVisible.QRBand2).isEmpty());
    EXPECT_TRUE(textsOf(noVisible.ColumnHeaderBand1).isEmpty());
    EXPECT_EQ(noVisible.ColumnHeaderBand1->Height, 0);
    EXPECT_TRUE(noVisible.QRBand2->Font.bold());
    EXPECT_EQ(noVisible.LevelCount, 1);
}

namespace
{
// Orders A, B, C; lines under A and C; a note under each line of C.
struct OrderData {
    // The scroll handlers set in the constructor hold references to these members, so an OrderData
    // must stay where it was built and not be copied or moved.
    db::MemTable orders, lines, notes;
    OrderData()
    {
        // All three tables have the same two fields: KEY ties a row to its master and TEXT is what
        // gets printed.
        auto add = [](db::MemTable &t, std::initializer_list<std::pair<const char *, const char *>> rows) {
            t.addField(QStringLiteral("KEY"), db::FieldType::String, 5);
            t.addField(QStringLiteral("TEXT"), db::FieldType::String, 10);
            t.CreateDataSet();
            for (auto [k, v] : rows) {
                t.Append();
                t.FieldByName(QStringLiteral("KEY"))->setAsString(QLatin1String(k));
                t.FieldByName(QStringLiteral("TEXT"))->setAsString(QString::fromUtf8(v));
                t.Post();
            }
        };
        add(orders, { { "A", "A" }, { "B", "B" }, { "C", "C" } });
        add(lines, { { "A", "a1" }, { "A", "a2" }, { "C", "c1" } });
        add(notes, { { "c1", "märkus" } });
        // Lines follow the order's KEY, but notes follow the line's TEXT: the note with key c1
        // belongs to the line whose text is c1.
        follow(orders, lines, "KEY");
        follow(lines, notes, "TEXT");
        // Comes after the handlers are in place, so that arriving at order A can already narrow
        // the lines to a1 and a2.
        orders.First();
    }
    // The detail shows the rows whose key is the master's field.
    static void follow(db::MemTable &master, db::MemTable &detail, const char *masterField)
    {
        // The handler runs whenever the master moves. The key is copied into the filter, which
        // keeps comparing with that value until the master moves again and a new filter is set.
        master.AfterScroll = [&master, &detail, masterField](db::DataSet &) {
            const QString key = master.FieldByName(QLatin1String(masterField))->AsString();
            detail.setFilter(
                [key](db::DataSet &ds) { return ds.FieldByName(QStringLiteral("KEY"))->AsString() == key; });
            detail.setFiltered(true);
        };
    }
};
} // namespace

// Checks the binding order first: a detail needs a master, there is one master, and there are at
// most four levels. After that a second form prints the nested data.
TEST_F(ReportBaseTest, LevelsBindInOrderUpToTheLimit)
{
    OrderData data;
    TfmSimpleDynQReport form;
    // Picks only the TEXT field, index 1; the keys are never printed.
    const int text[] = { 1 };
    // Ignored, not queued: the same call has to be made again once the master is set.
    form.AddDetail(&data.lines, text, 1, true);
    EXPECT_EQ(form.LevelCount, 0) << "a detail before the master";
    form.SetData(&data.orders, text, 1);
    form.SetData(&data.lines, text, 1);
    EXPECT_EQ(form.QuickRep1->DataSet, &data.orders) << "a second master";
    form.AddDetail(&data.lines, text, 1, true);
    form.AddDetail(&data.notes, text, 1, false);
    EXPECT_EQ(form.LevelCount, 3);
    // One caption row is 16 high. The orders and the lines have captions and the notes were added
    // without, so 2 * 16 = 32.
    EXPECT_EQ(form.ColumnHeaderBand1->Height, 32) << "captions of two levels";
    // With three levels bound, the upper two have rules above and below and the lowest has none.
    EXPECT_TRUE(form.QRBand2->Frame.DrawTop && form.QRBand2->Frame.DrawBottom);
    EXPECT_TRUE(form.QRSubDetail1->Frame.DrawTop && form.QRSubDetail1->Frame.DrawBottom);
    EXPECT_FALSE(form.QRSubDetail2->Frame.Any());
    db::MemTable extra;
    extra.addField(QStringLiteral("X"), db::FieldType::Integer);
    extra.CreateDataSet();
    form.AddDetail(&extra, nullptr, 0, true);
    EXPECT_EQ(form.LevelCount, 4);
    EXPECT_EQ(form.QRSubDetail3->DataSet, &extra);
    // The master and three details make four levels. A further one is dropped without an error, so
    // LevelCount stays 4 and the next band remains unbound.
    form.AddDetail(&extra, nullptr, 0, true);
    EXPECT_EQ(form.LevelCount, 4);
    EXPECT_EQ(form.QRSubDetail4->DataSet, nullptr) << "beyond the limit";

    // Printed: every order with its lines and their notes; an order without
    // lines prints alone; the footers print only with a tag.
    TfmSimpleDynQReport print;
    // A new form, because the first one is already bound to the extra table.
    print.SetData(&data.orders, text, 1);
    print.AddDetail(&data.lines, text, 1, true);
    print.AddDetail(&data.notes, text, 1, true);
    print.GroupFooterBand1->Add<report::Label>()->Caption = QStringLiteral("vahesumma");
    print.QuickRep1->Prepare();
    EXPECT_EQ(testsupport::allTexts(*print.QuickRep1).filter("vahesumma").size(), 0);
    // The first seven texts stand ahead of the first row and are skipped. The rest shows the
    // nesting: B has no lines and is followed directly by C.
    EXPECT_EQ(testsupport::allTexts(*print.QuickRep1).mid(7),
        QStringList({ "A", "a1", "a2", "B", "C", "c1", "märkus" }));
    // A non-zero tag turns the footer on. It then closes the groups of A and C, while B, having no
    // lines, gets none.
    print.GroupFooterBand1->Tag = 1;
    print.QuickRep1->Prepare();
    EXPECT_EQ(testsupport::allTexts(*print.QuickRep1).mid(7),
        QStringList({ "A", "a1", "a2", "vahesumma", "B", "C", "c1", "märkus", "vahesumma" }));
}

TEST_F(ReportBaseTest, ParametersLineAndEmptyData)
{
    db::MemTable docs;
    // Enough rows for a second page, which is where the two settings of the parameters line
    // differ.
    fillDocuments(docs, 120);
    for (bool firstOnly : { false, true }) {
        TfmSimpleDynQReport form;
        form.QuickRep1->ReportTitle = QStringLiteral("Dokumendid");
        // The ampersand has to print as it stands and not be taken for a shortcut mark, as widget
        // captions do.
        form.qrlAruParams->Caption = QStringLiteral("Periood: jaanuar & Konto: 1000");
        form.SetParamsFirstPageOnly(firstOnly);
        EXPECT_EQ(form.GetParamsFirstPageOnly(), firstOnly);
        form.SetData(&docs, nullptr, 0);
        form.QuickRep1->Prepare();
        ASSERT_GE(form.QuickRep1->PageCount(), 2);
        EXPECT_TRUE(testsupport::pageTexts(*form.QuickRep1, 0).contains("Periood: jaanuar & Konto: 1000"));
        // The second page repeats the line only when it is not limited to the first page.
        EXPECT_EQ(testsupport::pageTexts(*form.QuickRep1, 1).contains("Periood: jaanuar & Konto: 1000"),
            !firstOnly);
        // Captions head every page.
        EXPECT_TRUE(testsupport::pageTexts(*form.QuickRep1, 1).contains("Dokumendi kood"));
        // The pattern is anchored and asks for a number, so titles and captions do not match and
        // each of the 120 rows is counted once.
        EXPECT_EQ(
            testsupport::allTexts(*form.QuickRep1).filter(QRegularExpression("^Dokument \\d+$")).size(), 120);
    }

    // No rows: the header and the captions still print on one page.
    db::MemTable empty;
    fillDocuments(empty, 0);
    TfmSimpleDynQReport form;
    form.SetData(&empty, nullptr, 0);
    form.QuickRep1->Prepare();
    ASSERT_EQ(form.QuickRep1->PageCount(), 1);
    const QStringList page = testsupport::pageTexts(*form.QuickRep1, 0);
    EXPECT_TRUE(page.contains("Dokumendi kood"));
    EXPECT_TRUE(page.filter("Dokument ").isEmpty());
}

// --- PDF ------------------------------------------------------------------------------

namespace
{
// Keeps every percentage and a copy of the window's title and text. The copies are needed because
// the progress window is gone by the time the export returns.
class ProgressLog : public TMyQrPdfExportFilter
{
public:
    using TMyQrPdfExportFilter::TMyQrPdfExportFilter;
    std::vector<int> progress;
    QString title, info;

protected:
    void SetProgress(int percent) override
    {
        progress.push_back(percent);
        // The base class runs first so that the text read below already belongs to this
        // percentage.
        TMyQrPdfExportFilter::SetProgress(percent);
        if (ProgressForm) {
            title = ProgressForm->windowTitle();
            info = ProgressForm->Info->text();
        }
    }
};

// Opens like any device but refuses every write, with the error text that the failed export is
// expected to show.
class FullDisk : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override
    {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

// A file is made, then the disk fills up while the PDF goes in.
class FullDiskFilter : public TMyQrPdfExportFilter
{
public:
    using TMyQrPdfExportFilter::TMyQrPdfExportFilter;
    void CreateStream(const QString &fileName) override
    {
        // The base call makes the real file, so there is something on disk for the failed export
        // to clean up.
        TMyQrPdfExportFilter::CreateStream(fileName);
        auto disk = std::make_unique<FullDisk>();
        disk->open(QIODevice::WriteOnly);
        // Closes the real file before the failing device takes its place. The filter owns the new
        // device from then on.
        TakeStream().reset();
        SetStream(std::move(disk));
    }
};

// 140 rows: three pages.
std::unique_ptr<TfmSimpleDynQReport> documentReport(db::MemTable &docs)
{
    // The report keeps a pointer to the table, so docs has to outlive the form that is returned.
    auto form = std::make_unique<TfmSimpleDynQReport>();
    form->QuickRep1->ReportTitle = QStringLiteral("Dokumendid");
    form->SetData(&docs, nullptr, 0);
    return form;
}
} // namespace

TEST_F(ReportBaseTest, PdfHoldsEveryPageWithItsText)
{
    db::MemTable docs;
    fillDocuments(docs, 140);
    auto form = documentReport(docs);
    form->QuickRep1->Prepare();
    ASSERT_EQ(form->QuickRep1->PageCount(), 3);
    const QString target = tmp.filePath(QStringLiteral("dokumendid.pdf"));
    ProgressLog filter(target);
    ASSERT_TRUE(form->QuickRep1->ExportToFilter(filter));
    // One call at the start, one after each of the three pages in whole percent (100 / 3 = 33, 200
    // / 3 = 66, 100), and a closing 100.
    EXPECT_EQ(filter.progress, std::vector<int>({ 0, 33, 66, 100, 100 }));
    EXPECT_EQ(filter.title, "Exporting");
    EXPECT_EQ(filter.info, "100% Completed");
    // The window exists only during the export; the title and text above come from the copies.
    EXPECT_FALSE(filter.ProgressForm) << "the export's progress window outlived it";

    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // The lone dash sends the text to standard output, where popplerOutput reads it, and -layout
    // keeps texts of one printed line together.
    const QString text
        = popplerOutput(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), target, "-" });
    // The checks up to here need no tool and have already run.
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // pdftotext ends each page with a form feed, so the piece after the last one is empty and must
    // be dropped to get three pages.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains("Dokumendid"));
        EXPECT_TRUE(page.contains("Dokumendi kood"));
    }
    // Layout mode fills the gap between name and code with a varying number of spaces, hence the
    // plus after the blank.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Firma OÜ +10000001"))))
        << pages[0].left(300).toStdString();
    EXPECT_TRUE(pages[2].contains("Lehekülg: 3"));
    EXPECT_TRUE(pages[2].contains("Dokument 140"));
    // Fonts travel with the file.
    const QStringList fonts = popplerOutput(QStringLiteral("pdffonts"), { target }).split('\n').mid(2);
    for (const QString &line : fonts) {
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains(" yes ")) << line.toStdString();
        }
    }
}

TEST_F(ReportBaseTest, PdfFollowsTheOrientationAndCanStayInMemory)
{
    db::MemTable docs;
    fillDocuments(docs, 3);
    for (auto orientation : { QPageLayout::Portrait, QPageLayout::Landscape }) {
        auto form = documentReport(docs);
        form->QuickRep1->Orientation = orientation;
        const QString target = tmp.filePath(QStringLiteral("suund.pdf"));
        TMyQrPdfExportFilter filter(target);
        // Prepare is not called beforehand here: ExportToFilter succeeds without it.
        ASSERT_TRUE(form->QuickRep1->ExportToFilter(filter));
        const QString info = popplerOutput(QStringLiteral("pdfinfo"), { target });
        if (info.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
        // A4 measured in points is 595 by 842; landscape swaps the two sides.
        EXPECT_TRUE(info.contains(orientation == QPageLayout::Portrait ? "595 x 842" : "842 x 595"))
            << info.toStdString();
    }

    auto form = documentReport(docs);
    // An empty file name keeps the PDF in memory, to be fetched with MemoryData.
    TMyQrPdfExportFilter memory { QString() };
    ASSERT_TRUE(form->QuickRep1->ExportToFilter(memory));
    EXPECT_FALSE(memory.OwnsStream);
    EXPECT_TRUE(memory.MemoryData().startsWith("%PDF"));
}

// A failed export answers false and says why in its own box, and leaves no
// half-written file; a file that cannot be made raises to the caller.
TEST_F(ReportBaseTest, FailedPdfExportIsReportedAsFailed)
{
    db::MemTable docs;
    fillDocuments(docs, 3);
    auto form = documentReport(docs);
    const QString target = tmp.filePath(QStringLiteral("poolik.pdf"));
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // Answers the one error box that the first export is expected to show.
    boxes->answer(ui::mrOk);
    FullDiskFilter full(target);
    EXPECT_FALSE(form->QuickRep1->ExportToFilter(full));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().title, "PDF-eksport");
    EXPECT_EQ(boxes->last().kind, ui::mtError);
    EXPECT_EQ(boxes->last().text, "No space left on device");
    // FullDiskFilter did create this file, so its absence shows that the failed export removed it.
    EXPECT_FALSE(QFile::exists(target));

    // The folder puudub does not exist, so the file cannot even be created. That case throws and
    // shows no box of its own, which is why the count below stays at 1.
    TMyQrPdfExportFilter nowhere(tmp.filePath(QStringLiteral("puudub/aruanne.pdf")));
    EXPECT_THROW(form->QuickRep1->ExportToFilter(nowhere), report::ExportError);
    EXPECT_EQ(boxes->shown().size(), 1u);
}

TEST_F(ReportBaseTest, PdfIsASaveTypeWhileRegistered)
{
    // Looks at the list anew on each call, so the same lambda serves inside and after the
    // registration's lifetime.
    auto has = [] {
        for (const report::ExportFilterEntry &e : report::ExportFilters())
            if (e.Extension == "pdf") return true;
        return false;
    };
    {
        // Registration lasts as long as this object: leaving the block takes the PDF type off the
        // list again.
        TMyQrPdfExport registration;
        ASSERT_TRUE(has());
        // The newest registration stands last in the list, so back() is the PDF entry.
        auto filter = report::ExportFilters().back().Make(QStringLiteral("x.pdf"));
        EXPECT_EQ(filter->GetDescription(), "PDF");
        EXPECT_EQ(filter->GetFilterName(), "PDF");
    }
    EXPECT_FALSE(has());
}
