/*
 * Checks what the column readers in db::col give for a stored value, a null, a name the set does
 * not have and a set that is closed. The strict readers turn a null into a default but throw
 * db::DbError for a wrong name or a closed set; the optional ones give the default there too, and
 * integerIfRow forgives a missing row but not a wrong name. The memory table tests start on a
 * filled row and reach the null row with Next. The last test puts the strict readers on a live SQL
 * statement inside a transaction.
 */
#include "dbfixture.h"

#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/memtable.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

using db::FieldType;
namespace col = db::col;

namespace
{

// One row with every column set and one with every column null.
struct ColumnReads : ::testing::Test {
    // gtest builds a new fixture object for each test, so a test may edit or close the table
    // without touching the next one.
    db::MemTable t;
    void SetUp() override
    {
        t.Name = QStringLiteral("mtArved");
        t.addField(QStringLiteral("KOOD"), FieldType::String, 10);
        t.addField(QStringLiteral("KOGUS"), FieldType::Integer);
        t.addField(QStringLiteral("SUMMA"), FieldType::Float, 0, 2);
        t.addField(QStringLiteral("KUUPAEV"), FieldType::Date);
        // The columns are declared first; CreateDataSet then leaves the table open, ready for
        // Append.
        t.CreateDataSet();
        t.Append();
        // One blank before and two after, so that a reader which trims differs from one which does
        // not.
        t.FieldByName(QStringLiteral("KOOD"))->setAsString(QStringLiteral(" A1  "));
        t.FieldByName(QStringLiteral("KOGUS"))->setAsInteger(-7);
        t.FieldByName(QStringLiteral("SUMMA"))->setAsFloat(1234.56);
        t.FieldByName(QStringLiteral("KUUPAEV"))->setAsDate(QDate(2026, 2, 28));
        t.Post();
        // Posted without setting a field, which makes the row of nulls.
        t.Append();
        t.Post();
        // The table stands on the null row after the second Post; the tests expect to start on the
        // filled one.
        t.First();
    }
};

TEST_F(ColumnReads, ReadValuesAndNullDefaults)
{
    EXPECT_EQ(col::text(t, "KOOD"), QStringLiteral(" A1  ")); // untrimmed
    EXPECT_EQ(col::trimmed(t, "KOOD"), QStringLiteral("A1"));
    EXPECT_EQ(col::integer(t, "KOGUS"), -7);
    EXPECT_DOUBLE_EQ(col::money(t, "SUMMA"), 1234.56);
    EXPECT_EQ(col::date(t, "KUUPAEV"), QDate(2026, 2, 28));
    EXPECT_EQ(
        col::text(t, QStringLiteral("kood")), QStringLiteral(" A1  ")); // names as the dataset matches them
    EXPECT_FALSE(col::isNull(t, "SUMMA"));

    t.Next();
    // A null column gives a null QString, which is stricter than an empty one.
    EXPECT_TRUE(col::text(t, "KOOD").isNull());
    // The same 0 would come from a stored zero; isNull is what tells the two apart.
    EXPECT_EQ(col::integer(t, "KOGUS"), 0);
    EXPECT_EQ(col::number(t, "SUMMA"), 0.0);
    EXPECT_FALSE(col::date(t, "KUUPAEV").isValid());
    EXPECT_TRUE(col::isNull(t, "KUUPAEV"));
}

TEST_F(ColumnReads, MisspeltNameFailsNamingDatasetAndColumn)
{
    // Wrapping the calls in void functions lets readers with different result types share one
    // loop.
    const std::function<void()> reads[] = {
        [&] { col::text(t, "KOODD"); },
        [&] { col::integer(t, "KOODD"); },
        [&] { col::money(t, "KOODD"); },
        [&] { col::date(t, "KOODD"); },
        [&] { col::isNull(t, "KOODD"); },
    };
    for (const auto &read : reads) {
        try {
            read();
            // ADD_FAILURE records the failure and goes on, so the remaining readers are still
            // tried.
            ADD_FAILURE() << "a misspelt column read as a value";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("mtArved"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("KOODD"))) << e.message().toStdString();
        }
    }
    t.Close();
    // The name is right this time; the closed set alone is the error.
    EXPECT_THROW(col::text(t, "KOOD"), db::DbError); // a closed dataset is no empty row
}

