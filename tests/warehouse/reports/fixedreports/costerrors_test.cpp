// The cost checks of sales invoices and the overheads per agent on a real
// company database: a sale the warehouse could not cover, a stored cost
// that no longer matches the calculation, a return, the warehouse and
// article filters, and the agents' sums with returns taken off.

#include "common/dbcore/eelistused.h"
#include "common/finders/filtertext.h"
#include "common/shell/inifiles.h"
#include "common/shell/listhooks.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"
#include "tests/support/txtexportrecorder.h"
#include "warehouse/reports/costerrors.h"
#include "warehouse/reports/overheads.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTableView>

#include <gtest/gtest.h>

#include <map>

namespace costerrorstest
{
namespace
{

// The type goes into both DOK_TYYP_KOOD and TEH_LIIK_KOOD, and the id is also the document number.
// A non-empty `extra` must hold exactly seven SQL values in the order of the columns named below;
// when it is empty, neither those columns nor their values are in the statement.
QString ceHead(int id, const char *type, const char *day, int partner, const char *extra = "")
{
    return QStringLiteral(
        "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
        "STATE, DOK_KUUP, PART_ID, MUUDAB_LADU, PVAL_KOOD%1) VALUES (%2, %2, '%3', '%3', 1, 0, "
        "'%4', %5, 1, 'EUR'%6)")
        .arg(QLatin1String(*extra ? ", TAHAB_LAEKUMIST, AGENT_ID, LAHTE_LADU, SIHT_LADU, KOKKU_KM_TA, "
                                    "KOIK_KOKKU, YLD_KULUD"
                                  : ""))
        .arg(id)
        .arg(QLatin1String(type), QLatin1String(day))
        .arg(partner)
        .arg(*extra ? QStringLiteral(", ") + QLatin1String(extra) : QString());
}

// Into warehouse 1 at a unit cost, or out of a warehouse at a stored cost.
QString ceIn(int id, int head, const char *day, const char *article, double quantity, double unitCost)
{
    // The article stands inside a quoted SQL text, so its apostrophe is doubled: O'K is written as
    // O''K. The cost is per unit, unlike the total that ceOut stores.
    return QStringLiteral(
        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, DOK_KUUP, "
        "SIHT_LADU, SOETUS_SISSE, MUUDAB_LADU, STATE) VALUES (%1, %2, 1, '%3', %4, '%5', 1, %6, "
        "1, 0)")
        .arg(id)
        .arg(head)
        .arg(QString::fromLatin1(article).replace(QLatin1Char('\''), QStringLiteral("''")))
        .arg(quantity)
        .arg(QLatin1String(day))
        .arg(unitCost);
}

// The cost and the batch are put in as SQL text and not as values, so that NULL can be given; a
// real batch code must bring its own quotes. A negative quantity makes the row a return.
QString ceOut(int id, int head, const char *day, const char *article, double quantity, const char *cost,
    int warehouse = 1, const char *batch = "NULL")
{
    // The row id also goes into LISASTR, so row 221 carries the text Rida 221. The PDF test
    // recognises the rows by it.
    return QStringLiteral(
        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, KOGUS, "
        "DOK_KUUP, LAHTE_LADU, SOETUS_VALJA, SN_NUM, PART_ID, MUUDAB_LADU, STATE) VALUES (%1, "
        "%2, 1, '%3', 'Rida %1', %4, '%5', %6, %7, %8, 3, 1, 0)")
        .arg(id)
        .arg(head)
        .arg(QString::fromLatin1(article).replace(QLatin1Char('\''), QStringLiteral("''")))
        .arg(quantity)
        .arg(QLatin1String(day))
        .arg(warehouse)
        .arg(QLatin1String(cost), QLatin1String(batch));
}

// Article A: 10 received at 2 on 1 March into warehouse 1; sales of 4 (cost
// 8, right), 3 (stored 5, calculated 6), 9 on 10 March (more than the 3
// left), and a return of 1 (stored -2). Article O'K has nothing in stock
// and is sold from warehouse 2. Agents 5 and 6 (partner type 2).
class CostErrors : public companytest::ProgramSuite<CostErrors>
{
public:
    // One set of documents serves two reports: those of March are for the cost checks, those of
    // April and May for the overheads. The latter have heads without rows, so they add nothing to
    // the stock.
    static void makeCompanies()
    {
        // Article T is a service with LADUSTATUD 0. The other two are kept in stock and can
        // therefore be sold below zero.
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (3, 'Klient')",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (5, 'Agent Aino', 2)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (6, 'Agent Bert', 2)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('A', 'Artikkel A', 'tk', 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('O''K', 'Artikkel OK', 'tk', 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('T', 'Teenus', 'h', 0)",
        };
        // Row ids are the head id followed by 1, so row 211 belongs to document 21. The
        // expectations below name rows in this way.
        seed << ceHead(10, "LS", "2026-03-01", 3) << ceIn(101, 10, "2026-03-01", "A", 10, 2);
        seed << ceHead(20, "MYA", "2026-03-02", 3) << ceOut(201, 20, "2026-03-02", "A", 4, "8");
        // 3 pieces at the purchase cost of 2 make 6, while 5 is stored: the one row whose cost
        // differs.
        seed << ceHead(21, "MYA", "2026-03-03", 3) << ceOut(211, 21, "2026-03-03", "A", 3, "5");
        // 10 - 4 - 3 leaves 3 for a sale of 9. No cost is stored for it.
        seed << ceHead(22, "MYA", "2026-03-10", 3) << ceOut(221, 22, "2026-03-10", "A", 9, "NULL");
        // The return of 1 at cost 2 is stored as -2, which agrees with the calculation.
        seed << ceHead(23, "MYA", "2026-03-11", 3) << ceOut(231, 23, "2026-03-11", "A", -1, "-2");
        // Warehouse 2 never received this article, so even a single piece goes below zero.
        seed << ceHead(24, "MYA", "2026-03-12", 3) << ceOut(241, 24, "2026-03-12", "O'K", 1, "0", 2);
        // A sale of 5 with nothing received would count as negative stock if T were a stocked
        // article.
        seed << ceHead(25, "MYA", "2026-03-12", 3) << ceOut(251, 25, "2026-03-12", "T", 5, "0");
        // Not a sales invoice: never checked.
        seed << ceHead(26, "LV", "2026-03-12", 3) << ceOut(261, 26, "2026-03-12", "O'K", 7, "0");

