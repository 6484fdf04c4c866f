#include "dbfixture.h"

#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

using namespace db;

class QueryTest : public dbtest::SuiteDatabaseTest
{
protected:
    void SetUp() override
    {
        m_conn = s_db->connect();
        m_t = std::make_unique<Transaction>(m_conn.get());
        exec(QStringLiteral("delete from DETAIL"));
        exec(QStringLiteral("delete from MASTER"));
        exec(QStringLiteral("delete from T_TYPES"));
        exec(QStringLiteral("delete from T_SHAPE"));
        exec(
            QStringLiteral("insert into T_SHAPE (ID, A, B, C, D) values (1, 'alfa', 5, 1.50, '2026-05-04')"));
        exec(QStringLiteral("insert into MASTER (ID, NAME) values (1, 'Alfa')"));
        exec(QStringLiteral("insert into MASTER (ID, NAME) values (2, 'Beta')"));
        exec(QStringLiteral("insert into DETAIL (ID, MASTER_ID, AMOUNT) values (10, 1, 1.50)"));
        exec(QStringLiteral("insert into DETAIL (ID, MASTER_ID, AMOUNT) values (11, 1, 2.25)"));
        exec(QStringLiteral("insert into DETAIL (ID, MASTER_ID, AMOUNT) values (20, 2, 7)"));
    }
    void TearDown() override
    {
        if (m_t->InTransaction()) m_t->Rollback();
    }
    void exec(const QString &sql)
    {
        SqlStatement s(m_t.get());
        s.setSQL(sql);
        s.ExecQuery();
    }
    QVariant scalar(const QString &sql)
    {
        SqlStatement s(m_t.get());
        s.setSQL(sql);
        s.ExecQuery();
        return s.Eof() ? QVariant() : s.Value(0);
    }
    void masterUpdates(Query &q)
    {
        q.Update.InsertSQL = QStringLiteral("insert into MASTER (ID, NAME) values (:ID, :NAME)");
        q.Update.ModifySQL = QStringLiteral("update MASTER set ID = :ID, NAME = :NAME where ID = :OLD_ID");
        q.Update.DeleteSQL = QStringLiteral("delete from MASTER where ID = :OLD_ID");
    }
    std::unique_ptr<Database> m_conn;
    std::unique_ptr<Transaction> m_t;
};

TEST_F(QueryTest, InsertEditDeleteThroughUpdateStatements)
{
    Query q(m_conn.get(), m_t.get());
    q.SQL = QStringList { QStringLiteral("select ID, NAME"), QStringLiteral("from MASTER"),
        QStringLiteral("order by ID") };
    masterUpdates(q);
    q.Open();
    q.FetchAll();
    EXPECT_EQ(q.RecordCount(), 2);

    q.Append();
    q.FieldByName(QStringLiteral("ID"))->setAsInteger(3);
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Gamma"));
    q.Post();
    EXPECT_EQ(
        scalar(QStringLiteral("select NAME from MASTER where ID = 3")).toString(), QStringLiteral("Gamma"));

    // The key changes too: the old value finds the row.
    ASSERT_EQ(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
    q.Edit();
    q.FieldByName(QStringLiteral("ID"))->setAsInteger(100);
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Gamma uus"));
    q.Post();
    EXPECT_EQ(scalar(QStringLiteral("select NAME from MASTER where ID = 100")).toString(),
        QStringLiteral("Gamma uus"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from MASTER where ID = 3")).toInt(), 0);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->AsInteger(), 100);

    q.First();
    q.Edit();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Alfa uus"));
    q.Post();
    EXPECT_EQ(scalar(QStringLiteral("select NAME from MASTER where ID = 1")).toString(),
        QStringLiteral("Alfa uus"));

    q.Last();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Gamma uus"));
    q.Delete();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from MASTER where ID = 100")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from MASTER")).toInt(), 2);
    EXPECT_EQ(q.RecordCount(), 2);
}

