// The printed layout of a designed report built level by level as the
// report's filler builds it: one band per level under the row of the level
// above, captions in each level's header, totals in its footer, sums of all
// levels under one another, the widths fitted to the page; printed to PDF.

#include "common/shell/pdfexport.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/report/report.h"
#include "tests/support/printlayout.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/designed/laduprintbase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace laduprintbasetest
{
namespace
{

// The final "-" sends the text to standard output, and -layout keeps the columns of a printed row
// on one line, which the line patterns depend on. If the program gives no output the result is
// empty and the first expected line is reported as missing.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { pdf });
    p.waitForFinished(30000);
    // The number follows the six characters of "Pages:", so a line "Pages:   1" gives 1. Output
    // without such a line gives -1, which cannot match the expected page count.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Expected amounts go through the same kind of format with two decimals, so the tests need not
// spell out the separators. Inside a pattern the result has to be escaped, since a decimal point
// would match any character.
QString money(double value)
{
    return db::formatFloat(QStringLiteral("#,##0.00"), value);
}

// Article groups, their subgroups and the articles of those, each level with
// its code, name and sums as a level's query gives them; a level follows the
// row of the level above through a filter.
struct Levels {
    // A row's YLEM holds the KOOD of its parent. The sums agree from level to level: articles of
    // 10.50 and 4.25 make 14.75 for S1, and S1 with 2.00 for S2 makes 16.75 for G1. The scroll
    // handlers refer to these members by reference, so an object has to stay where it was built
    // and outlive the forms that print from it.
    db::MemTable groups, subgroups, articles;

    // Each row is given as parent, code, name, sum and quantity. Without withQuantity the table
    // has no KOGUS field at all and the last number is ignored.
    static void fill(db::MemTable &t, const QString &name, bool withQuantity,
        std::initializer_list<std::tuple<const char *, const char *, const char *, double, double>> rows)
    {
        t.Name = name;
        t.addField(QStringLiteral("YLEM"), db::FieldType::String, 10);
        t.addField(QStringLiteral("KOOD"), db::FieldType::String, 10);
        t.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
        t.addField(QStringLiteral("SUMMA"), db::FieldType::Float, 0, 2);
        if (withQuantity) t.addField(QStringLiteral("KOGUS"), db::FieldType::Float, 0, 2);
        t.CreateDataSet();
        for (const auto &[parent, code, title, sum, quantity] : rows) {
            t.Append();
            t.FieldByName(QStringLiteral("YLEM"))->setAsString(QString::fromUtf8(parent));
            t.FieldByName(QStringLiteral("KOOD"))->setAsString(QString::fromUtf8(code));
            t.FieldByName(QStringLiteral("NIMI"))->setAsString(QString::fromUtf8(title));
            t.FieldByName(QStringLiteral("SUMMA"))->setAsFloat(sum);
            if (withQuantity) t.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(quantity);
            t.Post();
        }
    }

    static void follow(db::DataSet &master, db::MemTable &detail)
    {
        // The key is read when the master scrolls and copied into the filter, so the detail stays
        // with that row until the next scroll replaces the filter. The tables themselves are
        // captured by reference.
        master.AfterScroll = [&master, &detail](db::DataSet &) {
            const QString key = master.FieldByName(QStringLiteral("KOOD"))->AsString();
            detail.setFilter(
                [key](db::DataSet &ds) { return ds.FieldByName(QStringLiteral("YLEM"))->AsString() == key; });
            detail.setFiltered(true);
        };
    }

    explicit Levels(bool withArticles = true)
    {
        fill(groups, QStringLiteral("quTase0"), true,
            { { "", "G1", "Joogid", 16.75, 10 }, { "", "G2", "Toit", 3.10, 2 } });
        // The subgroups' query has no quantity: its column keeps only its room.
        fill(subgroups, QStringLiteral("quTase1"), false,
            { { "G1", "S1", "Mahlad", 14.75, 0 }, { "G1", "S2", "Vesi", 2.00, 0 },
                { "G2", "S3", "Leivad", 3.10, 0 } });
        // Without articles the table still gets its fields, so the third level can be built as
        // usual and merely has no rows.
        if (withArticles)
            fill(articles, QStringLiteral("quTase2"), true,
                { { "S1", "A1", "Õunamahl", 10.50, 3 }, { "S1", "A2", "Apelsinimahl", 4.25, 1 },
                    { "S2", "A3", "Allikavesi", 2.00, 6 }, { "S3", "A4", "Rukkileib", 3.10, 2 } });
        else
            fill(articles, QStringLiteral("quTase2"), true, {});
        // The handlers are attached after all three tables are filled, so the Append and Post
        // calls above run without them. First() then puts the groups on G1 as the starting row.
        follow(groups, subgroups);
        follow(subgroups, articles);
        groups.First();
    }

    // A level above 1 gives the articles, so callers keep to levels 0 to 2.
    db::MemTable *at(int level) { return level == 0 ? &groups : level == 1 ? &subgroups : &articles; }
};

// Builds the layout in the order the report's filler uses: the sums from
// the right, the last first, so that they read in their own order.
void build(TfmLBaasQReport &form, Levels &levels, int levelCount)
{
    form.QuickRep1->ReportTitle = QStringLiteral("Laoseis gruppide kaupa");
    form.qrlAruParams->Caption = QStringLiteral("Periood: 01.03.2026 - 31.03.2026");
    // Starting widths that FitColumnWidths may change through its reference parameters. It has to
    // run before the bands are made, because it can also turn the page and the columns take their
    // place from the page's width.
    int code = 70, name = 140, sum = 90;
    form.FitColumnWidths(2, levelCount, sum, name, true, code, true);
    for (int level = 0; level < levelCount; ++level) {
        db::MemTable *ds = levels.at(level);
        // The band has to exist before its columns, as a column for a level without a band is
        // refused. A failed ASSERT here leaves build() but not the test that called it.
        ASSERT_TRUE(form.AddGroupBand(level, ds, true, true));
        form.AddLeftColumn(
            level, QStringLiteral("KOOD"), false, Qt::AlignLeft, QStringLiteral("Kood"), code, ds);
        form.AddLeftColumn(
            level, QStringLiteral("NIMI"), false, Qt::AlignLeft, QStringLiteral("Nimetus"), name, ds);
        // The quantity is added before the sum although it prints to the right of it. The call is
        // the same for the subgroups, whose table has no KOGUS field: there the caption and figure
        // are left out, but the sum keeps the place it has on the other levels.
        form.AddRightColumn(
            level, QStringLiteral("KOGUS"), true, Qt::AlignRight, QStringLiteral("Kogus"), sum, ds);
        form.AddRightColumn(
            level, QStringLiteral("SUMMA"), true, Qt::AlignRight, QStringLiteral("Summa"), sum, ds);
    }
}

// The lines of the PDF that are not blank, with their runs of spaces made one.
QStringList printedLines(TfmLBaasQReport &form, const QString &pdf)
{
    TMyQrPdfExportFilter filter(pdf);
    EXPECT_TRUE(form.QuickRep1->ExportToFilter(filter));
    EXPECT_EQ(pdfPages(pdf), 1);
    QStringList lines;
    // Runs of spaces depend on column positions, so "Kood    Nimetus" becomes "Kood Nimetus" and
    // the patterns stay independent of the layout's widths.
    for (const QString &line : pdfText(pdf).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    return lines;
}

// The lines in this order, others between them allowed.
void expectInOrder(const QStringList &lines, const QStringList &wanted)
{
    // The position is kept from one pattern to the next, so a printed line can answer one pattern
    // at most, and equal captions or totals have to appear as often as they are listed.
    qsizetype at = 0;
    for (const QString &pattern : wanted) {
        // Anchored at both ends: a pattern describes the whole line, and a row whose figures do
        // not matter ends in ".*". A line with an extra figure therefore does not pass for a
        // shorter one.
        const QRegularExpression re(QStringLiteral("^") + pattern + QStringLiteral("$"));
        while (at < lines.size() && !re.match(lines.at(at)).hasMatch())
            ++at;
        ASSERT_LT(at, lines.size()) << "no line " << pattern.toStdString() << " in order in\n"
                                    << lines.join(QLatin1Char('\n')).toStdString();
        // Step past the matched line, otherwise two equal patterns in a row would both match it.
        ++at;
    }
}

// Both programs are needed, one for the text and one for the page count; the tests that print are
// skipped without them.
bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

} // namespace

TEST(LaduPrintBase, ThreeLevelsPrintMasterToDetailWithTheirTotals)
{
    if (!havePoppler()) GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) are not installed";
    // Declared before the form, so it is destroyed after it: the form's bands keep pointers to
    // these tables.
    Levels levels;
    TfmLBaasQReport form;
    build(form, levels, 3);
    QTemporaryDir dir;
    const QStringList lines = printedLines(form, dir.filePath(QStringLiteral("aruanne.pdf")));

    const QString m = QStringLiteral(" ");
    auto row = [&](const char *code, const char *name, const QString &rest) {
        return QString::fromUtf8(code) + m + QString::fromUtf8(name) + m + rest;
    };
    // Sum first, then quantity, as the columns print. The articles of S1 give 10.50 + 4.25 = 14.75
    // and 3 + 1 = 4. The total under G1 is 16.75 alone, because the subgroups have no quantity,
    // and the grand total adds the two groups: 16.75 + 3.10 = 19.85 and 10 + 2 = 12.
    auto sums = [](double sum, double quantity) {
        return QRegularExpression::escape(money(sum)) + QStringLiteral(" ")
            + QRegularExpression::escape(money(quantity));
    };
    // Level 0 shows its captions in the page header; the inner ones in their
    // own headers, before their first row.
    expectInOrder(lines,
        { QStringLiteral("Laoseis gruppide kaupa.*"), QStringLiteral("Periood: 01.03.2026 - 31.03.2026"),
            QStringLiteral("Kood Nimetus Summa Kogus"), row("G1", "Joogid", QStringLiteral(".*")),
            QStringLiteral("Kood Nimetus Summa"), row("S1", "Mahlad", QStringLiteral(".*")),
            QStringLiteral("Kood Nimetus Summa Kogus"), row("A1", "Õunamahl", QStringLiteral(".*")),
            row("A2", "Apelsinimahl", QStringLiteral(".*")), QStringLiteral("kokku: ") + sums(14.75, 4),
            row("S2", "Vesi", QStringLiteral(".*")), QStringLiteral("Kood Nimetus Summa Kogus"),
            row("A3", "Allikavesi", QStringLiteral(".*")), QStringLiteral("kokku: ") + sums(2.00, 6),
            QStringLiteral("kokku: ") + QRegularExpression::escape(money(16.75)),
            row("G2", "Toit", QStringLiteral(".*")), row("S3", "Leivad", QStringLiteral(".*")),
            row("A4", "Rukkileib", QStringLiteral(".*")), QStringLiteral("kokku: ") + sums(3.10, 2),
            QStringLiteral("kokku: ") + QRegularExpression::escape(money(3.10)),
            QStringLiteral("kõik kokku: ") + sums(19.85, 12) });

    const QStringList faults = printlayout::faults(*form.QuickRep1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    // Every row of an outer level is set off by a line; the innermost rows
    // are not.
    EXPECT_TRUE(form.GetGroupBand(0)->Frame.DrawTop);
    EXPECT_TRUE(form.GetGroupBand(1)->Frame.DrawTop);
    EXPECT_FALSE(form.GetGroupBand(2)->Frame.DrawTop);
    EXPECT_EQ(form.LastLevel(), 2);

    // The sums of every level end at one right edge, the level missing the
    // quantity included; codes step in by level.
    const report::PreparedPage &page = form.QuickRep1->Page(0);
    QList<double> sumRights, codeLefts;
    for (const report::TextRecord &t : page.Texts) {
        // The texts are found by their value, and a value can print more than once: 16.75 stands
        // in the row of G1 and again in the total under it. That is why at least four are required
        // below, while the codes are counted exactly.
        if (t.Text == money(16.75) || t.Text == money(14.75) || t.Text == money(10.50)
            || t.Text == money(19.85))
            sumRights << t.Rect.right();
        if (t.Text == QLatin1String("G1") || t.Text == QLatin1String("S1") || t.Text == QLatin1String("A1"))
            codeLefts << t.Rect.left();
    }
    ASSERT_GE(sumRights.size(), 4);
    for (double right : sumRights)
        EXPECT_DOUBLE_EQ(right, sumRights.first());
    ASSERT_EQ(codeLefts.size(), 3);
    // Each inner level starts 15 further right, the same step that FitColumnWidths has to leave
    // room for.
    EXPECT_DOUBLE_EQ(codeLefts.at(1) - codeLefts.at(0), 15);
    EXPECT_DOUBLE_EQ(codeLefts.at(2) - codeLefts.at(1), 15);

    // A second printing starts its totals afresh.
    const QStringList again = printedLines(form, dir.filePath(QStringLiteral("uuesti.pdf")));
    // Totals carried over from the first printing would show as 39.70 and 24 here.
    expectInOrder(again, { QStringLiteral("kõik kokku: ") + sums(19.85, 12) });
}

TEST(LaduPrintBase, AnEmptyLevelPrintsItsCaptionsAndZeroTotalsUnderEachRow)
{
    if (!havePoppler()) GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) are not installed";
    // The third level has its fields but no rows under either group.
    Levels levels(false);
    TfmLBaasQReport form;
    build(form, levels, 3);
    QTemporaryDir dir;
    const QStringList lines = printedLines(form, dir.filePath(QStringLiteral("tyhi.pdf")));

    const QString zero = QRegularExpression::escape(money(0));
    // The inner captions and a footer of zeros print although no article follows. The total under
    // G1 stays 16.75, because it adds the subgroup rows and not the articles, and the grand total
    // is unchanged for the same reason.
    expectInOrder(lines,
        { QStringLiteral("G1 Joogid .*"), QStringLiteral("S1 Mahlad .*"),
            QStringLiteral("Kood Nimetus Summa Kogus"),
            QStringLiteral("kokku: ") + zero + QStringLiteral(" ") + zero, QStringLiteral("S2 Vesi .*"),
            QStringLiteral("kokku: ") + zero + QStringLiteral(" ") + zero,
            QStringLiteral("kokku: ") + QRegularExpression::escape(money(16.75)),
            QStringLiteral("G2 Toit .*"),
            QStringLiteral("kõik kokku: ") + QRegularExpression::escape(money(19.85)) + QStringLiteral(" ")
                + QRegularExpression::escape(money(12)) });
    for (const char *article : { "Õunamahl", "Allikavesi", "Rukkileib" })
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QString::fromUtf8(article)));
}

