// The income and social tax return of the form used before 2015: a company
// whose month of 2014 (and of 2010, in kroons) touches each block of the
// declaration, written to a text file and compared whole with the file kept
// beside the tests.

#include "common/declarations/tsdaru.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/apperror.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tsdtext_test
{

constexpr int FormType = 40; // class 0, with descriptions
constexpr int EmptyType = 41; // class 0, no descriptions

QString row(const char *sql)
{
    return QString::fromUtf8(sql);
}

QStringList companySeed()
{
    QStringList out;
    for (const char *account : { "2410", "2420", "2600", "2700", "2800", "2900", "5000", "5010", "5100",
             "5200", "5300", "5400", "5500" })
        out << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                   .arg(QLatin1String(account));
    out << row("INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME, REGNR, RIIGI_KOOD, AADR) "
               "VALUES (1, 'Äri OÜ', 'Äri OÜ', '12345678', 'EE', 'Tänav 1, Tallinn')")
        << row("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (1, 1, 21)")
        << row("INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, OSALUSE_MAAR) "
               "VALUES (1, 1, 1, 25.5)")
        << row("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD, "
               "MUUDAT_JOUST_ALATES) VALUES (1, 1, 'Jüri', 'Õunapuu', '38001010000', '2000-01-01')")
        << row("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (1, 2, 11)")
        << row("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD, "
               "MUUDAT_JOUST_ALATES) VALUES (2, 1, 'Mari', 'Tamm', '49001010000', '2000-01-01')")
        << row("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (2, 2, 12)")
        // The application holds in 2014 only: the person's 2010 lines have no "1".
        << row("INSERT INTO ISIKU_MV_TULU (I_K_ID, ALATES_KUUP) VALUES (1, '2014-01-01')");

    struct Entry {
        const char *day, *account;
        double debit, credit;
        int subAccount; // 0: none
        const char *currency;
    };
    const Entry entries[] = {
        // 2014, in euros
        { "2014-01-15", "5000", 1000, 0, 11, "EUR" },
        { "2014-01-15", "5300", 400, 0, 0, "EUR" },
        { "2014-02-20", "2800", 0, 500, 0, "EUR" },
        { "2014-03-10", "5000", 2000, 0, 11, "EUR" },
        { "2014-03-10", "2410", 100, 0, 11, "EUR" },
        { "2014-03-10", "2420", 50, 0, 11, "EUR" },
        { "2014-03-10", "5010", 300, 0, 11, "EUR" },
        { "2014-03-10", "5100", 790, 0, 0, "EUR" },
        { "2014-03-10", "5200", 79, 0, 0, "EUR" },
        { "2014-03-10", "5300", 600, 0, 0, "EUR" },
        { "2014-03-10", "5400", 158, 0, 0, "EUR" },
        { "2014-03-10", "5500", 237, 0, 0, "EUR" },
        { "2014-03-10", "2600", 0, 1000, 21, "EUR" },
        { "2014-03-10", "2800", 200, 0, 0, "EUR" },
        { "2014-03-20", "2800", 0, 300, 21, "EUR" },
        // One partner on two days: two groups of code 32, each with its cells.
        { "2014-03-20", "2600", 0, 250, 21, "EUR" },
        { "2014-03-10", "2700", 0, 70, 21, "EUR" },
        { "2014-03-10", "2900", 400, 0, 21, "EUR" },
        // Only an income kind of annex 1: the person has lines of code 181 alone.
        { "2014-03-12", "5010", 150, 0, 12, "EUR" },
        // Sub-account 13 belongs to no person.
        { "2014-04-10", "5000", 100, 0, 13, "EUR" },
        // A net benefit of 100 in 2025 and in 2026, when income tax is 22 %.
        { "2025-03-10", "5100", 100, 0, 0, "EUR" },
        { "2026-03-10", "5100", 100, 0, 0, "EUR" },
        // 2010, in kroons
        { "2010-01-15", "5000", 10000, 0, 11, "EEK" },
        { "2010-03-10", "5000", 20000, 0, 11, "EEK" },
        { "2010-03-10", "5100", 7900, 0, 0, "EEK" },
        { "2010-03-10", "5400", 1580, 0, 0, "EEK" },
    };
    int id = 0;
    for (const Entry &e : entries) {
        ++id;
        out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, PARITOLU, "
                              "PVAL_KOOD) VALUES (%1, %1, 0, '%2', 0, '%3')")
                   .arg(id)
                   .arg(QLatin1String(e.day), QLatin1String(e.currency));
        out << QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, "
                              "ALLKONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM) "
                              "VALUES (%1, %1, 0, '%2', '%3', %4, '%5', '%5', %6, %7)")
                   .arg(id)
                   .arg(QLatin1String(e.day), QLatin1String(e.account),
                       e.subAccount ? QString::number(e.subAccount) : QStringLiteral("NULL"),
                       QLatin1String(e.currency))
                   .arg(e.debit)
                   .arg(e.credit);
    }
    return out;
}

