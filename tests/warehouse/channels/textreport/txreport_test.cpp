// The band report's runs: the pages it composes from a table (page headers
// and footers, page fill, groups and their totals, sub-reports), the errors
// of a band that does not fit, and the prepared state that printing
// through the report's printer leaves behind.

#include "tests/warehouse/channels/textreport/txrsupport.h"
#include "warehouse/channels/textreport/txbands.h"
#include "warehouse/channels/textreport/txprinter.h"
#include "warehouse/channels/textreport/txreport.h"

#include <gtest/gtest.h>

namespace txreporttest
{
namespace
{

// Composes small reports from a memory table and compares the finished lines one by one, so that
// each blank, page header and footer counts. The helpers build on each other: records makes the
// table, pagedReport hands it to the report with its bands, and groupOnGrp or countingSubReport
// attach to that report, so they are called in this order. run() then prepares the report and
// returns its lines. Form owns the report, bands and groups, while subRow and subRestarts are the
// sub-report's row source and its log.
class TxReportRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report = new TTXReport(&form);
        // The name turns up in the error texts, as in "ERROR: rep>DetailBand" and "Missing Printer
        // property for rep".
        report->setObjectName(QStringLiteral("rep"));
    }

    TTXRBand *textBand(const char *name, const QString &text)
    {
        auto *band = new TTXRBand(&form);
        band->setObjectName(QString::fromLatin1(name));
        auto *label = new TTXLabel(band, text);
        // Exactly as wide as the text, so the expected lines need no padding. An empty text gives
        // width 0, which countingSubReport widens afterwards.
        label->SetColCount(int(text.size()));
        return band;
    }
    // A right-aligned data field of the table, two characters wide.
    TTXDBLabel *fieldLabel(TTXRBand *band, const char *field, int col = 0)
    {
        // Takes the raw table pointer, so records() must have run before, and calling it again
        // would leave this label with a table that is gone.
        auto *label = new TTXDBLabel(band, table.get(), QString::fromLatin1(field));
        label->SetColStart(col);
        label->SetColCount(2);
        label->SetAlignment(taRightJustify);
        return label;
    }
    TTXRBand *fieldBand(const char *name, const char *field)
    {
        auto *band = new TTXRBand(&form);
        band->setObjectName(QString::fromLatin1(name));
        fieldLabel(band, field);
        return band;
    }
    // "PF" and the page number.
    TTXRBand *pageFooter()
    {
        TTXRBand *band = textBand("PageFooter", QStringLiteral("PF"));
        auto *page = new TTXSysLabel(band, txPage);
        // "PF" fills columns 0 and 1, so the number lands right behind it as "PF1". One column is
        // enough for the runs here, which reach page 3 at most.
        page->SetColStart(2);
        page->SetColCount(1);
        return band;
    }
    // Records NR 1..n; GRP from groups, when given, else empty.
    void records(int n, const QStringList &groups = {})
    {
        // A record without a group gets an empty string rather than an invalid QVariant, so
        // makeTable still sets the field instead of leaving it NULL.
        std::vector<std::vector<QVariant>> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({ i + 1, i < groups.size() ? groups[i] : QString() });
        table = txrtest::makeTable({ { QStringLiteral("NR"), db::FieldType::Integer },
                                       { QStringLiteral("GRP"), db::FieldType::String, 10 } },
            rows);
    }
    // Page header, page footer with the page number, the detail NR.
    void pagedReport(int linesPerPage)
    {
        // A second call, as in the loop over line counts, builds new bands and hands those to the
        // report.
        report->SetDataSource(table.get());
        report->SetLinesPerPage(linesPerPage);
        report->SetPageHeader(textBand("PageHeader", QStringLiteral("PH")));
        report->SetPageFooter(pageFooter());
        report->SetDetailBand(fieldBand("Detail", "NR"));
    }
    // A group on GRP: its footer shows GRP and the group's total of NR.
    TTXGroup *groupOnGrp(bool withHeader)
    {
        auto *group = new TTXGroup(&form);
        group->setObjectName(QStringLiteral("grp"));
        group->SetDataSource(table.get());
        group->SetFieldName(QStringLiteral("GRP"));
        group->SetMaster(report);
        if (withHeader) {
            auto *header = new TTXRBand(&form);
            header->setObjectName(QStringLiteral("GroupHeader"));
            // Left-aligned in its two columns, so the header line for group A reads "A " with a
            // trailing blank.
            fieldLabel(header, "GRP")->SetAlignment(taLeftJustify);
            group->SetGroupHeader(header);
        }
        auto *footer = new TTXRBand(&form);
        footer->setObjectName(QStringLiteral("GroupFooter"));
        auto *total = new TTXCalcLabel(footer, txSum);
        total->SetDataSource(table.get());
        total->SetFieldName(QStringLiteral("NR"));
        total->SetColCount(2);
        total->SetAlignment(taRightJustify);
        // Adds NR up over the detail band, so that band must already be set: pagedReport comes
        // first.
        total->SetCalcBand(report->DetailBand());
        // The sum starts anew after its footer. With NR 1 to 4 in groups A and B the footers show
        // 3 and 7; without the reset the second would show 10.
        total->SetResetBand(footer);
        group->SetGroupFooter(footer);
        return group;
    }
    // A sub-report of the report over rows s1..sN that OnNeedData gives,
    // with the header SH.
    TTXMasterDetail *countingSubReport(int rows)
    {
        auto *md = new TTXMasterDetail(&form);
        md->setObjectName(QStringLiteral("sub"));
        md->SetMaster(report);
        md->SetGroupHeader(textBand("SubHeader", QStringLiteral("SH")));
        // Works as a cursor without a dataset: a restart goes to row 1, any other call one
        // further, and found turns false past the last row. With two rows a pass asks three times,
        // for 1, 2 and 3, the third ending it. The lambda keeps md and rows by value, as it runs
        // long after this method has returned.
        md->OnNeedData = [this, md, rows](QObject *sender, bool restart, bool &found) {
            EXPECT_EQ(sender, md);
            subRestarts.append(restart);
            subRow = restart ? 1 : subRow + 1;
            found = subRow <= rows;
        };
        auto *detail = textBand("SubDetail", QString());
        // Relies on textBand giving the band its label as first child.
        auto *label = qobject_cast<TTXLabel *>(detail->children().first());
        label->SetColCount(2);
        // Asked for while the line is composed, so it shows the row that OnNeedData has just moved
        // to.
        label->OnGetText = [this](QObject *, QString &text) { text = QStringLiteral("s%1").arg(subRow); };
        md->SetDetailBand(detail);
        return md;
    }
    QStringList run()
    {
        // Each Prepare composes the lines anew, so a test may change settings and call run()
        // again.
        report->Prepare();
        return report->OwnStrings();
    }