        // Overheads: agent 5 sells 100/120/10 from warehouse 1 and takes
        // back 30.004/36/3.004 into it twice; agent 6 sells from warehouse
        // 2; one sale has no agent; one head expects no receipt.
        seed << ceHead(40, "ARVE", "2026-04-01", 3, "1, 5, 1, NULL, 100, 120, 10")
             << ceHead(41, "ARVE", "2026-04-02", 3, "1, 5, NULL, 1, 30.004, 36, 3.004")
             << ceHead(42, "ARVE", "2026-04-03", 3, "1, 5, NULL, 1, 30.004, 36, 3.004")
             << ceHead(43, "ARVE", "2026-04-04", 3, "1, 6, 2, NULL, 50, 60, 5")
             << ceHead(44, "ARVE", "2026-04-05", 3, "1, NULL, 1, NULL, 7, 8, 1")
             << ceHead(45, "ARVE", "2026-04-06", 3, "0, 6, 2, NULL, 999, 999, 999")
             << ceHead(46, "ARVE", "2026-05-06", 3, "1, 6, 2, NULL, 11, 11, 11");
        addCompany({ .code = QStringLiteral("SOET"),
            .file = QStringLiteral("costerrors.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    // The date conditions are the finder's; the suite makes no finder.
    void opened() override
    {
        ProgramSuite::opened();
        // The reports build their date conditions through this hook. It is set once the base class
        // has opened the suite and taken back in closing() in the reverse order.
        ListFinderHooks().DateRangeToSQL = &::DateRangeToSQL;
    }
    void closing() override
    {
        // Set back to null so that nothing run after this suite depends on a hook that was set
        // here.
        ListFinderHooks().DateRangeToSQL = nullptr;
        ProgramSuite::closing();
    }
    // Row id -> calculated cost (NaN when null) of the report as run.
    static std::map<int, double> rows(TfmSoetArvutVeadAru &window)
    {
        // Rows are keyed by their id, so the size of the map is the number of different document
        // rows in the report.
        std::map<int, double> shown;
        db::Query &q = *window.quAruanne;
        for (q.First(); !q.Eof(); q.Next()) {
            // NaN keeps a null cost apart from a real 0. It is unequal even to itself, so such a
            // row can be checked with count() but not by comparing its value.
            const db::Field *c = q.FieldByName(QStringLiteral("SOETUS_VALJA_KONTROLL"));
            shown[q.FieldByName(QStringLiteral("L_DOK_READ_ID"))->AsInteger()]
                = c->IsNull() ? NAN : c->AsFloat();
        }
        return shown;
    }
    // The lines the window shows as the parameters of the report, from top to bottom.
    static QStringList params(TfmLihtAruBaas &window)
    {
        QStringList lines;
        for (int i = 0; i < window.lbAruParams->count(); ++i)
            lines << window.lbAruParams->item(i)->text();
        return lines;
    }
};

TEST_F(CostErrors, SalesIntoNegativeStockAreFoundPerWarehouseAndArticle)
{
    TfmSoetArvutVeadAru window;
    // No field has been set: by default the report looks for sales into negative stock, in all
    // warehouses and with no period.
    window.RunReport();
    // The sale of 9 with 3 left, and the sale from a warehouse that never
    // had the article; the service and the non-invoice are not checked.
    std::map<int, double> shown = rows(window);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.count(221), 1u);
    EXPECT_EQ(shown.count(241), 1u);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lao miinusesse müügid"));
    EXPECT_EQ(params(window), (QStringList { "Kõik laod" }));
    // The calculated cost is only hidden in this kind of report. The field is still in the query,
    // which rows() relies on.
    EXPECT_FALSE(window.quAruanne->FieldByName(QStringLiteral("SOETUS_VALJA_KONTROLL"))->Visible);
    EXPECT_FALSE(window.quAruanne->FieldByName(QStringLiteral("SN_NUM"))->Visible);

    // The spaces around the number are accepted. Row 241 drops out because it was sold from
    // warehouse 2.
    window.FOmaLadu = QStringLiteral(" 1 ");
    window.RunReport();
    shown = rows(window);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.count(221), 1u);

    // The apostrophe of the code is doubled, in the statement and the list.
    window.FOmaLadu.clear();
    // The fields of the window keep their values from run to run, so the warehouse had to be
    // cleared first: the article sought was sold from warehouse 2.
    window.FArtId = QStringLiteral("O'K");
    window.FPerAlgus = rtl::toDateTime(QDate(2026, 3, 12));
    window.FPerLopp = rtl::toDateTime(QDate(2026, 3, 31));
    window.RunReport();
    shown = rows(window);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.count(241), 1u);
    // The article is listed as the quoted text of the statement, with its apostrophe doubled, not
    // as the user typed it.
    EXPECT_EQ(params(window),
        (QStringList { "Alates: 12.03.2026", "Kuni: 31.03.2026", "Kõik laod", "Artikkel: 'O''K'" }));
}

// The commands act on the row the user chose in the grid.
TEST_F(CostErrors, TheChosenRowIsTheOneTheHistoryOpensFor)
{
    TfmSoetArvutVeadAru window;
    window.RunReport();
    ASSERT_EQ(window.DBGrid1->model()->rowCount(), 2);
    TfmSoetArvutVeadAru::THistoryRequest request;
    // The second row is chosen first and the first one after it, so a request that simply took the
    // row where the query happens to stand would fail one of the two checks.
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(1, 0));
    // The request is filled by the call and is read only when the call returns true, hence ASSERT.
    ASSERT_TRUE(window.HistoryRequest(request));
    EXPECT_EQ(request.ArtId, QStringLiteral("O'K"));
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(0, 0));
    ASSERT_TRUE(window.HistoryRequest(request));
    EXPECT_EQ(request.ArtId, QStringLiteral("A"));
    // Both commands are in the document menu as well as in the popup.
    EXPECT_TRUE(window.Dokument1->actions().contains(window.actAvaLaoDok));
    EXPECT_TRUE(window.Dokument1->actions().contains(window.actArtAjalugu));
}

