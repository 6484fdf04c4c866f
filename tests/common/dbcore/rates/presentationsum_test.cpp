/*
 * Checks the SQL that converts and sums entry rows in a presentation currency, first as text and
 * then by running it. The builders only compose text; the conversion is done by the database
 * functions ESITUS_SUM, ESITUS_SUMD and ROUNDCENT, which the later tests call in a real company
 * database. That database is filled once for the suite with a few currencies, rates and entry
 * rows, and the tests share it. A test that adds rows must therefore remove them again, or the
 * sums of the others would change.
 */
#include "common/dbcore/rates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::executeSql;
using testsupport::selectRows;

TEST(PresentationSumSql, Texts)
{
    // The arguments are SQL expressions and go into the text as they are, so a fixed currency has
    // to bring its own quotes while a column name has none. The last argument decides whether the
    // finished sum is rounded; single rows are not rounded before they are added.
    EXPECT_EQ(BuildPresentationSumSql(QStringLiteral("KANDE_KUUP"), QStringLiteral("PVAL_KOOD"),
                  QStringLiteral("'EUR'"), QStringLiteral("D_SUM"), false),
        QStringLiteral("SUM(ESITUS_SUMD(KANDE_KUUP, PVAL_KOOD, 'EUR', D_SUM))"));
    EXPECT_EQ(BuildPresentationSumSql(QStringLiteral("KANDE_KUUP"), QStringLiteral("PVAL_KOOD"),
                  QStringLiteral("'EUR'"), QStringLiteral("D_SUM"), true),
        QStringLiteral("ROUNDCENT(SUM(ESITUS_SUMD(KANDE_KUUP, PVAL_KOOD, 'EUR', D_SUM)))"));
    // Each side has its own COALESCE, because SUM gives NULL when it finds no values, and NULL on
    // one side would make the whole difference NULL.
    EXPECT_EQ(BuildBalanceDiffSql(QStringLiteral("KANDE_KUUP"), QStringLiteral("PVAL_KOOD"),
                  QStringLiteral("'EUR'"), QStringLiteral("D_SUM"), QStringLiteral("K_SUM")),
        QStringLiteral("ROUNDCENT(COALESCE(SUM(ESITUS_SUMD(KANDE_KUUP, PVAL_KOOD, 'EUR', D_SUM)), 0)-"
                       "COALESCE(SUM(ESITUS_SUMD(KANDE_KUUP, PVAL_KOOD, 'EUR', K_SUM)), 0))"));
    EXPECT_EQ(RoundCentSql(QStringLiteral("A - B")), QStringLiteral("ROUNDCENT(A - B)"));
}

namespace
{

// A company database made from db/ with a few currencies, rates and entry
// rows of a table of the test's own shaped like KANDE_READ.
class CompanyFunctions : public testsupport::DatabaseSuite
{
public:
    // Runs once before the suite's first test. The base class's version is hidden by this one and
    // has to be called first, before databases() is used.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        auto db = databases().connect(testsupport::FreshDatabases::Kind::Company);
        // The dollar has a rate in kroons on 2010-12-31 and one in euros on 2011-01-10, so the
        // tests can ask on both sides of the currency change. T_READ is created here because the
        // next batch fills it.
        for (const char *sql : {
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('SEK', 'kroona')",
                 "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2010-12-31', "
                 "12.5, 1)",
                 "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2011-01-10', "
                 "0.8, 1)",
                 "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('SEK', '2011-01-10', "
                 "10, 100)",
                 "CREATE TABLE T_READ (ID INTEGER, KANDE_KUUP DATE, PVAL_KOOD CHAR(3), D_SUM NUMERIC(18,4), "
                 "K_SUM NUMERIC(18,4))",
             })
            executeSql(*db, QString::fromLatin1(sql));
        // The rows cover a kroon sum, a euro sum with half a cent, a credit side without debit, a
        // rate given for 100 units, and a dollar sum dated between the two dollar rates.
        for (const char *sql : {
                 // 15.6466 kroons are one euro.
                 "INSERT INTO T_READ VALUES (1, '2010-06-01', 'EEK', 156.466, NULL)",
                 "INSERT INTO T_READ VALUES (2, '2011-03-01', 'EUR', 100.005, NULL)",
                 "INSERT INTO T_READ VALUES (3, '2011-03-01', 'USD', NULL, 50)",
                 "INSERT INTO T_READ VALUES (4, '2011-03-01', 'SEK', 1000, 0)",
                 "INSERT INTO T_READ VALUES (5, '2011-01-05', 'USD', 1, NULL)",
             })
            executeSql(*db, QString::fromLatin1(sql));
    }

protected:
    // Gives the first value of the first row. No rows and SQL NULL both come back as an invalid
    // QVariant, which the NULL checks rely on.
    static QVariant Single(const QString &sql)
    {
        auto db = databases().connect(testsupport::FreshDatabases::Kind::Company);
        const auto rows = selectRows(*db, sql);
        return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
    }
};

} // namespace

