/*
 * Seeds one small company ledger and checks a report that groups its rows by VAT code, project,
 * country or contract, first as data, then in a window and on paper. Tests take a preset module
 * from the fixture, set its filters, run Execute and compare the datasets as lists of short
 * strings. The datasets are chained through their cursors: the current head row decides which
 * account, currency and entry rows can be read, so a test places the cursor before it reads
 * details. Window and printout are bound to a module that has already been executed, because
 * Execute also settles which options the headings show. All expected amounts follow from the seven
 * seeded entries.
 */
#include "common/desktop/entrysearch.h"
#include "common/ledger/dimreport.h"
#include "common/ledger/dimreportprint.h"
#include "common/ledger/dimreportwindow.h"
#include "common/reportfilters/printsetups.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/txtexportrecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// One posted (or deleted, state 2) entry and its rows; a row is "account,
// debit, credit, currency, debit in currency, credit in currency, VAT code,
// project, country, explanation" as SQL values.
QStringList entry(int headId, int state, const char *date, const char *explanation, const QStringList &rows)
{
    // The entry's own INSERT comes first, then one per row. Values go into the SQL as they are, so
    // the caller doubles an apostrophe, as in O''Brienilt. Date and text are filled in by a single
    // arg call, which keeps a percent sign in one from being taken as a placeholder for the other.
    QStringList out;
    out << QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, KANDE_SELGITUS, PVAL_KOOD) "
        "VALUES (%1, %1, %2, '%3', '%4', 'EUR')")
               .arg(headId)
               .arg(state)
               .arg(QLatin1String(date), QString::fromUtf8(explanation));
    // Row ids are derived from the entry: entry 3 gets 31 and 32. They stay unique while an entry
    // has at most ten rows.
    int rowId = headId * 10;
    // A row supplies the last ten columns as finished SQL. State and date are copied from the
    // entry, so both tables agree on whether it is deleted and when it was posted.
    for (const QString &row : rows)
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, PVAL_KOOD, "
            "KONTO_NR, D_SUM, K_SUM, VAL_KOOD, D_SUM_VAL, K_SUM_VAL, KM_KOOD, PROJEKT_ID, "
            "RIIGI_KOOD, REA_SELGITUS) VALUES (%1, %2, %2, %3, '%4', 'EUR', %5)")
                   .arg(++rowId)
                   .arg(headId)
                   .arg(state)
                   .arg(QLatin1String(date), row);
    return out;
}