// A post finds its parameters' fields once for a statement's text and the
// fields of an opening: another opening's columns, in another order, or
// another text binds anew.
TEST_F(QueryTest, PostsBindTheFieldsOfEachOpeningAndStatement)
{
    Query q(m_conn.get(), m_t.get());
    masterUpdates(q);
    const auto rename = [&q](const char *name) {
        q.First();
        q.Edit();
        q.FieldByName(QStringLiteral("NAME"))->setAsString(QString::fromUtf8(name));
        q.Post();
    };
    const auto stored
        = [this] { return scalar(QStringLiteral("select NAME from MASTER where ID = 1")).toString(); };
    q.setSQL(QStringLiteral("select ID, NAME from MASTER order by ID"));
    q.Open();
    rename("Üks");
    EXPECT_EQ(stored(), QStringLiteral("Üks"));
    const quint64 generation = q.fieldsGeneration();
    const Field *name = q.FieldByName(QStringLiteral("NAME"));
    // The same columns again: the fields are taken back as they stood, and
    // a field looked up before is the field still.
    q.Close();
    q.Open();
    rename("Kaks");
    EXPECT_EQ(stored(), QStringLiteral("Kaks"));
    EXPECT_EQ(q.fieldsGeneration(), generation);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")), name);
    // The columns swapped: the fields are made anew, which the generation
    // tells.
    q.Close();
    q.setSQL(QStringLiteral("select NAME, ID from MASTER order by ID"));
    q.Open();
    EXPECT_NE(q.fieldsGeneration(), generation);
    rename("Kolm");
    EXPECT_EQ(stored(), QStringLiteral("Kolm"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from MASTER")).toInt(), 2);
    // Another statement on the same opening.
    q.Update.ModifySQL = QStringLiteral("update MASTER set NAME = :NAME || '!' where ID = :OLD_ID");
    rename("Neli");
    EXPECT_EQ(stored(), QStringLiteral("Neli!"));
}

TEST_F(QueryTest, FailingPostLeavesRowAndDatabaseAsTheyWere)
{
    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select ID, NAME from MASTER order by ID"));
    masterUpdates(q);
    int afterPost = 0;
    q.AfterPost = [&](DataSet &) { ++afterPost; };
    q.Open();
    q.Edit();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Beta")); // taken by row 2
    try {
        q.Post();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.gdsCode(), gds::unique_key);
    }
    EXPECT_EQ(afterPost, 0);
    q.Cancel();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Alfa"));
    EXPECT_EQ(
        scalar(QStringLiteral("select NAME from MASTER where ID = 1")).toString(), QStringLiteral("Alfa"));

    // A refresh that fails after the update undoes the update as well, and
    // the edit row keeps what was typed, not what the update gave back.
    q.Update.ModifySQL = QStringLiteral(
        "update MASTER set ID = :ID, NAME = :NAME where ID = :OLD_ID returning upper(NAME) as NAME");
    q.Update.RefreshSQL = QStringLiteral("select NAME, 1/0 as BAD from MASTER where ID = :ID");
    q.Edit();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Alfa 2"));
    EXPECT_THROW(q.Post(), DbError);
    EXPECT_EQ(q.State(), DataSetState::Edit);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Alfa 2"));
    q.Cancel();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Alfa"));
    EXPECT_EQ(
        scalar(QStringLiteral("select NAME from MASTER where ID = 1")).toString(), QStringLiteral("Alfa"));

    // Delete refused by the foreign key of DETAIL.
    try {
        q.Delete();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.gdsCode(), gds::foreign_key);
    }
    q.FetchAll();
    EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(QueryTest, ReturningAndRefreshFillTheNewRow)
{
    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select ID, NAME, upper(NAME) as UPNAME from MASTER order by ID"));
    q.Update.InsertSQL = QStringLiteral(
        "insert into MASTER (ID, NAME) values (gen_id(GEN_TEST, 1) + 1000, :NAME) returning ID");
    q.Update.RefreshSQL = QStringLiteral("select upper(NAME) as UPNAME from MASTER where ID = :ID");
    q.Open();
    q.Append();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("uus"));
    q.Post();
    const int id = q.FieldByName(QStringLiteral("ID"))->AsInteger();
    EXPECT_GT(id, 1000);
    EXPECT_EQ(q.FieldByName(QStringLiteral("UPNAME"))->AsString(), QStringLiteral("UUS"));
    EXPECT_EQ(scalar(QStringLiteral("select NAME from MASTER where ID = %1").arg(id)).toString(),
        QStringLiteral("uus"));

    // An insert that returns what the refresh would is not read again; a
    // modify still is. The refresh here would fail, so a post that ran it
    // would throw.
    q.Update.InsertSQL = QStringLiteral("insert into MASTER (ID, NAME) values (gen_id(GEN_TEST, 1) + 1000, "
                                        ":NAME) returning ID, upper(NAME) as UPNAME");
    q.Update.RefreshSQL = QStringLiteral("select 1/0 as UPNAME from MASTER where ID = :ID");
    q.Update.RefreshInserted = false;
    q.Append();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("neljas"));
    q.Post();
    const int other = q.FieldByName(QStringLiteral("ID"))->AsInteger();
    EXPECT_GT(other, id);
    EXPECT_EQ(q.FieldByName(QStringLiteral("UPNAME"))->AsString(), QStringLiteral("NELJAS"));
    q.Update.ModifySQL = QStringLiteral("update MASTER set NAME = :NAME where ID = :OLD_ID");
    q.Edit();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("viies"));
    EXPECT_THROW(q.Post(), DbError);
    q.Cancel();
    exec(QStringLiteral("delete from MASTER where ID = %1").arg(other));
    q.Update.RefreshInserted = true;
    q.Update.RefreshSQL = QStringLiteral("select upper(NAME) as UPNAME from MASTER where ID = :ID");
    q.Close();
    q.Open();
    q.Locate(QStringLiteral("ID"), id);

    // A modify that returns the stored row takes it back; one that finds no
    // row, which the engine answers with nulls, leaves the row as typed.
    q.Update.RefreshSQL.clear();
    q.Update.ModifySQL = QStringLiteral("update MASTER set NAME = :NAME where ID = :OLD_ID "
                                        "returning ID, upper(NAME) as UPNAME");
    q.Edit();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("teine"));
    q.Post();
    EXPECT_EQ(q.FieldByName(QStringLiteral("UPNAME"))->AsString(), QStringLiteral("TEINE"));
    exec(QStringLiteral("delete from MASTER where ID = %1").arg(id));
    q.Edit();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("kolmas"));
    q.Post();
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->AsInteger(), id);
    EXPECT_EQ(q.FieldByName(QStringLiteral("UPNAME"))->AsString(), QStringLiteral("TEINE"));
}

