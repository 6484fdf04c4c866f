// The countries report by sub-account over a small journal: partners of two
// countries on a balance-sheet account, a sales account outside the group,
// entries before, in and after the period and a corrected row.

#include "common/declarations/countriesreport.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace countriesreport_test
{
namespace
{

// One row on an account, dated, debit positive and credit negative.
struct Row {
    // Goes into both the entry's head and its row, so the two dates of one entry cannot differ.
    const char *date;
    const char *account;
    int subAccount;
    double amount;
    // 0 is a row that counts; the one row with 1 must leave every expected figure unchanged.
    int state = 0;
    // Put into the statement without quotes, so the default becomes an SQL null and "7" a number.
    const char *project = "NULL";
};

// At the end of March, account 1210 stands at 500 - 800 = -300 for Alpha, 250.004 for Beta and
// 1499.99 for Gamma. The expected lines of the tests below are these balances after rounding, so a
// changed or added row has to be carried through to them.
const Row kRows[] = {
    { "2026-01-10", "1210", 101, 500 }, // Alpha: debit before the period
    { "2026-03-10", "1210", 101, -800 }, // ... credit in it: asset to liability
    { "2026-02-10", "1210", 102, 0.004, 0, "7" }, // Beta: opening rounds to exactly 0
    { "2026-03-12", "1210", 102, 250, 0, "7" },
    { "2026-03-15", "1210", 103, 1499.99 }, // Gamma: the other country
    { "2026-04-02", "1210", 101, 9999 }, // after the period
    { "2026-03-20", "1210", 101, 7777, 1 }, // corrected, never counts
    { "2026-03-20", "3010", 101, 123 }, // outside the balance-sheet group
};

// The accounts differ in AKG_ID: 1210 is in group 1, which the partners' sub-accounts are tied to,
// and 3010 is in group 0. That difference is what makes the report ignore 3010.
QStringList seed()
{
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Ostjad', 1)"),
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3010', 'Müük', 0)"),
    };
    // Partner id, name, country and sub-account. The sub-account is the link to the journal: a row
    // on 101 belongs to Alpha and through it to DE.
    const char *partners[][4] = {
        { "1", "Alpha GmbH", "DE", "101" },
        { "2", "Beta GmbH", "DE", "102" },
        { "3", "Gamma Oy", "FI", "103" },
    };
    for (const auto &p : partners)
        out << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME, RIIGI_KOOD, TYYP_KOOD) "
                              "VALUES (%1, '%2', '%2', '%3', 1)")
                   .arg(QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]))
            << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, %2)")
                   .arg(QLatin1String(p[0]), QLatin1String(p[3]));
    // Counts from 1 and serves as head id, entry number and row id, so each row gets a head of its
    // own.
    int id = 0;
    for (const Row &r : kRows) {
        ++id;
        out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP) VALUES (%1, %1, '%2')")
                   .arg(id)
                   .arg(QLatin1String(r.date));
        // Each arg() fills the lowest placeholder still open, so the calls have to follow the
        // numbering. The signed amount is split here: -800 gives D_SUM 0 and K_SUM 800. %6 and %7
        // occur twice because the currency sums equal the base sums, everything being in EUR.
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, "
            "ALLKONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, "
            "PROJEKT_ID) VALUES (%1, %1, %2, '%3', '%4', %5, 'EUR', 'EUR', %6, %7, %6, %7, %8)")
                   .arg(id)
                   .arg(r.state)
                   .arg(QLatin1String(r.date), QLatin1String(r.account))
                   .arg(r.subAccount)
                   .arg(r.amount > 0 ? r.amount : 0)
                   .arg(r.amount < 0 ? -r.amount : 0)
                   .arg(QLatin1String(r.project));
    }
    return out;
}