// Company DR, reported for January 2024 in euros. KM20 has an opening
// balance of -100 (entry 1), a debit of 30 and a credit of 20 in the
// period; KM0 one credit of 50 paid in dollars. Entry 4 is deleted and
// entry 6 lies after the period; neither may count. KM20 names two rows of
// KM_MAARAD. Country FI has rows whose balances are all zero.
class DimReport : public companytest::CompanySuite<DimReport>
{
public:
    static void makeCompanies()
    {
        QStringList seed = {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('2110', 'Ostjad')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Müük')",
            "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')",
            "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (1, 20, 'Käibemaks 20%', "
            "'KM20', 'EE')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (2, 20, 'Käibemaks 20%', "
            "'KM20', 'EE')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (3, 0, 'Maksuvaba', 'KM0', "
            "'LV')",
            "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (1, 'Projekt A')",
            "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (2, 'Projekt B')",
        };
        // Balances are debit minus credit, so this credit of 100 before the period becomes KM20's
        // opening balance of -100.
        seed << entry(1, 0, "2023-12-15", "Algus",
            { "'1000', 100, 0, 'EUR', 0, 0, NULL, NULL, NULL, NULL",
                "'4000', 0, 100, 'EUR', 0, 0, 'KM20', 1, 'EE', 'Müük'" });
        // The sale is 50 in euros and 60 in dollars. The two amounts differ so that a test can
        // tell which column was read.
        seed << entry(2, 0, "2024-01-10", "Dollarid",
            { "'1000', 50, 0, 'USD', 60, 0, NULL, NULL, NULL, NULL",
                "'4000', 0, 50, 'USD', 0, 60, 'KM0', 2, 'LV', 'Eksport'" });
        // The two rows feed different reports: the debit of 30 belongs to KM20 without a project,
        // the credit of 30 to project 2 without a VAT code.
        seed << entry(3, 0, "2024-01-20", "Ost O''Brienilt",
            { "'2110', 30, 0, 'EUR', 0, 0, 'KM20', NULL, 'EE', 'Arve'",
                "'1000', 0, 30, 'EUR', 0, 0, NULL, 2, NULL, NULL" });
        // 999 occurs nowhere else, so a deleted row that slipped into a sum would be plain to see.
        seed << entry(4, 2, "2024-01-22", "Kustutatud",
            { "'4000', 0, 999, 'EUR', 0, 0, 'KM20', 1, 'EE', NULL",
                "'1000', 999, 0, 'EUR', 0, 0, NULL, NULL, NULL, NULL" });
        seed << entry(5, 0, "2024-01-25", "Müük",
            { "'4000', 0, 20, 'EUR', 0, 0, 'KM20', 1, 'EE', NULL",
                "'1000', 20, 0, 'EUR', 0, 0, NULL, NULL, NULL, NULL" });
        seed << entry(6, 0, "2024-02-10", "Hiljem",
            { "'4000', 0, 7, 'EUR', 0, 0, 'KM20', 1, 'EE', NULL",
                "'1000', 7, 0, 'EUR', 0, 0, NULL, NULL, NULL, NULL" });
        // Debit and credit of 15 cancel out before the period starts. FI therefore has rows but
        // only zero amounts, which is what the hidden zero rows case needs.
        seed << entry(7, 0, "2023-11-01", "Tasaarveldus",
            { "'2110', 15, 0, 'EUR', 0, 0, NULL, NULL, 'FI', NULL",
                "'2110', 0, 15, 'EUR', 0, 0, NULL, NULL, 'FI', NULL" });
        addCompany(
            { QStringLiteral("DR"), QStringLiteral("dr.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
        // Estonia is the one country written to the shared register here; LV is left out on
        // purpose and later expected to have no name. UPDATE OR INSERT keeps a repeated run from
        // adding a second EE.
        commonSql(
            QStringLiteral("UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI) VALUES ('EE', 'Eesti') "
                           "MATCHING (RIIGI_KOOD)"));
    }

protected:
    void SetUp() override
    {
        // The base class must run first, because the global set on the next line borrows the data
        // module from it.
        CompanySuite::SetUp();
        dmTolvarMainData = dm.get();
        // Turns a problem reported by the scripted dialogs into a failure of the running test.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    void TearDown() override
    {
        // An opener set by a test may hold references to that test's local variables, so it must
        // not outlive the test.
        desktop::SetEntryOpener({});
        // The global does not own the module, so it is cleared before the base class tears down.
        dmTolvarMainData = nullptr;
        CompanySuite::TearDown();
    }

    // Returns a module that has not been run yet. Tests change its filters before Execute; one
    // without changes covers January 2024 in euros.
    std::unique_ptr<TdmKMAruanne> report(const QString &kind)
    {
        auto m = std::make_unique<TdmKMAruanne>(nullptr, KMAruanneCaption(kind), kind);
        m->KuupAlg = QDate(2024, 1, 1);
        m->KuupLopp = QDate(2024, 1, 31);
        m->EsitusVal = QStringLiteral("EUR");
        return m;
    }

    // Answers the modal dialogs. A test sets the answer before the call that opens the dialog,
    // since that call does not return until the dialog is closed.
    ui::ScriptedScope boxes;
};

// Each row as "code|A|D|K|P|L" with the amounts in cents.
QStringList balances(db::DataSet &ds, const char *codeField = "PAIS_KOOD")
{
    // Whole cents make the comparison exact: -100.00 becomes -10000, and rounding absorbs
    // floating-point residue. The list is sorted, so row order is not checked. The cursor ends on
    // the first row, so a caller that needs a certain row must locate it again.
    QStringList out;
    const auto cents = [&ds](const char *field) {
        return QString::number(qRound64(ds.FieldByName(QLatin1String(field))->AsFloat() * 100));
    };
    for (ds.First(); !ds.Eof(); ds.Next())
        out << QStringList { ds.FieldByName(QLatin1String(codeField))->AsString().trimmed(), cents("A_SALDO"),
            cents("D_SUM"), cents("K_SUM"), cents("P_SALDO"), cents("L_SALDO") }
                   .join(QLatin1Char('|'));
    out.sort();
    ds.First();
    return out;
}

// Entry rows as "explanation|debit|credit|balance" (empty for null).
QStringList entryRows(db::DataSet &ds)
{
    // Unlike balances, this keeps the dataset's order, because each balance builds on the row
    // before it. Null and zero stay distinct: an opening row gives empty amounts, while a true
    // zero gives 0.
    QStringList out;
    const auto amount = [&ds](const char *field) {
        const db::Field *f = ds.FieldByName(QLatin1String(field));
        return f->IsNull() ? QString() : QString::number(qRound64(f->AsFloat() * 100));
    };
    for (ds.First(); !ds.Eof(); ds.Next())
        out << QStringList { ds.FieldByName(QStringLiteral("REA_SELGITUS"))->AsString(), amount("D_SUM"),
            amount("K_SUM"), amount("SALDO") }
                   .join(QLatin1Char('|'));
    ds.First();
    return out;
}

// Leaves the cursor on the row it finds, which is what makes the detail datasets follow. PAIS_KOOD
// holds the code in every kind of report, whatever the dimension. Blanks around the stored code
// are ignored.
bool locate(db::DataSet &ds, const QString &code)
{
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName(QStringLiteral("PAIS_KOOD"))->AsString().trimmed() == code) return true;
    return false;
}

// Collects the texts page by page in the order they are recorded, so a test can check neighbours
// by position. The report must have been prepared.
QStringList printedTexts(const report::Report &r)
{
    QStringList out;
    for (int i = 0; i < r.PageCount(); ++i)
        for (const report::TextRecord &t : r.Page(i).Texts)
            out << t.Text;
    return out;
}

} // namespace

TEST_F(DimReport, VatCodesBalancesTotalsAndEntryRows)
{
    auto m = report(kmaru::KmAruanne);
    ASSERT_TRUE(m->Execute(false));
    EXPECT_EQ(m->DimColumn, "KM_KOOD");
    EXPECT_EQ(m->ExportTitle, "KM_koodid");
    // In KM20 the opening is -100, the period 30 - 20 = 10 and the closing -100 + 10 = -90. KM0
    // has only the credit of 50, so both its period and closing balance are -50.
    EXPECT_EQ(balances(*m->quAruPais),
        QStringList({ "KM0|0|0|5000|-5000|-5000", "KM20|-10000|3000|2000|1000|-9000" }))
        << "the deleted entry and the one after the period stay out; the doubled name row counts once";
    ASSERT_TRUE(locate(*m->quAruPais, "KM20"));
    EXPECT_EQ(m->quAruPais->FieldByName("NIMI")->AsString(), QString::fromUtf8("Käibemaks 20%"));
    EXPECT_EQ(m->quAruPais->FieldByName("A_SALDO")->Text(), "-100,00");

    // Positive sums and magnitudes of the negative ones.
    EXPECT_DOUBLE_EQ(m->ASPluss, 0);
    EXPECT_DOUBLE_EQ(m->ASMiinus, 100);
    EXPECT_DOUBLE_EQ(m->PSPluss, 10);
    EXPECT_DOUBLE_EQ(m->PSMiinus, 50);
    EXPECT_DOUBLE_EQ(m->LSPluss, 0);
    EXPECT_DOUBLE_EQ(m->LSMiinus, 140);
    EXPECT_DOUBLE_EQ(m->DSum, 30);
    EXPECT_DOUBLE_EQ(m->KSum, 70);

    // The rows of the current head row, after the opening row.
    EXPECT_EQ(entryRows(*m->quKandeRead),
        QStringList({ "Algsaldo|||-10000", "Ost O'Brienilt : Arve|3000|0|-7000", "Müük|0|2000|-9000" }));
    m->quKandeRead->First();
    // REA_TYYP tells the rows apart: 0 is the opening row, 1 an entry row. The balance in currency
    // stays hidden here because currencies are not reported separately.
    EXPECT_EQ(m->quKandeRead->FieldByName("REA_TYYP")->AsInteger(), 0);
    EXPECT_EQ(m->quKandeRead->FieldByName("VAL_KOOD")->AsString().trimmed(), "EUR");
    EXPECT_FALSE(m->quKandeRead->FieldByName("SALDO_VAL")->Visible);
    m->quKandeRead->Next();
    EXPECT_EQ(m->quKandeRead->FieldByName("HEAD_ID")->AsInteger(), 3);
    EXPECT_EQ(m->quKandeRead->FieldByName("REA_TYYP")->AsInteger(), 1);

    // Moving to the other head row re-reads its rows.
    ASSERT_TRUE(locate(*m->quAruPais, "KM0"));
    // No call to refresh is needed: placing the cursor on KM0 is enough to bring in its rows.
    EXPECT_EQ(entryRows(*m->quKandeRead), QStringList({ "Algsaldo|||0", "Dollarid : Eksport|0|5000|-5000" }));
}

TEST_F(DimReport, AccountAndCurrencyBreakdowns)
{
    auto m = report(kmaru::KmAruanne);
    // Both switches are set before Execute. The levels then nest: accounts under the head row,
    // currencies under the account, entry rows under the currency.
    m->KontodEraldi = true;
    m->ValEraldi = true;
    ASSERT_TRUE(m->Execute(false));
    ASSERT_TRUE(locate(*m->quAruPais, "KM20"));
    EXPECT_EQ(balances(*m->quKontod, "KONTO_NR"),
        QStringList({ "2110|0|3000|0|3000|3000", "4000|-10000|0|2000|-2000|-12000" }));
    // Moves off the first account, where balances left the cursor. The currency and entry rows
    // below then cover account 4000 only, without the debit of 30 on account 2110: -100 - 20 =
    // -120.
    ASSERT_TRUE(m->quKontod->Locate("KONTO_NR", QStringLiteral("4000")));
    EXPECT_EQ(m->quKontod->FieldByName("KONTO_NIMI")->AsString(), QString::fromUtf8("Müük"));
    EXPECT_EQ(balances(*m->quValuutad, "VAL_KOOD"), QStringList({ "EUR|-10000|0|2000|-2000|-12000" }));
    EXPECT_EQ(entryRows(*m->quKandeRead), QStringList({ "Algsaldo|||-10000", "Müük|0|2000|-12000" }));

    // The dollar sale: its own-currency amounts beside the euros.
    ASSERT_TRUE(locate(*m->quAruPais, "KM0"));
    // KM0 has rows on account 4000 alone, so locating the head row already settles the account and
    // its single currency.
    ASSERT_EQ(m->quValuutad->RecordCount(), 1);
    EXPECT_EQ(m->quValuutad->FieldByName("VAL_KOOD")->AsString().trimmed(), "USD");
    EXPECT_DOUBLE_EQ(m->quValuutad->FieldByName("K_SUM_VAL")->AsFloat(), 60);
    EXPECT_DOUBLE_EQ(m->quValuutad->FieldByName("L_SALDO_VAL")->AsFloat(), -60);
    // The last row carries the final running balance, in dollars 0 - 60 = -60.
    m->quKandeRead->Last();
    EXPECT_DOUBLE_EQ(m->quKandeRead->FieldByName("SALDO_VAL")->AsFloat(), -60);
    EXPECT_EQ(m->quKandeRead->FieldByName("VAL_KOOD")->AsString().trimmed(), "USD");
    EXPECT_TRUE(m->quKandeRead->FieldByName("SALDO_VAL")->Visible);
}

TEST_F(DimReport, FiltersAndTheOwnDimension)
{
    struct Case {
        const char *what;
        QString kind;
        std::function<void(TdmKMAruanne &)> set;
        QStringList rows;
    };
    // Each case changes one fresh report and lists the rows expected. Project 2 shows a credit of
    // 80, from the sale of 50 and the cash payment of 30; asking for rows without a VAT code
    // leaves just the 30. Up to account 2110, KM20 keeps only its debit of 30, while account 4000
    // alone loses that debit. Blanks around a typed country code do not matter.
    const Case cases[] = {
        { "projects: codes as text, named", kmaru::ProjektiAruanne, [](TdmKMAruanne &) {},
            { "1|-10000|0|2000|-2000|-12000", "2|0|0|8000|-8000|-8000" } },
        { "only the rows without a VAT code", kmaru::ProjektiAruanne,
            [](TdmKMAruanne &m) { m.KmKood = "NULL"; }, { "2|0|0|3000|-3000|-3000" } },
        { "the own dimension's option is dropped", kmaru::ProjektiAruanne,
            [](TdmKMAruanne &m) { m.ProjNull = 1; },
            { "1|-10000|0|2000|-2000|-12000", "2|0|0|8000|-8000|-8000" } },
        { "countries: only rows with a country", kmaru::RiikideAruanne, [](TdmKMAruanne &) {},
            { "EE|-10000|3000|2000|1000|-9000", "FI|0|0|0|0|0", "LV|0|0|5000|-5000|-5000" } },
        { "one country", kmaru::RiikideAruanne, [](TdmKMAruanne &m) { m.RiigiKood = " LV "; },
            { "LV|0|0|5000|-5000|-5000" } },
        { "the own NULL marker is dropped", kmaru::RiikideAruanne,
            [](TdmKMAruanne &m) { m.RiigiKood = "NULL"; },
            { "EE|-10000|3000|2000|1000|-9000", "FI|0|0|0|0|0", "LV|0|0|5000|-5000|-5000" } },
        { "accounts up to a bound start at '0'", kmaru::KmAruanne,
            [](TdmKMAruanne &m) { m.KontoLopp = "2110"; }, { "KM20|0|3000|0|3000|3000" } },
        { "a lower bound alone is one account", kmaru::KmAruanne,
            [](TdmKMAruanne &m) { m.KontoAlg = "4000"; },
            { "KM0|0|0|5000|-5000|-5000", "KM20|-10000|0|2000|-2000|-12000" } },
        { "a project range", kmaru::KmAruanne, [](TdmKMAruanne &m) { m.ProjAlg = 2; },
            { "KM0|0|0|5000|-5000|-5000" } },
        { "rows without a project", kmaru::KmAruanne, [](TdmKMAruanne &m) { m.ProjNull = 1; },
            { "KM20|0|3000|0|3000|3000" } },
        { "one currency", kmaru::KmAruanne, [](TdmKMAruanne &m) { m.ValKood = "USD"; },
            { "KM0|0|0|5000|-5000|-5000" } },
        { "no end date: the start's day only", kmaru::KmAruanne,
            [](TdmKMAruanne &m) {
                // With 20 January as the only day, the sale of 10 January moves into KM0's opening
                // balance and entry 5 of 25 January drops out. KM20 ends at -100 + 30 = -70.
                m.KuupAlg = QDate(2024, 1, 20);
                m.KuupLopp = QDate();
            },
            { "KM0|-5000|0|0|0|-5000", "KM20|-10000|3000|0|3000|-7000" } },
        { "no dates at all: everything", kmaru::KmAruanne,
            [](TdmKMAruanne &m) {
                // Without dates nothing comes before the period, so openings are zero. KM20's
                // credits are 100 + 20 + 7 = 127, now including entry 6, and its balance is 30 -
                // 127 = -97. The deleted entry still stays out.
                m.KuupAlg = QDate();
                m.KuupLopp = QDate();
            },
            { "KM0|0|0|5000|-5000|-5000", "KM20|0|3000|12700|-9700|-9700" } },
        { "hidden zero rows", kmaru::RiikideAruanne, [](TdmKMAruanne &m) { m.PeidaNullid = true; },
            { "EE|-10000|3000|2000|1000|-9000", "LV|0|0|5000|-5000|-5000" } },
    };
    for (const Case &c : cases) {
        auto m = report(c.kind);
        c.set(*m);
        // False means that no rows were found and the head dataset is not open, so it must not be
        // read; an empty list stands for it in the comparison.
        const bool found = m->Execute(false);
        EXPECT_EQ(found ? balances(*m->quAruPais) : QStringList(), c.rows) << c.what;
    }

    auto project = report(kmaru::ProjektiAruanne);
    // A filter on the report's own dimension would contradict the grouping, so Execute resets it
    // in the module itself. The header is built from the same field.
    project->ProjNull = 1;
    ASSERT_TRUE(project->Execute(false));
    EXPECT_EQ(project->ProjNull, 0) << "what the header restates";
    ASSERT_TRUE(locate(*project->quAruPais, "1"));
    EXPECT_EQ(project->quAruPais->FieldByName("NIMI")->AsString(), "Projekt A");
    EXPECT_EQ(entryRows(*project->quKandeRead), QStringList({ "Algsaldo|||-10000", "Müük|0|2000|-12000" }));

    auto countries = report(kmaru::RiikideAruanne);
    ASSERT_TRUE(countries->Execute(false));
    ASSERT_TRUE(locate(*countries->quAruPais, "EE"));
    EXPECT_EQ(countries->quAruPais->FieldByName("NIMI")->Text(), "Eesti");
    ASSERT_TRUE(locate(*countries->quAruPais, "LV"));
    // A missing register row costs only the name: LV keeps its place and its amounts.
    EXPECT_EQ(countries->quAruPais->FieldByName("NIMI")->Text(), "")
        << "a country the register does not know";
}

TEST_F(DimReport, TypedValuesAreBoundNotPasted)
{
    // A quote or SQL in a filter value is a value like any other.
    for (const char *typed : { "40'00", "4000' OR '1'='1", "KM20'--" }) {
        // Pasted into the SQL, the lone quote would break the statement and the OR could widen the
        // filter. As a bound value the text is compared as a whole, matches no account and yields
        // an empty report.
        auto m = report(kmaru::KmAruanne);
        m->KontoAlg = QString::fromUtf8(typed);
        m->MmAlg = QString::fromUtf8(typed);
        EXPECT_FALSE(m->Execute(false)) << typed;
    }
    auto m = report(kmaru::KmAruanne);
    m->EsitusVal = QStringLiteral("EEK");
    ASSERT_TRUE(m->Execute(false));
    ASSERT_TRUE(locate(*m->quAruPais, "KM0"));
    // Amounts are converted at the fixed rate of 15.6466 kroons to the euro: 50 x 15.6466 =
    // 782.33. The tolerance is half a cent.
    EXPECT_NEAR(m->quAruPais->FieldByName("K_SUM")->AsFloat(), 782.33, 0.005) << "50 euros in kroons";
}

TEST_F(DimReport, EmptyReportAndRefresh)
{
    auto m = report(kmaru::KmAruanne);
    m->KuupAlg = QDate(2030, 1, 1);
    m->KuupLopp = QDate(2030, 1, 31);
    m->KmKood = QStringLiteral("KM9");
    // Unforced, a report without rows returns false and leaves its dataset closed.
    EXPECT_FALSE(m->Execute(false));
    EXPECT_FALSE(m->quAruPais->Active());

    // Forced, it stays open empty with zero totals; a refresh reads what
    // was posted meanwhile with the same statements.
    ASSERT_TRUE(m->Execute(true));
    EXPECT_TRUE(m->quAruPais->IsEmpty());
    EXPECT_DOUBLE_EQ(m->KSum, 0);
    companySql(
        QString::fromUtf8("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (9, 9, 'Üheksa', 'KM9')"));
    // The row hangs on entry 1, whose head is dated December 2023, yet it counts in January 2030:
    // the row's own date decides. Id 901 lies clear of the ids that entry hands out.
    companySql(
        QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, PVAL_KOOD, "
                       "KONTO_NR, D_SUM, K_SUM, KM_KOOD) VALUES (901, 1, 1, 0, '2030-01-05', 'EUR', "
                       "'4000', 0, 12.5, 'KM9')"));
    m->KuupAlg = QDate(2000, 1, 1); // no effect after the first run
    m->Refresh();
    // The refresh reads the new credit of 12.50 and also works out the totals again, as KSum
    // shows.
    EXPECT_EQ(balances(*m->quAruPais), QStringList({ "KM9|0|0|1250|-1250|-1250" }));
    EXPECT_DOUBLE_EQ(m->KSum, 12.5);
}

TEST_F(DimReport, WindowShowsFiltersTotalsAndOpensEntries)
{
    // The test gives up its ownership here and goes on using the plain pointer while the window
    // exists. The printout in the later tests gets a pointer to a module that the test still owns.
    auto *data = report(kmaru::LepinguAruanne).release();
    data->LepNull = 1;
    data->KontoAlg = QStringLiteral("1000");
    data->KontoLopp = QStringLiteral("4000");
    data->KmKood = QStringLiteral("NULL");
    data->ObjklAlg = QStringLiteral("A");
    data->ObjklLopp = QStringLiteral("B");
    data->OmakapitAlg = QStringLiteral("NULL");
    data->OmakapitLopp = QStringLiteral("NULL");
    // Forced, because no seeded row has a contract and an unforced run would return without
    // opening anything.
    data->Execute(true);
    TfmKMAruanne window;
    window.SetData(data);
    // Binding the same module a second time must be harmless; all the checks below run after it.
    window.SetData(data);
    // Comes after Execute, which has by then dropped the contract option, so the label reads as if
    // it had never been set.
    window.ShowFilters();
    window.ShowAruanne();
    EXPECT_EQ(window.windowTitle(), "Lepingute aruanne");
    // isHidden is asked because the window has not been shown: isVisible would be false for every
    // grid. Both are hidden because neither breakdown was switched on.
    EXPECT_TRUE(window.grKontod->isHidden());
    EXPECT_TRUE(window.grValuutad->isHidden());
    EXPECT_EQ(window.lbKuupaev->text(), QString::fromUtf8("Kuupäev: 01.01.2024 kuni 31.01.2024"));
    EXPECT_EQ(window.lbKontod->text(), "Kontod: 1000 kuni 4000");
    EXPECT_EQ(window.lbAllkontod->text(), QString::fromUtf8("Allkontod: kõik"));
    EXPECT_EQ(window.lbLeping->text(), QString::fromUtf8("Leping: kõik")) << "the module dropped the option";
    EXPECT_EQ(window.lbKMKood->text(), QString::fromUtf8("KM kood määramata"));
    EXPECT_EQ(window.lbRiik->text(), "");
    EXPECT_EQ(window.lbEsitusVal->text(), "Esitusvaluuta: EUR");
    EXPECT_EQ(window.lbOkklObklTaklEMTAKFilt->text(), QString::fromUtf8("Okkl määramata  Obkl: A kuni B"));
    // ShowFilters writes the text it composes back into the module as well as into the label.
    EXPECT_EQ(data->OkklObklTaklEMTAKFiltText, window.lbOkklObklTaklEMTAKFilt->text());
    EXPECT_EQ(window.lblRRmtpFilt->text(), "");
    EXPECT_EQ(window.lbASKokku->text(), "0,00") << "no contracts: an empty report";

    // State-accounting codes are shown only for a company that keeps them.
    dm->StateAccounting = true;
    // Set after the run, these codes change the heading only; the rows have already been read.
    data->RTehPartKood = QStringLiteral("X1");
    data->RAllikasKood = QStringLiteral("A2");
    window.ShowFilters();
    EXPECT_EQ(data->RRmtpFiltText, "TP: X1  A: A2");
    dm->StateAccounting = false;
}

TEST_F(DimReport, WindowTotalsEntryOpeningPrintAndExport)
{
    auto *data = report(kmaru::KmAruanne).release();
    ASSERT_TRUE(data->Execute(false));
    TfmKMAruanne window;
    window.SetData(data);
    window.ShowFilters();
    window.ShowAruanne();
    // The net is plus less minus: 0 - 100 for the opening balance and 10 - 50 = -40 for the
    // period.
    EXPECT_EQ(window.lbASKokku->text(), "-100,00");
    EXPECT_EQ(window.lbASMiinus->text(), "100,00");
    EXPECT_EQ(window.lbPSKokku->text(), "-40,00");
    EXPECT_EQ(window.lbPSPluss->text(), "10,00");
    EXPECT_EQ(window.lbPSMiinus->text(), "50,00");
    EXPECT_EQ(window.lbLSMiinus->text(), "140,00");
    EXPECT_EQ(window.lbDSum->text(), "30,00");
    EXPECT_EQ(window.lbKSum->text(), "70,00");
    EXPECT_EQ(window.dsKandeRead->dataSet(), data->quKandeRead.get());

    // Each total stands under its balance column of the head rows.
    window.show();
    // Column and label positions are settled only once the window is shown and its pending layout
    // events have been handled.
    QApplication::processEvents();
    QHeaderView *header = window.grAruPais->horizontalHeader();
    for (const auto &[label, field] : { std::pair { window.lbASKokku, "A_SALDO" }, { window.lbKSum, "K_SUM" },
             { window.lbLSMiinus, "L_SALDO" } }) {
        int column = 0;
        // Searches for the column by field name, so the order of columns may change. It relies on
        // the field being one of the grid's columns.
        while (window.dsAruPais->fieldOfColumn(column)->FieldName() != QLatin1String(field))
            ++column;
        // Label and grid have different parents, so both positions are converted to screen
        // coordinates before they are compared.
        EXPECT_EQ(label->mapToGlobal(QPoint(0, 0)).x(),
            window.grAruPais->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0)).x())
            << field;
        EXPECT_EQ(label->width(), header->sectionSize(column)) << field;
    }

    // The opening row opens nothing; an entry row opens its version.
    QList<int> opened;
    desktop::SetEntryOpener([&opened](int headId) { opened << headId; });
    ASSERT_TRUE(locate(*data->quAruPais, "KM20"));
    data->quKandeRead->First();
    // The cursor is on the opening row, which belongs to no entry. The list checked below holds
    // just 3, so this call added nothing.
    window.OpenCurrentEntry();
    data->quKandeRead->Next();
    window.Avakanne1->trigger();
    EXPECT_EQ(opened, QList<int>({ 3 }));

    // Export: the entry rows first, the head rows last under the kind's title.
    testsupport::TxtExportRecorder exporter;
    EXPECT_TRUE(window.PrepareExport(exporter));
    ASSERT_EQ(exporter.DataSetCount(), 2);
    EXPECT_EQ(exporter.DataSetAt(0), data->quKandeRead.get());
    EXPECT_EQ(exporter.DataSetAt(1), data->quAruPais.get());

    // Cancelled print setup: no report.
    boxes->answerModal(ui::mrCancel);
    EXPECT_EQ(window.CreateReport(), nullptr);

    // Every head row with its entry rows, then the totals.
    boxes->answerModal([](QDialog &d) {
        EXPECT_TRUE(qobject_cast<TfmPaevarPrint *>(&d));
        d.accept();
    });
    std::unique_ptr<TfmBaasQReport> printed = window.CreateReport();
    ASSERT_TRUE(printed);
    // Pages and their texts exist only after Prepare.
    printed->QuickRep1->Prepare();
    const QStringList texts = printedTexts(*printed->QuickRep1);
    EXPECT_EQ(printed->QuickRep1->ReportTitle, "KM aruanne");
    EXPECT_TRUE(texts.contains("Esitusvaluuta: EUR"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Kuupäev: 01.01.2024 kuni 31.01.2024")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Käibemaks 20%")));
    EXPECT_TRUE(texts.contains("Maksuvaba"));
    EXPECT_TRUE(texts.contains("Ost O'Brienilt : Arve"));
    EXPECT_TRUE(texts.contains("Dollarid : Eksport"));
    const int total = int(texts.indexOf("Kokku:"));
    // A missing label gives index -1, and the positions counted from it below would be
    // meaningless.
    ASSERT_GE(total, 0);
    EXPECT_EQ(texts.mid(total, 3), QStringList({ "Kokku:", "Pluss saldod:", "Miinus saldod:" }));
    // The net figures follow the three labels in column order: opening, debit, credit, period and
    // closing, where 30 - 70 = -40 and -100 - 40 = -140.
    EXPECT_EQ(texts.mid(total + 3, 5), QStringList({ "-100,00", "30,00", "70,00", "-40,00", "-140,00" }));

    // "Valitud": the head row under the cursor only, in archive print.
    ASSERT_TRUE(locate(*data->quAruPais, "KM0"));
    boxes->answerModal([](QDialog &d) {
        auto &setup = static_cast<TfmPaevarPrint &>(d);
        setup.SetTrykiIndex(1);
        setup.cbArhiiviRtykk->setChecked(true);
        d.accept();
    });
    printed = window.CreateReport();
    ASSERT_TRUE(printed);
    // The one archive checkbox switches on both properties.
    EXPECT_TRUE(printed->ArchivePrint);
    EXPECT_TRUE(printed->StretchExplanations);
    printed->QuickRep1->Prepare();
    const QStringList one = printedTexts(*printed->QuickRep1);
    EXPECT_TRUE(one.contains("Maksuvaba"));
    EXPECT_FALSE(one.contains(QString::fromUtf8("Käibemaks 20%")));
}