    // Declared before form and therefore destroyed after it: the labels and groups under form
    // point to this table.
    std::unique_ptr<db::MemTable> table;
    QObject form;
    TTXReport *report = nullptr;
    int subRow = 0;
    QList<bool> subRestarts;
};

// Right-aligned to two characters, like the field labels, so 9 gives " 9".
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out.append(QStringLiteral("%1").arg(i, 2));
    return out;
}

TEST_F(TxReportRun, PagesOfTenLinesAreFilledToTheFooter)
{
    records(20);
    pagedReport(10);
    const QStringList expected = QStringList { "PH" } + numbers(1, 8) + QStringList { "PF1", "PH" }
        + numbers(9, 16) + QStringList { "PF2", "PH" } + numbers(17, 20)
        + QStringList { "", "", "", "", "PF3" };
    EXPECT_EQ(run(), expected);
    EXPECT_EQ(report->PageNum(), 3);
}

TEST_F(TxReportRun, NoLinesPerPageIsOneEndlessPage)
{
    records(20);
    pagedReport(0);
    // With 0 lines per page nothing breaks and nothing is filled up; the page footer follows the
    // last record directly.
    EXPECT_EQ(run(), QStringList { "PH" } + numbers(1, 20) + QStringList { "PF1" });
}

TEST_F(TxReportRun, AnEmptyDatasetStillGivesHeadersAndFooters)
{
    records(0);
    for (int lines : { 0, 8 }) {
        SCOPED_TRACE(lines);
        pagedReport(lines);
        report->SetReportHeader(textBand("ReportHeader", QStringLiteral("RH")));
        report->SetReportFooter(textBand("ReportFooter", QStringLiteral("RF")));
        auto *group = new TTXGroup(&form);
        group->SetMaster(report);
        group->SetGroupHeader(textBand("GroupHeader", QStringLiteral("GH")));
        group->SetGroupFooter(textBand("GroupFooter", QStringLiteral("GF")));
        // Five band lines and the page footer make 6, so a page of 8 needs 2 blanks; the endless
        // page needs none.
        const QStringList fill = lines ? QStringList { "", "" } : QStringList();
        EXPECT_EQ(run(), QStringList({ "PH", "RH", "GH", "GF", "RF" }) + fill + QStringList { "PF1" });
        // The report outlives the pass, so a group left attached would print its header and footer
        // again in the next one.
        delete group;
    }
}

