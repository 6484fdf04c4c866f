/*
 * Runs the day book's queries, window and printed report on companies seeded with SQL and compares
 * the results with literal values. The fixture's module() builds a TdmPaevaraamat with a currency
 * and filter parameters; a test then reads its queries directly or hands it to a TfmPaevaraamat
 * window. Printing needs its preparations first: a sink set with report::setPrintSink catches the
 * report, and an answer queued in boxes closes the setup dialog that Print opens. The tests share
 * the seeded companies, so the entry numbers and amounts they expect depend on the seed.
 */
#include "common/desktop/entrysearch.h"
#include "common/ledger/daybook.h"
#include "common/ledger/daybookreport.h"
#include "common/ledger/generalledgerdata.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/conversions.h"
#include "common/shell/pdfexport.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/ledgerfixture.h"
#include "tests/support/printlayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace daybooktest
{

namespace
{

using Filter = std::initializer_list<std::pair<const char *, const char *>>;

// Tests that name entries 10, 20, 40 and 51 rely on the shared ledger seed in LB. LS holds the
// single entry 60, and only the PDF test switches to it with open().
class DayBook : public companytest::CompanySuite<DayBook>
{
public:
    static void makeCompanies()
    {
        addCompany({ QStringLiteral("LB"), QStringLiteral("lb.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {},
            ledgertest::ledgerSeed() });
        // One entry of a real company's size: a six-digit entry number and
        // sub-account, amounts in the millions.
        const QString row = QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, KONTO_NR, "
            "ALLKONTO_NR, ARVE_ID, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, REA_SELGITUS) "
            "VALUES (%1, 60, 0, 123456, 1, '2025-01-06', '%2', %3, %4, 'EUR', 'EUR', %5, %6, %5, %6, '%7')");
        // In the row template, arg(601) fills %1, and the call with six strings then fills %2 to
        // %7 in one pass. Since %5 and %6 occur twice, each amount lands in both the book and the
        // own-currency column. %3 and %4 stand without quotes, so the text NULL becomes an SQL
        // NULL. Row 601 debits 2110 and row 602 credits 3000 with the same 1234567.89, so the
        // entry balances.
        addCompany({ QStringLiteral("LS"), QStringLiteral("ls.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {},
            { QStringLiteral(
                  "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)"),
                QStringLiteral(
                    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)"),
                QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', "
                               "123456, 'Ostja konto')"),
                QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID) VALUES (4, 'Ostja OÜ', "
                               "123456, 1)"),
                ledgertest::entryHead(60, 123456, 0, "2025-01-06", "ARVE", 7001, "Müügiarve", "ANNA"),
                row.arg(601).arg(QStringLiteral("2110"), QStringLiteral("123456"), QStringLiteral("4"),
                    QStringLiteral("1234567.89"), QStringLiteral("0"), QStringLiteral("Arve 7001")),
                row.arg(602).arg(QStringLiteral("3000"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                    QStringLiteral("0"), QStringLiteral("1234567.89"), QStringLiteral("Müük")) } });
    }

protected:
    void SetUp() override
    {
        CompanySuite::SetUp();
        // ADD_FAILURE marks the test as failed but lets it run on, so a problem with a scripted
        // dialog shows up together with the checks after it.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    void TearDown() override
    {
        // The opener set by a test may hold a reference to that test's local list. Clearing it
        // here also covers a test that an ASSERT ended early.
        desktop::SetEntryOpener({});
        CompanySuite::TearDown();
    }

    // Gives a new module that the caller owns, with its queries not yet opened here. A Filter is
    // an initializer_list and owns nothing, so its pairs are read before the function returns and
    // are not kept. A value that SetParam refuses throws EConvertError and ends the test.
    std::unique_ptr<TdmPaevaraamat> module(Filter filter, const QString &currency = QStringLiteral("EUR"))
    {
        auto m = std::make_unique<TdmPaevaraamat>(*dm);
        m->SetEsitusValuuta(currency);
        for (const auto &[name, value] : filter)
            m->SetParam(QLatin1String(name), QString::fromUtf8(value));
        return m;
    }

    // Collects the HEAD_IDs in the order the query returns them, so comparing the lists checks
    // sorting as well as selection. The query is opened and closed here; the caller must not
    // expect it to be open afterwards.
    static QList<int> heads(TdmPaevaraamat &m)
    {
        QList<int> out;
        m.quPaevaraamat.Open();
        for (m.quPaevaraamat.First(); !m.quPaevaraamat.Eof(); m.quPaevaraamat.Next())
            out << m.quPaevaraamat.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
        m.quPaevaraamat.Close();
        return out;
    }

    ui::ScriptedScope boxes;
};

} // namespace

// Only the valid version of each entry: a deleted entry, a corrected version
// and a version being edited stay out, the version that an edit left valid
// (state 4) stays in. The filters leave NULL for no condition, and a row
// condition holds on one row of the entry.
TEST_F(DayBook, EntriesFollowTheFilterAndTheOrder)
{
    // The expected list is ordered: the same entries in another sequence fail the case.
    struct Case {
        Filter filter;
        QList<int> expected;
    };
    // A start without an end means that one value: P_KUUP_ALG 01.03.2024 gives only entry 10. An
    // end without a start is open below: P_KUUP_LOPP 01.03.2024 gives 20 and 10. The text NULL
    // asks for rows where the code is missing, and with account 2110 added only entry 20 is left
    // of 20, 40 and 51. P_ORDER_CODE 1 puts 10 before 20, although 20 has the earlier date.
    const Case cases[] = {
        { {}, { 20, 10, 40, 51 } },
        { { { "P_ORDER_CODE", "1" } }, { 10, 20, 40, 51 } },
        { { { "P_KUUP_ALG", "01.03.2024" } }, { 10 } },
        { { { "P_KUUP_ALG", "01.03.2024" }, { "P_KUUP_LOPP", "10.03.2024" } }, { 10, 40 } },
        { { { "P_KUUP_LOPP", "01.03.2024" } }, { 20, 10 } },
        { { { "P_KNR_ALG", "2" }, { "P_KNR_LOPP", "4" } }, { 20, 40 } },
        { { { "P_DOK_TYYP", "AB" } }, { 10, 51 } },
        { { { "P_DOK_NR_ALG", "100" }, { "P_DOK_NR_LOPP", "400" }, { "P_ORDER_CODE", "1" } },
            { 10, 20, 40 } },
        { { { "P_MADE_BY", "anna" } }, { 10 } },
        { { { "P_KONTO_ALG", "2110" } }, { 20, 10 } },
        { { { "P_KONTO_ALG", "2000" }, { "P_KONTO_LOPP", "3000" } }, { 20, 10, 40, 51 } },
        { { { "P_KM_KOOD", "20" } }, { 10 } },
        { { { "P_KM_KOOD", "NULL" } }, { 20, 40, 51 } },
        { { { "P_KM_KOOD", "NULL" }, { "P_KONTO_ALG", "2110" } }, { 20 } },
        { { { "P_R_TEH_PART_KOOD", "TP1" } }, { 51 } },
        { { { "P_PVK_ALG", "NULL" }, { "P_PROJ_NULL", "1" }, { "P_LEP_NULL", "1" } }, { 20, 10, 40, 51 } },
        { { { "P_PROJ_ALG", "1" } }, {} },
    };
    for (const Case &c : cases) {
        // The cases have no titles, so the filter itself is written out to identify the one that
        // failed.
        QStringList text;
        for (const auto &[name, value] : c.filter)
            text << QStringLiteral("%1=%2").arg(QLatin1String(name), QLatin1String(value));
        // Each case gets its own module, so no parameter of the previous case stays set.
        auto m = module(c.filter);
        EXPECT_EQ(heads(*m), c.expected) << text.join(' ').toStdString();
    }
}

TEST_F(DayBook, ParametersRefuseValuesTheirTypeCannotTake)
{
    auto m = module({ { "P_KUUP_ALG", "01.03.2024" }, { "P_KNR_ALG", "7" } });
    struct Case {
        const char *name, *value;
    };
    // February has no 31st, x7 is not a number, 1.5 is not a whole number, and the document type
    // is eleven characters long.
    const Case refused[] = { { "P_KUUP_ALG", "31.02.2024" }, { "P_KNR_ALG", "x7" },
        { "P_DOK_TYYP", "ABCDEFGHIJK" }, { "P_KNR_ALG", "1.5" } };
    for (const Case &c : refused) {
        EXPECT_THROW(m->SetParam(QLatin1String(c.name), QLatin1String(c.value)), EConvertError) << c.name;
    }
    // A refused value must leave the earlier one in place: the date is still 1 March 2024 and the
    // number still 7 after four failed calls.
    EXPECT_EQ(m->quPaevaraamat.ParamByName(QStringLiteral("P_KUUP_ALG")).AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(m->quPaevaraamat.ParamByName(QStringLiteral("P_KNR_ALG")).AsInteger(), 7);
    // Blank text is not an error but clears the parameter to NULL, which the filters take as no
    // condition.
    m->SetParam(QStringLiteral("P_KNR_ALG"), QStringLiteral("  "));
    EXPECT_TRUE(m->quPaevaraamat.ParamByName(QStringLiteral("P_KNR_ALG")).IsNull());
    // The size and the last name pin the parameter list, so adding or reordering parameters means
    // changing these two checks.
    EXPECT_EQ(TdmPaevaraamat::ParamNames().size(), 27);
    EXPECT_EQ(TdmPaevaraamat::ParamNames().last(), "P_KONTO_LOPP");

    // The currency goes into the statements' text: only a code passes.
    for (const char *bad : { "EU", "EUR'", "E1R", "' OR 1=1 --" })
        EXPECT_THROW(m->SetEsitusValuuta(QLatin1String(bad)), EAppError) << bad;
    EXPECT_EQ(m->EsitusValuuta(), "EUR");
    // A code is trimmed and put in capitals before it is accepted, so " usd " becomes USD.
    m->SetEsitusValuuta(QStringLiteral(" usd "));
    EXPECT_EQ(m->EsitusValuuta(), "USD");
    // The totals statement contains the new code as soon as it is set, before any query has been
    // opened.
    EXPECT_TRUE(m->quKokku.sqlText().contains("'USD'"));
}

// Rows and totals in the presentation currency at each entry's own date; the
// rows' own-currency amounts stay as they are.
TEST_F(DayBook, RowsAndTotalsAreConvertedAtEachEntrysDate)
{
    auto m = module({ { "P_ORDER_CODE", "1" } }, QStringLiteral("USD"));
    m->quPaevaraamat.Open();
    // Rows and totals are opened once and then follow the entry cursor: each Locate below moves
    // them to that entry without reopening.
    m->quPaevaRead.Open();
    m->quKokku.Open();
    struct Expected {
        int head;
        double rowDebit, rowDebitVal, totalDebit, totalDebitVal;
    };
    // 100 / 0.8 is 125 exactly. 80 / 0.9 is 88.888..., which the row gives with four decimals and
    // the total with two, 88.89. The tolerance of 1e-9 is tight enough to tell 88.8889 from the
    // unrounded quotient. The own-currency amount of 100 is not converted.
    const Expected expected[] = {
        { 10, 125, 100, 125, 100 }, // 100 euros at 0.8 on 1.3.
        { 20, 88.8889, 100, 88.89, 100 }, // 80 euros at 0.9 on 15.2.
    };
    for (const Expected &e : expected) {
        // Without the entry found, the checks below would read the figures of some other entry, so
        // this one ends the test.
        ASSERT_TRUE(m->quPaevaraamat.Locate(QStringLiteral("HEAD_ID"), e.head));
        EXPECT_NEAR(m->quPaevaRead.FieldByName(QStringLiteral("D_SUM"))->AsFloat(), e.rowDebit, 1e-9)
            << e.head;
        EXPECT_DOUBLE_EQ(m->quPaevaRead.FieldByName(QStringLiteral("D_SUM_VAL"))->AsFloat(), e.rowDebitVal);
        EXPECT_DOUBLE_EQ(m->quKokku.FieldByName(QStringLiteral("D_SUM"))->AsFloat(), e.totalDebit);
        EXPECT_DOUBLE_EQ(m->quKokku.FieldByName(QStringLiteral("K_SUM"))->AsFloat(), e.totalDebit);
        // Debit and credit of an entry are equal, so its balance must be zero after conversion and
        // rounding too.
        EXPECT_DOUBLE_EQ(m->quKokku.FieldByName(QStringLiteral("SALDO"))->AsFloat(), 0);
        EXPECT_DOUBLE_EQ(m->quKokku.FieldByName(QStringLiteral("D_SUM_VAL"))->AsFloat(), e.totalDebitVal);
        EXPECT_DOUBLE_EQ(m->quKokku.FieldByName(QStringLiteral("SALDO_VAL"))->AsFloat(), 0);
    }
    ASSERT_TRUE(m->quPaevaraamat.Locate(QStringLiteral("HEAD_ID"), 10));
    m->quPaevaRead.FetchAll();
    ASSERT_EQ(m->quPaevaRead.RecordCount(), 2);
    m->quPaevaRead.Last();
    // The last row of entry 10 must bring the names of its sub-account and its partner along with
    // its own text.
    EXPECT_EQ(m->quPaevaRead.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString(), "Ostja konto");
    EXPECT_EQ(m->quPaevaRead.FieldByName(QStringLiteral("NIMI"))->AsString(), "Ostja OÜ");
    EXPECT_EQ(m->quPaevaRead.FieldByName(QStringLiteral("REA_SELGITUS"))->AsString(), "Arve 1");
}

TEST_F(DayBook, WindowRestatesTheFilter)
{
    // These are the object names of the labels, in the order of the expected lists below. Each
    // must exist in the window, because findChild gives null for an unknown name and the result is
    // used at once.
    const char *const names[]
        = { "lbKuupaev", "lbKandeNr", "lbDokTyyp", "lbDokNr", "lbKonto", "lbProjekt", "lbLeping",
              "lbKoostatud", "lbKoostaja", "lbKMKood", "lbRiik", "lbPVKlass", "lblRRmtpFilt", "lbEsitusVal" };
    const auto texts = [&](TfmPaevaraamat &w) {
        QStringList out;
        for (const char *name : names)
            out << w.findChild<QLabel *>(QLatin1String(name))->text();
        return out;
    };

    TfmPaevaraamat empty(nullptr, module({}));
    EXPECT_EQ(texts(empty),
        QStringList({ "Kuupäev: kõik", "Kande nr: kõik", "Kõik dok. tüübid", "", "", "Projekt: kõik",
            "Leping: kõik", "Kanded koostatud: kõik", "", "", "", "", "", "Esitusvaluuta: EUR" }));

    // The switch has to be set before the labels are filled, which happens when the window is
    // built and again in SetData.
    dm->StateAccounting = true;
    TfmPaevaraamat filtered(nullptr,
        module({ { "P_KUUP_ALG", "01.03.2024" }, { "P_KNR_LOPP", "9" }, { "P_DOK_TYYP", "AB" },
                   { "P_DOK_NR_ALG", "1" }, { "P_DOK_NR_LOPP", "5" }, { "P_KONTO_ALG", "1000" },
                   { "P_KONTO_LOPP", "2110" }, { "P_PROJ_NULL", "1" }, { "P_LEP_ALG", "3" },
                   { "P_MADE_BY", "ANNA" }, { "P_KM_KOOD", "NULL" }, { "P_RIIGI_KOOD", "LV" },
                   { "P_PVK_ALG", "NULL" }, { "P_R_TEH_PART_KOOD", "TP1" }, { "P_R_ALLIKAS_KOOD", "A1" } },
            QStringLiteral("USD")));
    // A start alone is shown as the bare value, both ends as "1 kuni 5", and an end alone keeps
    // the empty place of the start, hence the two spaces before "kuni 9". A code given as NULL is
    // put in words as "määramata".
    EXPECT_EQ(texts(filtered),
        QStringList({ "Kuupäev: 01.03.2024", "Kande nr:  kuni 9", "AB", "nr: 1 kuni 5",
            "Konto: 1000 kuni 2110", "Ainult määramata projektiga", "Leping: 3", "Kanded koostatud: kõik",
            "Kannete koostaja: ANNA", "KM kood määramata", "Riik: LV", "Põhivara kl määramata",
            "TP: TP1  A: A1", "Esitusvaluuta: USD" }));
    EXPECT_EQ(filtered.DataModule()->RRmtpFiltText, "TP: TP1  A: A1");

    // Without state accounting the codes are not restated.
    dm->StateAccounting = false;
    filtered.SetData(module({ { "P_R_TEH_PART_KOOD", "TP1" } }));
    EXPECT_EQ(filtered.lblRRmtpFilt->text(), "");
}

TEST_F(DayBook, WindowListsAndOpensEntries)
{
    QList<int> opened;
    desktop::SetEntryOpener([&opened](int headId) { opened << headId; });
    TfmPaevaraamat window(nullptr, module({}));
    window.Refresh();
    // All rows are fetched before the grid's row count is compared with the four entries.
    window.DataModule()->quPaevaraamat.FetchAll();
    auto *grid = window.DBGrid1;
    ASSERT_EQ(grid->model()->rowCount(), 4);
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(
        titles, QStringList({ "Kande nr.", "Kande kuup.", "Dok.tüüp", "Dok. nr.", "Kande sisu / selgitus" }));

    // Grid row 1 is the second entry in the default order 20, 10, 40, 51. Double click and menu
    // must both pass its HEAD_ID, 10, which is not among the grid's columns.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    window.DBGrid1DblClick();
    window.mnuAvaAlusDok->trigger();
    EXPECT_EQ(opened, QList<int>({ 10, 10 }));
}

namespace
{
// What the report sends to the printer, laid out.
struct PrintedTexts {
    QStringList texts;
    // The sink that was in force before; the destructor puts it back.
    report::PrintSink previous;
    // The sink captures this, so the object must stay where it was built and outlive every print
    // it is to catch. Prepare comes first because the pages exist only after the layout.
    PrintedTexts()
    {
        previous = report::setPrintSink([this](report::Report &r) {
            r.Prepare();
            for (int p = 0; p < r.PageCount(); ++p)
                for (const report::TextRecord &t : r.Page(p).Texts)
                    texts << t.Text;
        });
    }
    ~PrintedTexts() { report::setPrintSink(previous); }
};
} // namespace

// "Valitud" prints the entry under the cursor, "Kõik" every entry, each with
// its rows and totals; the rows and totals are open only while printing.
TEST_F(DayBook, PrintedReportChoosesItsEntries)
{
    // Up to number 4 the filter leaves entries 20, 10 and 40, so printing all gives three totals
    // lines and printing the selected one gives one.
    TfmPaevaraamat window(nullptr, module({ { "P_KONTO_ALG", "1000" }, { "P_KNR_LOPP", "4" } }));
    window.Refresh();
    window.DataModule()->quPaevaraamat.FetchAll();
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(1, 0));
    for (int choice : { 1, 0 }) {
        // Made anew in each round, so the texts of one choice cannot satisfy the checks of the
        // other.
        PrintedTexts printed;
        // Queued before Print, which shows the dialog and waits for it. The cast to a reference
        // throws if some other dialog appears.
        boxes->answerModal([choice](QDialog &d) {
            auto &setup = dynamic_cast<TfmPaevarPrint &>(d);
            setup.SetTrykiIndex(choice);
            setup.accept();
        });
        window.Print(1);
        const QStringList &t = printed.texts;
        SCOPED_TRACE(choice);
        EXPECT_TRUE(t.contains("Konto: 1000")) << t.join('|').toStdString();
        EXPECT_TRUE(t.contains("Kanded:  kuni 4"));
        EXPECT_TRUE(t.contains("Esitusvaluuta: EUR"));
        EXPECT_TRUE(t.contains("Müük"));
        EXPECT_TRUE(t.contains("Ostja OÜ"));
        // "Makse USD" belongs to an entry other than the selected 10, so it may appear only when
        // all are printed.
        EXPECT_EQ(t.contains("Makse USD"), choice == 0);
        EXPECT_EQ(t.count("Käibed ja saldo:"), choice == 0 ? 3 : 1);
        // The decimal separator follows the format settings, so either form is accepted.
        EXPECT_TRUE(t.contains(QStringLiteral("100.00")) || t.contains(QStringLiteral("100,00")));
        EXPECT_FALSE(window.DataModule()->quPaevaRead.Active());
        EXPECT_FALSE(window.DataModule()->quKokku.Active());
    }

    // A cancelled setup prints nothing.
    PrintedTexts printed;
    boxes->answerModal(ui::mrCancel);
    window.Print(1);
    EXPECT_TRUE(printed.texts.isEmpty());
}

TEST_F(DayBook, ArchivePrintIsCompact)
{
    for (bool archive : { true, false }) {
        TfmPaevaReport report;
        report.SetArchivePrint(archive);
        EXPECT_EQ(report.ArchivePrint, archive);
        for (report::Band *band : { report.QRBand2, report.SubDet, report.qbGroupFooter })
            EXPECT_EQ(band->Height, archive ? 9 : 13) << band->objectName().toStdString();
        // Comparing with the flag checks both ways: 5 points in the archive print, and any other
        // size in the normal one.
        EXPECT_EQ(report.lbKaibedJaSaldo->font().pointSize() == 5, archive);
    }
}

// A day book of a real company's size printed to PDF: no text is cut or
// runs into its neighbour (the date into the entry number, "Allkonto" past
// its column), and the totals are grouped by thousands as the rows are.
TEST_F(DayBook, PrintKeepsItsColumnsApartAndGroupsTheTotals)
{
    // The format settings are shared by the whole program, so the guard is made before the
    // separator is changed.
    rtl::FormatSettingsGuard settings;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    open(QStringLiteral("LS"));
    TfmPaevaraamat window(nullptr, module({}));
    window.Refresh();
    // The date is taken as the program itself displays it, so the pattern below holds for any date
    // format.
    const QString date
        = window.DataModule()->quPaevaraamat.FieldByName(QStringLiteral("KANDE_KUUP"))->Text(true);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paevaraamat.pdf"));
    QStringList faults;
    // The sink refers to local variables of this test and is therefore replaced right after Print.
    // Layout check and PDF export use the same prepared report.
    const report::PrintSink previous = report::setPrintSink([&](report::Report &r) {
        r.Prepare();
        faults = printlayout::faults(r);
        TMyQrPdfExportFilter filter(pdf);
        r.ExportToFilter(filter);
    });
    boxes->answerModal(ui::mrOk);
    window.Print(1);
    report::setPrintSink(previous);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    const QString text = printlayout::pdfText(pdf);
    // The layout faults have already been checked at this point; only the checks on the PDF text
    // are skipped.
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString grouped = db::formatFloat(ledger::AmountFormat(), 1234567.89);
    // Makes sure the expected amount really is grouped; otherwise the patterns would be looking
    // for ungrouped totals.
    ASSERT_TRUE(grouped.contains(QStringLiteral("234 567"))) << grouped.toStdString();
    const QString amount = QRegularExpression::escape(grouped);
    // Each " +" demands at least one space between neighbours, so a number run into the next
    // column, as in "123456ARVE", does not match. The last pattern wants the same grouped amount
    // twice, as debit and credit total.
    for (const QString &pattern : { QRegularExpression::escape(date) + QStringLiteral(" +123456 +ARVE"),
             QStringLiteral("Konto +Allkonto +Deebet"), QStringLiteral("2110 +123456 +") + amount,
             QStringLiteral("Käibed ja saldo: +") + amount + QStringLiteral(" +") + amount })
        EXPECT_TRUE(QRegularExpression(pattern).match(text).hasMatch()) << pattern.toStdString() << "\n"
                                                                        << text.toStdString();
}

} // namespace daybooktest