// Opened empty, the select is not run: the rows it would find stay out
// until a Refresh or the next Open runs it, while the fields are the
// select's and a new row posts as after Open.
TEST_F(QueryTest, OpenEmptyGivesTheFieldsWithoutRows)
{
    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select ID, NAME, upper(NAME) as UPNAME from MASTER order by ID"));
    masterUpdates(q);
    q.Update.RefreshSQL = QStringLiteral("select upper(NAME) as UPNAME from MASTER where ID = :ID");
    q.OpenEmpty();
    ASSERT_TRUE(q.Active());
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.FieldCount(), 3);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->DataType(), FieldType::Integer);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME"))->Size(), 40);

    q.Append();
    q.FieldByName(QStringLiteral("ID"))->setAsInteger(3);
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("gamma"));
    q.Post();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("UPNAME"))->AsString(), QStringLiteral("GAMMA"));
    EXPECT_EQ(
        scalar(QStringLiteral("select NAME from MASTER where ID = 3")).toString(), QStringLiteral("gamma"));

    q.Refresh();
    q.FetchAll();
    EXPECT_EQ(q.RecordCount(), 3);
    q.Close();
    q.OpenEmpty();
    EXPECT_TRUE(q.IsEmpty());
    q.Close();
    q.Open();
    q.FetchAll();
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Alfa"));
}

// The statement's text is kept joined between its changes: each way of
// changing the list in place must reach the next open.
TEST_F(QueryTest, TextChangedInPlaceReachesTheNextOpen)
{
    Query q(m_conn.get(), m_t.get());
    q.SQL = QStringList { QStringLiteral("select NAME from MASTER"), QStringLiteral("where ID = 1") };
    q.Open();
    EXPECT_EQ(q.sqlText(), QStringLiteral("select NAME from MASTER\nwhere ID = 1"));
    const QString first = q.Fields(0)->AsString();
    q.Close();
    q.SQL[1] = QStringLiteral("where ID = 2");
    q.Open();
    EXPECT_NE(q.Fields(0)->AsString(), first);
    q.Close();
    q.SQL.removeLast();
    q.SQL.append(QStringLiteral("where ID = 1"));
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsString(), first);
    q.Close();
    q.SQL.clear();
    q.SQL << QStringLiteral("select count(*) from MASTER");
    EXPECT_EQ(q.sqlText(), QStringLiteral("select count(*) from MASTER"));
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsInteger(), 2);
}