TEST_F(CostErrors, StoredCostsThatDifferFromTheCalculationAndTheirReturns)
{
    TfmSoetArvutVeadAru window;
    // Has to be set before RunReport, which picks the statement, the title and the visible columns
    // by it.
    window.FAruLiik = TfmSoetArvutVeadAru::KindCostDiffers;
    window.RunReport();
    const std::map<int, double> shown = rows(window);
    // The right row 201 and the uncovered 221 and 241 are not listed; the
    // return of 1 is costed -2 as stored and so agrees.
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown.count(211), 1u);
    // 3 pieces at 2 make 6, against the stored 5.
    EXPECT_DOUBLE_EQ(shown.at(211), 6);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Müügisoetus erineb arvutuslikust"));
    // Here the calculated cost is what the user compares with the stored one, so the column is
    // shown.
    EXPECT_TRUE(window.quAruanne->FieldByName(QStringLiteral("SOETUS_VALJA_KONTROLL"))->Visible);
}

TEST_F(CostErrors, ByBatchARowWithoutBatchOpensTheHistoryOfRowsWithoutOne)
{
    TfmSoetArvutVeadAru window;
    window.FPartiidEraldi = true;
    // Leaves row 241 alone, which was seeded without a batch. With a single row in the report the
    // request below needs no choice in the grid.
    window.FOmaLadu = QStringLiteral("2");
    window.RunReport();
    ASSERT_EQ(rows(window).size(), 1u);
    EXPECT_TRUE(window.quAruanne->FieldByName(QStringLiteral("SN_NUM"))->Visible);
    TfmSoetArvutVeadAru::THistoryRequest request;
    ASSERT_TRUE(window.HistoryRequest(request));
    EXPECT_EQ(request.ArtId, QStringLiteral("O'K"));
    EXPECT_EQ(request.Ladu, QStringLiteral("2"));
    // 3 asks the article history for rows without a batch. An empty batch code under the choice of
    // one batch would not say the same.
    EXPECT_EQ(request.PartiiValik, 3);
    EXPECT_EQ(request.EsitusVal, QStringLiteral("EUR"));
}