TEST_F(ColumnReads, OptionalReadsTolerateOnlyAnAbsentColumn)
{
    EXPECT_EQ(col::optionalText(t, "KOOD"), QStringLiteral(" A1  "));
    EXPECT_EQ(col::optionalInteger(t, "KOGUS"), -7);
    EXPECT_DOUBLE_EQ(col::optionalNumber(t, "SUMMA"), 1234.56);
    EXPECT_EQ(col::optionalDate(t, "KUUPAEV"), QDate(2026, 2, 28));
    EXPECT_FALSE(col::optionalIsNull(t, "KOOD"));

    EXPECT_TRUE(col::optionalText(t, "PUUDUB").isEmpty());
    EXPECT_EQ(col::optionalInteger(t, "PUUDUB"), 0);
    EXPECT_EQ(col::optionalNumber(t, "PUUDUB"), 0.0);
    EXPECT_FALSE(col::optionalDate(t, "PUUDUB").isValid());
    // A column that is not there counts as null.
    EXPECT_TRUE(col::optionalIsNull(t, "PUUDUB"));
    t.Close();
    // KOOD read as " A1  " before the Close, so the empty text comes from the set being closed.
    EXPECT_TRUE(col::optionalText(t, "KOOD").isEmpty());
}

TEST_F(ColumnReads, AListWithoutARowReadsZeroButAMisspeltNameStillFails)
{
    EXPECT_EQ(col::integerIfRow(&t, "KOGUS"), -7);
    // There is a row here, so the wrong name is looked up and fails.
    EXPECT_THROW(col::integerIfRow(&t, "KOGUSS"), db::DbError);
    EXPECT_EQ(col::integerIfRow(nullptr, "KOGUS"), 0);
    // Open but without rows, the case between a null pointer and a closed set.
    db::MemTable empty;
    empty.addField(QStringLiteral("KOGUS"), FieldType::Integer);
    empty.CreateDataSet();
    EXPECT_EQ(col::integerIfRow(&empty, "KOGUS"), 0);
    t.Close();
    EXPECT_EQ(col::integerIfRow(&t, "KOGUS"), 0);
}

// The fallback stands for every missing value but no stored one, zero included.
TEST_F(ColumnReads, OptionalIntegerWithFallback)
{
    EXPECT_EQ(col::optionalInteger(t, "KOGUS", 3), -7);
    EXPECT_EQ(col::optionalInteger(t, "PUUDUB", 3), 3);
    t.Next();
    EXPECT_EQ(col::optionalInteger(t, "KOGUS", 3), 3); // null
    t.Edit();
    // The null becomes a stored 0, which must win over the fallback 3 below.
    t.FieldByName(QStringLiteral("KOGUS"))->setAsInteger(0);
    t.Post();
    EXPECT_EQ(col::optionalInteger(t, "KOGUS", 3), 0);
    t.Close();
    EXPECT_EQ(col::optionalInteger(t, "KOGUS", 3), 3);
}

class StatementColumnReads : public dbtest::SuiteDatabaseTest
{
};

TEST_F(StatementColumnReads, ReadsNullsAndTheMisspeltName)
{
    auto conn = s_db->connect();
    db::Transaction tr(conn.get());
    db::SqlStatement st(&tr);
    // The char(3) cast pads 'X ' with one more blank, giving "X  ", and TYHI supplies a typed
    // null.
    st.setSQL(
        QStringLiteral("select cast('X ' as char(3)) as KOOD, 42 as KOGUS, cast(12.5 as double precision) "
                       "as SUMMA, date '2026-12-31' as KUUPAEV, cast(null as integer) as TYHI "
                       "from RDB$DATABASE"));
    st.ExecQuery();
    EXPECT_EQ(col::text(st, "KOOD"), QStringLiteral("X  "));
    EXPECT_EQ(col::integer(st, "KOGUS"), 42);
    EXPECT_DOUBLE_EQ(col::money(st, "SUMMA"), 12.5);
    EXPECT_EQ(col::date(st, "KUUPAEV"), QDate(2026, 12, 31));
    EXPECT_EQ(col::integer(st, "TYHI"), 0);
    EXPECT_TRUE(col::text(st, "TYHI").isEmpty());
    try {
        col::number(st, "SUMA");
        ADD_FAILURE() << "a misspelt column read as a value";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'SUMA'"))) << e.message().toStdString();
        // A statement is identified by its SQL text; the table name in the message comes from
        // there.
        EXPECT_TRUE(e.message().contains(QStringLiteral("RDB$DATABASE"))) << e.message().toStdString();
    }
    tr.Rollback();
}

} // namespace
