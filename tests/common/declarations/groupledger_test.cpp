// The ledger fact files of the group reporting over one small journal of
// January 2018: every file equals its expected file, byte for byte.

#include "common/dbcore/maindata.h"
#include "common/declarations/groupledger.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace groupledger_test
{
namespace
{

// One journal row; a null text stands for NULL.
struct Row {
    const char *date;
    const char *account;
    int subAccount; // 0: none
    const char *costCentre;
    double debit;
    double credit;
    const char *due;
};

const Row kRows[] = {
    // Receivables of partner 1 in cost centre A: undue, due on the period
    // end, due in October (3-6 months), due in 2016, one payment.
    { "2018-01-10", "1210", 101, "A", 100, 0, "2018-02-15" },
    { "2018-01-05", "1210", 101, "A", 200, 0, "2018-01-31" },
    { "2017-09-01", "1210", 101, "A", 300, 0, "2017-10-31" },
    { "2016-05-01", "1210", 101, "A", 50, 0, "2016-06-30" },
    { "2018-01-20", "1210", 101, "A", 0, 20, nullptr },
    // Partner 1 in cost centre B: a row without a due date, due on its date.
    { "2017-12-15", "1210", 101, "B", 40, 0, nullptr },
    // Partner 2: wholly undue without a cost centre, a credit balance in C,
    // a settled balance in D.
    { "2018-01-12", "1210", 102, nullptr, 80, 0, "2018-03-01" },
    { "2018-01-12", "1210", 102, "C", 0, 60, nullptr },
    { "2018-01-12", "1210", 102, "D", 70, 70, nullptr },
    // A sub-account of no partner with a credit balance.
    { "2018-01-12", "1210", 999, "A", 0, 25, nullptr },
    // Payables of partner 1: undue, 0-1 year, 1-5 years, over 5 years, a
    // payment.
    { "2018-01-15", "2110", 101, nullptr, 0, 500, "2018-02-28" },
    { "2017-01-20", "2110", 101, nullptr, 0, 400, "2017-02-01" },
    { "2017-01-01", "2110", 101, nullptr, 0, 300, "2017-01-15" },
    { "2012-05-01", "2110", 101, nullptr, 0, 200, "2012-06-01" },
    { "2018-01-25", "2110", 101, nullptr, 100, 0, nullptr },
    // Costs: A in January, B only in December and settled in January, a
    // row without a cost centre, E without an employee.
    { "2018-01-31", "5000", 0, "A", 1000, 0, nullptr },
    { "2018-01-10", "5000", 0, "A", 0, 100, nullptr },
    { "2017-12-31", "5000", 0, "B", 50, 0, nullptr },
    { "2018-01-10", "5000", 0, "B", 10, 10, nullptr },
    { "2018-01-10", "5000", 0, nullptr, 77, 0, nullptr },
    { "2018-01-10", "5000", 0, "E", 5, 0, nullptr },
    // Sales: January's turnover, and December's that stays out of it.
    { "2018-01-02", "3000", 0, "A", 0, 1234.5, nullptr },
    { "2017-12-02", "3000", 0, "A", 0, 100, nullptr },
    // Provisions: made before the month, more made and some used in it.
    { "2017-12-01", "246", 0, "A", 0, 1000, nullptr },
    { "2018-01-15", "246", 0, "A", 0, 300, nullptr },
    { "2018-01-20", "246", 0, "A", 200, 0, nullptr },
};

QString sqlText(const char *text)
{
    return text ? QStringLiteral("'%1'").arg(QLatin1String(text)) : QStringLiteral("NULL");
}

QStringList seed()
{
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP) VALUES (1, 1, '2018-01-01')"),
    };
    // account, class, sub-account group
    const char *accounts[][3] = { { "1210", "AKT", "1" }, { "2110", "PAS", "1" }, { "246", "PAS", "0" },
        { "3000", "TUL", "0" }, { "5000", "KUL", "0" } };
    for (const auto &a : accounts)
        out << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, AKG_ID) "
                              "VALUES ('%1', 'Konto', '%2', %3)")
                   .arg(QLatin1String(a[0]), QLatin1String(a[1]), QLatin1String(a[2]));
    for (int p : { 1, 2 })
        out << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (%1, 'Partner %1', 1)")
                   .arg(p)
            << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, %2)")
                   .arg(p)
                   .arg(100 + p);
    // Two people in cost centre A, the later card first; a replaced version
    // of an earlier one that no longer counts.
    const char *cards[][3] = { { "7", "1", "0" }, { "3", "1", "0" }, { "1", "1", "1" } };
    for (const auto &c : cards)
        out << QStringLiteral(
            "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, OBJKL_KOOD) "
            "VALUES (%1, %2, %3, 'Ees', 'Pere', 'A')")
                   .arg(QLatin1String(c[0]), QLatin1String(c[1]), QLatin1String(c[2]));
    int id = 0;
    for (const Row &r : kRows)
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, "
            "OBJKL_KOOD, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, RES_KUUP) "
            "VALUES (%1, 1, 0, '%2', '%3', %4, %5, 'EUR', 'EUR', %6, %7, %6, %7, %8)")
                   .arg(++id)
                   .arg(QLatin1String(r.date), QLatin1String(r.account),
                       r.subAccount ? QString::number(r.subAccount) : QStringLiteral("NULL"),
                       sqlText(r.costCentre))
                   .arg(r.debit)
                   .arg(r.credit)
                   .arg(sqlText(r.due));
    // A corrected row never counts.
    out << QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, OBJKL_KOOD, "
        "VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM) VALUES (900, 1, 1, '2018-01-10', '246', 'A', 'EUR', "
        "'EUR', 0, 5000)");
    return out;
}