TEST_F(TxReportRun, GroupFootersShowTheNextRecordAndTheFinishedTotal)
{
    records(4, { "A", "A", "B", "B" });
    pagedReport(0);
    TTXGroup *group = groupOnGrp(true);
    // Starts in column 3, behind the total in columns 0 and 1, so a footer reads " 3 B ".
    fieldLabel(group->GroupFooter(), "GRP", 3)->SetAlignment(taLeftJustify);
    // A break is noticed only once record 3 is current, so group A's footer already shows B, while
    // its total is still 1 + 2 = 3. At the end there is no next record, and the last footer shows
    // B with 3 + 4 = 7.
    EXPECT_EQ(run(), (QStringList { "PH", "A ", " 1", " 2", " 3 B ", "B ", " 3", " 4", " 7 B ", "PF1" }));
}

TEST_F(TxReportRun, RepeatedGroupHeaderOnEveryNewPage)
{
    records(4, { "A", "A", "A", "A" });
    pagedReport(5);
    TTXGroup *group = groupOnGrp(true);
    // Without a footer the group uses just its header line: page header, group header, two records
    // and page footer make the 5 lines.
    group->SetGroupFooter(nullptr);
    group->SetRepeateHeader(true);
    EXPECT_EQ(run(), (QStringList { "PH", "A ", " 1", " 2", "PF1", "PH", "A ", " 3", " 4", "PF2" }));
}

TEST_F(TxReportRun, GroupFooterForcesANewPageOnlyWithoutAnEarlierBreak)
{
    records(3, { "A", "A", "B" });
    pagedReport(6);
    // The three " 3" on the second page are, in order, group A's total of 1 + 2, record 3 and
    // group B's total. The last footer stays on that page and starts no third one.
    groupOnGrp(false)->GroupFooter()->SetForceNewPage(true);
    // Room for the footer: the footer itself starts the new page.
    EXPECT_EQ(run(), (QStringList { "PH", " 1", " 2", "", "", "PF1", "PH", " 3", " 3", " 3", "", "PF2" }));
    // No room: the page breaks for lack of room, and only once.
    report->SetLinesPerPage(4);
    // Four lines leave two for records. Group A's footer opens page 2 without an extra empty page,
    // record 3 fills it, and group B's footer has to move to page 3.
    EXPECT_EQ(
        run(), (QStringList { "PH", " 1", " 2", "PF1", "PH", " 3", " 3", "PF2", "PH", " 3", "", "PF3" }));
}

TEST_F(TxReportRun, ReportFooterAtTheEnd)
{
    struct Case {
        int lines;
        bool footerOnBottom;
        bool titleBeforeHeader;
        QStringList expected;
    };
    // Footer on bottom only moves the blanks from behind the report footer to in front of it. On
    // the endless page there are no blanks, so the last case shows just the swap of report title
    // and page header.
    const Case cases[] = {
        { 7, false, false, { "PH", "RH", " 1", " 2", "RF", "", "PF1" } },
        { 7, true, false, { "PH", "RH", " 1", " 2", "", "RF", "PF1" } },
        // The report footer has no room beside the page footer: a page of
        // its own, with the page header but no group headers.
        { 5, false, false, { "PH", "RH", " 1", " 2", "PF1", "PH", "RF", "", "", "PF2" } },
        { 5, true, false, { "PH", "RH", " 1", " 2", "PF1", "PH", "", "", "RF", "PF2" } },
        { 0, true, true, { "RH", "PH", " 1", " 2", "RF", "PF1" } },
    };
    records(2);
    // The 0 is only a start value; every case sets its own line count before running.
    pagedReport(0);
    report->SetReportHeader(textBand("ReportHeader", QStringLiteral("RH")));
    report->SetReportFooter(textBand("ReportFooter", QStringLiteral("RF")));
    for (const Case &c : cases) {
        report->SetLinesPerPage(c.lines);
        report->SetFooterOnBottom(c.footerOnBottom);
        report->SetTitleBeforeHeader(c.titleBeforeHeader);
        EXPECT_EQ(run(), c.expected) << c.lines << " lines, footer on bottom " << c.footerOnBottom;
    }
}