TEST(LaduPrintBase, OneLevelPrintsOnTheDetailBandWithTheGrandTotal)
{
    if (!havePoppler()) GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) are not installed";
    Levels levels;
    TfmLBaasQReport form;
    build(form, levels, 1);
    QTemporaryDir dir;
    const QStringList lines = printedLines(form, dir.filePath(QStringLiteral("yks.pdf")));

    // With a single level the form's own detail band is used for it, and its footer is the
    // report's summary band, so the total prints once at the end. Being the innermost level too,
    // it gets no line above its rows.
    EXPECT_EQ(form.GetGroupBand(0), form.QRBand2);
    EXPECT_FALSE(form.QRBand2->Frame.DrawTop);
    ASSERT_NE(form.GetFooterBand(0), nullptr);
    EXPECT_EQ(form.GetFooterBand(0)->Type(), report::BandType::Summary);
    expectInOrder(lines,
        { QStringLiteral("Kood Nimetus Summa Kogus"), QStringLiteral("G1 Joogid .*"),
            QStringLiteral("G2 Toit .*"),
            QStringLiteral("kõik kokku: ") + QRegularExpression::escape(money(19.85)) + QStringLiteral(" ")
                + QRegularExpression::escape(money(12)) });
    // The subgroups table is filled here as well, but no band was asked for it, so none of its
    // rows may appear.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QLatin1String("Mahlad")));
}

