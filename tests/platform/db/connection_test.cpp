/*
 * Exercises the connection layer on a real Firebird engine: database names and parameters,
 * connecting and disconnecting, transactions across two connections, character sets, scripts, and
 * creating and dropping a database. Most tests take a connection from the suite's shared database,
 * s_db, and put a Transaction and then a SqlStatement or Query on it. Rows that are committed
 * there stay for later tests, so each test uses ID values of its own. Failures are expected as
 * DbError, whose code and message are checked where they matter.
 */
#include "dbfixture.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace db;

TEST(DatabaseName, ParsedIntoHostPortAndPath)
{
    // An empty host or port means that the name has no such part.
    struct Case {
        const char *name, *host, *port, *path;
    } cases[] = {
        { "/data/common.fdb", "", "", "/data/common.fdb" },
        { "relative/x.fdb", "", "", "relative/x.fdb" },
        { "server:/data/common.fdb", "server", "", "/data/common.fdb" },
        { "10.0.0.5/3051:/data/x.fdb", "10.0.0.5", "3051", "/data/x.fdb" },
        { "localhost:alias", "localhost", "", "alias" },
        { "C:/Tolvar/x.fdb", "", "", "C:/Tolvar/x.fdb" },
    };
    // What precedes the colon is the host, as in "localhost:alias", which gives host "localhost"
    // and path "alias". A drive letter is the exception: "C:/Tolvar/x.fdb" stays whole as a local
    // path.
    for (const Case &c : cases) {
        const DatabaseLocation l = parseDatabaseName(QString::fromUtf8(c.name));
        EXPECT_EQ(l.host, QString::fromUtf8(c.host)) << c.name;
        EXPECT_EQ(l.port, QString::fromUtf8(c.port)) << c.name;
        EXPECT_EQ(l.path, QString::fromUtf8(c.path)) << c.name;
        // The first character of an empty host is the terminating zero, so remote is expected just
        // where a host was given.
        EXPECT_EQ(l.isRemote(), *c.host != 0);
    }
}