TEST_F(DimReport, PrintRepeatsTheFilterOnEveryPageAndNamesItsTotals)
{
    auto m = report(kmaru::KmAruanne);
    ASSERT_TRUE(m->Execute(false));
    TqrKMAruanne print;
    // The printout only borrows the module, which is declared first and so outlives it.
    print.SetData(m.get());
    EXPECT_EQ(print.lbKuupaev->Caption, QString::fromUtf8("Kuupäev: 01.01.2024 kuni 31.01.2024"));
    EXPECT_EQ(print.lbAllkontod->Caption, QString::fromUtf8("Allkontod: kõik"));
    EXPECT_EQ(print.lbKMKood->Caption, "");

    // Net, then plus and the magnitude of minus: opening -100, period +10
    // and -50, closing -140.
    const std::pair<report::Label *, const char *> totals[] = { { print.qrlKokkuA, "-100,00" },
        { print.qrlKokkuPlusA, "0,00" }, { print.qrlKokkuMinusA, "100,00" }, { print.qrlKokkuDeb, "30,00" },
        { print.qrlKokkuKre, "70,00" }, { print.qrlKokkuPer, "-40,00" }, { print.qrlKokkuPlusPer, "10,00" },
        { print.qrlKokkuMinusPer, "50,00" }, { print.qrlKokkuL, "-140,00" }, { print.qrlKokkuPlusL, "0,00" },
        { print.qrlKokkuMinusL, "140,00" } };
    for (const auto &[label, text] : totals)
        EXPECT_EQ(label->Caption, QLatin1String(text)) << label->objectName().toStdString();
    // Each total stands under its column of the head rows.
    for (const auto &[label, field] : { std::pair { print.qrlKokkuA, "A_SALDO" },
             { print.qrlKokkuKre, "K_SUM" }, { print.qrlKokkuMinusL, "L_SALDO" } }) {
        // The text items of the head row band are named after their fields, which is how they are
        // found here.
        const auto *text = print.QRBand2->findChild<report::DBText *>(QLatin1String(field));
        ASSERT_TRUE(text) << field;
        EXPECT_EQ(label->Left, text->Left) << field;
    }

    // Without separate accounts and currencies the entry rows hang under
    // the head rows.
    EXPECT_EQ(print.subKanderead->Master, nullptr);
    EXPECT_EQ(print.subKanderead->DataSet, m->quKandeRead.get());

    // One head row a page: both pages carry the filter and the titles.
    print.QRBand2->ForceNewPage = true;
    print.QuickRep1->Prepare();
    ASSERT_GE(print.QuickRep1->PageCount(), 2);
    for (int i = 0; i < print.QuickRep1->PageCount(); ++i) {
        QStringList page;
        for (const report::TextRecord &t : print.QuickRep1->Page(i).Texts)
            page << t.Text;
        for (const char *text : { "Kuupäev: 01.01.2024 kuni 31.01.2024", "Kontod: kõik", "Valuuta: kõik" })
            EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << "page " << i + 1 << ": " << text;
    }
    const QStringList texts = printedTexts(*print.QuickRep1);
    for (const char *title : { "Kood", "Nimi", "Algsaldo", "Lõppsaldo", "Kuup.", "Allk.", "D. sum.", "Saldo",
             "D. Val.", "K. Val" })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(title))) << title;

    // Binding the same module again leaves the labels as they are; another
    // module replaces them.
    print.lbKuupaev->Caption = QStringLiteral("muudetud");
    print.SetData(m.get());
    EXPECT_EQ(print.lbKuupaev->Caption, "muudetud");
    // A project report of the rows without a VAT code.
    auto other = report(kmaru::ProjektiAruanne);
    other->KmKood = QStringLiteral("NULL");
    other->Execute(true);
    // Counted before the new module is bound, so totals added a second time would show up as a
    // larger number.
    const int summaryItems = int(print.qrbSummary->Items().size());
    print.SetData(other.get());
    EXPECT_EQ(print.lbKMKood->Caption, QString::fromUtf8("KM kood määramata"));
    EXPECT_EQ(print.lbKuupaev->Caption, QString::fromUtf8("Kuupäev: 01.01.2024 kuni 31.01.2024"));
    EXPECT_EQ(int(print.qrbSummary->Items().size()), summaryItems) << "the totals of the first stay behind";
}