TEST(LaduPrintBase, LevelsOutsideTheTableOrWithoutABandAddNothing)
{
    Levels levels;
    TfmLBaasQReport form;
    // Levels 10 and -1 lie outside the table. A refused call must leave no trace, so LastLevel()
    // stays at -1.
    EXPECT_FALSE(form.AddGroupBand(10, &levels.groups, true, true));
    EXPECT_FALSE(form.AddGroupBand(-1, &levels.groups, true, true));
    EXPECT_EQ(form.LastLevel(), -1);
    EXPECT_EQ(form.GetGroupBand(10), nullptr);
    // Level 1 is a valid number but has no band yet, and 12 is outside the table; a column is
    // refused in both cases.
    EXPECT_FALSE(form.AddLeftColumn(
        1, QStringLiteral("KOOD"), false, Qt::AlignLeft, QStringLiteral("Kood"), 70, &levels.groups));
    EXPECT_FALSE(form.AddRightColumn(
        12, QStringLiteral("SUMMA"), true, Qt::AlignRight, QStringLiteral("Summa"), 90, &levels.groups));
    // Counted after the refused calls, as the base for the check that two requests for level 1 add
    // one band between them.
    const qsizetype bands = form.QuickRep1->Bands().size();

    // A level asked for twice keeps its one band but counts as the last.
    ASSERT_TRUE(form.AddGroupBand(1, &levels.subgroups, true, false));
    report::Band *band = form.GetGroupBand(1);
    // The second call names another table and the opposite flags. None of it takes effect: the
    // band keeps the subgroups table, gets no header band, and the call still returns true.
    ASSERT_TRUE(form.AddGroupBand(1, &levels.articles, false, true));
    EXPECT_EQ(form.GetGroupBand(1), band);
    EXPECT_EQ(band->DataSet, &levels.subgroups);
    EXPECT_EQ(band->HeaderBand, nullptr);
    EXPECT_EQ(form.QuickRep1->Bands().size(), bands + 1);
    EXPECT_EQ(form.LastLevel(), 1);
}