TEST_F(CompanyFunctions, RoundCentHalfAwayFromZero)
{
    // 1.005 and 0.285 cannot be stored exactly as doubles and lie slightly below the half cent, so
    // multiplying by 100 and rounding would give 1.00 and 0.28. The function has to give 1.01 and
    // 0.29, yet must not lift 2.344999, which really is below the half.
    const struct {
        const char *value;
        double cents;
    } cases[] = {
        { "1.005", 1.01 },
        { "-1.005", -1.01 },
        { "2.344999", 2.34 },
        { "0.285", 0.29 },
        { "-0.004", 0 },
        { "123456789012.345", 123456789012.35 },
        { "7", 7 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(
            Single(QStringLiteral("SELECT ROUNDCENT(CAST(%1 AS DOUBLE PRECISION)) FROM RDB$DATABASE")
                       .arg(QString::fromLatin1(c.value)))
                .toDouble(),
            c.cents)
            << c.value;
    // NULL stays NULL and does not become 0.
    EXPECT_FALSE(Single(QStringLiteral("SELECT ROUNDCENT(NULL) FROM RDB$DATABASE")).isValid());
}

TEST_F(CompanyFunctions, SingleValuesInThePresentationCurrency)
{
    // On 2011-01-05 the dollar still has its kroon rate: 10 * 12.5 = 125 kroons, divided by
    // 15.6466 gives about 7.99 euros. Kronor to dollars go through the euro: 100 kronor are 10
    // euros, and 10 / 0.8 = 12.5 dollars. With equal codes the amount comes back unchanged, even
    // for the unknown XYZ.
    const struct {
        const char *date;
        const char *from;
        const char *to;
        double amount;
        double expected;
    } cases[] = {
        { "2003-01-01", "EUR", "EEK", 1, 15.64664 },
        { "2010-06-01", "EEK", "EUR", 15.6466, 1 },
        { "2011-01-10", "USD", "EUR", 10, 8 },
        { "2011-01-05", "USD", "EUR", 10, 125 / 15.6466 }, // kroon rate carried over
        { "2011-01-10", "SEK", "USD", 100, 10 / 0.8 },
        { "2011-01-10", "EUR", "", 3, 3 }, // empty: the base currency
        { "2010-01-10", "", "EUR", 15.6466, 1 },
        { "2011-01-10", "XYZ", "XYZ", 4, 4 },
    };
    // The amount is written with 17 significant digits, enough to bring a double through the SQL
    // text unchanged.
    for (const auto &c : cases)
        EXPECT_NEAR(Single(QStringLiteral("SELECT ESITUS_SUM(DATE '%1', '%2', '%3', %4) FROM RDB$DATABASE")
                               .arg(QString::fromLatin1(c.date), QString::fromLatin1(c.from),
                                   QString::fromLatin1(c.to))
                               .arg(c.amount, 0, 'g', 17))
                        .toDouble(),
            c.expected, 1e-9)
            << c.date << " " << c.from << " " << c.to;
    // A missing amount gives NULL instead of 0 or an error, so SUM passes over the empty side of
    // an entry row.
    EXPECT_FALSE(
        Single(QStringLiteral("SELECT ESITUS_SUMD(DATE '2011-01-10', 'USD', 'EUR', NULL) FROM RDB$DATABASE"))
            .isValid());
}

TEST_F(CompanyFunctions, SumsAndBalanceOfEntryRows)
{
    const QString date = QStringLiteral("KANDE_KUUP");
    const QString currency = QStringLiteral("PVAL_KOOD");
    const QString sql = QStringLiteral("SELECT ")
        + BuildPresentationSumSql(date, currency, QStringLiteral("'EUR'"), QStringLiteral("D_SUM"), true)
        + QStringLiteral(" AS D_SUM, ")
        + BuildPresentationSumSql(date, currency, QStringLiteral("'EUR'"), QStringLiteral("K_SUM"), false)
        + QStringLiteral(" AS K_SUM, ")
        + BuildBalanceDiffSql(
            date, currency, QStringLiteral("'EUR'"), QStringLiteral("D_SUM"), QStringLiteral("K_SUM"))
        + QStringLiteral(" AS SALDO FROM T_READ");
    auto db = databases().connect(testsupport::FreshDatabases::Kind::Company);
    const auto rows = selectRows(*db, sql);
    ASSERT_EQ(rows.size(), 1);
    // 10 + 100.005 + 100 (1000 kronor) + 1 dollar at the carried kroon rate.
    const double debit = 10 + 100.005 + 100 + 12.5 / 15.6466;
    // The debit side is about 210.8039 before rounding and 210.80 after it. Half cents such as the
    // one in 100.005 count in full until the end.
    EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), std::round(debit * 100) / 100);
    // Credit is 50 dollars at 0.8, which makes 40, plus the 0 of the krona row. This sum was built
    // without rounding, hence the tolerance.
    EXPECT_NEAR(rows[0][1].toDouble(), 40, 1e-9);
    // The balance is rounded once, after the subtraction: 170.8039 becomes 170.80.
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), std::round((debit - 40) * 100) / 100);

    // Only empty sides: a balance of 0, not NULL.
    const auto none = selectRows(*db,
        QStringLiteral("SELECT ")
            + BuildBalanceDiffSql(
                date, currency, QStringLiteral("'EUR'"), QStringLiteral("D_SUM"), QStringLiteral("K_SUM"))
            + QStringLiteral(" FROM T_READ WHERE ID < 0"));
    // An aggregate without GROUP BY returns one row even when the WHERE clause matches none.
    ASSERT_EQ(none.size(), 1);
    EXPECT_DOUBLE_EQ(none[0][0].toDouble(), 0);
    EXPECT_TRUE(none[0][0].isValid());
}

