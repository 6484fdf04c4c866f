/*
 * Runs SQL on a live database through SqlStatement, Query, StoredProc and GenId, and checks the
 * values read back, the errors raised and the bookkeeping of rows and kept statements. Each test
 * works on a connection and a transaction of its own, made on the suite's shared s_db, and a
 * rollback at the end takes back whatever was not committed. The tests lean on that: several count
 * rows in MASTER or expect ADD_ONE to give A + 1. A test that commits therefore has to undo its
 * own changes before it ends.
 */
#include "dbfixture.h"

#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace db;

class StatementTest : public dbtest::SuiteDatabaseTest
{
protected:
    void SetUp() override
    {
        // The connection must come first, as the transaction is built on its raw pointer.
        m_conn = s_db->connect();
        m_t = std::make_unique<Transaction>(m_conn.get());
    }
    void TearDown() override
    {
        // A test may end just after a commit, with no transaction open, so the rollback is asked
        // for only when there is one.
        if (m_t->InTransaction()) m_t->Rollback();
    }
    // Runs one statement that needs no values and no result. The statement lives only for this
    // call, and a DbError passes through to the caller, which the constraint test relies on.
    void exec(const QString &sql)
    {
        SqlStatement s(m_t.get());
        s.setSQL(sql);
        s.ExecQuery();
    }
    // Declared before m_t so that it is destroyed after it: the transaction holds a plain pointer
    // to this connection.
    std::unique_ptr<Database> m_conn;
    std::unique_ptr<Transaction> m_t;
};