TEST_F(TxReportRun, SubReportRunsFromItsFirstRecordForEveryMasterRecord)
{
    records(2);
    pagedReport(0);
    TTXMasterDetail *md = countingSubReport(2);
    md->SetGroupFooter(textBand("SubFooter", QStringLiteral("SF")));
    EXPECT_EQ(
        run(), (QStringList { "PH", " 1", "SH", "s1", "s2", "SF", " 2", "SH", "s1", "s2", "SF", "PF1" }));
    // Three calls for each of the two master records: a restart, the second row, and the one that
    // finds no more.
    EXPECT_EQ(subRestarts, (QList<bool> { true, false, false, true, false, false }));
}

TEST_F(TxReportRun, SubReportBreaksTheTopReportsPages)
{
    records(2);
    pagedReport(7);
    // Seven lines leave five between page header and footer. The first sub-report therefore breaks
    // after s3 and the second after s1, and each continues on the next page with its next row, not
    // from the start.
    countingSubReport(4)->SetRepeateHeader(true);
    // The sub-report's page ends with the report's page footer and starts
    // with its page header and, repeated, the sub-report's header.
    EXPECT_EQ(run(),
        (QStringList { "PH", " 1", "SH", "s1", "s2", "s3", "PF1", "PH", "SH", "s4", " 2", "SH", "s1", "PF2",
            "PH", "SH", "s2", "s3", "s4", "", "PF3" }));
}

TEST_F(TxReportRun, OnNewDataDecidesWhatBreaksAGroup)
{
    records(3, { "a", "A", "b" });
    pagedReport(0);
    TTXGroup *group = groupOnGrp(false);
    // Groups are compared by the changed value: "a" and "A" both become "A", so the only break
    // comes before "b". Record 3 then stands between the totals 1 + 2 and 3.
    group->OnNewData = [](QString &value) { value = value.toUpper(); };
    EXPECT_EQ(run(), (QStringList { "PH", " 1", " 2", " 3", " 3", " 3", "PF1" }));
    EXPECT_EQ(group->FieldData(), QStringLiteral("B"));
}

TEST_F(TxReportRun, ABandTallerThanThePageEndsTheRun)
{
    records(2);
    pagedReport(3);
    // Page header and footer leave one line of three, so a detail of two rows cannot fit even on a
    // fresh page.
    report->DetailBand()->SetRowCount(2);
    try {
        report->Prepare();
        FAIL() << "the detail cannot fit";
    } catch (const ETXReportError &e) {
        // The message names the place the band has in the report, DetailBand, not the band's own
        // object name, which is Detail.
        EXPECT_EQ(e.message(), QStringLiteral("ERROR: rep>DetailBand: InsertLines failed"));
    }
    EXPECT_FALSE(report->Prepared());
    // The first attempt closes page 1 with a blank and its footer and opens page 2. When the band
    // has no room there either, the run ends with the error instead of breaking again.
    EXPECT_EQ(report->OwnStrings(), (QStringList { "PH", "", "PF1", "PH" })) << "the lines made so far stay";
    EXPECT_EQ(table->RecNo(), 0) << "the dataset stays where the error happened";
}

TEST_F(TxReportRun, PrintingTwicePrintsTheSameLinesFromOneRun)
{
    // Installs itself as the spooler for as long as it lives, so it is declared ahead of the
    // printer that prints through it.
    txrtest::RecordingSpooler spooler;
    records(3);
    pagedReport(0);
    TTXPrinter printer;
    printer.SetPrinterName(QStringLiteral("txr-test"));
    printer.SetColsPerPage(40);
    report->SetPrinter(&printer);
    EXPECT_EQ(report->Printer(), &printer);
    EXPECT_EQ(report->ColsPerPage(), 40);
    EXPECT_EQ(report->DetailBand()->ColsPerPage(), 40);
    int runs = 0;
    // Counts the runs that compose lines, not the print jobs; two prints below must leave it at 1.
    report->BeforePrint = [&](QObject *, bool &) { ++runs; };

    report->Print();
    EXPECT_TRUE(report->Prepared()) << "prepared by the print, it stays prepared";
    table->First();
    table->Edit();
    // Changes the first record between the prints. The second job must still show " 1", which
    // proves that it used the lines kept from the first.
    table->FieldByName(QStringLiteral("NR"))->setValue(9);
    table->Post();
    report->Print();
    // Printing a report that was already prepared uses the prepared state up, whereas the first
    // print, which had to prepare it, left it in place.
    EXPECT_FALSE(report->Prepared());
    EXPECT_EQ(runs, 1);
    // Ends the test if a job is missing, because the next lines index both.
    ASSERT_EQ(spooler.jobs.size(), 2);
    EXPECT_EQ(spooler.lines(0), QStringList { "PH" } + numbers(1, 3) + QStringList { "PF1" });
    EXPECT_EQ(spooler.lines(1), spooler.lines(0));

    // Prepare on a prepared report runs afresh.
    report->Prepare();
    report->Prepare();
    // One run from the first print and two from the explicit calls.
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(report->OwnStrings().at(1), QStringLiteral(" 9"));

    report->SetPrinter(nullptr);
    EXPECT_TRUE(printer.Reports().isEmpty());
    try {
        report->Print();
        FAIL() << "no printer";
    } catch (const ETXReportError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Missing Printer property for rep"));
    }
}