TEST_F(QueryTest, MasterDetailFollowsAndFillsNewRows)
{
    Query master(m_conn.get(), m_t.get());
    master.setSQL(QStringLiteral("select ID, NAME from MASTER order by ID"));
    Query detail(m_conn.get(), m_t.get());
    detail.setSQL(
        QStringLiteral("select ID, MASTER_ID, AMOUNT from DETAIL where MASTER_ID = :ID order by ID"));
    detail.Update.InsertSQL
        = QStringLiteral("insert into DETAIL (ID, MASTER_ID, AMOUNT) values (:ID, :MASTER_ID, :AMOUNT)");
    detail.setMaster(&master);
    master.Open();
    detail.Open();
    detail.FetchAll();
    EXPECT_EQ(detail.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(detail.FieldByName(QStringLiteral("AMOUNT"))->AsFloat(), 1.5);
    master.Next();
    EXPECT_TRUE(detail.Active());
    detail.FetchAll();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(detail.FieldByName(QStringLiteral("AMOUNT"))->AsFloat(), 7.0);

    detail.Append();
    detail.FieldByName(QStringLiteral("ID"))->setAsInteger(21);
    detail.FieldByName(QStringLiteral("MASTER_ID"))
        ->setAsInteger(master.FieldByName(QStringLiteral("ID"))->AsInteger());
    detail.FieldByName(QStringLiteral("AMOUNT"))->setAsFloat(0.05);
    detail.Post();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from DETAIL where MASTER_ID = 2")).toInt(), 2);
    master.First();
    detail.FetchAll();
    EXPECT_EQ(detail.RecordCount(), 2);
    EXPECT_EQ(detail.FieldByName(QStringLiteral("MASTER_ID"))->AsInteger(), 1);
}

TEST_F(QueryTest, NewDetailRowTakesTheMastersValues)
{
    Query master(m_conn.get(), m_t.get());
    master.setSQL(QStringLiteral("select ID as MASTER_ID, NAME from MASTER order by ID"));
    Query detail(m_conn.get(), m_t.get());
    detail.setSQL(QStringLiteral("select ID, MASTER_ID, AMOUNT from DETAIL where MASTER_ID = :MASTER_ID"));
    detail.Update.InsertSQL
        = QStringLiteral("insert into DETAIL (ID, MASTER_ID, AMOUNT) values (:ID, :MASTER_ID, :AMOUNT)");
    detail.setMaster(&master);
    master.Open();
    detail.Open();
    master.Last();
    detail.Insert();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("MASTER_ID"))->AsInteger(), 2);
    detail.FieldByName(QStringLiteral("ID"))->setAsInteger(22);
    detail.Post();
    EXPECT_EQ(scalar(QStringLiteral("select MASTER_ID from DETAIL where ID = 22")).toInt(), 2);
}

TEST_F(QueryTest, BlobFieldsThroughTheDataset)
{
    exec(QStringLiteral("insert into T_TYPES (ID) values (1)"));
    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select ID, M_MEMO, B_BIN from T_TYPES where ID = 1"));
    q.Update.ModifySQL
        = QStringLiteral("update T_TYPES set M_MEMO = :M_MEMO, B_BIN = :B_BIN where ID = :OLD_ID");
    q.Open();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("M_MEMO"))->IsNull());
    const QString text = QString(20000, QChar(0x0161)) + QStringLiteral(" lõpp");
    const QByteArray bytes = QByteArray::fromHex("00ff10fe7f80");
    q.Edit();
    q.FieldByName(QStringLiteral("M_MEMO"))->setAsString(text);
    q.FieldByName(QStringLiteral("B_BIN"))->setAsBytes(bytes);
    q.Post();
    q.Close();
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("M_MEMO"))->AsString(), text);
    EXPECT_EQ(q.FieldByName(QStringLiteral("B_BIN"))->AsBytes(), bytes);
    EXPECT_EQ(q.FieldByName(QStringLiteral("M_MEMO"))->DataType(), FieldType::Memo);
}

