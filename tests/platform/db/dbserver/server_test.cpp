/*
 * Runs the database layer against a Firebird server over the network: logins, roles, separate
 * attachments, an unreachable port, a killed attachment and repeated runs of one statement. The
 * suite's setup creates a database, a user and a table with one row, which that user may read only
 * under the role READER; the teardown drops the user and the database. Without a test server
 * nothing is created and each test is skipped. Tests connect as SYSDBA or, through connectAs, as
 * the suite's user, and mostly tell errors apart by their Firebird code.
 */
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "tests/support/testsupport.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace db;
using testsupport::TestServer;

// One database on the test server for the suite, with a user, two roles and
// a table readable only under one of them.
class ServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!TestServer::available()) return;
        // Eight hexadecimal digits for the file name and the user name. Users belong to the server
        // and not to one database, so a fixed name could clash with another run on the same
        // server. Upper case matches what Firebird makes of an unquoted name.
        const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        // Both names are stored before anything is created, so the teardown knows what to remove
        // even when a later step of the setup throws.
        s_name = new QString(TestServer::databaseName(QStringLiteral("dbserver-%1.fdb").arg(tag)));
        s_user = new QString(QStringLiteral("TU_%1").arg(tag));
        Database d;
        d.DatabaseName = *s_name;
        d.Params = sysdba();
        d.CreateDatabase();
        // OTHER is granted and then revoked, so the role exists but the user does not hold it,
        // which the roles test needs. The user's name goes into all four places of %1.
        executeScript(d,
            QStringLiteral("create table SECRET (ID integer not null primary key, NAME varchar(20));\n"
                           "insert into SECRET values (1, 'salajane');\n"
                           "create role READER;\n"
                           "create role OTHER;\n"
                           "grant select on SECRET to role READER;\n"
                           "create or alter user %1 password 'Parool1';\n"
                           "grant READER to %1;\n"
                           "grant OTHER to %1;\n"
                           "revoke OTHER from %1;\n")
                .arg(*s_user));
        d.Disconnect();
    }
    static void TearDownTestSuite()
    {
        if (s_name) {
            try {
                Database d;
                d.DatabaseName = *s_name;
                d.Params = sysdba();
                d.Connect();
                // The user is dropped through this attachment, so it has to go before DropDatabase
                // takes the database away.
                executeScript(d, QStringLiteral("drop user %1;").arg(*s_user));
                d.DropDatabase();
            } catch (const DbError &) {
            }
        }
        // Also reached when there was no server: deleting a null pointer does nothing.
        delete s_name;
        delete s_user;
        s_name = s_user = nullptr;
    }
    void SetUp() override
    {
        if (!TestServer::available()) GTEST_SKIP() << "no test server";
        // With a server present, a null name means that the suite's setup did not get far enough;
        // stopping here keeps connectAs from dereferencing it.
        ASSERT_NE(s_name, nullptr);
    }
    static QStringList sysdba()
    {
        return { QStringLiteral("user_name=SYSDBA"),
            QStringLiteral("password=") + TestServer::sysdbaPassword(), QStringLiteral("lc_ctype=UTF8") };
    }
    static std::unique_ptr<Database> connectAs(const QString &password, const QString &role = QString())
    {
        auto d = std::make_unique<Database>();
        d->DatabaseName = *s_name;
        // The user was created with an upper-case name and logs in with a lower-case one, so every
        // login also shows that case does not matter; currentUser() then gives the upper-case
        // form.
        d->Params = QStringList { QStringLiteral("user_name=") + s_user->toLower(),
            QStringLiteral("password=") + password, QStringLiteral("lc_ctype=UTF8") };
        // An empty role leaves the parameter out altogether and does not send a blank name.
        if (!role.isEmpty()) d->setParam(QStringLiteral("sql_role_name"), role);
        d->Connect();
        return d;
    }
    static QString readSecret(Database &d)
    {
        // The transaction is declared first, so the statement that uses it is destroyed before it.
        // Without the right to select, the DbError passes on to the caller.
        Transaction t(&d);
        SqlStatement s(&t);
        s.setSQL(QStringLiteral("select NAME from SECRET where ID = 1"));
        s.ExecQuery();
        return s.AsString(0);
    }
    static QString *s_name;
    static QString *s_user;
};
QString *ServerTest::s_name = nullptr;
QString *ServerTest::s_user = nullptr;