class RiikideAru : public companytest::ProgramSuite<RiikideAru>
{
public:
    // The countries go in through commonSql, apart from the company's own seed, and each has its
    // code as its name.
    static void makeCompanies()
    {
        for (const char *c : { "DE", "FI" })
            commonSql(
                QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('%1', '%1', 1)")
                    .arg(QLatin1String(c)));
        addCompany({ .code = QStringLiteral("RAF"),
            .file = QStringLiteral("raf.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed() });
    }

protected:
    // March 2026 with both accounts, 3010 included so that the list of ignored accounts has
    // something to show. Tests change their own copy.
    static TRiikideAruParams params()
    {
        TRiikideAruParams p;
        p.FPerAlg = QDate(2026, 3, 1);
        p.FPerLopp = QDate(2026, 3, 31);
        p.FEsitusValuuta = QStringLiteral("EUR");
        p.FKontod = QStringLiteral("1210;3010");
        return p;
    }

    // Returns the window itself, because the tables and the parameter list the tests read belong
    // to it. If RunReport throws, the window is destroyed on the way out.
    std::unique_ptr<TfmRiikideAruAllkontoti> run(const TRiikideAruParams &p)
    {
        auto window = std::make_unique<TfmRiikideAruAllkontoti>();
        // The window derives from the parameter struct, so this assigns that base part alone. It
        // must come before RunReport, which takes its period and accounts from there.
        static_cast<TRiikideAruParams &>(*window) = p;
        window->RunReport();
        return window;
    }

    // Every row of a table as "code|...|four amounts", empty amounts empty.
    static QStringList lines(db::DataSet &table, std::initializer_list<const char *> keys)
    {
        QStringList out;
        // The walk leaves the table past its last row. A caller that goes on to read the
        // sub-accounts of a country must first move the country table back to a row.
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList cells;
            for (const char *name : keys)
                cells << table.FieldByName(QLatin1String(name))->AsString();
            for (const char *name : { "VARAD_APA", "VARAD_APL", "KOHUSTUSED_APA", "KOHUSTUSED_APL" }) {
                const db::Field *f = table.FieldByName(QLatin1String(name));
                // Keeps an empty amount apart from a zero, which the tests rely on.
                // QString::number gives six significant digits by default, just enough for
                // 1499.99.
                cells << (f->IsNull() ? QString() : QString::number(f->AsFloat()));
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(RiikideAru, BalancesPerCountryAndSubAccount)
{
    auto window = run(params());
    // DE opens with Alpha's 500 and closes with Beta's 250 as assets and Alpha's 300 as a
    // liability; the two partners are not netted to -50.
    EXPECT_EQ(lines(*window->tamAruanne, { "RIIGI_KOOD" }),
        (QStringList { "DE|500|250|0|300", "FI|0|1499.99|0|0" }));
    // Below: only the current country's sub-accounts.
    window->tamAruanne->First();
    // A sub-account's balance is shown on one side and the other side stays empty, while the
    // country line has 0 there. Beta's opening of 0.004 rounds to 0 and is still shown, on the
    // asset side.
    EXPECT_EQ(lines(*window->tamAruRead, { "ALLKONTO_NR", "PART_NIMI" }),
        (QStringList { "101|Alpha GmbH|500|||300", "102|Beta GmbH|0|250||" }));
    // Moving the country table is enough; the sub-account table follows without a call of its own.
    window->tamAruanne->Next();
    EXPECT_EQ(lines(*window->tamAruRead, { "ALLKONTO_NR" }), (QStringList { "103|0|1499.99||" }));

    const QStringList shown = [&] {
        QStringList out;
        for (int i = 0; i < window->lbAruParams->count(); ++i)
            out << window->lbAruParams->item(i)->text();
        return out;
    }();
    // 3010 is shown twice: among the accounts asked for and among those ignored. The rounding of
    // 0.01 is the default, as params() sets none.
    EXPECT_EQ(shown,
        (QStringList { "Periood: 01.03.2026 - 31.03.2026", "Kontod: 1210;3010", "Ignoreeritud kontod: 3010;",
            "Esitusvaluuta: EUR", "Ümardustäpsus: 0.01" }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Riikide aruanne allkontoti 01.03.2026 - 31.03.2026"));
}

TEST_F(RiikideAru, ProjectSwitchAndRanges)
{
    TRiikideAruParams p = params();
    // Only rows without a project: the filled range is ignored.
    p.FProjNull = true;
    // Taken into account, 7 to 7 would leave Beta's rows alone; the expected result is the
    // opposite, everything but Beta's 250.
    p.FProjAlg = p.FProjLopp = QStringLiteral("7");
    auto window = run(p);
    EXPECT_EQ(
        lines(*window->tamAruanne, { "RIIGI_KOOD" }), (QStringList { "DE|500|0|0|300", "FI|0|1499.99|0|0" }));

    // With the switch off the same range applies. FI then has no rows left and drops out instead
    // of showing a line of zeros.
    p.FProjNull = false;
    window = run(p);
    EXPECT_EQ(lines(*window->tamAruanne, { "RIIGI_KOOD" }), (QStringList { "DE|0|250|0|0" }));

    // A bound that is no number never reaches the statement.
    p.FProjAlg = QStringLiteral("7 OR 1=1");
    // The upper bound is still a plain 7, so a bad lower bound alone must stop the run.
    EXPECT_ANY_THROW(run(p));
}

TEST_F(RiikideAru, OnlyAccountsOutsideTheGroupGiveEmptyGrids)
{
    TRiikideAruParams p = params();
    // The seed has a March entry of 123 on this account, so the empty grid comes from the
    // account's group and not from a lack of entries.
    p.FKontod = QStringLiteral("3010");
    auto window = run(p);
    EXPECT_TRUE(window->tamAruanne->IsEmpty());
    // Position 2 follows the period and the accounts, in the order checked by the first test.
    EXPECT_EQ(window->lbAruParams->item(2)->text(), QStringLiteral("Ignoreeritud kontod: 3010;"));
}

TEST(RiikideAruRound, ThousandsKeepUnitsAndRoundHalfAway)
{
    // The index picks the step: 0 is 0.01, 1 is 1 and 2 is 1000. 1499.99 must become 1000 in a
    // single rounding; going through whole units would give 1500 and then 2000. The negative cases
    // show halves moving away from zero.
    const struct {
        double value;
        int index;
        double expected;
    } cases[] = {
        { 1499.99, 2, 1000 },
        { 1500, 2, 2000 },
        { -1500, 2, -2000 },
        { 2.5, 1, 3 },
        { -2.5, 1, -3 },
        { 0.005, 0, 0.01 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RiikideAruRound(c.value, c.index), c.expected) << c.value << " " << c.index;
}

// Rounded first, then summed: two rows of 600 at "1 000" give a country
// line of 2 000, not the rounded 1 200; a negative balance is a liability.
TEST(RiikideAruFill, CountryLineSumsTheRoundedRows)
{
    // Takes the place of the report's query result, so the filling is tested without a database.
    // The column names are the ones the fill looks up.
    db::MemTable source;
    source.addField(QStringLiteral("RIIGI_KOOD"), db::FieldType::String, 10);
    source.addField(QStringLiteral("ALLKONTO_NR"), db::FieldType::Integer);
    source.addField(QStringLiteral("PART_NIMI"), db::FieldType::String, 163);
    source.addField(QStringLiteral("SALDO_APA"), db::FieldType::Float);
    source.addField(QStringLiteral("SALDO_APL"), db::FieldType::Float);
    source.CreateDataSet();
    // The country is fixed, so however many rows are added they fall into one country line.
    const auto add = [&](int ak, double apa, double apl) {
        source.Append();
        source.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(QStringLiteral("LV"));
        source.FieldByName(QStringLiteral("ALLKONTO_NR"))->setAsInteger(ak);
        source.FieldByName(QStringLiteral("SALDO_APA"))->setAsFloat(apa);
        source.FieldByName(QStringLiteral("SALDO_APL"))->setAsFloat(apl);
        source.Post();
    };
    // The closing -1500 rounds to -2000 and becomes a liability of 2000, while the 400 of the next
    // row rounds to 0 assets. One sub-account can thus open as an asset and close as a liability.
    add(1, 600, -1500);
    add(2, 600, 400);
    auto rows = MakeRiikideAruReadTable();
    auto countries = MakeRiikideAruanneTable();
    // Step index 2 rounds to thousands. The callback supplies the country's name, and its "!"
    // proves that RIIGI_NIMI comes from there and is not a copy of the code.
    FillRiikideAru(
        source, *rows, *countries, 2, [](const QString &code) { return code + QStringLiteral("!"); });
    ASSERT_EQ(countries->RecordCount(), 1);
    countries->First();
    EXPECT_EQ(countries->FieldByName(QStringLiteral("RIIGI_NIMI"))->AsString(), QStringLiteral("LV!"));
    EXPECT_DOUBLE_EQ(countries->FieldByName(QStringLiteral("VARAD_APA"))->AsFloat(), 2000);
    EXPECT_DOUBLE_EQ(countries->FieldByName(QStringLiteral("VARAD_APL"))->AsFloat(), 0);
    EXPECT_DOUBLE_EQ(countries->FieldByName(QStringLiteral("KOHUSTUSED_APL"))->AsFloat(), 2000);
}

TEST_F(RiikideAru, DialogRefusesAReversedPeriodAndMissingAccounts)
{
    TfmRiikideAruAllkParams dialog(nullptr, QStringLiteral("RIIKIDE_ARU_ALLK"), QString());
    dialog.LoadParams(nullptr);
    dialog.edPerAlg->setText(QStringLiteral("31.03.2026"));
    dialog.edPerLopp->setText(QStringLiteral("01.03.2026"));
    dialog.edKontod->setText(QStringLiteral("1210"));
    // The two refusals differ: a reversed period shows a message and returns false, while missing
    // accounts throw.
    EXPECT_FALSE(dialog.CheckParams());
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(
        script().messages().front().text, QStringLiteral("Aruande perioodi lõpp on varasem kui selle algus"));

    // Start and end are now the same day, which is a valid period, so the accounts are all that
    // can stop the next check.
    dialog.edPerLopp->setText(QStringLiteral("31.03.2026"));
    dialog.edKontod->setText(QStringLiteral("  "));
    // The inner catch checks the text and throws again, so that EXPECT_THROW still sees the
    // exception and its type.
    EXPECT_THROW(
        {
            try {
                dialog.CheckParams();
            } catch (const EAppError &e) {
                EXPECT_STREQ(e.what(), "Kontod määramata");
                throw;
            }
        },
        EAppError);

    // Blanks around the accounts are accepted and are gone from what Values() returns.
    dialog.edKontod->setText(QStringLiteral(" 1210 "));
    ASSERT_TRUE(dialog.CheckParams());
    const TRiikideAruParams v = dialog.Values();
    EXPECT_EQ(v.FPerAlg, QDate(2026, 3, 31));
    EXPECT_EQ(v.FKontod, QStringLiteral("1210"));
}

} // namespace
} // namespace countriesreport_test