TEST(LaduPrintBase, ColumnWidthsAreFittedToThePage)
{
    TfmLBaasQReport probe;
    // The two page widths are checked first, because the expected numbers in the table below are
    // worked out from 718 and 1046.
    ASSERT_EQ(probe.QRBand2->Width(), 718);
    probe.QuickRep1->Orientation = QPageLayout::Landscape;
    ASSERT_EQ(probe.QRBand2->Width(), 1046);

    struct Case {
        const char *what;
        int sums, levels;
        bool showName, showCode;
        int code, name;
        bool landscape;
    };
    // Starting widths code 70, name 140, sum 90.
    const Case cases[] = {
        { "room to spare: 12 to the code, the rest to the name", 3, 1, true, true, 82, 346, false },
        { "over by 17: the name gives it up", 5, 4, true, true, 70, 123, false },
        { "over by 32: landscape, then the spare room", 5, 5, true, true, 82, 424, true },
        { "over with the name hidden: landscape", 7, 1, false, true, 82, 439, true },
        { "too wide for landscape too: the name shrinks to the code", 10, 3, true, true, 70, 70, true },
        { "no code: the name takes all the room", 3, 1, true, false, 70, 433, false },
        { "spare of 8 goes to the code alone", 3, 15, true, true, 78, 140, false },
    };
    for (const Case &c : cases) {
        // A new form per case, since a turned page would stay turned and widen the room for the
        // next one.
        TfmLBaasQReport form;
        int code = 70, name = 140, sum = 90;
        form.FitColumnWidths(c.sums, c.levels, sum, name, c.showName, code, c.showCode);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
        // The sums keep their width in each case; room is taken from the name or gained by turning
        // the page.
        EXPECT_EQ(sum, 90) << c.what;
        EXPECT_EQ(form.QuickRep1->Orientation == QPageLayout::Landscape, c.landscape) << c.what;
    }

    // Bands made after the turn place their sums from the landscape edge.
    Levels levels;
    TfmLBaasQReport form;
    int code = 70, name = 140, sum = 90;
    // Ten sums need 70 + 140 + 900 + 55 = 1165, more than the portrait page holds, so this call
    // turns the page before the band is made.
    form.FitColumnWidths(10, 1, sum, name, true, code, true);
    ASSERT_TRUE(form.AddGroupBand(0, &levels.groups, true, false));
    ASSERT_TRUE(form.AddRightColumn(
        0, QStringLiteral("SUMMA"), true, Qt::AlignRight, QStringLiteral("Summa"), sum, &levels.groups));
    const QList<report::PrintItem *> items = form.QRBand2->Items();
    ASSERT_EQ(items.size(), 1);
    // The right edge lies one unit inside the band's landscape width of 1046. A column placed by
    // the portrait width would end near 717.
    EXPECT_EQ(items.first()->Left + items.first()->Width, 1045);
}

} // namespace laduprintbasetest