TEST_F(QueryTest, ClearErrorsForBadUse)
{
    Query q(m_conn.get(), m_t.get());
    q.Name = QStringLiteral("quTest");
    q.setSQL(QStringLiteral("select ID, NAME from MASTER where ID = :ID"));
    try {
        q.ParamByName(QStringLiteral("NAME"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Parameter NAME not found")))
            << e.message().toStdString();
    }
    q.ParamByName(QStringLiteral("ID")).setAsInteger(1);
    q.Open();
    EXPECT_THROW(q.FieldByName(QStringLiteral("NOPE")), DbError);

    // An update statement that names a field the query lacks.
    q.Update.ModifySQL = QStringLiteral("update MASTER set NAME = :NAME where ID = :OLD_NO_SUCH");
    q.Edit();
    q.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("x"));
    try {
        q.Post();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Field OLD_NO_SUCH not found")))
            << e.message().toStdString();
    }
    q.Cancel();
    // No insert statement: the query cannot insert.
    q.Append();
    q.FieldByName(QStringLiteral("ID"))->setAsInteger(9);
    EXPECT_THROW(q.Post(), DbError);
    q.Cancel();
    q.Close();

    q.setSQL(QStringLiteral("update MASTER set NAME = NAME"));
    EXPECT_THROW(q.Open(), DbError); // returns no rows
    EXPECT_FALSE(q.Active());
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);

    Query noTransaction;
    noTransaction.setSQL(QStringLiteral("select 1 from rdb$database"));
    EXPECT_THROW(noTransaction.Open(), DbError);
    m_conn->DefaultTransaction = m_t.get();
    Query viaDefault(m_conn.get());
    viaDefault.setSQL(QStringLiteral("select 1 as ONE from rdb$database"));
    viaDefault.Open();
    EXPECT_EQ(viaDefault.FieldByName(QStringLiteral("ONE"))->AsInteger(), 1);
}

TEST_F(QueryTest, FetchesOnDemandAndCountsFetchedRows)
{
    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select * from SERIES(1000)"));
    q.Open();
    EXPECT_LT(q.RecordCount(), 1000);
    int n = 0;
    for (q.First(); !q.Eof(); q.Next())
        ++n;
    EXPECT_EQ(n, 1000);
    EXPECT_EQ(q.RecordCount(), 1000);
}

// Sets of one owner go in any order: a set that goes while open closes
// without running its close hooks, which may reach sets already gone; an
// explicit close runs them.
TEST_F(QueryTest, ASetThatGoesClosesWithoutItsCloseHooks)
{
    int hooks = 0;
    {
        Query q(m_conn.get(), m_t.get());
        q.setSQL(QStringLiteral("select ID from MASTER"));
        q.BeforeClose = [&hooks](DataSet &) { ++hooks; };
        q.AfterClose = [&hooks](DataSet &) { ++hooks; };
        q.Open();
        q.Close();
        EXPECT_EQ(hooks, 2);
        q.Open();
    }
    EXPECT_EQ(hooks, 2);
}