class GroupLedger : public companytest::ProgramSuite<GroupLedger>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("GL"), .file = QStringLiteral("gl.fdb"), .seed = seed() });
    }

protected:
    void SetUp() override
    {
        ProgramSuite::SetUp();
        tr = std::make_unique<db::Transaction>(&dm->dbFirma);
        facts = std::make_unique<TGroupLedgerFacts>(&dm->dbFirma, tr.get());
        facts->SetMonth(2018, 1);
        facts->DefaultObjKl = QStringLiteral("PEA");
        facts->ReKontod = QStringLiteral("1210");
        facts->PaKontod = QStringLiteral("2110");
        facts->HrKontod = QStringLiteral("5000");
    }
    void TearDown() override
    {
        facts.reset();
        if (tr->Active()) tr->Commit();
        tr.reset();
        ProgramSuite::TearDown();
    }

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    static QByteArray expected(const char *name)
    {
        return testsupport::readAll(testsupport::sourceDir()
            + QStringLiteral("/tests/common/declarations/fixtures/") + QLatin1String(name));
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Transaction> tr;
    std::unique_ptr<TGroupLedgerFacts> facts;
};

TEST_F(GroupLedger, FilesOfAMonthEqualTheirExpectedFiles)
{
    using Writer = int (TGroupLedgerFacts::*)(const QString &);
    const struct {
        Writer write;
        const char *file;
    } cases[] = {
        { &TGroupLedgerFacts::ExportAccountingFacts, "AccountingFacts.csv" },
        { &TGroupLedgerFacts::ExportReceivablesFacts, "ReceivablesFacts.csv" },
        { &TGroupLedgerFacts::ExportPayablesFacts, "PayablesFacts.csv" },
        { &TGroupLedgerFacts::ExportHumanResourcesFacts, "Human_ResoucesFacts.csv" },
        { &TGroupLedgerFacts::ExportProvisionsFacts, "ProvisionsFacts.csv" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const int rows = (facts.get()->*c.write)(path(c.file));
        const QByteArray want = expected(c.file);
        EXPECT_EQ(testsupport::readAll(path(c.file)), want);
        EXPECT_EQ(rows, want.count("\r\n") - 1);
    }
    EXPECT_TRUE(script().messages().empty());
}

TEST_F(GroupLedger, AnEmptyAccountSettingSkipsItsFileWithAMessage)
{
    facts->ReKontod = QStringLiteral("  ");
    facts->HrKontod.clear();
    EXPECT_EQ(facts->ExportReceivablesFacts(path("r.csv")), 0);
    EXPECT_EQ(facts->ExportHumanResourcesFacts(path("h.csv")), 0);
    EXPECT_GT(facts->ExportPayablesFacts(path("p.csv")), 0);
    EXPECT_FALSE(QFile::exists(path("r.csv")));
    EXPECT_FALSE(QFile::exists(path("h.csv")));
    ASSERT_EQ(script().messages().size(), 2u);
    EXPECT_EQ(script().messages()[0].text, QStringLiteral("ReceivablesFacts arvutuskontod määramata"));
    EXPECT_EQ(script().messages()[1].text, QStringLiteral("Human_ResoucesFacts arvutuskontod määramata"));
}

TEST_F(GroupLedger, AMonthWithoutProvisionRowsStillHasItsLine)
{
    facts->SetMonth(2017, 11);
    EXPECT_EQ(facts->ExportProvisionsFacts(path("p.csv")), 1);
    EXPECT_EQ(testsupport::readAll(path("p.csv")),
        QByteArray(
            "\xEF\xBB\xBF"
            "TIME_CUM;CURRENCY;SEGMENT;MEASURE_DETAIL;PRO_Opening;PRO_Allocation;PRO_Demand;PRO_Release;\r\n"
            "11_2017;EUR;;;;;;;\r\n"));
}

// Booked before a day is booked on an earlier day; the database function
// that all report statements share says so at the limit and without a date.
TEST_F(GroupLedger, TransBeforeCountsOnlyEarlierDays)
{
    const QList<QVariantList> got
        = rows(QStringLiteral("SELECT IS_TRANS_BEFORE(10, DATE '2018-01-31', DATE '2018-02-01'),"
                              " IS_TRANS_BEFORE(10, DATE '2018-02-01', DATE '2018-02-01'),"
                              " IS_TRANS_BEFORE(10, NULL, DATE '2018-02-01') FROM RDB$DATABASE"));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][0].toDouble(), 10);
    EXPECT_EQ(got[0][1].toDouble(), 0);
    EXPECT_EQ(got[0][2].toDouble(), 0);
}

TEST(GroupLedgerBuckets, EachSpansTheMonthsOfItsTitle)
{
    const QDate jan2018(2018, 1, 31);
    const auto text = [](const std::vector<TAgeBucket> &buckets) {
        QStringList out;
        for (const TAgeBucket &b : buckets)
            out << b.Start.toString(Qt::ISODate) + QStringLiteral("..") + b.End.toString(Qt::ISODate);
        return out;
    };
    EXPECT_EQ(text(TGroupLedgerFacts::ReceivableBuckets(jan2018)),
        (QStringList { "2017-11-01..2018-01-31", "2017-08-01..2017-10-31", "2017-05-01..2017-07-31",
            "2017-02-01..2017-04-30" }));
    EXPECT_EQ(text(TGroupLedgerFacts::PayableBuckets(jan2018)),
        (QStringList { "2017-02-01..2018-01-31", "2013-02-01..2017-01-31" }));
    // A month end in a leap year.
    EXPECT_EQ(text(TGroupLedgerFacts::ReceivableBuckets(QDate(2020, 5, 31))).at(1),
        QStringLiteral("2019-12-01..2020-02-29"));
}

} // namespace
} // namespace groupledger_test