QStringList commonSeed()
{
    QStringList out = {
        // Both rates hold from 2001; only the income tax rate in 2000.
        row("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
            "VALUES ('TULUMAKSU_MAAR', '2000-01-01', 0.21)"),
        row("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
            "VALUES ('SOTSMAKSU_MAAR', '2001-01-01', 0.33)"),
        // Rates are stored as fractions, as the payroll formulas read them.
        row("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
            "VALUES ('TULUMAKSU_MAAR', '2025-01-01', 0.22)"),
        // As a database from before fractions may still hold it: 22 for 22 %.
        row("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
            "VALUES ('TULUMAKSU_MAAR', '2026-01-01', 22)"),
        QStringLiteral("INSERT INTO TSD_ARU_TYYP (TSD_ARU_TYYP_ID, TSD_ARU_NIMI, KASUTUSEL_ALATES, "
                       "KASUTUSEL_KUNI, TSD_ARU_KLASS) VALUES (%1, 'TSD enne 2015', '1990-01-01', "
                       "'2014-12-31', 0)")
            .arg(FormType),
        QStringLiteral("INSERT INTO TSD_ARU_TYYP (TSD_ARU_TYYP_ID, TSD_ARU_NIMI, KASUTUSEL_ALATES, "
                       "KASUTUSEL_KUNI, TSD_ARU_KLASS) VALUES (%1, 'TSD tühi', '1990-01-01', "
                       "'2014-12-31', 0)")
            .arg(EmptyType),
        QStringLiteral("INSERT INTO TSD_L1_KOOD (TSD_L1_KOOD_ID, TSD_ARU_TYYP_ID, TULULIIK_KOOD, "
                       "FORMULA_STRING) VALUES (1, %1, '10', '5010')")
            .arg(FormType),
    };
    const std::pair<int, const char *> cells[] = { { 105, "5000" }, { 122, "5000" }, { 124, "2420" },
        { 125, "2410" }, { 134, "5100" }, { 158, "5200" }, { 167, "5300" }, { 179, "5400" }, { 201, "5500" },
        { 221, "2900" }, { 226, "2600" }, { 227, "2700" }, { 228, "2800" } };
    int id = 0;
    for (const auto &[code, accounts] : cells)
        out << QStringLiteral("INSERT INTO TSD_MAIN (TSD_MAIN_ID, TSD_ARU_TYYP_ID, ROW_SYMBOL, "
                              "FORMULA_STRING) VALUES (%1, %2, 'R%3', '%4')")
                   .arg(++id)
                   .arg(FormType)
                   .arg(code)
                   .arg(QLatin1String(accounts));
    return out;
}

class TsdText : public companytest::ProgramSuite<TsdText>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("TT"),
            .file = QStringLiteral("tsdtext.fdb"),
            .row = QStringLiteral("REGNR = '10000001'"),
            .seed = companySeed() });
        for (const QString &sql : commonSeed())
            commonSql(sql);
    }

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp());
        script().setStrict(false);
    }

    std::unique_ptr<TdmTsdAru> run(int type, int year, int month, const char *currency, bool *ok = nullptr)
    {
        auto m = std::make_unique<TdmTsdAru>(*dm);
        m->AruTyypId = type;
        m->Aasta = year;
        m->Kuu = month;
        m->EsitusValuuta = QLatin1String(currency);
        const bool done = m->Calculate();
        if (ok) *ok = done;
        return m;
    }

    rtl::FormatSettingsGuard formats;
};