TEST_F(ServerTest, WrongPasswordIsTheLoginError)
{
    // An empty password must be refused with the same login code as a wrong one.
    for (const QString &password : { QStringLiteral("vale"), QString() }) {
        try {
            connectAs(password);
            // ADD_FAILURE goes on where FAIL would leave the test, so the second password is tried
            // as well.
            ADD_FAILURE() << "connected with a wrong password";
        } catch (const DbError &e) {
            EXPECT_EQ(e.gdsCode(), gds::login) << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST_F(ServerTest, RolesDecideWhatTheUserMayRead)
{
    auto granted = connectAs(QStringLiteral("Parool1"), QStringLiteral("READER"));
    EXPECT_EQ(granted->currentRole(), QStringLiteral("READER"));
    EXPECT_EQ(granted->currentUser(), s_user->toUpper());
    EXPECT_EQ(readSecret(*granted), QStringLiteral("salajane"));

    // A role the user lacks is no error: the attachment runs as NONE.
    for (const QString &role : { QStringLiteral("OTHER"), QString() }) {
        // The connection succeeds with either role text; the lack of rights shows only at the
        // select, as no_priv.
        auto refused = connectAs(QStringLiteral("Parool1"), role);
        EXPECT_EQ(refused->currentRole(), QStringLiteral("NONE"));
        try {
            readSecret(*refused);
            ADD_FAILURE() << "read without the role";
        } catch (const DbError &e) {
            EXPECT_EQ(e.gdsCode(), gds::no_priv) << e.message().toStdString();
        }
    }
}

TEST_F(ServerTest, HostPortAndPathFormAndTwoAttachments)
{
    const DatabaseLocation loc = parseDatabaseName(*s_name);
    ASSERT_TRUE(loc.isRemote());
    EXPECT_EQ(loc.host, QStringLiteral("127.0.0.1"));
    auto a = connectAs(QStringLiteral("Parool1"), QStringLiteral("READER"));
    auto b = connectAs(QStringLiteral("Parool1"), QStringLiteral("READER"));
    EXPECT_EQ(readSecret(*a), readSecret(*b));
    // The two attachments are independent: closing a must leave b connected.
    a->Disconnect();
    EXPECT_FALSE(a->Connected());
    EXPECT_TRUE(b->Connected());
}

TEST_F(ServerTest, UnreachableServerIsANetworkError)
{
    Database d;
    // The form is host/port:path, so this asks for port 1 on the local machine, where no Firebird
    // server is expected to listen.
    d.DatabaseName = QStringLiteral("127.0.0.1/1:/nowhere.fdb");
    d.Params = sysdba();
    try {
        d.Connect();
        FAIL() << "connected to nothing";
    } catch (const DbError &e) {
        EXPECT_EQ(e.gdsCode(), gds::network_error) << e.message().toStdString();
    }
    EXPECT_FALSE(d.Connected());
}

TEST_F(ServerTest, KilledAttachmentRaisesAndCountsAsDisconnected)
{
    auto victim = connectAs(QStringLiteral("Parool1"), QStringLiteral("READER"));
    Transaction t(victim.get());
    Query q(victim.get(), &t);
    q.setSQL(QStringLiteral(
        "select mon$attachment_id as ID from mon$attachments where mon$attachment_id = current_connection"));
    // The query stays open and its transaction active during the kill, so that the loss has
    // something to close.
    q.Open();
    const qint64 id = q.FieldByName(QStringLiteral("ID"))->AsLargeInt();
    int lost = 0;
    // Three attempts fail below, yet the handler must have run just once when the count is
    // checked.
    victim->BeforeDisconnect = [&](Database &) { ++lost; };

    Database admin;
    admin.DatabaseName = *s_name;
    admin.Params = sysdba();
    admin.Connect();
    Transaction ta(&admin);
    SqlStatement kill(&ta);
    kill.setSQL(QStringLiteral("delete from mon$attachments where mon$attachment_id = :ID"));
    kill.ParamByName(QStringLiteral("ID")).setAsLargeInt(id);
    kill.ExecQuery();
    ta.Commit();

    SqlStatement s(&t);
    // Stands outside the try: the loss has to come up when the statement runs, not when its text
    // is set.
    s.setSQL(QStringLiteral("select NAME from SECRET"));
    // Every later try on the gone attachment is the same loss (still an
    // error, not a crash), so that no caller mistakes it for another fault.
    for (const char *attempt :
        { "the statement that finds it gone", "the statement again", "a transaction" }) {
        SCOPED_TRACE(attempt);
        try {
            if (QLatin1String(attempt) == QLatin1String("a transaction"))
                t.StartTransaction();
            else
                s.ExecQuery();
            ADD_FAILURE() << "ran";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.gdsCode() << " " << e.message().toStdString();
            EXPECT_FALSE(e.isLockConflict());
            EXPECT_TRUE(e.userText().startsWith(QStringLiteral("Ühendus andmebaasiga katkes.")))
                << e.userText().toStdString();
        }
        // Checked after every attempt: the first error must already have switched both states, and
        // the later ones must not bring them back.
        EXPECT_FALSE(victim->Connected());
        EXPECT_FALSE(t.InTransaction());
    }
    // The test never closes q; the loss of the attachment must have done it.
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(lost, 1);
    // Disconnecting an attachment that is already gone must not throw, or the reconnect below
    // would not be reached.
    victim->Disconnect();
    victim->Connect(); // and the object can attach again
    EXPECT_EQ(readSecret(*victim), QStringLiteral("salajane"));
}

// Over the network every run describes its message again (the client sends
// none without its description): a statement run again with other values,
// whose types move the message's layout, reads each run's own values, and
// a statement without a cursor gives each run's outputs.
TEST_F(ServerTest, EachRunOverTheServerSendsItsOwnValues)
{
    Database d;
    d.DatabaseName = *s_name;
    d.Params = sysdba();
    d.Connect();
    // Guards the point of the test: with an engine inside this process the runs would not pass
    // over the network.
    EXPECT_FALSE(d.servedInProcess());
    Transaction t(&d);
    t.KeepsPrepared = true;
    SqlStatement s(&t);
    s.setSQL(QStringLiteral("select iif(:C is null, 'n', 'v'), cast(:A as varchar(20)), cast(:B as integer) "
                            "from rdb$database"));
    // The type of C changes from run to run: integer, text, null, date, integer. The other two
    // values follow the run's number, so anything left over shows: the second run must give "a2"
    // and 2.
    const QVariant cs[] = { 5, QStringLiteral("tekst"), QVariant(), QDate(2024, 2, 29), 7 };
    int b = 0;
    for (const QVariant &c : cs) {
        ++b;
        s.ParamByName(QStringLiteral("C")).setValue(c);
        s.ParamByName(QStringLiteral("A")).setAsString(QStringLiteral("a%1").arg(b));
        s.ParamByName(QStringLiteral("B")).setAsInteger(b);
        s.ExecQuery();
        ASSERT_FALSE(s.Eof()) << b;
        EXPECT_EQ(s.AsString(0), c.isNull() ? QStringLiteral("n") : QStringLiteral("v")) << b;
        EXPECT_EQ(s.AsString(1), QStringLiteral("a%1").arg(b));
        EXPECT_EQ(s.AsInteger(2), b);
        // Closes this run's cursor before the next round sets new values on the same statement.
        s.Close();
    }
    SqlStatement u(&t);
    u.setSQL(
        QStringLiteral("update SECRET set NAME = :N where ID = 1 returning NAME, ID + cast(:K as integer)"));
    // K is added to ID 1, so the three runs must return 2, 3 and 4 beside "nimi 1" to "nimi 3";
    // outputs kept from an earlier run would differ in both columns.
    for (int k = 1; k <= 3; ++k) {
        u.ParamByName(QStringLiteral("N")).setAsString(QStringLiteral("nimi %1").arg(k));
        u.ParamByName(QStringLiteral("K")).setAsInteger(k);
        u.ExecQuery();
        EXPECT_EQ(u.AsString(0), QStringLiteral("nimi %1").arg(k));
        EXPECT_EQ(u.AsInteger(1), 1 + k);
    }
    // Undoes the new names: other tests expect "salajane" in this same row.
    t.Rollback();
}