TEST_F(CostErrors, AWarehouseThatIsNoNumberNeverReachesTheStatement)
{
    TfmSoetArvutVeadAru window;
    window.FOmaLadu = QStringLiteral("1 or 1=1");
    EXPECT_THROW(window.RunReport(), EAppError);
    // The query was never opened, so the text was refused before anything was sent to the
    // database.
    EXPECT_FALSE(window.quAruanne->Active());
}

TEST_F(CostErrors, TheDialogRefusesAMissingWarehouseAnEndBeforeTheStartAndNoDate)
{
    // A null message stands for input that is accepted and shows nothing.
    struct Case {
        const char *start, *end, *warehouse;
        bool all, ok;
        const char *message;
    };
    // In turn: no warehouse and not all of them, a period that ends before it starts, an
    // impossible date, a warehouse that is a word. The last case is accepted: a period of one day
    // is valid and the spaces around 2 are dropped.
    const Case cases[] = {
        { "", "", "", false, false, "Lao valik määramata!" },
        { "10.03.2026", "01.03.2026", "", true, false, "Perioodi lõpp on enne algust!" },
        { "32.13.2026", "", "", true, false, "'32.13.2026' ei ole sobiv kuupäev" },
        { "", "", "üks", false, false, "'üks' ei ole sobiv täisarv" },
        { "01.03.2026", "01.03.2026", " 2 ", false, true, nullptr },
    };
    for (const Case &c : cases) {
        // Two traces are needed, because the start date alone is empty in more than one case.
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.warehouse);
        TfmSoetArvutVeadAruParams dialog;
        dialog.edPerAlgus->setText(QString::fromUtf8(c.start));
        dialog.edPerLopp->setText(QString::fromUtf8(c.end));
        dialog.cbKoikLaod->setChecked(c.all);
        // setChecked does not send the clicked signal, so the handler is called by hand. The
        // warehouse is typed only afterwards, so that nothing the handler does to the edit can
        // change the text under test.
        dialog.cbKoikLaodClick();
        dialog.edOmaLadu->setText(QString::fromUtf8(c.warehouse));
        script().clearShown();
        EXPECT_EQ(dialog.CheckParams(), c.ok);
        // The whole list is compared: a refusal shows exactly one message and an accepted dialog
        // none. This needs the messages of the case before cleared.
        EXPECT_EQ(script().texts(), c.message ? QStringList { QString::fromUtf8(c.message) } : QStringList());
        if (c.ok) {
            EXPECT_EQ(dialog.OmaLadu, QStringLiteral("2"));
            EXPECT_DOUBLE_EQ(dialog.PerAlgus, rtl::toDateTime(QDate(2026, 3, 1)));
        }
    }
}