TEST_F(CompanyFunctions, UnknownCurrencyOrMissingRateStopsTheQuery)
{
    auto db = databases().connect(testsupport::FreshDatabases::Kind::Company);
    const QString sum = BuildPresentationSumSql(QStringLiteral("KANDE_KUUP"), QStringLiteral("PVAL_KOOD"),
        QStringLiteral("'EUR'"), QStringLiteral("D_SUM"), true);
    // One bad row is enough to stop the whole sum. The second case uses a known currency on a day
    // before its first rate, 2010-12-31, and gets a message of its own.
    const struct {
        const char *insert;
        const char *message;
    } cases[] = {
        { "INSERT INTO T_READ VALUES (-1, '2011-03-01', 'XYZ', 5, NULL)", "Tundmatu valuuta 'XYZ'" },
        { "INSERT INTO T_READ VALUES (-1, '2010-03-01', 'USD', 5, NULL)", "Valuutal 'USD' puudub kurss" },
    };
    for (const auto &c : cases) {
        executeSql(*db, QString::fromLatin1(c.insert));
        // Stays empty if the query does not fail, and the search for the expected text below then
        // fails the test.
        QString message;
        try {
            selectRows(*db, QStringLiteral("SELECT ") + sum + QStringLiteral(" FROM T_READ"));
        } catch (const db::DbError &e) {
            message = e.message();
        }
        // The row goes before the result is checked and whether or not the query failed; otherwise
        // the second case would still stop at XYZ.
        executeSql(*db, QStringLiteral("DELETE FROM T_READ WHERE ID = -1"));
        EXPECT_NE(message.indexOf(QString::fromUtf8(c.message)), -1) << message.toStdString();
    }
}
