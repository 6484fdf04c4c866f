// The sales-tax report over a small journal: two administrators, a code
// without a rate, turnover without a code, and rows that must not count
// (outside the period, corrected, on another account).

#include "common/declarations/salestax.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QListWidget>
#include <gtest/gtest.h>
#include <limits>

namespace salestax_test
{
namespace
{

// One journal row with a head of its own. There is no opposite row, as the report reads only the
// turnover accounts.
struct Row {
    const char *date;
    const char *account;
    // Pasted into the statement as it stands, so a code brings its own SQL quotes and the word
    // NULL goes without them.
    const char *code; // NULL: none
    double credit; // negative: a debit
    // Rows with 0 count; the single row with 1 stands for a corrected one and must be left out.
    int state = 0;
};

// What remains for March is 700 - 100 = 600 under MA, 300 under MB and 100 without a code, 1000 in
// all. The three rows of 5000 each break one condition, so a wrongly counted one shows up clearly
// in the totals.
const Row kRows[] = {
    { "2026-03-05", "3010", "'MA'", 700 },
    { "2026-03-06", "3010", "'MA'", -100 }, // a refund lowers the turnover
    { "2026-03-07", "3020", "'MB'", 300 }, // a code without a rate
    { "2026-03-08", "3010", "NULL", 100 }, // no code: in the totals only
    { "2026-04-01", "3010", "'MA'", 5000 }, // after the period
    { "2026-03-09", "3010", "'MA'", 5000, 1 }, // corrected
    { "2026-03-09", "4000", "'MA'", 5000 }, // not a turnover account
};

// Writes the administrators before the tax codes that refer to them, and the accounts before the
// journal.
QStringList seed()
{
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO MM_HALDURID (MM_HALDUR_ID, MM_HALDUR_NIMI) VALUES (1, 'Linn A')"),
        QStringLiteral("INSERT INTO MM_HALDURID (MM_HALDUR_ID, MM_HALDUR_NIMI) VALUES (2, 'Vald B')"),
        QStringLiteral("INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_NIMI, MM_MAAR, MM_HALDUR_ID) "
                       "VALUES ('MA', 'A maks', 20, 1)"),
        QStringLiteral("INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_NIMI, MM_MAAR, MM_HALDUR_ID) "
                       "VALUES ('MB', 'B maks', NULL, 2)"),
    };
    // Account 4000 exists in the chart but not in the MYYGIMAKSU_KAIBE_KONTOD filter, so only the
    // filter keeps its row out.
    for (const char *account : { "3010", "3020", "4000" })
        out << QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'Müük', 0)")
                   .arg(QLatin1String(account));
    // Head and row share one number, since every entry has exactly one row.
    int id = 0;
    for (const Row &r : kRows) {
        ++id;
        out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP) VALUES (%1, %1, '%2')")
                   .arg(id)
                   .arg(QLatin1String(r.date));
        // Only one side is filled and neither is negative: a credit of -100 becomes a debit of 100
        // with a credit of 0. Placeholders %5 and %6 stand twice to give the currency sums the
        // same amounts.
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, VAL_KOOD, "
            "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, MM_KOOD) "
            "VALUES (%1, %1, %2, '%3', '%4', 'EUR', 'EUR', %5, %6, %5, %6, %7)")
                   .arg(id)
                   .arg(r.state)
                   .arg(QLatin1String(r.date), QLatin1String(r.account))
                   .arg(r.credit < 0 ? -r.credit : 0)
                   .arg(r.credit > 0 ? r.credit : 0)
                   .arg(QLatin1String(r.code));
    }
    return out;
}