TEST_F(DimReport, PrintBreakdownsHangUnderEachOther)
{
    // A band hangs under the nearest level that is switched on: currencies under accounts if there
    // are any, entry rows under the innermost breakdown. With neither, both hang on the head rows
    // directly.
    const struct {
        bool accounts, currencies;
        const char *currencyMaster, *rowMaster; // "" the report's own rows
    } cases[] = {
        { false, false, "", "" },
        { true, false, "sbKontod", "sbKontod" },
        { false, true, "", "sbValuutad" },
        { true, true, "sbKontod", "sbValuutad" },
    };
    // A band without a master gives a null string, which Qt treats as equal to the empty name in
    // the table.
    const auto name = [](const report::Band *band) { return band ? band->objectName() : QString(); };
    for (const auto &c : cases) {
        auto m = report(kmaru::KmAruanne);
        m->KontodEraldi = c.accounts;
        m->ValEraldi = c.currencies;
        ASSERT_TRUE(m->Execute(false));
        TqrKMAruanne print;
        print.SetData(m.get());
        const std::string what = std::to_string(c.accounts) + "/" + std::to_string(c.currencies);
        EXPECT_EQ(print.sbKontod->Master, nullptr) << what;
        EXPECT_EQ(name(print.sbValuutad->Master), QLatin1String(c.currencyMaster)) << what;
        EXPECT_EQ(name(print.subKanderead->Master), QLatin1String(c.rowMaster)) << what;
        // A breakdown that is switched off gets no dataset at all.
        EXPECT_EQ(print.sbKontod->DataSet, c.accounts ? m->quKontod.get() : nullptr) << what;
        EXPECT_EQ(print.sbValuutad->DataSet, c.currencies ? m->quValuutad.get() : nullptr) << what;
        if (!c.currencies) continue;
        // The currency's own amounts under those in euros: the dollar sale.
        print.QuickRep1->Prepare();
        const QStringList texts = printedTexts(*print.QuickRep1);
        // -60,00 can only be the dollar balance of the sale, since its balance in euros is -50,00.
        for (const char *text : { "Lõppsaldo VAL", "USD", "-60,00" })
            EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << what << " " << text;
    }
}