// The file the program writes for a month, byte for byte: the Baltic code
// page, CRLF line ends, the layout of the year.
TEST_F(TsdText, TheDeclarationFileOfAMonthIsTheKeptOne)
{
    // A workstation that shows a comma and groups digits must not change the file.
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    struct Case {
        int year;
        const char *currency;
        const char *fixture;
    };
    for (const Case &c :
        { Case { 2014, "EUR", "tsd-text-2014-03.txt" }, Case { 2010, "EEK", "tsd-text-2010-03.txt" } }) {
        SCOPED_TRACE(c.fixture);
        bool ok = false;
        auto m = run(FormType, c.year, 3, c.currency, &ok);
        ASSERT_TRUE(ok) << m->Errors.join(QLatin1Char('\n')).toStdString();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tsd.txt"));
        ASSERT_EQ(m->SaveToFile(file), file);
        const QByteArray expected = testsupport::readAll(testsupport::sourceDir()
            + QStringLiteral("/tests/common/declarations/fixtures/") + QLatin1String(c.fixture));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(QString::fromLatin1(testsupport::readAll(file)), QString::fromLatin1(expected));
    }
}

// A file that cannot be written is an error that names it, not a silent
// nothing.
TEST_F(TsdText, AFileThatCannotBeWrittenIsAnError)
{
    bool ok = false;
    auto m = run(FormType, 2014, 3, "EUR", &ok);
    ASSERT_TRUE(ok);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("puudub/tsd.txt"));
    EXPECT_TRUE(testsupport::appErrorOf([&] {
        m->SaveToFile(file);
    }).startsWith(QStringLiteral("Faili '%1' ei saa kirjutada: ").arg(file)));
    EXPECT_FALSE(QFile::exists(file));
}

// The year-to-date amount of what cell 105 describes is cell 162; cell 105
// keeps the month's, and the cells resting on 162 follow it.
TEST_F(TsdText, CellOneSixtyTwoHoldsTheYearToDateOfCellOneHundredFive)
{
    bool ok = false;
    auto m = run(FormType, 2014, 3, "EUR", &ok);
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(m->GetCell(105), 2000);
    EXPECT_DOUBLE_EQ(m->GetCell(162), 3000);
    EXPECT_DOUBLE_EQ(m->GetCell(163), 90);
    EXPECT_DOUBLE_EQ(m->GetCell(168), 3000);
    EXPECT_DOUBLE_EQ(m->GetCell(169), 60);
    EXPECT_DOUBLE_EQ(m->GetCell(170), 60 + 3 * 32);
}

// Cell 228 is the balance step's: the balance before the month plus the
// month's debits. The month's credits to a partner are in the partner's code
// 32 group and in cell 229, never a second time in 228.
TEST_F(TsdText, CellTwoTwentyEightCountsTheMonthsCreditsOnce)
{
    bool ok = false;
    auto m = run(FormType, 2014, 3, "EUR", &ok);
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(m->GetCell(228), -500 + 200);
    EXPECT_DOUBLE_EQ(m->GetCell(229), 300);
    EXPECT_DOUBLE_EQ(m->GetCell(231), -500 + 200 - 300);
    const int group = int(m->Group32Lines.indexOf(QStringLiteral("20.03.2014")));
    ASSERT_GE(group, 0) << m->Group32Lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m->Group32Lines.mid(group + 1, 3),
        QStringList({ QStringLiteral("250.00"), QStringLiteral("0.00"), QStringLiteral("300.00") }));
}

// A net benefit is grossed up by the year's income tax rate r as
// r / (1 - r) of it, and social tax is due on the benefit with its tax:
// 790 at 21 % bears 790 * 21 / 79 = 210 and 1000 * 33 % = 330; 100 at 22 %
// bears 100 * 22 / 78 = 28.205 -> 28.21 and 128.21 * 33 % = 42.309 -> 42.31,
// also where the rate is still stored in percent.
TEST_F(TsdText, ANetBenefitIsGrossedUpByTheYearsIncomeTaxRate)
{
    struct Case {
        int year;
        double benefit, incomeTax, grossed, socialTax;
    };
    for (const Case &c : { Case { 2014, 790, 210, 1000, 330 }, Case { 2025, 100, 28.21, 128.21, 42.31 },
             Case { 2026, 100, 28.21, 128.21, 42.31 } }) {
        SCOPED_TRACE(c.year);
        bool ok = false;
        auto m = run(FormType, c.year, 3, "EUR", &ok);
        ASSERT_TRUE(ok) << m->Errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_DOUBLE_EQ(m->GetCell(154), c.benefit);
        EXPECT_NEAR(m->GetCell(155), c.incomeTax, 1e-9);
        EXPECT_NEAR(m->GetCell(156), c.grossed, 1e-9);
        EXPECT_NEAR(m->GetCell(157), c.socialTax, 1e-9);
    }
}