// A select naming a column twice gets the second as NAME_1 (and a third as
// NAME_2), whatever the case; opening again keeps each field that keeps its
// name and type, so that what is bound to it stays bound, and makes a new
// one for a column whose type changed. Names outside ASCII follow the same
// rules.
TEST_F(QueryTest, RepeatedNamesAreNumberedAndReopeningKeepsTheFieldsThatStayTheSame)
{
    Query q(m_conn.get(), m_t.get());
    q.setSQL(
        QStringLiteral("select ID, NAME, id, NAME as \"name\", 'x' as NAME_1, 1 as \"Õis\", 2 as \"õIS\" "
                       "from MASTER where ID = 1"));
    q.Open();
    QStringList names;
    for (int i = 0; i < q.FieldCount(); ++i)
        names << q.Fields(i)->FieldName();
    EXPECT_EQ(names,
        QStringList(
            { QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("ID_1"), QStringLiteral("name_1"),
                QStringLiteral("NAME_1_1"), QStringLiteral("Õis"), QStringLiteral("õIS_1") }));
    Field *id = q.FieldByName(QStringLiteral("ID"));
    Field *name = q.FieldByName(QStringLiteral("NAME"));
    Field *second = q.FieldByName(QStringLiteral("ID_1"));

    q.Close();
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID")), id);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")), name);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID_1")), second);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Alfa"));

    q.Close();
    q.setSQL(QStringLiteral("select NAME, CAST(ID AS VARCHAR(5)) as ID from MASTER where ID = 2"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME")), name);
    EXPECT_NE(q.FieldByName(QStringLiteral("ID")), id);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->Index(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID"))->AsString(), QStringLiteral("2"));
}

// An insert takes back every column it wrote, the named ones alone or none,
// and a statement made before for the same columns and another list is not
// the one given.
TEST_F(QueryTest, TableInsertReturnsTheColumnsItIsToTakeBack)
{
    const struct {
        QStringList takeBack;
        const char *returning;
    } cases[] = {
        { { QStringLiteral("*") }, "\nreturning ID, NAME" },
        { { QStringLiteral("name"), QStringLiteral("GONE") }, "\nreturning NAME" },
        { {}, "" },
        { { QStringLiteral("*") }, "\nreturning ID, NAME" },
    };
    for (const auto &c : cases) {
        Query q(m_conn.get(), m_t.get());
        q.setSQL(QStringLiteral("select ID, NAME from MASTER"));
        q.Open();
        SetTableUpdateSql(q, QStringLiteral("MASTER"), { QStringLiteral("ID") }, {}, c.takeBack);
        const qsizetype at = q.Update.InsertSQL.indexOf(QStringLiteral("\nreturning"));
        EXPECT_EQ(at < 0 ? QString() : q.Update.InsertSQL.mid(at), QLatin1String(c.returning))
            << c.takeBack.join(QLatin1Char(',')).toStdString();
    }
    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select ID, NAME from MASTER"));
    q.Open();
    SetTableUpdateSql(q, QStringLiteral("MASTER"), { QStringLiteral("ID") }, {}, true);
    EXPECT_TRUE(q.Update.InsertSQL.endsWith(QStringLiteral("\nreturning ID, NAME")));
}

// The statements follow the columns each opening has, the columns left out
// and the keys, also when the same table was given statements before.
TEST_F(QueryTest, TableStatementsFollowEachOpeningsColumnsAndKeys)
{
    const struct {
        const char *select;
        QStringList keys, notStored;
        const char *modify;
    } cases[] = {
        { "select ID, NAME from MASTER", { QStringLiteral("ID") }, {},
            "update MASTER set\nID = :ID,\nNAME = :NAME\nwhere ID = :OLD_ID" },
        { "select NAME, ID from MASTER", { QStringLiteral("ID") }, {},
            "update MASTER set\nNAME = :NAME,\nID = :ID\nwhere ID = :OLD_ID" },
        { "select ID from MASTER", { QStringLiteral("ID") }, {},
            "update MASTER set\nID = :ID\nwhere ID = :OLD_ID" },
        { "select ID, NAME from MASTER", { QStringLiteral("ID") }, { QStringLiteral("name") },
            "update MASTER set\nID = :ID\nwhere ID = :OLD_ID" },
        { "select ID, NAME from MASTER", { QStringLiteral("NAME") }, {},
            "update MASTER set\nID = :ID,\nNAME = :NAME\nwhere NAME = :OLD_NAME" },
        { "select ID, NAME from MASTER", { QStringLiteral("ID") }, {},
            "update MASTER set\nID = :ID,\nNAME = :NAME\nwhere ID = :OLD_ID" },
    };
    // Each case on a query of its own, then all on one query opened again
    // for each, asked twice, its statements overwritten in between.
    Query shared(m_conn.get(), m_t.get());
    for (Query *one : { static_cast<Query *>(nullptr), &shared }) {
        for (const auto &c : cases) {
            Query own(m_conn.get(), m_t.get());
            Query &q = one ? *one : own;
            q.Close();
            q.setSQL(QLatin1String(c.select));
            q.Open();
            for (int ask = 0; ask < 2; ++ask) {
                SetTableUpdateSql(q, QStringLiteral("MASTER"), c.keys, c.notStored);
                EXPECT_EQ(q.Update.ModifySQL, QLatin1String(c.modify)) << c.select;
                EXPECT_EQ(q.Update.InsertSQL.count(QLatin1Char(':')),
                    q.Update.ModifySQL.count(QLatin1Char(',')) + 1)
                    << c.select;
                q.Update.ModifySQL.clear();
            }
        }
    }
}

// A modify of the changed columns writes those the edit changed and leaves
// the others as the table holds them, also where the row read has fallen
// behind; with nothing changed it still updates the row, whose triggers
// run, and what it takes back reaches the row.
TEST_F(QueryTest, ChangedColumnsModifyWritesOnlyWhatTheEditChanged)
{
    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select ID, A, B, C, D, UPDATES, SEEN from T_SHAPE where ID = 1"));
    q.Open();
    SetTableUpdateSql(q, QStringLiteral("T_SHAPE"), { QStringLiteral("ID") },
        { QStringLiteral("UPDATES"), QStringLiteral("SEEN") }, {}, TableWrites::ChangedColumns);
    const ChangedColumnsModify &made = q.Update.ChangedOnly;
    EXPECT_EQ(made.columns.join(QLatin1Char(',')), QStringLiteral("ID,A,B,C,D"));
    EXPECT_EQ(made.where, QStringLiteral("ID = :OLD_ID"));
    EXPECT_EQ(made.wholeRow, q.Update.ModifySQL);
    q.Update.ChangedOnly = ChangedColumnsOf(QStringLiteral("T_SHAPE"), made.columns, { QStringLiteral("ID") },
        q.Update.ModifySQL, { QStringLiteral("UPDATES"), QStringLiteral("SEEN") });
    const auto stored = [this] {
        return scalar(QStringLiteral("select coalesce(A, '-') || '|' || coalesce(B, '-') || '|' || "
                                     "coalesce(C, '-') || '|' || coalesce(D, '-') || '|' || UPDATES "
                                     "from T_SHAPE where ID = 1"))
            .toString();
    };
    // Another writer's B, which the query's row does not know of.
    exec(QStringLiteral("update T_SHAPE set B = 99 where ID = 1"));
    const struct {
        const char *field;
        QVariant value;
        const char *stored, *seen;
    } cases[] = {
        { "A", QStringLiteral("beeta"), "beeta|99|1.50|2026-05-04|2", "beeta/99" },
        { "A", QStringLiteral("beeta"), "beeta|99|1.50|2026-05-04|3", "beeta/99" },
        { "C", QVariant(), "beeta|99|-|2026-05-04|4", "beeta/99" },
        { "B", 7, "beeta|7|-|2026-05-04|5", "beeta/7" },
        { "D", QDate(2026, 6, 1), "beeta|7|-|2026-06-01|6", "beeta/7" },
    };
    for (const auto &c : cases) {
        q.Edit();
        q.FieldByName(QLatin1String(c.field))->setValue(c.value);
        q.Post();
        EXPECT_EQ(stored(), QLatin1String(c.stored)) << c.field;
        EXPECT_EQ(q.FieldByName(QStringLiteral("SEEN"))->AsString(), QLatin1String(c.seen)) << c.field;
    }
    // A modify the caller gives in place of the whole row's is the one run.
    q.Update.ModifySQL = QStringLiteral("update T_SHAPE set A = upper(:A) where ID = :OLD_ID");
    q.Edit();
    q.FieldByName(QStringLiteral("C"))->setAsFloat(3);
    q.Post();
    EXPECT_EQ(stored(), QStringLiteral("BEETA|7|-|2026-06-01|7"));
}

// Every set of changed columns is its own statement, kept for the next post
// of the same set and bound to the fields of each opening: more sets than
// are kept, over and over and in another column order, each store what
// the edit changed.
TEST_F(QueryTest, EachSetOfChangedColumnsStoresItsOwnColumns)
{
    Query q(m_conn.get(), m_t.get());
    const char *const selects[]
        = { "select ID, A, B, C, D from T_SHAPE", "select D, C, UPDATES, B, A, ID from T_SHAPE" };
    QString a = QStringLiteral("alfa");
    int b = 5, updates = 0;
    double c = 1.5;
    QDate d(2026, 5, 4);
    for (int round = 0; round < 2; ++round) {
        q.setSQL(QLatin1String(selects[round]));
        q.Open();
        SetTableUpdateSql(q, QStringLiteral("T_SHAPE"), { QStringLiteral("ID") },
            { QStringLiteral("UPDATES") }, {}, TableWrites::ChangedColumns);
        for (int set = 1; set < 16; ++set) {
            const int n = round * 100 + set;
            q.Edit();
            if (set & 1) q.FieldByName(QStringLiteral("A"))->setAsString(a = QStringLiteral("a%1").arg(n));
            if (set & 2) q.FieldByName(QStringLiteral("B"))->setAsInteger(b = n);
            if (set & 4) q.FieldByName(QStringLiteral("C"))->setAsFloat(c = n + 0.25);
            if (set & 8) q.FieldByName(QStringLiteral("D"))->setAsDate(d = d.addDays(1));
            q.Post();
            ++updates;
            SqlStatement row(m_t.get());
            row.setSQL(QStringLiteral("select A, B, C, D, UPDATES from T_SHAPE where ID = 1"));
            row.ExecQuery();
            EXPECT_EQ(row.AsString(0), a) << n;
            EXPECT_EQ(row.AsInteger(1), b) << n;
            EXPECT_DOUBLE_EQ(row.AsFloat(2), c) << n;
            EXPECT_EQ(row.AsDate(3), d) << n;
            EXPECT_EQ(row.AsInteger(4), updates) << n;
        }
        q.Close();
    }
}

// An insert of the given columns names those a new row holds a value in and
// every column with a default, so that a row stores what the insert of
// every column stored (a default column left empty stays NULL), and takes
// back what the whole insert would. A view, whose defaults are its
// table's, and an insert the caller gives keep their whole statement.
TEST_F(QueryTest, GivenColumnsInsertStoresWhatTheWholeInsertDid)
{
    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select ID, A, B, C, D, UPDATES, SEEN from T_SHAPE order by ID"));
    q.Open();
    SetTableUpdateSql(q, QStringLiteral("T_SHAPE"), { QStringLiteral("ID") }, {}, { QStringLiteral("SEEN") },
        TableWrites::GivenColumns);
    EXPECT_EQ(q.Update.GivenOnly.defaulted, QStringList { QStringLiteral("UPDATES") });
    EXPECT_EQ(q.Update.GivenOnly.wholeRow, q.Update.InsertSQL);
    const struct {
        int id;
        QVariant a, b, updates;
        const char *stored, *seen;
    } cases[] = {
        { 2, QStringLiteral("x"), QVariant(), QVariant(), "x|-|-|-|-", "x/-" },
        { 3, QVariant(), 4, 7, "-|4|-|-|7", "-/4" },
        { 4, QStringLiteral("y"), 1, QVariant(), "y|1|-|-|-", "y/1" },
        { 5, QStringLiteral("z"), QVariant(), 0, "z|-|-|-|0", "z/-" },
    };
    for (const auto &c : cases) {
        q.Append();
        q.FieldByName(QStringLiteral("ID"))->setAsInteger(c.id);
        q.FieldByName(QStringLiteral("A"))->setValue(c.a);
        q.FieldByName(QStringLiteral("B"))->setValue(c.b);
        q.FieldByName(QStringLiteral("UPDATES"))->setValue(c.updates);
        q.Post();
        EXPECT_EQ(scalar(QStringLiteral("select coalesce(A, '-') || '|' || coalesce(B, '-') || '|' || "
                                        "coalesce(C, '-') || '|' || coalesce(D, '-') || '|' || "
                                        "coalesce(UPDATES, '-') from T_SHAPE where ID = %1")
                             .arg(c.id))
                      .toString(),
            QLatin1String(c.stored))
            << c.id;
        EXPECT_EQ(q.FieldByName(QStringLiteral("SEEN"))->AsString(), QLatin1String(c.seen)) << c.id;
    }
    q.Update.InsertSQL = QStringLiteral("insert into T_SHAPE (ID, A) values (:ID, upper(:A))");
    q.Append();
    q.FieldByName(QStringLiteral("ID"))->setAsInteger(6);
    q.FieldByName(QStringLiteral("A"))->setAsString(QStringLiteral("w"));
    q.Post();
    EXPECT_EQ(scalar(QStringLiteral("select A from T_SHAPE where ID = 6")).toString(), QStringLiteral("W"));

    // A default given to a column on the attachment is read again: the
    // column's NULL is sent, not left to the new default.
    const auto define = [this](const char *ddl) {
        Transaction d(m_conn.get());
        d.StartTransaction();
        SqlStatement s(&d);
        s.setSQL(QLatin1String(ddl));
        s.ExecQuery();
        d.Commit();
    };
    define("alter table T_SHAPE alter column C set default 9");
    q.Close();
    q.Open();
    SetTableUpdateSql(q, QStringLiteral("T_SHAPE"), { QStringLiteral("ID") }, {}, { QStringLiteral("SEEN") },
        TableWrites::GivenColumns);
    q.Append();
    q.FieldByName(QStringLiteral("ID"))->setAsInteger(7);
    q.Post();
    define("alter table T_SHAPE alter column C drop default");
    EXPECT_EQ(q.Update.GivenOnly.defaulted.join(QLatin1Char(',')), QStringLiteral("C,UPDATES"));
    EXPECT_TRUE(scalar(QStringLiteral("select C from T_SHAPE where ID = 7")).isNull());

    Query v(m_conn.get(), m_t.get());
    v.setSQL(QStringLiteral("select ID, A from V_SHAPE"));
    v.Open();
    SetTableUpdateSql(
        v, QStringLiteral("V_SHAPE"), { QStringLiteral("ID") }, {}, {}, TableWrites::GivenColumns);
    EXPECT_TRUE(v.Update.GivenOnly.empty());
}