// The overheads dialog keeps its edits as typed, takes a warehouse typed by
// its id with no name, and refuses what does not convert.
TEST_F(CostErrors, TheOverheadsDialogReadsItsPeriodAndWarehouse)
{
    struct Case {
        const char *start, *end, *warehouse;
        bool ok;
        const char *message;
        int warehouseId;
    };
    // The date 1.4.2026 without leading zeros is accepted. The text 2 or 1=1 is refused as a whole
    // and not read as warehouse 2, and an empty warehouse gives the id 0.
    const Case cases[] = {
        { "", "", "", true, nullptr, 0 },
        { "1.4.2026", "30.04.2026", " 2 ", true, nullptr, 2 },
        { "10.04.2026", "01.04.2026", "", false, "Perioodi lõpp on enne algust!", 0 },
        { "", "", "2 or 1=1", false, "'2 or 1=1' ei ole sobiv täisarv", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.warehouse);
        TfmYldKuludAruParams dialog;
        dialog.edKuupaev->setText(QString::fromUtf8(c.start));
        dialog.edKuupaevKuni->setText(QString::fromUtf8(c.end));
        dialog.edOmaLadu->setText(QString::fromUtf8(c.warehouse));
        script().clearShown();
        EXPECT_EQ(dialog.CheckParams(), c.ok);
        EXPECT_EQ(script().texts(), c.message ? QStringList { QString::fromUtf8(c.message) } : QStringList());
        // Checked for refused input too: the text stays as the user typed it, so 1.4.2026 does not
        // become 01.04.2026.
        EXPECT_EQ(dialog.edKuupaev->text(), QString::fromUtf8(c.start));
        if (!c.ok) continue;
        EXPECT_EQ(dialog.OmaLaduId, c.warehouseId);
        EXPECT_TRUE(dialog.OmaLaduNimi.isEmpty());
    }
}

