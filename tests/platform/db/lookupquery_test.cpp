/*
 * Checks the fields a Query has beyond the columns of its select: one that names a master row
 * through a list on a second connection, and one that a hook computes from the row. Both tests
 * start from the same committed rows, take the first detail row through open, edit, post and
 * refresh, and expect the extra field to follow the field it depends on at each step. The database
 * has no such column, so the update statements must do without it.
 */
#include "dbfixture.h"

#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

using namespace db;

// Detail rows naming their master from a list read over another connection,
// as a company's lists name codes kept in the common database.
class LookupQueryTest : public dbtest::SuiteDatabaseTest
{
protected:
    void SetUp() override
    {
        m_conn = s_db->connect();
        m_listConn = s_db->connect();
        m_t = std::make_unique<Transaction>(m_conn.get());
        m_listT = std::make_unique<Transaction>(m_listConn.get());
        // DETAIL refers to MASTER by a foreign key, so it is emptied first and filled last.
        for (const char *sql :
            { "delete from DETAIL", "delete from MASTER", "insert into MASTER (ID, NAME) values (1, 'Alfa')",
                "insert into MASTER (ID, NAME) values (2, 'Beta')",
                "insert into DETAIL (ID, MASTER_ID, AMOUNT) values (10, 1, 1.50)",
                "insert into DETAIL (ID, MASTER_ID, AMOUNT) values (20, 2, 7)" }) {
            SqlStatement s(m_t.get());
            s.setSQL(QString::fromLatin1(sql));
            s.ExecQuery();
        }
        // The list connection reads in a transaction of its own and sees these rows only once they
        // are committed.
        m_t->Commit();
    }
    void TearDown() override
    {
        // What a test posted is still uncommitted here, so the rollback drops it.
        if (m_t->InTransaction()) m_t->Rollback();
        if (m_listT->InTransaction()) m_listT->Rollback();
    }
    // Members are destroyed in reverse order, so the transactions must stay declared after the
    // connections they were made from.
    std::unique_ptr<Database> m_conn, m_listConn;
    std::unique_ptr<Transaction> m_t, m_listT;
};

TEST_F(LookupQueryTest, NamesComeFromTheOtherConnectionAndFollowAnEditThroughThePost)
{
    Query masters(m_listConn.get(), m_listT.get());
    masters.SQL = QStringList { QStringLiteral("select ID, NAME from MASTER") };
    Query details(m_conn.get(), m_t.get());
    details.SQL = QStringList { QStringLiteral("select ID, MASTER_ID, AMOUNT from DETAIL order by ID") };
    details.Update.ModifySQL = QStringLiteral("update DETAIL set MASTER_ID = :MASTER_ID where ID = :OLD_ID");
    details.Update.RefreshSQL = QStringLiteral("select MASTER_ID from DETAIL where ID = :ID");
    // MASTER_ID of the detail row is matched with ID of the list, and the list's NAME becomes the
    // value.
    details.AddLookupField(QStringLiteral("MASTER_NAME"), QStringLiteral("MASTER_ID"), masters,
        QStringLiteral("ID"), QStringLiteral("NAME"));
    details.Open();
    EXPECT_TRUE(masters.Active()) << "the list opens with the rows that name from it";
    Field *name = details.FieldByName(QStringLiteral("MASTER_NAME"));
    EXPECT_EQ(name->DataType(), FieldType::String);
    EXPECT_EQ(name->Size(), 40);
    EXPECT_EQ(name->AsString(), QStringLiteral("Alfa"));
    details.FetchAll();
    // Rows count from 0, and valueAt leaves the cursor on row 0, so the edit below changes detail
    // 10.
    EXPECT_EQ(details.valueAt(1, name->Index()).toString(), QStringLiteral("Beta"));

    details.Edit();
    details.FieldByName(QStringLiteral("MASTER_ID"))->setValue(2);
    EXPECT_EQ(name->AsString(), QStringLiteral("Beta"));
    details.Post();
    EXPECT_EQ(name->AsString(), QStringLiteral("Beta"));

    // The refresh brings the stored key back; the name is still looked up.
    details.Refresh();
    EXPECT_EQ(name->AsString(), QStringLiteral("Beta"));
    details.Close();
    details.Open();
    EXPECT_EQ(details.FieldByName(QStringLiteral("MASTER_NAME")), name);
    // The cursor is back on detail 10, which the fixture gave master 1; Beta here shows that the
    // post stored key 2.
    EXPECT_EQ(name->AsString(), QStringLiteral("Beta"));
}

// A calculated field is the query's own: the table's statements leave it
// out, and a statement that names it finds no such field.
TEST_F(LookupQueryTest, CalculatedFieldsNeverReachTheStatements)
{
    Query details(m_conn.get(), m_t.get());
    details.SQL = QStringList { QStringLiteral("select ID, MASTER_ID, AMOUNT from DETAIL order by ID") };
    details.AddCalcField(QStringLiteral("TWICE"), FieldType::Float);
    details.OnCalcFields = [](DataSet &d) {
        d.FieldByName(QStringLiteral("TWICE"))
            ->setAsFloat(2 * d.FieldByName(QStringLiteral("AMOUNT"))->AsFloat());
    };
    details.Open();
    // The statements are built from the columns of the open query, so this has to come after Open.
    SetTableUpdateSql(details, QStringLiteral("DETAIL"), { QStringLiteral("ID") }, {});
    EXPECT_FALSE(details.Update.ModifySQL.contains(QStringLiteral("TWICE")))
        << details.Update.ModifySQL.toStdString();
    EXPECT_FALSE(details.Update.InsertSQL.contains(QStringLiteral("TWICE")));
    Field *twice = details.FieldByName(QStringLiteral("TWICE"));
    EXPECT_DOUBLE_EQ(twice->AsFloat(), 3);

    details.Edit();
    details.FieldByName(QStringLiteral("AMOUNT"))->setAsFloat(4);
    // Setting AMOUNT recalculates at once, before any post: 2 * 4 = 8.
    EXPECT_DOUBLE_EQ(twice->AsFloat(), 8);
    details.Post();
    EXPECT_DOUBLE_EQ(twice->AsFloat(), 8);
    details.Refresh();
    EXPECT_DOUBLE_EQ(details.FieldByName(QStringLiteral("AMOUNT"))->AsFloat(), 4);
    EXPECT_DOUBLE_EQ(twice->AsFloat(), 8);

    details.Update.ModifySQL = QStringLiteral("update DETAIL set AMOUNT = :TWICE where ID = :OLD_ID");
    details.Edit();
    details.FieldByName(QStringLiteral("AMOUNT"))->setAsFloat(5);
    EXPECT_THROW(details.Post(), DbError);
    EXPECT_TRUE(details.Editing()) << "the refused post keeps the edit";
    details.Cancel();
    // Cancel brings AMOUNT back from 5 to 4, and TWICE with it from 10 to 8.
    EXPECT_DOUBLE_EQ(twice->AsFloat(), 8);
}