// The monthly addition of cell 170: 32 a month from 2011, 500 before.
TEST_F(TsdText, CellOneSeventyAddsTheMonthsAllowanceOfTheYear)
{
    struct Case {
        int year, month;
        const char *currency;
        double cell170;
    };
    for (const Case &c : { Case { 2009, 1, "EEK", 500 }, Case { 2010, 12, "EEK", 6000 },
             Case { 2011, 1, "EUR", 32 }, Case { 2014, 7, "EUR", 224 } }) {
        SCOPED_TRACE(c.year * 100 + c.month);
        bool ok = false;
        auto m = run(EmptyType, c.year, c.month, c.currency, &ok);
        ASSERT_TRUE(ok) << m->Errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_DOUBLE_EQ(m->GetCell(170), c.cell170);
    }
}

// A sub-account of the annex without a person stops the run with its error.
TEST_F(TsdText, ASubAccountWithoutAPersonFailsTheRun)
{
    bool ok = true;
    auto m = run(FormType, 2014, 4, "EUR", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(m->Errors, QStringList(QStringLiteral("* Allkonto nr '13' ei ole isikukaardiga seotud")));
    EXPECT_TRUE(m->OutputLines.isEmpty());
}

// A year without a rate stops the run with the rate named; nothing is computed
// with a rate of another year or with none.
TEST_F(TsdText, AMissingTaxRateFailsTheRunAndNamesTheRate)
{
    struct Case {
        int year;
        QStringList errors;
    };
    const Case cases[] = {
        { 2000, { QStringLiteral("VIGA: ei leia aasta 2000 maksumäära SOTSMAKSU_MAAR") } },
        { 1999,
            { QStringLiteral("VIGA: ei leia aasta 1999 maksumäära TULUMAKSU_MAAR"),
                QStringLiteral("VIGA: ei leia aasta 1999 maksumäära SOTSMAKSU_MAAR") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        script().clearShown();
        bool ok = true;
        auto m = run(FormType, c.year, 3, "EEK", &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(m->Errors, c.errors);
        EXPECT_TRUE(m->OutputLines.isEmpty());
        EXPECT_DOUBLE_EQ(m->GetCell(155), 0);
        ASSERT_FALSE(script().texts().isEmpty());
        EXPECT_TRUE(script().texts().last().startsWith(QStringLiteral("TEKKISID VEAD:")));
        for (const QString &error : c.errors)
            EXPECT_TRUE(script().texts().last().contains(error)) << script().texts().last().toStdString();
    }
}

// The line builders: amounts with a point whatever the workstation shows,
// no "-0", the kroon years in whole units; cells outside the form read 0.
TEST_F(TsdText, AmountLinesAndTheCellStore)
{
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    TdmTsdAru m(*dm);
    struct Case {
        const char *format;
        double step, amount;
        const char *text;
    };
    for (const Case &c : { Case { "0.00", 0.01, 1234.5, "1234.50" }, Case { "0.00", 0.01, -3.25, "-3.25" },
             Case { "0.00", 0.01, -0.001, "0.00" }, Case { "0", 1, 1500.4, "1500" },
             Case { "0", 1, -0.4, "0" } }) {
        m.NumberFormat = QLatin1String(c.format);
        m.OutputLines.clear();
        m.AddAmount(nullptr, c.amount);
        EXPECT_EQ(m.OutputLines, QStringList(QLatin1String(c.text))) << c.amount;
    }

    m.NumberFormat = QStringLiteral("0.00");
    m.OutputLines.clear();
    m.AddAmountLine(6, true, nullptr, 0);
    m.AddAmountLine(7, true, nullptr, 12.5);
    m.AddAmountLine(20, false, nullptr, 0);
    EXPECT_EQ(m.OutputLines,
        QStringList({ QStringLiteral("#7"), QStringLiteral("12.50"), QStringLiteral("#20"),
            QStringLiteral("0.00") }));

    m.RoundingStep = 1;
    m.SetCell(102, 10.5);
    m.SetCell(231, -10.5);
    m.SetCell(101, 5);
    m.SetCell(232, 5);
    EXPECT_DOUBLE_EQ(m.GetCell(102), 11);
    EXPECT_DOUBLE_EQ(m.GetCell(231), -11);
    EXPECT_DOUBLE_EQ(m.GetCell(101), 0);
    EXPECT_DOUBLE_EQ(m.GetCell(232), 0);
}

} // namespace tsdtext_test