TEST_F(CostErrors, OverheadsPerAgentWithReturnsTakenOffAndRoundedOnce)
{
    TfmYldKuludAru window;
    window.FEsitusVal = QStringLiteral("EUR");
    // April only, so the document of 6 May does not count here; it comes in when the dates are
    // cleared below.
    window.FPerAlgus = rtl::toDateTime(QDate(2026, 4, 1));
    window.FPerLopp = rtl::toDateTime(QDate(2026, 4, 30));
    window.RunReport();
    struct Sums {
        double net, gross, overheads;
    };
    std::map<int, Sums> shown; // agent id, 0 for none
    std::map<int, QString> names;
    // The reference is used again after the second RunReport, which refills the same query object.
    db::Query &q = *window.quAruanne;
    for (q.First(); !q.Eof(); q.Next()) {
        // A sale without an agent has a null id, which is read as 0 and becomes the key of that
        // group.
        const int agent = q.FieldByName(QStringLiteral("AGENT_ID"))->AsInteger();
        shown[agent] = { q.FieldByName(QStringLiteral("KOKKU_KM_TA"))->AsFloat(),
            q.FieldByName(QStringLiteral("KOIK_KOKKU"))->AsFloat(),
            q.FieldByName(QStringLiteral("YLD_KULUD"))->AsFloat() };
        names[agent] = q.FieldByName(QStringLiteral("AGENT_NIMI"))->AsString();
    }
    ASSERT_EQ(shown.size(), 3u);
    // 100 - 2 * 30.004 = 39.992: rounded once it is 39.99, per document 40.00.
    EXPECT_DOUBLE_EQ(shown.at(5).net, 39.99);
    // 120 - 2 * 36 = 48.
    EXPECT_DOUBLE_EQ(shown.at(5).gross, 48);
    // 10 - 2 * 3.004 = 3.992, which gives 3.99; rounding each return to 3.00 first would give
    // 4.00.
    EXPECT_DOUBLE_EQ(shown.at(5).overheads, 3.99);
    // Only the sale of 50 counts. The document of 999 has TAHAB_LAEKUMIST 0 and is left out.
    EXPECT_DOUBLE_EQ(shown.at(6).net, 50);
    EXPECT_DOUBLE_EQ(shown.at(0).net, 7);
    EXPECT_EQ(names.at(5), QStringLiteral("Agent Aino"));
    EXPECT_TRUE(names.at(0).isEmpty());
    EXPECT_EQ(
        params(window), (QStringList { "Alates: 01.04.2026", "Kuni: 30.04.2026", "Esitusvaluuta: EUR" }));

    // A warehouse typed by its id, with no dates.
    window.FPerAlgus = window.FPerLopp = 0;
    // Zero dates set no limit. Only the id is given and no name, so the parameter list shows the
    // number 2.
    window.FOmaLaduId = 2;
    window.RunReport();
    // The map still holds the agents of the first run, which would spoil the count below.
    shown.clear();
    for (q.First(); !q.Eof(); q.Next())
        shown[q.FieldByName(QStringLiteral("AGENT_ID"))->AsInteger()]
            = { q.FieldByName(QStringLiteral("KOKKU_KM_TA"))->AsFloat(), 0, 0 };
    ASSERT_EQ(shown.size(), 1u);
    // 50 from April and 11 from May. The document of 999 is of the same agent and warehouse but
    // stays out here as well.
    EXPECT_DOUBLE_EQ(shown.at(6).net, 61);
    EXPECT_EQ(params(window), (QStringList { "Ladu: 2", "Esitusvaluuta: EUR" }));
}