TEST(ClientEnvironment, OwnRootSaysSuperClassic)
{
    master(); // the client starts with the environment prepared
    const QString root = qEnvironmentVariable("FIREBIRD");
    // The paths below are built on this directory, so the test stops here when it is not set.
    ASSERT_FALSE(root.isEmpty());
    QFile conf(root + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(conf.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ServerMode = SuperClassic")));
    EXPECT_TRUE(text.contains(QStringLiteral("UdfAccess = None")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/plugins")).isSymLink());
    // QFileInfo::exists follows links, so a link to a missing message file would fail here.
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/firebird.msg")).exists());
}

class ConnectionTest : public dbtest::SuiteDatabaseTest
{
};

TEST_F(ConnectionTest, ConnectDisconnectAndParameters)
{
    Database d;
    d.DatabaseName = s_db->path();
    // Each entry is one "name=value" text.
    d.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
    // Parameter names are matched without regard to case.
    EXPECT_EQ(d.param(QStringLiteral("LC_CTYPE")), QStringLiteral("UTF8"));
    d.setParam(QStringLiteral("lc_ctype"), QStringLiteral("WIN1257"));
    // Setting a parameter that is already there replaces its entry; a second lc_ctype entry would
    // make the size 3.
    EXPECT_EQ(d.Params.size(), 2);
    EXPECT_EQ(d.param(QStringLiteral("lc_ctype")), QStringLiteral("WIN1257"));
    int after = 0, before = 0;
    d.AfterConnect = [&](Database &) { ++after; };
    d.BeforeDisconnect = [&](Database &) { ++before; };
    d.Connect();
    EXPECT_TRUE(d.Connected());
    // The connection uses the value set last, not the UTF8 the list began with.
    EXPECT_EQ(d.charSet(), QStringLiteral("WIN1257"));
    EXPECT_EQ(d.currentUser(), QStringLiteral("SYSDBA"));
    // No role is among the parameters, and the server then reports NONE.
    EXPECT_EQ(d.currentRole(), QStringLiteral("NONE"));
    d.Disconnect();
    EXPECT_FALSE(d.Connected());
    d.Disconnect(); // a second time is harmless
    EXPECT_EQ(after, 1);
    // The second Disconnect found nothing to close and did not call the handler again.
    EXPECT_EQ(before, 1);
}

TEST_F(ConnectionTest, BadInputRaises)
{
    Database d;
    EXPECT_THROW(d.Connect(), DbError); // no name
    d.DatabaseName = s_db->path() + QStringLiteral(".missing");
    // A try block instead of EXPECT_THROW, because the error's code and text are looked at.
    try {
        d.Connect();
        FAIL() << "connected to a missing file";
    } catch (const DbError &e) {
        EXPECT_EQ(e.gdsCode(), gds::io_error) << e.message().toStdString();
        EXPECT_FALSE(e.message().isEmpty());
    }
    // After a failed Connect the object counts as disconnected and can be given another name.
    EXPECT_FALSE(d.Connected());
    // The file exists now, so the failure that follows can be put down to the parameter.
    d.DatabaseName = s_db->path();
    d.Params = QStringList { QStringLiteral("no_such_option=1") };
    try {
        d.Connect();
        FAIL() << "unknown parameter accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no_such_option")));
    }

    Transaction t(&d);
    EXPECT_THROW(t.StartTransaction(), DbError); // not connected
    SqlStatement s(&t);
    s.setSQL(QStringLiteral("select 1 from rdb$database"));
    // ExecQuery needs a running transaction, and this one cannot start without a connection.
    EXPECT_THROW(s.ExecQuery(), DbError);
}

TEST_F(ConnectionTest, DisconnectRollsBackActiveTransactions)
{
    auto d = s_db->connect();
    Transaction t(d.get());
    Query q(d.get(), &t);
    q.setSQL(QStringLiteral("insert into MASTER (ID, NAME) values (900, 'lost')"));
    q.ExecSQL();
    // Nobody called StartTransaction; running the statement started the transaction.
    EXPECT_TRUE(t.InTransaction());
    q.setSQL(QStringLiteral("select * from MASTER"));
    // An open cursor is left for Disconnect to deal with, besides the uncommitted insert.
    q.Open();
    d->Disconnect();
    EXPECT_FALSE(t.InTransaction());
    EXPECT_FALSE(q.Active());

    d->Connect();
    // The same Transaction object serves the new connection; it is not tied to the one that was
    // closed.
    SqlStatement s(&t);
    s.setSQL(QStringLiteral("select count(*) from MASTER where ID = 900"));
    s.ExecQuery(); // prepares again on the new attachment
    // Zero rows with ID 900 proves that the insert was rolled back and not committed on the way
    // out.
    EXPECT_EQ(s.AsInteger(0), 0);
    t.Commit();
}

TEST_F(ConnectionTest, SecondConnectionReadsWhatTheFirstCommitted)
{
    auto a = s_db->connect();
    auto b = s_db->connect();
    Transaction ta(a.get()), tb(b.get());
    // Under read_committed each statement sees what is committed when it runs. In a snapshot
    // transaction the second select below would still miss the row, since tb started before ta
    // committed. With rec_version a read takes the last committed version of a row that another
    // transaction has changed.
    tb.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait") };

    SqlStatement ins(&ta);
    ins.setSQL(QStringLiteral("insert into MASTER (ID, NAME) values (:ID, :NAME)"));
    ins.ParamByName(QStringLiteral("ID")).setAsInteger(901);
    ins.ParamByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Jõgeva öö"));
    ins.ExecQuery();
    EXPECT_EQ(ins.RowsAffected(), 1);

    SqlStatement sel(&tb);
    sel.setSQL(QStringLiteral("select NAME from MASTER where ID = 901"));
    sel.ExecQuery();
    EXPECT_TRUE(sel.Eof()); // not committed yet
    ta.Commit();
    // Run again in the same transaction as the empty select above; the other side's commit is the
    // difference.
    sel.ExecQuery();
    ASSERT_FALSE(sel.Eof());
    EXPECT_EQ(sel.AsString(0), QStringLiteral("Jõgeva öö"));
    tb.Commit();
}

TEST_F(ConnectionTest, Win1257ConnectionTransliterates)
{
    auto a = s_db->connect(QStringLiteral("WIN1257"));
    Transaction t(a.get());
    SqlStatement s(&t);
    // The cast gives the parameter a type, which a bare parameter in a select list lacks.
    s.setSQL(QStringLiteral("select cast(:T as varchar(20)) from rdb$database"));
    // These letters exist in WIN1257, so the trip to the server and back must return them
    // unchanged.
    s.ParamByName(QStringLiteral("T")).setAsString(QStringLiteral("Šõäöü Žž"));
    s.ExecQuery();
    EXPECT_EQ(s.AsString(0), QStringLiteral("Šõäöü Žž"));
    t.Commit();
}

TEST_F(ConnectionTest, FailingScriptNamesItselfAndKeepsOnlyWhatWasCommitted)
{
    auto d = s_db->connect();
    // The commit in the middle divides the script: 950 is stored before the failure, while 951
    // belongs to the transaction that fails.
    const QString script = QStringLiteral("insert into MASTER (ID, NAME) values (950, 'kept');\n"
                                          "commit;\n"
                                          "insert into MASTER (ID, NAME) values (951, 'undone');\n"
                                          "insert into NO_SUCH_TABLE values (1);\n");
    try {
        executeScript(*d, script, QStringLiteral("020_test.sql"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        // The third argument of executeScript becomes the prefix of the message.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("020_test.sql: "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_TABLE")));
        // The prefix must not cost the error its SQL code.
        EXPECT_EQ(e.sqlCode(), -204);
    }
    Transaction t(d.get());
    SqlStatement s(&t);
    // list() joins the IDs it finds into one text, so a surviving 951 would show up next to 950.
    s.setSQL(QStringLiteral("select list(ID) from MASTER where ID in (950, 951)"));
    s.ExecQuery();
    EXPECT_EQ(s.AsString(0), QStringLiteral("950"));
    t.Commit();
}

TEST(CreateDatabase, CreatesUtf8AndDrops)
{
    // Declared before the Database and therefore destroyed after it, so the directory outlasts the
    // connection.
    testsupport::TempDir dir;
    Database d;
    d.DatabaseName = dir.filePath(QStringLiteral("new.fdb"));
    d.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
    d.CreateDatabase(QStringLiteral("UTF8"), 4096);
    ASSERT_TRUE(d.Connected());
    EXPECT_THROW(d.CreateDatabase(), DbError); // already connected
    Transaction t(&d);
    SqlStatement s(&t);
    s.setSQL(QStringLiteral("select rdb$character_set_name from rdb$database"));
    s.ExecQuery();
    // System names come back padded with blanks, hence the trim.
    EXPECT_EQ(s.AsString(0).trimmed(), QStringLiteral("UTF8"));
    s.setSQL(QStringLiteral("select mon$page_size from mon$database"));
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(0), 4096);
    t.Commit();
    d.DropDatabase();
    EXPECT_FALSE(d.Connected());
    // DatabaseName keeps the path after the drop, which lets the test look for the file.
    EXPECT_FALSE(QFile::exists(d.DatabaseName));
}
