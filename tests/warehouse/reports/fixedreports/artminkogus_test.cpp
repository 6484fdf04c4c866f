// Stock below minimum on a real company database: the per-warehouse rows
// (short only, or every warehouse of an article short somewhere), the sums
// over the warehouses, the stock at the report day, the supplier order, the
// filters and the codes that are no number.

#include "common/shell/owncontrols.h"
#include "common/shell/txtexport.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/artminkogus.h"
#include "warehouse/reports/designed/laduprintbase.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

namespace artminkogustest
{
namespace
{

// Stock into (quantity above 0) or out of the warehouse on the day.
QString frc_move(int id, const char *article, int warehouse, double quantity, const char *day)
{
    // The sign of the quantity picks the column: 0 or more fills SIHT_LADU, below 0 fills
    // LAHTE_LADU. KOGUS itself is stored without a sign, so -4 becomes a row of 4 out of the
    // warehouse. Every row hangs on document head 100, which makeCompanies seeds.
    return QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, "
                          "MUUDAB_LADU, STATE, DOK_KUUP, %1) VALUES (%2, 100, 1, '%3', %4, 1, 0, '%5', %6)")
        .arg(QLatin1String(quantity >= 0 ? "SIHT_LADU" : "LAHTE_LADU"))
        .arg(id)
        .arg(QLatin1String(article))
        .arg(std::abs(quantity))
        .arg(QLatin1String(day))
        .arg(warehouse);
}

// The order quantity OSTU_KOGUS is 10 in every row. The tests only look at whether that column is
// there, not at its value, so it needs no parameter.
QString frc_minimum(int id, const char *article, int warehouse, double minimum)
{
    return QStringLiteral("INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS, "
                          "OSTU_KOGUS) VALUES (%1, '%2', %3, %4, 10)")
        .arg(id)
        .arg(QLatin1String(article))
        .arg(warehouse)
        .arg(minimum);
}

// Warehouses 1 and 2; suppliers 1 and 2. The report day is 15.02.2026.
class ArtMinKogus : public companytest::ProgramSuite<ArtMinKogus>
{
public:
    // The ids are given by hand and counted separately for each table: minimums 1 to 8, movements
    // 1 to 9, supplier rows 1 to 4. A new row needs the next free number of its own table. Nearly
    // every test below lists the whole result, so a new short article changes many expectations.
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (1, 'Tarnija')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (2, 'Hulgiladu')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TELL_OPT) VALUES ('LS', 'Laosissetulek', 0)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP) VALUES (100, 100, 'LADU', 'LS', 1, 0, '2026-02-01')",
        };
        for (const char *article : { "A1", "A2", "A3", "A4", "A5" })
            seed << QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('%1', "
                                   "'Artikkel %1', 'tk', 1)")
                        .arg(QLatin1String(article));
        // Writes a main supplier, POHIHANKIJA 1. The marker %2 stands twice in the statement and
        // one argument fills both, so A1 also gets the supplier's code H-A1.
        auto supplier = [&](int id, const char *article, int partner) {
            seed << QStringLiteral("INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA, "
                                   "PART_ART_ID) VALUES (%1, '%2', %3, 1, 'H-%2')")
                        .arg(id)
                        .arg(QLatin1String(article))
                        .arg(partner);
        };
        // A1: at its minimum in 1, well over it in 2.
        seed << frc_minimum(1, "A1", 1, 5) << frc_move(1, "A1", 1, 5, "2026-02-01");
        // 10 in stock against a minimum of 2: this row appears only when all warehouses of a short
        // article are asked for.
        seed << frc_minimum(2, "A1", 2, 2) << frc_move(2, "A1", 2, 10, "2026-02-01");
        supplier(1, "A1", 1);
        // A2: short in 2 only.
        seed << frc_minimum(3, "A2", 1, 3) << frc_move(3, "A2", 1, 10, "2026-02-01");
        // 1 against 4 here and 10 against 3 in warehouse 1. Summed, that is 11 against 7, so A2
        // leaves the list when the warehouses are added up.
        seed << frc_minimum(4, "A2", 2, 4) << frc_move(4, "A2", 2, 1, "2026-02-01");
        supplier(2, "A2", 2);
        // A3: 4 over a minimum of 1 until all of it leaves after the day;
        // another supplier's row is no main supplier.
        seed << frc_minimum(5, "A3", 1, 1) << frc_move(5, "A3", 1, 4, "2026-02-01")
             << frc_move(6, "A3", 1, -4, "2026-03-01");
        // POHIHANKIJA is 0, so the report is expected to show A3 with an empty supplier name,
        // although the partner exists.
        seed << "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (3, 'A3', "
                "1, 0)";
        // A4: never in stock; no supplier.
        seed << frc_minimum(6, "A4", 1, 6);
        // A5: short in 1 (3 in, 2 out), over in 2; short in sum, 6 > 5.
        seed << frc_minimum(7, "A5", 1, 3) << frc_move(7, "A5", 1, 3, "2026-02-01")
             << frc_move(8, "A5", 1, -2, "2026-02-10");
        // 4 against 3 here and 1 against 3 in warehouse 1 make 5 against 6, so A5 stays short in
        // the sum as well.
        seed << frc_minimum(8, "A5", 2, 3) << frc_move(9, "A5", 2, 4, "2026-02-01");
        supplier(4, "A5", 1);
        addCompany({ .code = QStringLiteral("MINK"),
            .file = QStringLiteral("artminkogus.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    // The part of a report row that the tests compare. The defaulted comparison takes the doubles
    // exactly, which works because the seeded quantities are whole numbers.
    struct Row {
        QString article;
        int warehouse; // 0 summed
        double minimum, stock;
        QString supplier;
        bool operator==(const Row &) const = default;
    };
    // GoogleTest finds this function by the type of its argument and uses it in failure messages;
    // without it a Row would be printed as raw bytes.
    friend void PrintTo(const Row &r, std::ostream *os)
    {
        *os << r.article.toStdString() << "/" << r.warehouse << " " << r.minimum << " " << r.stock << " "
            << r.supplier.toStdString();
    }

    // Runs the report as the dialog is set and reads its rows.
    std::vector<Row> run(TfmArtMinKogusAru &window)
    {
        // The query stays open after the rows are read, so a test can go on to print or export the
        // same result.
        window.RunReport();
        std::vector<Row> rows;
        db::Query &q = window.quAruanne;
        for (q.First(); !q.Eof(); q.Next()) {
            // The summed report has no warehouse column. FindField then gives null and the row
            // gets warehouse 0, while the other columns are expected in both forms of the report.
            const db::Field *warehouse = q.FindField(QStringLiteral("OMA_LADU_ID"));
            rows.push_back({ q.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed(),
                warehouse ? warehouse->AsInteger() : 0, q.FieldByName(QStringLiteral("MIN_KOGUS"))->AsFloat(),
                q.FieldByName(QStringLiteral("LAOJAAK"))->AsFloat(),
                q.FieldByName(QStringLiteral("HANKIJA_NIMI"))->AsString().trimmed() });
        }
        return rows;
    }
    // A window over a dialog set to the day, per warehouse, all warehouses
    // off.
    std::unique_ptr<TfmArtMinKogusAru> window(const char *day = "15.02.2026")
    {
        // The window works with this very dialog and gives it back through Dialog(). Tests change
        // its controls after construction and call run() again to see the effect.
        auto *dialog = new TfmArtMinKogAruParams;
        dialog->edKuupaev->setText(QLatin1String(day));
        // Only this box is set here. The split by warehouse relies on cbNaitaLadudeKaupa being on
        // in a new dialog.
        dialog->cbNaitaArtikliKoikLaod->setChecked(false);
        // Takes the typed day over into the dialog before the window gets it. The result is not
        // looked at, so callers must pass a valid date.
        dialog->ReadDate();
        auto w = std::make_unique<TfmArtMinKogusAru>(nullptr, dialog);
        // The unique_ptr owns the window. If closing deleted it too, it would be destroyed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
};

TEST_F(ArtMinKogus, PerWarehouseListsTheShortRowsOrEveryRowOfAShortArticle)
{
    auto w = window();
    // A reference into the window's own dialog: each change made through it takes effect at the
    // next run().
    TfmArtMinKogAruParams &d = *w->Dialog();
    // At the minimum counts as short; a row never stocked has stock 0.
    EXPECT_EQ(run(*w),
        (std::vector<Row> { { "A1", 1, 5, 5, "Tarnija" }, { "A2", 2, 4, 1, "Hulgiladu" },
            { "A4", 1, 6, 0, "" }, { "A5", 1, 3, 1, "Tarnija" } }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Artiklite laojäägid alla min.koguse"));
    EXPECT_EQ(w->lbAruParams->item(0)->text(), QStringLiteral("Kuupäev: 15.02.2026"));

    d.cbNaitaArtikliKoikLaod->setChecked(true);
    // An article short in one warehouse now brings its other rows too: A1 adds warehouse 2 with 10
    // over 2. A3 is still left out, as its stock is 4 over a minimum of 1 on this day.
    EXPECT_EQ(run(*w),
        (std::vector<Row> { { "A1", 1, 5, 5, "Tarnija" }, { "A1", 2, 2, 10, "Tarnija" },
            { "A2", 1, 3, 10, "Hulgiladu" }, { "A2", 2, 4, 1, "Hulgiladu" }, { "A4", 1, 6, 0, "" },
            { "A5", 1, 3, 1, "Tarnija" }, { "A5", 2, 3, 4, "Tarnija" } }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Artiklite laojäägid alla min.koguse - kõik laod"));

    // Short in warehouse 2: only A2, with both its rows.
    d.edOmaLadu->setText(QStringLiteral(" 2 "));
    // The typed warehouse decides which articles count as short, not which rows are shown: A2
    // keeps its row of warehouse 1 with 10 over 3. A1 and A5 drop out because they are over their
    // minimum in warehouse 2.
    EXPECT_EQ(
        run(*w), (std::vector<Row> { { "A2", 1, 3, 10, "Hulgiladu" }, { "A2", 2, 4, 1, "Hulgiladu" } }));
    // The all-warehouses box is still checked, yet its addition to the title goes away once a
    // single warehouse is typed.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Artiklite laojäägid alla min.koguse"));
    EXPECT_EQ(w->lbAruParams->item(1)->text(), QStringLiteral("Ladu: 2"));

    // Turning off the warehouses ignores the all-warehouses box.
    d.edOmaLadu->clear();
    d.cbNaitaLadudeKaupa->setChecked(false);
    // The box is disabled but keeps its check mark, so the run below also proves that the report
    // does not go by the mark alone.
    EXPECT_FALSE(d.cbNaitaArtikliKoikLaod->isEnabled());
    // A5 has minimums 3 + 3 = 6 against stock 1 + 4 = 5. A1 with 15 over 7, A2 with 11 over 7 and
    // A3 with 4 over 1 are covered in sum.
    EXPECT_EQ(run(*w), (std::vector<Row> { { "A4", 0, 6, 0, "" }, { "A5", 0, 6, 5, "Tarnija" } }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Artiklite laojäägid alla min.koguse kokku"));
    EXPECT_EQ(w->quAruanne.FindField(QStringLiteral("OSTU_KOGUS")), nullptr);
}

TEST_F(ArtMinKogus, TheStockIsTheStockAtTheReportDay)
{
    // This day lies after the movement of 1 March, so A3 has 4 - 4 = 0 left against its minimum of
    // 1.
    auto w = window("10.03.2026");
    const std::vector<Row> rows = run(*w);
    // Only the row of A3 is looked for; the other articles are covered by the test above.
    EXPECT_NE(std::find(rows.begin(), rows.end(), Row { "A3", 1, 1, 0, "" }), rows.end());
}

TEST_F(ArtMinKogus, BySupplierTheSupplierLeadsRowsAndColumns)
{
    auto w = window();
    w->Dialog()->cbHankijaKaupa->setChecked(true);
    // Articles without a main supplier first, then by supplier and its code.
    EXPECT_EQ(run(*w),
        (std::vector<Row> { { "A4", 1, 6, 0, "" }, { "A1", 1, 5, 5, "Tarnija" }, { "A5", 1, 3, 1, "Tarnija" },
            { "A2", 2, 4, 1, "Hulgiladu" } }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Artiklite laojäägid alla min.koguse hankijate kaupa"));
    // The cast is not checked at run time: it holds only as long as the grid shows a DataSetModel.
    // The headers are read by position, so this also checks that the supplier columns were moved
    // to the front.
    auto *model = static_cast<db::DataSetModel *>(w->DBGrid1->model());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Hankija"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("HankijaArtKood"));
}

TEST_F(ArtMinKogus, ThePrintoutFollowsTheSplit)
{
    // Fills a new layout from the window's last run, checks its heading and returns the field
    // names of the row band from left to right.
    auto fields = [](TfmArtMinKogusAru &w) {
        TfmLBaasQReport layout;
        w.FillPrint(layout);
        EXPECT_EQ(layout.QuickRep1->ReportTitle, w.windowTitle());
        // The parameter lines of the window are joined into one caption with an ampersand between
        // them.
        EXPECT_EQ(layout.qrlAruParams->Caption, QStringLiteral("Kuupäev: 15.02.2026 & Hankija: 1"));
        QList<report::DBText *> texts = layout.GetGroupBand(0)->findChildren<report::DBText *>();
        // findChildren does not go by place on the page, so the texts are sorted by their left
        // edge before the column order is compared.
        std::sort(texts.begin(), texts.end(), [](auto *a, auto *b) { return a->Left < b->Left; });
        QStringList names;
        for (const report::DBText *text : texts)
            names << text->DataField;
        return names;
    };
    auto w = window();
    w->Dialog()->edHankija->setText(QStringLiteral("1"));
    w->Dialog()->cbHankijaKaupa->setChecked(true);
    // The report is run again after each change of the dialog, so that the title, the rows and the
    // printed columns belong to the same settings.
    run(*w);
    EXPECT_EQ(fields(*w),
        (QStringList {
            "HANKIJA_NIMI", "ART_ID", "ART_NIMI", "OMA_LADU_NIMI", "MIN_KOGUS", "LAOJAAK", "OSTU_KOGUS" }));
    w->Dialog()->cbHankijaKaupa->setChecked(false);
    w->Dialog()->cbNaitaLadudeKaupa->setChecked(false);
    run(*w);
    // Without the split by supplier its name moves from the first place to the last. Without the
    // warehouses, both the warehouse name and the order quantity lose their columns.
    EXPECT_EQ(fields(*w), (QStringList { "ART_ID", "ART_NIMI", "MIN_KOGUS", "LAOJAAK", "HANKIJA_NIMI" }));
}

// What a window hands the text export: the datasets in order.
struct RecordingExport : TBaasTxtExport {
    // Plain pointers to datasets that belong to the window, so they may be used only while that
    // window lives.
    QList<db::DataSet *> sets;
    void AddDataSet(db::DataSet *ds, const QString &, bool, bool, bool) override { sets << ds; }
    void AddGrid(QTableView *, const QString &, bool, bool, bool, bool) override { }
    void SetColumnTitles(db::DataSet *, const QString &, const QString &) override { }
    bool SetForm(QWidget *) override { return true; }
    void ForgetForm(QWidget *) override { }
    void Execute() override { }
};

TEST_F(ArtMinKogus, TheShownRowsGoToTheExportAndThePdf)
{
    auto w = window();
    const std::vector<Row> rows = run(*w);
    // Stops here on an empty result, because rows.front() is read further down.
    ASSERT_FALSE(rows.empty());
    RecordingExport exporter;
    ASSERT_TRUE(w->PrepareExport(exporter));
    ASSERT_EQ(exporter.sets.size(), 1);
    // The addresses are compared: the export must get the query behind the grid itself, not a
    // second one with the same rows.
    EXPECT_EQ(exporter.sets[0], &w->quAruanne);
    EXPECT_EQ(exporter.sets[0]->RecordCount(), int(rows.size()));

    // The print setup confirmed, the layout by article into the file.
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("min.pdf"));
    script().answerModal(ui::mrOk);
    // The print setup opens inside this call, so the answer to it has to be given to the script
    // beforehand.
    ASSERT_TRUE(w->ExportPdf(pdf, false));
    const QString text = road::pdfText(pdf);
    EXPECT_TRUE(text.contains(w->windowTitle())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kuupäev: 15.02.2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(rows.front().article)) << text.toStdString();
    // A cancelled setup writes nothing.
    script().answerModal(ui::mrCancel);
    EXPECT_FALSE(w->ExportPdf(folder.filePath(QStringLiteral("none.pdf")), false));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("none.pdf"))));
}

TEST_F(ArtMinKogus, FiltersNarrowTheRowsAndHeadTheReport)
{
    // One filter setting, the articles expected in report order and the parameter lines expected
    // below the date.
    struct Case {
        const char *artKood, *hankija;
        std::vector<QString> articles;
        QStringList lines;
    };
    // A semicolon lists single codes and two dots give a range with both ends. A2..A4 yields only
    // A2 and A4, as A3 is not short on this day. A1..A5 with supplier 1 leaves out A2 of supplier
    // 2 and A4, which has none.
    const Case cases[] = {
        { "A1;A5", "", { "A1", "A5" }, { "Artikkel: A1;A5" } },
        { "A2..A4", "", { "A2", "A4" }, { "Artikkel: A2..A4" } },
        { "", "2", { "A2" }, { "Hankija: 2" } },
        { "A1..A5", "1", { "A1", "A5" }, { "Artikkel: A1..A5", "Hankija: 1" } },
        // A quote in a code stays a value.
        { "A1' OR '1'='1", "", {}, { "Artikkel: A1' OR '1'='1" } },
    };
    // One window serves all the cases. Both edits are set each time, also to empty text, so no
    // filter is left over from the case before.
    auto w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.artKood);
        w->Dialog()->edArtKood->setText(QLatin1String(c.artKood));
        w->Dialog()->edHankija->setText(QLatin1String(c.hankija));
        std::vector<QString> articles;
        for (const Row &row : run(*w))
            articles.push_back(row.article);
        EXPECT_EQ(articles, c.articles);
        QStringList lines;
        // Item 0 is the date line, which is the same in every case.
        for (int i = 1; i < w->lbAruParams->count(); ++i)
            lines << w->lbAruParams->item(i)->text();
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(ArtMinKogus, BadInputIsRefusedInEstonian)
{
    for (const char *field : { "OmaLadu", "ArtGrupp", "ArtAllGrupp", "Hankija" }) {
        SCOPED_TRACE(field);
        warehouse::TArtMinKogusParams p;
        p.Kuupaev = QDate(2026, 2, 15);
        // Refers to the member named by the loop, so that one assignment below serves all four
        // filters.
        QString &text = QLatin1String(field) == QLatin1String("OmaLadu") ? p.OmaLadu
            : QLatin1String(field) == QLatin1String("ArtGrupp")          ? p.ArtGrupp
            : QLatin1String(field) == QLatin1String("ArtAllGrupp")       ? p.ArtAllGrupp
                                                                         : p.Hankija;
        text = QStringLiteral("1 OR 1=1");
        // The message is checked as well as the type, hence a try block rather than EXPECT_THROW.
        // The statement is only built here and not run, so the refusal must come before any query.
        try {
            warehouse::BuildArtMinKogusSql(p);
            ADD_FAILURE() << "accepted";
        } catch (const EAppError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("peab olema täisarv")));
        }
    }
    TfmArtMinKogAruParams dialog;
    dialog.edKuupaev->setText(QStringLiteral("31.02.2026"));
    // The text has the form of a date, but February has no 31st day, so it is refused rather than
    // moved into March.
    EXPECT_FALSE(dialog.ReadDate());
    EXPECT_EQ(script().texts().last(), QStringLiteral("'31.02.2026' ei ole sobiv kuupäev"));
    dialog.edKuupaev->clear();
    // An empty date is accepted: it means today, and the day is written back into the edit.
    EXPECT_TRUE(dialog.ReadDate());
    EXPECT_EQ(dialog.ReportDate(), QDate::currentDate());
    EXPECT_FALSE(dialog.edKuupaev->text().isEmpty());
}

} // namespace
} // namespace artminkogustest