// The report prints its grid through the print export, under its title
// and parameters, and exports the grid's dataset.
TEST_F(CostErrors, TheReportPrintsToPdfAndExportsItsRows)
{
    TfmSoetArvutVeadAru window;
    // Keeps only row 221 in the report, so that row 241 can be shown to be absent from the print.
    window.FOmaLadu = QStringLiteral("1");
    window.RunReport();
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("miinus.pdf"));
    testsupport::TxtExportRecorders exports;
    ASSERT_TRUE(window.ExportPdf(pdf, false));
    QProcess p;
    // pdftotext has to be installed on the machine: if it does not start, the text is empty and
    // the checks below fail. The last argument sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    // The layout mode fills the gaps between columns with spaces. Runs of white space are reduced
    // to one, so that titles and values can be found as plain phrases.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    // The last text is the quantity 9 of the sale, printed with a decimal comma and three places.
    for (const char *shown : { "Lao miinusesse müügid", "Ladu: 1", "ArtikliNimi", "Rida 221", "9,000" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Rida 241"))) << text.toStdString();

    window.Ekspordi1->trigger();
    // The export must receive the query of the window itself, so the pointers are compared and not
    // the rows.
    EXPECT_EQ(exports.text().dataSets, (QList<db::DataSet *> { window.quAruanne.get() }));
}

// Both dialogs remember their controls in their own section of the report
// settings file, whatever the report preferences say.
TEST_F(CostErrors, TheDialogsRememberTheirChoicesInTheirSections)
{
    {
        // Each dialog has a block of its own and is gone before the next is made, so what the next
        // one shows can only have come from the stored settings.
        TfmSoetArvutVeadAruParams dialog;
        dialog.edPerAlgus->setText(QStringLiteral("01.03.2026"));
        dialog.cbKoikLaod->setChecked(false);
        dialog.cbKoikLaodClick();
        dialog.edOmaLadu->setText(QStringLiteral("2"));
        dialog.edArtKood->setText(QStringLiteral("O'K"));
        dialog.cbPartiidEraldi->setChecked(true);
        // Runs the same steps as a press of the button. The result is mrOk only when the
        // parameters were accepted, so the values above must be valid.
        dialog.btOkClick();
        EXPECT_EQ(dialog.result(), ui::mrOk);
    }
    {
        TfmSoetArvutVeadAruParams dialog;
        EXPECT_EQ(dialog.edPerAlgus->text(), QStringLiteral("01.03.2026"));
        EXPECT_EQ(dialog.edOmaLadu->text(), QStringLiteral("2"));
        EXPECT_FALSE(dialog.cbKoikLaod->isChecked());
        // The enabled state follows from the restored box: with all warehouses off, the edit must
        // be open for typing without a click.
        EXPECT_TRUE(dialog.edOmaLadu->isEnabled());
        EXPECT_EQ(dialog.edArtKood->text(), QStringLiteral("O'K"));
        EXPECT_TRUE(dialog.cbPartiidEraldi->isChecked());
    }
    {
        TfmYldKuludAruParams dialog;
        // Nothing has been typed yet: EUR is what a new dialog offers by itself.
        EXPECT_EQ(dialog.GetEsitusValuuta(), QStringLiteral("EUR"));
        dialog.edKuupaevKuni->setText(QStringLiteral("30.04.2026"));
        dialog.edOmaLadu->setText(QStringLiteral("1"));
        dialog.btOkClick();
        EXPECT_EQ(dialog.result(), ui::mrOk);
        EXPECT_EQ(dialog.OmaLaduId, 1);
        // The end date alone is enough; the start is left empty and sets no limit.
        EXPECT_DOUBLE_EQ(dialog.PerLopp, rtl::toDateTime(QDate(2026, 4, 30)));
    }
    TfmYldKuludAruParams again;
    EXPECT_EQ(again.edKuupaevKuni->text(), QStringLiteral("30.04.2026"));
    EXPECT_EQ(again.edOmaLadu->text(), QStringLiteral("1"));

    // Reads the file directly, because two dialogs that agree with each other would not show that
    // the section and key names are right. The article is kept as typed, with a single apostrophe,
    // unlike in the parameter list of the report.
    TIniFile ini(GetReportSettingsFile());
    EXPECT_EQ(ini.ReadString(QStringLiteral("SOET_ARVUT_VEAD_ARU"), QStringLiteral("ART_ID"), QString()),
        QStringLiteral("O'K"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("YLD_KULUD_ARU"), QStringLiteral("OMA_LADU"), QString()),
        QStringLiteral("1"));
}

} // namespace
} // namespace costerrorstest