class MyygiMaksud : public companytest::ProgramSuite<MyygiMaksud>
{
public:
    // The filter belongs to chart EE, which the company's row must name too, or the report would
    // not find its turnover accounts.
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                 "VALUES ('MYYGIMAKSU_KAIBE_KONTOD', 'EE', '3010;3020')"));
        addCompany({ .code = QStringLiteral("MMF"),
            .file = QStringLiteral("mmf.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed() });
    }

protected:
    // Sets directly the period and currency that the report needs and runs it without the
    // parameter dialog, which has its own test. The fields must be set before RunReport().
    std::unique_ptr<TfmMyygiMaksudAru> run(const QDate &start, const QDate &end)
    {
        auto window = std::make_unique<TfmMyygiMaksudAru>();
        window->FAlgKuup = start;
        window->FLoppKuup = end;
        window->FEsitusValuuta = QStringLiteral("EUR");
        window->RunReport();
        return window;
    }

    // Gives one text per line in the table's own order, unsorted, so the tests also check the
    // order of the administrators.
    static QStringList lines(db::DataSet &table)
    {
        QStringList out;
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList cells;
            cells << table.FieldByName(QStringLiteral("MM_HALDUR_NIMI"))->AsString();
            for (const char *name : { "KAIVE_KOKKU", "MITTEMAKSUST_KAIVE", "MAKSUST_KAIVE", "MAKSU_SUMMA" })
                cells << QString::number(table.FieldByName(QLatin1String(name))->AsFloat());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Linn A is taxed on 600 at 20 per cent, which is 120, and 1000 - 600 = 400 is not taxable. Vald B
// has 300 under a code without a rate: it still counts as taxable, but the tax is 0.
TEST_F(MyygiMaksud, LinesPerAdministrator)
{
    auto window = run(QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Total 600 + 300 + 100; each line's non-taxable part is the rest.
    EXPECT_EQ(
        lines(*window->tamAruanne), (QStringList { "Linn A|1000|400|600|120", "Vald B|1000|700|300|0" }));
    QStringList shown;
    for (int i = 0; i < window->lbAruParams->count(); ++i)
        shown << window->lbAruParams->item(i)->text();
    EXPECT_EQ(shown,
        (QStringList { "Periood: 01.03.2026 - 31.03.2026", "Kontod: 3010;3020", "Esitusvaluuta: EUR" }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Müügimaksud 01.03.2026 - 31.03.2026"));

    // Without a print form of the declaration nothing is printed.
    EXPECT_FALSE(window->PrintDeclaration(2, QString()));
    // Stops the test when there is no message, because front() on an empty list is undefined. The
    // count of one also shows that the report itself ran without a message.
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages().front().text, QStringLiteral("Trükivorm kirjeldamata !"));
}

// Calls the OK handler directly, so the dialog is never shown and its result tells whether the
// input was accepted.
TEST_F(MyygiMaksud, DialogRefusesAReversedPeriod)
{
    TfmMyygiMaksuAruPar dialog;
    dialog.AruKey = QStringLiteral("MYYGIMAKSUD");
    dialog.edP_KUUP_ALG->setText(QStringLiteral("31.03.2026"));
    dialog.edP_KUUP_LOPP->setText(QStringLiteral("01.03.2026"));
    dialog.btOkClick();
    EXPECT_NE(dialog.result(), int(ui::mrOk));
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages().front().text, QStringLiteral("Perioodi lõpp on varasem kui selle algus"));

    // Only the end is corrected, and the same dialog must then accept it. Start and end are now
    // both 31.03.2026, so a period of one day is valid.
    dialog.edP_KUUP_LOPP->setText(QStringLiteral("31.03.2026"));
    dialog.btOkClick();
    EXPECT_EQ(dialog.result(), int(ui::mrOk));
    EXPECT_EQ(dialog.FLoppKuup, QDate(2026, 3, 31));
}

// Four-decimal fixed point: the product rounded half to even, the hundredth
// truncated toward zero.
TEST(MyygiMaksuSumma, FixedPointRoundingAndTruncation)
{
    // The product is rounded to four decimals first and its hundredth is then cut to four. 0.0333
    // x 3 is 0.0999, whose hundredth 0.000999 becomes 0.0009; rounding down instead of toward zero
    // would make the negative case -0.0010.
    const struct {
        double turnover, rate, tax;
    } cases[] = {
        { 1000, 20, 200 }, { 0.01, 20, 0.002 }, { 0.0333, 3, 0.0009 }, // 0.000999 truncated
        { -0.0333, 3, -0.0009 }, // toward zero
        { 1.9999, 0.5, 0.01 }, // 0.99995 to even is 1.0000
        { 1.9997, 0.5, 0.0099 }, // 0.99985 to even is 0.9998
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(MyygiMaksuSumma(c.turnover, c.rate), c.tax) << c.turnover << " x " << c.rate;
    // A turnover beyond the fixed point is refused, not taxed as a made-up sum.
    for (const double turnover : { 1e15, -1e15, std::numeric_limits<double>::infinity() })
        EXPECT_THROW(MyygiMaksuSumma(turnover, 20), EAppError) << turnover;
}

} // namespace
} // namespace salestax_test