TEST_F(StatementTest, TypesAndNullsRoundTrip)
{
    const QDateTime ts(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    const QString memo = QStringLiteral("Rida üks\nRida kaks: õäöü €");
    // 70000 bytes is more than the 65535 that one blob segment can hold, so the value cannot
    // travel in a single segment. The pattern i * 7 runs through all 256 byte values, zero
    // included, so a cut at a zero byte or a piece out of place would show.
    QByteArray bin(70000, '\0');
    for (int i = 0; i < bin.size(); ++i)
        bin[i] = char(i * 7);

    SqlStatement ins(m_t.get());
    ins.setSQL(QStringLiteral(
        "insert into T_TYPES (ID, I_SMALL, I_INT, I_BIG, N_NUM, N_DEC, F_DBL, S_VC, S_CH, D_DATE, D_TIME, "
        "D_TS,\n"
        "  B_BOOL, M_MEMO, B_BIN)\n"
        "values (:ID, :SM, :I, :BIG, :NUM, :DEC, :DBL, :VC, :CH, :D, :TM, :TS, :B, :MEMO, :BIN)"));
    Params &p = ins.params();
    p.ParamByName(QStringLiteral("ID")).setAsInteger(1);
    p.ParamByName(QStringLiteral("SM")).setAsInteger(-32000);
    p.ParamByName(QStringLiteral("I")).setAsInteger(2000000000);
    // Too large for a double to hold exactly: doubles of this size lie 1024 apart, so a detour
    // through floating point would lose the final 1.
    p.ParamByName(QStringLiteral("BIG")).setAsLargeInt(Q_INT64_C(9000000000000000001));
    p.ParamByName(QStringLiteral("NUM")).setAsCurrency(1234567.89);
    // Text with a decimal comma for a numeric column. It must arrive as -0.0001, which is checked
    // below.
    p.ParamByName(QStringLiteral("DEC")).setAsString(QStringLiteral("-0,0001"));
    p.ParamByName(QStringLiteral("DBL")).setAsFloat(3.5e-7);
    p.ParamByName(QStringLiteral("VC")).setAsString(QStringLiteral("Tõnu Šaškov"));
    p.ParamByName(QStringLiteral("CH")).setAsString(QStringLiteral("ab"));
    // Day zero of the server's own date count, so a stored 0 must still read as a real date and
    // not as an empty one.
    p.ParamByName(QStringLiteral("D")).setAsDate(QDate(1858, 11, 17));
    p.ParamByName(QStringLiteral("TM")).setValue(QTime(7, 8, 9, 10));
    p.ParamByName(QStringLiteral("TS")).setAsDateTime(ts);
    p.ParamByName(QStringLiteral("B")).setAsBoolean(true);
    p.ParamByName(QStringLiteral("MEMO")).setAsString(memo);
    p.ParamByName(QStringLiteral("BIN")).setAsBytes(bin);
    ins.ExecQuery();
    // The same statement again with every value NULL but the key.
    p.clearValues();
    // clearValues has emptied the whole set, the key included, so the key is set again. The
    // reference p still belongs to ins after its run.
    p.ParamByName(QStringLiteral("ID")).setAsInteger(2);
    ins.ExecQuery();

    SqlStatement s(m_t.get());
    s.setSQL(QStringLiteral("select * from T_TYPES where ID in (1, 2) order by ID"));
    s.ExecQuery();
    ASSERT_FALSE(s.Eof());
    EXPECT_EQ(s.AsInteger(QStringLiteral("I_SMALL")), -32000);
    EXPECT_EQ(s.AsInteger(QStringLiteral("I_INT")), 2000000000);
    EXPECT_EQ(s.AsLargeInt(QStringLiteral("I_BIG")), Q_INT64_C(9000000000000000001));
    EXPECT_DOUBLE_EQ(s.AsFloat(QStringLiteral("N_NUM")), 1234567.89);
    EXPECT_DOUBLE_EQ(s.AsFloat(QStringLiteral("N_DEC")), -0.0001);
    EXPECT_DOUBLE_EQ(s.AsFloat(QStringLiteral("F_DBL")), 3.5e-7);
    EXPECT_EQ(s.AsString(QStringLiteral("S_VC")), QStringLiteral("Tõnu Šaškov"));
    EXPECT_EQ(s.AsString(QStringLiteral("S_CH")), QStringLiteral("ab   ")); // CHAR keeps its padding
    EXPECT_EQ(s.AsDate(QStringLiteral("D_DATE")), QDate(1858, 11, 17));
    EXPECT_EQ(s.Value(QStringLiteral("D_TIME")).toTime(), QTime(7, 8, 9, 10));
    EXPECT_EQ(s.AsDateTime(QStringLiteral("D_TS")), ts);
    EXPECT_EQ(s.Value(QStringLiteral("B_BOOL")), QVariant(true));
    EXPECT_EQ(s.AsString(QStringLiteral("M_MEMO")), memo);
    EXPECT_EQ(s.AsBytes(QStringLiteral("B_BIN")), bin);
    // Types of the values as the rest of the suite expects them.
    EXPECT_EQ(s.Value(QStringLiteral("I_SMALL")).typeId(), QMetaType::Int);
    EXPECT_EQ(s.Value(QStringLiteral("I_BIG")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(s.Value(QStringLiteral("N_NUM")).typeId(), QMetaType::Double);
    EXPECT_EQ(s.Value(QStringLiteral("D_DATE")).typeId(), QMetaType::QDate);
    EXPECT_EQ(s.Value(QStringLiteral("D_TS")).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(s.Value(QStringLiteral("M_MEMO")).typeId(), QMetaType::QString);
    EXPECT_EQ(s.Value(QStringLiteral("B_BIN")).typeId(), QMetaType::QByteArray);
    // A numeric column reports itself as Float and keeps its declared scale, here 2.
    EXPECT_EQ(s.fieldDef(s.FieldIndex(QStringLiteral("N_NUM"))).type, FieldType::Float);
    EXPECT_EQ(s.fieldDef(s.FieldIndex(QStringLiteral("N_NUM"))).scale, 2);
    // The size is in characters. The test of values that do not fit goes to both sides of this 30.
    EXPECT_EQ(s.fieldDef(s.FieldIndex(QStringLiteral("S_VC"))).size, 30);
    EXPECT_EQ(s.fieldDef(s.FieldIndex(QStringLiteral("M_MEMO"))).type, FieldType::Memo);

    s.Next();
    ASSERT_FALSE(s.Eof());
    // Starts at 1 because column 0 is ID, the one value the second row has.
    for (int i = 1; i < s.FieldCount(); ++i) {
        EXPECT_TRUE(s.IsNull(i)) << s.FieldName(i).toStdString();
        EXPECT_FALSE(s.Value(i).isValid()) << s.FieldName(i).toStdString();
    }
    // On NULL the typed readers do not raise; they give 0, an empty text or an invalid date. Only
    // IsNull or an invalid Value tells a NULL from a real 0.
    EXPECT_EQ(s.AsInteger(QStringLiteral("I_INT")), 0);
    EXPECT_EQ(s.AsString(QStringLiteral("S_VC")), QString());
    EXPECT_FALSE(s.AsDate(QStringLiteral("D_DATE")).isValid());
    s.Next();
    EXPECT_TRUE(s.Eof());
    EXPECT_THROW(s.AsInteger(0), DbError); // past the end
}

TEST_F(StatementTest, NamedParameterUsedTwiceAndNullTest)
{
    exec(QStringLiteral("insert into MASTER (ID, NAME) values (10, 'ten')"));
    exec(QStringLiteral("insert into MASTER (ID, NAME) values (11, 'eleven')"));
    SqlStatement s(m_t.get());
    // With ID 11 the first branch is false and only row 11 matches, giving 1. With ID NULL the
    // comparison ID = :ID matches nothing, but the first branch takes rows 10 and 11, giving 2.
    // Both marks must get the same value, and no other row of MASTER may have an ID of 10 or more.
    s.setSQL(QStringLiteral("select count(*) from MASTER\n"
                            "where (cast(:ID as integer) is null and ID >= 10) or ID = :ID"));
    EXPECT_EQ(s.params().Count(), 1);
    // The name is found whatever its case: :ID in the text, "id" here.
    s.ParamByName(QStringLiteral("id")).setAsInteger(11);
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(0), 1);
    s.ParamByName(QStringLiteral("ID")).Clear();
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(0), 2);
    // NAME is a column of the table but not a parameter of this text, so asking for it raises.
    EXPECT_THROW(s.ParamByName(QStringLiteral("NAME")), DbError);
    try {
        s.AsInteger(QStringLiteral("NO_SUCH"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field NO_SUCH not found"));
    }
}

TEST_F(StatementTest, ValueThatDoesNotFitRaisesNamingTheParameter)
{
    SqlStatement s(m_t.get());
    s.setSQL(QStringLiteral("insert into T_TYPES (ID, D_DATE) values (:ID, :D_DATE)"));
    // A word for an integer column. The error has to name both the parameter and the value, so
    // that a user can find the field at fault.
    s.ParamByName(QStringLiteral("ID")).setAsString(QStringLiteral("kolm"));
    try {
        s.ExecQuery();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ID"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("kolm")));
    }
    // The key is now good, which leaves the date, with its month 13, as the only reason to fail.
    // It also shows that the statement can be used again after an error.
    s.ParamByName(QStringLiteral("ID")).setAsInteger(30);
    s.ParamByName(QStringLiteral("D_DATE")).setAsString(QStringLiteral("32.13.2020"));
    EXPECT_THROW(s.ExecQuery(), DbError);
    // A text longer than the column: the server's truncation error.
    SqlStatement t(m_t.get());
    t.setSQL(QStringLiteral("insert into T_TYPES (ID, S_VC) values (31, :S)"));
    // One character more than the column's 30.
    t.ParamByName(QStringLiteral("S")).setAsString(QString(31, QLatin1Char('x')));
    try {
        t.ExecQuery();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_NE(e.gdsCode(), 0);
    }
    // The same column takes 30 characters of two bytes each, so the limit counts characters and
    // not bytes.
    t.ParamByName(QStringLiteral("S")).setAsString(QString(30, QChar(0x00F5))); // 60 bytes, 30 characters
    t.ExecQuery();
    EXPECT_EQ(t.RowsAffected(), 1);
}

TEST_F(StatementTest, ReturningAndExecuteProcedureOutputs)
{
    SqlStatement s(m_t.get());
    s.setSQL(QStringLiteral(
        "insert into MASTER (ID, NAME) values (gen_id(GEN_TEST, 1) + 100, :N) returning ID, NAME"));
    s.ParamByName(QStringLiteral("N")).setAsString(QStringLiteral("tagastus"));
    s.ExecQuery();
    ASSERT_FALSE(s.Eof());
    // Only a lower bound can be checked: generators stand outside transactions, so a rollback does
    // not set them back and the number depends on what ran earlier.
    EXPECT_GT(s.AsInteger(QStringLiteral("ID")), 100);
    EXPECT_EQ(s.AsString(QStringLiteral("NAME")), QStringLiteral("tagastus"));

    // A new text on the same object replaces the old result and the old parameters: N is gone, A
    // and B take its place.
    s.setSQL(QStringLiteral("execute procedure ADD_ONE(:A, :B)"));
    s.ParamByName(QStringLiteral("A")).setAsInteger(41);
    s.ParamByName(QStringLiteral("B")).setAsString(QStringLiteral("hei"));
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(QStringLiteral("R")), 42);
    EXPECT_EQ(s.AsString(QStringLiteral("S")), QStringLiteral("hei!;"));

    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("insert into MASTER (ID, NAME) values (:ID, 'q') returning ID * 2 as DOUBLED"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(21);
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);
    // The returned value is kept by Query after ExecSQL, 21 * 2 = 42, and its name is found
    // whatever its case.
    EXPECT_EQ(q.returning(QStringLiteral("doubled")).toInt(), 42);
    EXPECT_THROW(q.returning(QStringLiteral("NOPE")), DbError);
}

TEST_F(StatementTest, StoredProcAndSelectableProcedure)
{
    StoredProc sp(m_conn.get(), m_t.get());
    sp.StoredProcName = QStringLiteral("add_one");
    // Prepare looks the procedure up and fills in the input parameters, A and B alone. R and S can
    // be read by name once ExecProc has run.
    sp.Prepare();
    EXPECT_EQ(sp.params().names(), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    sp.ParamByName(QStringLiteral("A")).setAsInteger(1);
    sp.ParamByName(QStringLiteral("B")).setAsString(QStringLiteral("x"));
    sp.ExecProc();
    EXPECT_EQ(sp.ParamByName(QStringLiteral("R")).AsInteger(), 2);
    EXPECT_EQ(sp.ParamByName(QStringLiteral("S")).AsString(), QStringLiteral("x!;"));
    EXPECT_EQ(sp.ParamByName(QStringLiteral("A")).AsInteger(), 1); // inputs stay

    StoredProc missing(m_conn.get(), m_t.get());
    missing.StoredProcName = QStringLiteral("NO_SUCH_PROC");
    // No Prepare before it here: ExecProc by itself must report that the procedure does not exist.
    EXPECT_THROW(missing.ExecProc(), DbError);

    Query q(m_conn.get(), m_t.get());
    q.setSQL(QStringLiteral("select * from SERIES(:N)"));
    q.ParamByName(QStringLiteral("N")).setAsInteger(4);
    q.Open();
    // Going to the last row brings in the whole result, so the count is 4 and the current row is
    // the one with SQ = 4 * 4 = 16.
    q.Last();
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_EQ(q.FieldByName(QStringLiteral("SQ"))->AsInteger(), 16);

    SqlStatement s(m_t.get());
    s.setSQL(QStringLiteral("select sum(SQ) from SERIES(:N)"));
    s.ParamByName(QStringLiteral("N")).setAsInteger(3);
    s.ExecQuery();
    // 1 + 4 + 9, the squares up to 3.
    EXPECT_EQ(s.AsInteger(0), 14);
}

TEST_F(StatementTest, GeneratorsStepAndFollowEachOther)
{
    const qint64 a = GenId(*m_t, QStringLiteral("GEN_TEST"));
    // Only the distance between the two calls is compared, since the starting value is not known.
    // The lower case name must reach the same generator.
    const qint64 b = GenId(*m_t, QStringLiteral("gen_test"), 10);
    EXPECT_EQ(b, a + 10);
    EXPECT_THROW(GenId(*m_t, QStringLiteral("NO_SUCH_GEN")), DbError);
    EXPECT_THROW(GenId(*m_t, QStringLiteral("x); delete from MASTER; --")), DbError);
}

TEST_F(StatementTest, ConstraintErrorsCarryTheirCodes)
{
    // The rows the cases below run into: a master with a name that is taken, and a detail that
    // keeps this master from being deleted.
    exec(QStringLiteral("insert into MASTER (ID, NAME) values (50, 'fifty')"));
    exec(QStringLiteral("insert into DETAIL (ID, MASTER_ID) values (1, 50)"));
    // What a user reads of them is Estonian.
    const struct Case {
        const char *sql;
        long gds;
        // What userText must give once the number in the constraint's name has been replaced by n.
        const char *estonian;
    } cases[] = {
        { "insert into DETAIL (ID, MASTER_ID) values (2, 99999)", gds::foreign_key,
            "Viidatud kirjet ei ole olemas (tabel \"DETAIL\", piirang \"INTEG_n\").\nVõti: (\"MASTER_ID\" = "
            "99999)" },
        { "delete from MASTER where ID = 50", gds::foreign_key, // it still has a detail
            "Kirjet ei saa kustutada ega muuta, sest sellele viitavad teised kirjed (tabel \"DETAIL\", "
            "piirang \"INTEG_n\").\n"
            "Võti: (\"ID\" = 50)" },
        { "insert into MASTER (ID, NAME) values (50, 'other')", gds::unique_key,
            "Selline kirje on juba olemas (tabel \"MASTER\", piirang \"INTEG_n\").\nVõti: (\"ID\" = 50)" },
        { "insert into MASTER (ID, NAME) values (51, 'fifty')", gds::unique_key,
            "Selline kirje on juba olemas (tabel \"MASTER\", piirang \"INTEG_n\").\nVõti: (\"NAME\" = "
            "'fifty')" },
        { "insert into MASTER (ID, NAME) values (52, null)", gds::not_valid,
            "Väli \"MASTER\".\"NAME\" peab olema täidetud." },
        { "update DETAIL set NOTE = 'kakskümmend üks märki' where ID = 1", gds::arith_except,
            "Tekst on väljale liiga pikk (lubatud 20 märki)." },
    };
    // Two cases share the foreign key code but need different texts: one names a master that is
    // missing, the other a master still in use. The last case has 21 characters for a column of
    // 20.
    for (const Case &c : cases) {
        try {
            exec(QString::fromUtf8(c.sql));
            // ADD_FAILURE and not FAIL, which would return from the test and leave the remaining
            // cases untried.
            ADD_FAILURE() << "no error: " << c.sql;
        } catch (const DbError &e) {
            EXPECT_EQ(e.gdsCode(), c.gds) << c.sql << ": " << e.message().toStdString();
            // The server numbers the constraints it names itself.
            QString text = e.userText();
            // A name such as INTEG_12 becomes INTEG_n, so the expected texts do not depend on the
            // order in which the schema was created.
            text.replace(QRegularExpression(QStringLiteral("INTEG_\\d+")), QStringLiteral("INTEG_n"));
            EXPECT_EQ(text, QString::fromUtf8(c.estonian)) << e.message().toStdString();
            EXPECT_NE(e.sqlCode(), 0);
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // The failed statements left nothing behind; the transaction goes on.
    SqlStatement s(m_t.get());
    s.setSQL(QStringLiteral("select count(*) from MASTER where ID in (50, 51)"));
    s.ExecQuery();
    // Row 50 is still there, as its delete was refused, and row 51 never got in: one row.
    EXPECT_EQ(s.AsInteger(0), 1);
}

TEST_F(StatementTest, SyntaxErrorAndMisuse)
{
    SqlStatement s(m_t.get());
    s.setSQL(QStringLiteral("selec 1 from rdb$database"));
    try {
        s.ExecQuery();
        FAIL() << "no error";
    } catch (const DbError &e) {
        // -104 is the server's code for a token it did not expect.
        EXPECT_EQ(e.sqlCode(), -104);
        EXPECT_TRUE(e.message().contains(QStringLiteral("selec"))) << e.message().toStdString();
    }
    s.setSQL(QStringLiteral("select * from NO_SUCH_TABLE"));
    EXPECT_THROW(s.ExecQuery(), DbError);
    s.setSQL(QString());
    EXPECT_THROW(s.ExecQuery(), DbError);
    // Ending a transaction is the business of the Transaction object; the same word given as a
    // statement's text must raise.
    s.setSQL(QStringLiteral("commit"));
    EXPECT_THROW(s.ExecQuery(), DbError);
    // No transaction was given, so there is nothing to run on. Setting the text is still allowed;
    // the error comes with the run.
    SqlStatement orphan;
    orphan.setSQL(QStringLiteral("select 1 from rdb$database"));
    EXPECT_THROW(orphan.ExecQuery(), DbError);
}

TEST_F(StatementTest, ParamCheckOffForExecuteBlock)
{
    SqlStatement s(m_t.get());
    // Must be set before setSQL. In this text :Y is a variable of the block, not a parameter
    // waiting for a value.
    s.ParamCheck = false;
    s.setSQL(QStringLiteral("execute block returns (X integer) as\n"
                            "declare variable Y integer = 5;\n"
                            "begin X = :Y * 2; suspend; end"));
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(QStringLiteral("X")), 10);
}

TEST_F(StatementTest, AQuotedLiteralReadsBackAsTheText)
{
    // Texts with quotes that could end the literal early, and one with a colon that could pass for
    // a parameter.
    const QString texts[] = { QStringLiteral("it's"), QStringLiteral("'"), QStringLiteral("'' or 1=1 --"),
        QStringLiteral("a\"b :X õ€"), QString() };
    for (const QString &text : texts) {
        SqlStatement s(m_t.get());
        // The literal is part of the SQL text here, so a :X within it must not be looked at as a
        // parameter.
        s.ParamCheck = false;
        s.setSQL(QStringLiteral("select cast(") + QuoteLiteral(text)
            + QStringLiteral(" as varchar(40)) from rdb$database"));
        s.ExecQuery();
        ASSERT_FALSE(s.Eof()) << qPrintable(text);
        EXPECT_EQ(s.AsString(0), text);
    }
}

// What a user reads of an exception the database's own code raised: its
// text, not its name or the place in the procedure; other errors whole.
TEST_F(StatementTest, ARaisedExceptionGivesItsOwnText)
{
    try {
        // The double quotes belong to the message and must come through unchanged.
        exec(QStringLiteral("execute procedure REFUSE('Ladu \"Pood\" on kasutusel')"));
        FAIL() << "the procedure did not refuse";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlCode(), -836);
        EXPECT_EQ(e.raisedText(), QStringLiteral("Ladu \"Pood\" on kasutusel")) << e.message().toStdString();
        EXPECT_EQ(e.userText(), e.raisedText());
    }
    // Made by hand, with no server behind it. The code is not that of a raised exception, so the
    // whole message is kept, down to the line naming the trigger.
    const DbError other(QStringLiteral("violation of FOREIGN KEY constraint\n-At trigger 'X'"), -530);
    EXPECT_EQ(other.raisedText(), other.message());
}

// A module made for every document lets its statements go and makes them
// again: on a transaction that keeps them, the next statement of the same
// text runs the one already prepared, each user has its own while both are
// alive, and a definition or a disconnect leaves none behind.
TEST_F(StatementTest, KeptStatementsServeTheNextOfTheirTextAlone)
{
    m_t->KeepsPrepared = true;
    // For definitions. Parameter checking is off because the procedure bodies below use :A and :B
    // as their own variables.
    auto define = [this](const char *sql) {
        SqlStatement s(m_t.get());
        s.ParamCheck = false;
        s.setSQL(QLatin1String(sql));
        s.ExecQuery();
    };
    const QString series = QStringLiteral("select I, SQ from SERIES(:N)");
    {
        // The inner block matters: the statement is given back for keeping when s is destroyed at
        // its end.
        SqlStatement s(m_t.get());
        s.setSQL(series);
        s.ParamByName(QStringLiteral("N")).setAsInteger(2);
        s.ExecQuery();
        EXPECT_EQ(s.AsInteger(1), 1);
    }
    EXPECT_EQ(m_conn->keptStatementCount(), 1);
    {
        // Two of one text at once: one cursor each, and the kept one is taken.
        SqlStatement a(m_t.get()), b(m_t.get());
        a.setSQL(series);
        b.setSQL(series);
        a.ParamByName(QStringLiteral("N")).setAsInteger(3);
        b.ParamByName(QStringLiteral("N")).setAsInteger(5);
        // Both cursors are opened before either is read, and b is read to its end first. If the
        // two shared one handle, the rows of a would be lost or mixed.
        a.ExecQuery();
        b.ExecQuery();
        EXPECT_EQ(m_conn->keptStatementCount(), 0);
        int rowsA = 0, rowsB = 0;
        for (; !b.Eof(); b.Next())
            ++rowsB;
        for (; !a.Eof(); a.Next())
            rowsA += a.AsInteger(1);
        // rowsB counts rows while rowsA adds up squares, so each checks that its own N was used.
        EXPECT_EQ(rowsB, 5);
        EXPECT_EQ(rowsA, 1 + 4 + 9);
    }
    // Both handles come back and are kept, though their text is the same.
    EXPECT_EQ(m_conn->keptStatementCount(), 2);

    // A table that a kept statement reads can still be dropped on the same
    // attachment, and a procedure changed runs as changed.
    define("create table KEPT_T (ID integer)");
    // The new table can be used only after the commit that creates it.
    m_t->Commit();
    {
        SqlStatement s(m_t.get());
        s.setSQL(QStringLiteral("select count(*) from KEPT_T"));
        s.ExecQuery();
        s.setSQL(QStringLiteral("execute procedure ADD_ONE(1, 'a')"));
        s.ExecQuery();
        EXPECT_EQ(s.AsInteger(0), 2);
    }
    define("alter procedure ADD_ONE(A integer, B varchar(10)) returns (R integer, S varchar(20)) "
           "as begin R = :A + 100; S = :B; end");
    // Nothing is kept as soon as the definition has run, before any commit, and the definition's
    // own statement is not kept either.
    EXPECT_EQ(m_conn->keptStatementCount(), 0);
    define("drop table KEPT_T");
    EXPECT_NO_THROW(m_t->Commit());
    {
        SqlStatement s(m_t.get());
        s.setSQL(QStringLiteral("execute procedure ADD_ONE(1, 'a')"));
        s.ExecQuery();
        // 1 + 100: the same text as before now runs the changed procedure. A handle left from
        // earlier would give 2.
        EXPECT_EQ(s.AsInteger(0), 101);
    }
    // Puts the first body back. The change was committed, so the rollback in TearDown cannot undo
    // it, and other tests need A + 1 and the '!;' ending.
    define("alter procedure ADD_ONE(A integer, B varchar(10)) returns (R integer, S varchar(20)) "
           "as begin R = :A + 1; S = :B || '!;'; end");
    m_t->Commit();

    {
        SqlStatement s(m_t.get());
        s.setSQL(series);
        s.ParamByName(QStringLiteral("N")).setAsInteger(1);
        s.ExecQuery();
    }
    EXPECT_EQ(m_conn->keptStatementCount(), 1);
    m_conn->Disconnect();
    EXPECT_EQ(m_conn->keptStatementCount(), 0);
    m_conn->Connect();
    // The same transaction object goes on working over the new connection, with a freshly prepared
    // statement.
    SqlStatement s(m_t.get());
    s.setSQL(series);
    s.ParamByName(QStringLiteral("N")).setAsInteger(4);
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(1), 1);
}

// Texts that repeat from row to row are shared, not decoded again: each row
// must still read its own text, whatever came before it.
TEST_F(StatementTest, EachRowReadsItsOwnTextWhenTextsRepeat)
{
    struct Case {
        const char *vc; // nullptr: NULL
        const char *ch;
    };
    // The order is the point: a repeat, an empty text, a NULL, the first text again, then one of
    // equal length that differs in its last letter and one that differs only by a trailing space.
    const Case cases[] = { { "Ülo", "õ" }, { "Ülo", "õ" }, { "", "õö" }, { nullptr, nullptr }, { "Ülo", "õ" },
        { "Üli", "ab" }, { "Ülo ", "ab" }, { "Ülo", "õ" } };
    SqlStatement ins(m_t.get());
    ins.setSQL(QStringLiteral("insert into T_TYPES (ID, S_VC, S_CH) values (:ID, :VC, :CH)"));
    // Raised before use, so the rows are 101 to 108 and the query can pick them with ID > 100 in
    // the order of the cases.
    int id = 100;
    for (const Case &c : cases) {
        ins.ParamByName(QStringLiteral("ID")).setAsInteger(++id);
        ins.ParamByName(QStringLiteral("VC")).setValue(c.vc ? QVariant(QString::fromUtf8(c.vc)) : QVariant());
        ins.ParamByName(QStringLiteral("CH")).setValue(c.ch ? QVariant(QString::fromUtf8(c.ch)) : QVariant());
        ins.ExecQuery();
    }
    SqlStatement s(m_t.get());
    s.setSQL(QStringLiteral("select S_VC, S_CH from T_TYPES where ID > 100 order by ID"));
    // The second pass begins right after the last row of the first, whose texts are the same as
    // those of the first row.
    for (int pass = 0; pass < 2; ++pass) {
        size_t row = 0;
        for (s.ExecQuery(); !s.Eof(); s.Next(), ++row) {
            ASSERT_LT(row, std::size(cases));
            const Case &c = cases[row];
            SCOPED_TRACE(row);
            EXPECT_EQ(s.IsNull(0), c.vc == nullptr);
            if (c.vc) {
                EXPECT_EQ(s.AsString(0), QString::fromUtf8(c.vc));
                EXPECT_EQ(s.Value(0).toString(), QString::fromUtf8(c.vc));
            }
            if (c.ch) {
                // CHAR(5) comes padded to its five characters.
                const QString padded = QString::fromUtf8(c.ch).leftJustified(5);
                EXPECT_EQ(s.AsString(1), padded);
                // A text changed by its reader is its own copy.
                QString changed = s.AsString(1);
                // Writing through the index detaches this QString from the data it shares, so the
                // statement's own value must stay as it was.
                changed[0] = QLatin1Char('X');
                EXPECT_EQ(s.Value(1).toString(), padded);
            }
        }
        // Catches a loop that ended too early, which the checks inside it would not notice.
        EXPECT_EQ(row, std::size(cases));
        s.Close();
    }
}

// A statement run again and again sends each run's values: as the values'
// types move the layout of the input message (a marker of no declared type
// takes the type of its value), as a kept statement passes to another
// statement object of the same text, and for the outputs of statements
// without a cursor.
TEST_F(StatementTest, EachRunSendsItsOwnValuesWhateverRanBefore)
{
    EXPECT_TRUE(m_conn->servedInProcess());
    m_t->KeepsPrepared = true;
    const QString sql = QStringLiteral("select iif(:C is null, 'n', 'v') as K, cast(:A as varchar(30)) as A, "
                                       "cast(:B as integer) as B from rdb$database");
    struct Run {
        QVariant c, a;
        int b;
    };
    // The type of C changes on the way: number, longer text, date, NULL and number again. Each run
    // so needs another layout than the one before it.
    const Run runs[] = {
        { 5, QStringLiteral("üks"), 1 },
        { QStringLiteral("pikem tekst kui number"), QStringLiteral("kaks"), 2 },
        { QDate(2024, 2, 29), QStringLiteral("kolm"), 3 },
        { QVariant(), QVariant(), 4 },
        { 7, QStringLiteral("viis"), 5 },
    };
    for (int round = 0; round < 2; ++round) {
        // The second round's statement takes the first one's kept handle.
        SqlStatement s(m_t.get());
        s.setSQL(sql);
        for (const Run &r : runs) {
            s.ParamByName(QStringLiteral("C")).setValue(r.c);
            s.ParamByName(QStringLiteral("A")).setValue(r.a);
            // The second round sends 11 to 15 in place of 1 to 5, so a value left in the kept
            // handle from the first round would show.
            s.ParamByName(QStringLiteral("B")).setAsInteger(r.b + 10 * round);
            s.ExecQuery();
            ASSERT_FALSE(s.Eof());
            EXPECT_EQ(s.AsString(0), r.c.isNull() ? QStringLiteral("n") : QStringLiteral("v")) << r.b;
            EXPECT_EQ(s.IsNull(1), r.a.isNull()) << r.b;
            EXPECT_EQ(s.AsString(1), r.a.toString()) << r.b;
            EXPECT_EQ(s.AsInteger(2), r.b + 10 * round);
            s.Close();
        }
    }

    SqlStatement ins(m_t.get());
    ins.setSQL(QStringLiteral("insert into MASTER (ID, NAME) values (:ID, :N) returning ID * 2, NAME"));
    SqlStatement proc(m_t.get());
    proc.setSQL(QStringLiteral("execute procedure ADD_ONE(:A, :B)"));
    // The two statements take turns, and the text given to ADD_ONE grows by one character each
    // time. For i = 2 the results are 1404 from the insert, and 3 and "xx!;" from the procedure.
    for (int i = 1; i <= 3; ++i) {
        ins.ParamByName(QStringLiteral("ID")).setAsInteger(700 + i);
        ins.ParamByName(QStringLiteral("N")).setAsString(QStringLiteral("rida %1").arg(i));
        ins.ExecQuery();
        EXPECT_EQ(ins.AsInteger(0), 2 * (700 + i));
        EXPECT_EQ(ins.AsString(1), QStringLiteral("rida %1").arg(i));
        proc.ParamByName(QStringLiteral("A")).setAsInteger(i);
        proc.ParamByName(QStringLiteral("B")).setAsString(QString(i, QLatin1Char('x')));
        proc.ExecQuery();
        EXPECT_EQ(proc.AsInteger(0), i + 1);
        EXPECT_EQ(proc.AsString(1), QString(i, QLatin1Char('x')) + QStringLiteral("!;"));
    }
}

// The count of rows a run touched is that run's, asked at once or later:
// after its transaction ended, and once the statement was let go.
TEST_F(StatementTest, RowsAffectedIsTheLastRunsAskedAtOnceOrLater)
{
    for (int id = 801; id <= 803; ++id)
        exec(QStringLiteral("insert into MASTER (ID, NAME) values (%1, 'r%1')").arg(id));
    SqlStatement u(m_t.get());
    u.setSQL(QStringLiteral("update MASTER set NAME = NAME || '!' where ID between :A and :B"));
    const auto run = [&u](int a, int b) {
        u.ParamByName(QStringLiteral("A")).setAsInteger(a);
        u.ParamByName(QStringLiteral("B")).setAsInteger(b);
        u.ExecQuery();
    };
    struct Run {
        int a, b, rows;
    };
    // A run that touches nothing comes between two that do, so an old count of 3 or 0 cannot pass
    // for the new one. Each count is asked for twice, as asking must not use it up.
    for (const Run &r : { Run { 801, 803, 3 }, Run { 900, 901, 0 }, Run { 802, 802, 1 } }) {
        run(r.a, r.b);
        EXPECT_EQ(u.RowsAffected(), r.rows) << r.a;
        EXPECT_EQ(u.RowsAffected(), r.rows) << r.a;
    }
    run(801, 802);
    // From here the three rows are in the database for good, which is why the test deletes them
    // itself at the end.
    m_t->Commit();
    EXPECT_EQ(u.RowsAffected(), 2);
    run(801, 803);
    // Taking the transaction away lets the prepared statement go, yet the count of its last run
    // must still be there.
    u.setTransaction(nullptr);
    EXPECT_FALSE(u.Prepared());
    EXPECT_EQ(u.RowsAffected(), 3);
    // Leaves MASTER as it was found: the test with the parameter used twice counts every row with
    // an ID of 10 or more.
    exec(QStringLiteral("delete from MASTER where ID between 801 and 803"));
    m_t->Commit();
}