TEST_F(TxReportRun, ReferencesFollowWhatGoes)
{
    records(1);
    pagedReport(0);
    auto *md = new TTXMasterDetail(&form);
    md->SetMaster(report);
    md->SetGroupHeader(textBand("SubHeader", QStringLiteral("SH")));
    auto *group = new TTXGroup(&form);
    group->SetMaster(md);
    group->SetGroupFooter(textBand("GroupFooter", QStringLiteral("GF")));

    // The width travels down from the report: to its own bands, to the sub-report and on to the
    // group below that.
    report->SetColsPerPage(30);
    EXPECT_EQ(report->PageFooter()->ColsPerPage(), 30);
    EXPECT_EQ(md->GroupHeader()->ColsPerPage(), 30);
    EXPECT_EQ(group->GroupFooter()->ColsPerPage(), 30) << "through the sub-report to its group";
    // The report at the top of the chain, not the sub-report that is the group's direct master.
    EXPECT_EQ(group->BigMaster(), report);
    md->SetMaster(md);
    EXPECT_EQ(md->GetMaster(), report) << "a sub-report is not its own master";

    delete report->PageHeader();
    EXPECT_EQ(report->PageHeader(), nullptr);
    // A band serves one controller: taken by another, its first one lets go.
    TTXRBand *moved = report->PageFooter();
    // Handing the footer band to the sub-report empties the report's PageFooter, so a band never
    // has two controllers.
    md->SetDetailBand(moved);
    EXPECT_EQ(report->PageFooter(), nullptr);
    EXPECT_EQ(moved->GetMaster(), md);
    delete group;
    EXPECT_TRUE(md->GroupComps().isEmpty());
    // On the heap and without an owner, so that its list can be looked at after the report is
    // gone; the test deletes it itself.
    auto *printer = new TTXPrinter;
    report->SetPrinter(printer);
    // Deleting a child takes it out of form, which therefore does not delete it a second time. The
    // report pointer must not be used from here on.
    delete report;
    EXPECT_TRUE(printer->Reports().isEmpty());
    EXPECT_EQ(md->GetMaster(), nullptr);
    EXPECT_EQ(moved->GetMaster(), md);
    delete printer;
}

TEST_F(TxReportRun, SystemValuesComeFromTheReport)
{
    records(1);
    pagedReport(0);
    report->SetReportTitle(QStringLiteral("Müük"));
    auto *group = new TTXGroup(&form);
    group->SetMaster(report);
    // The page number and the start time asked for below are those of a run, so one has to take
    // place first.
    run();
    EXPECT_EQ(group->GetSysInfoStr(txTitle, QString()), QStringLiteral("Müük"));
    EXPECT_EQ(group->GetSysInfoStr(txPage, QStringLiteral("ignored")), QStringLiteral("1"));
    // Compared with the report's own start time rather than the clock, so a change of year during
    // the test cannot matter.
    EXPECT_EQ(group->GetSysInfoStr(txDate, QStringLiteral("yyyy")),
        QString::number(report->StartTime().date().year()));
    group->SetMaster(nullptr);
    // Without a master there is no report to ask, and the group answers with an empty text and 0
    // instead of raising.
    EXPECT_EQ(group->GetSysInfoStr(txTitle, QString()), QString());
    EXPECT_EQ(group->GetLinesPerPage(), 0);
}

TEST(TxReportAbstract, OperationsLeftToOtherClassesRaise)
{
    TTXMasterDetail md;
    TTXGroup group;
    TTXRBand band;
    // Declared after its band, so it is destroyed first and leaves the band's children in time;
    // the other way round, the band would delete an object on the stack.
    TTXLabel label(&band);
    EXPECT_THROW(md.Print(), EAbstractError);
    EXPECT_THROW(md.Prepare(), EAbstractError);
    EXPECT_THROW(group.SetLinesPerPage(5), EAbstractError);
    EXPECT_THROW(group.StartReport(), EAbstractError);
    EXPECT_THROW(label.SetMaster(nullptr), EAbstractError);
}

} // namespace
} // namespace txreporttest
