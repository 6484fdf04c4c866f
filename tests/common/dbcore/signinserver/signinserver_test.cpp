#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/signin.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

using testsupport::TestServer;

// A common database on the test server with two users of its own: the
// accountant holds only ACCOUNTANT, the administrator ADMINN too. Users live
// in the server's security database, so their names carry a tag of the run
// and are dropped afterwards.
class ServerSignIn : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!TestServer::available()) return;
        const QString tag = serversuite::newTag(8);
        s_file = new QString(QStringLiteral("signin-%1.fdb").arg(tag));
        s_accountant = new QString(QStringLiteral("RAAMATUP_%1").arg(tag));
        s_admin = new QString(QStringLiteral("JUHT_%1").arg(tag));
        s_noRole = new QString(QStringLiteral("ROLLITA_%1").arg(tag));
        const QString name = TestServer::databaseName(*s_file);
        const admin::Login sysdba = serversuite::sysdba();
        testsupport::createServerSchemaDatabase(admin::DatabaseKind::Common, name, sysdba);

        const struct {
            const QString *name;
            QStringList roles;
            bool isAdmin;
        } users[] = {
            { s_accountant, { QStringLiteral("ACCOUNTANT") }, false },
            { s_admin, { QStringLiteral("ADMINN"), QStringLiteral("ACCOUNTANT") }, true },
            // Made past the tool's check: a row, a password, no role.
            { s_noRole, {}, false },
        };
        for (const auto &u : users) {
            admin::createUser(name, sysdba, *u.name, password());
            admin::grantRoles(name, sysdba, *u.name, u.roles);
            admin::User row;
            row.code = u.name->left(10);
            row.sysName = *u.name;
            row.firstName = QStringLiteral("Eesnimi");
            row.lastName = QStringLiteral("Perenimi");
            row.isAdmin = u.isAdmin;
            admin::addUser(name, sysdba, row);
        }
    }
    static void TearDownTestSuite()
    {
        if (s_file) {
            const QString name = TestServer::databaseName(*s_file);
            serversuite::dropUsers(name, { *s_accountant, *s_admin, *s_noRole });
            serversuite::dropDatabases({ name });
        }
        delete s_file;
        delete s_accountant;
        delete s_admin;
        delete s_noRole;
        s_file = s_accountant = s_admin = s_noRole = nullptr;
    }

    void SetUp() override
    {
        if (!TestServer::available()) GTEST_SKIP() << "no test server";
        ASSERT_NE(s_file, nullptr);
        SetExeDir(dir.path());
        writeMain(TestServer::address(), QStringLiteral("0"));
    }
    void TearDown() override { SetExeDir(QString()); }

    static QString password() { return QStringLiteral("Tõhus1parool"); }
    static QString databasePath() { return TestServer::dataDir() + QLatin1Char('/') + *s_file; }

    // encoded: the value of "EncodedDbNames", none when null.
    void writeMain(const QString &server, const QString &encoded)
    {
        QFile::remove(GetIniFileName());
        TIniFile ini(GetIniFileName());
        ini.WriteString(IniSectionMain, IniKeyMainServer, server);
        ini.WriteString(IniSectionMain, IniKeyMainDatabase, databasePath());
        ini.WriteString(IniSectionMain, IniKeyMainCS, QStringLiteral("UTF8"));
        if (!encoded.isNull()) ini.WriteString(IniSectionMain, IniKeyEncodedDbNames, encoded);
    }

    testsupport::TempDir dir;
    static QString *s_file;
    static QString *s_accountant;
    static QString *s_admin;
    static QString *s_noRole;
};

QString *ServerSignIn::s_file = nullptr;
QString *ServerSignIn::s_accountant = nullptr;
QString *ServerSignIn::s_admin = nullptr;
QString *ServerSignIn::s_noRole = nullptr;

TEST_F(ServerSignIn, WrongPasswordGives2AtTheFirstRole)
{
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.DoLogin(*s_admin, QStringLiteral("vale parool"), QString()), 2);
    EXPECT_FALSE(dm.dbMainData.Connected());
    // No second attempt: the last parameters are still those of "ADMINN".
    EXPECT_EQ(dm.dbMainData.param(QStringLiteral("sql_role_name")), QStringLiteral("ADMINN"));
    // The password is checked exactly as typed.
    EXPECT_EQ(dm.DoLogin(*s_admin, password().toUpper(), QString()), 2);
}

TEST_F(ServerSignIn, AdminnRefusedAndAccountantGranted)
{
    TdmTolvarMainData dm;
    // Typed in lower case: the server knows the name in upper case.
    ASSERT_EQ(dm.DoLogin(s_accountant->toLower(), password(), QString()), 0);
    EXPECT_TRUE(dm.SignedInAsAccountant);
    EXPECT_EQ(dm.dbMainData.currentRole(), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(dm.dbMainData.currentUser(), *s_accountant);
    EXPECT_EQ(dm.dbMainData.DatabaseName, TestServer::address() + QLatin1Char(':') + databasePath());
    EXPECT_EQ(dm.UserFirstName, QStringLiteral("Eesnimi"));
    EXPECT_FALSE(dm.UserIsAdmin);

    // What ADMINN would have given this user: a connection without a role,
    // to which the login view is closed.
    db::Database plain;
    plain.DatabaseName = dm.dbMainData.DatabaseName;
    plain.Params = dm.dbMainData.Params;
    plain.setParam(QStringLiteral("sql_role_name"), QStringLiteral("ADMINN"));
    plain.Connect();
    EXPECT_EQ(plain.currentRole(), QStringLiteral("NONE"));
    try {
        testsupport::selectRows(plain, QStringLiteral("SELECT * FROM KASUTAJA_LOGIN_VIEW"));
        ADD_FAILURE() << "the view was readable without a role";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.gdsCode(), db::gds::no_priv);
    }

    ASSERT_EQ(dm.DoLogin(*s_admin, password(), QString()), 0);
    EXPECT_FALSE(dm.SignedInAsAccountant);
    EXPECT_EQ(dm.dbMainData.currentRole(), QStringLiteral("ADMINN"));
    EXPECT_TRUE(dm.UserIsAdmin);
}

TEST_F(ServerSignIn, NoServerGives1)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    writeMain(QStringLiteral("127.0.0.1/%1").arg(port), QStringLiteral("0"));
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.DoLogin(*s_admin, password(), QString()), 1);
    EXPECT_FALSE(dm.dbMainData.Connected());
    EXPECT_EQ(dm.dbMainData.param(QStringLiteral("sql_role_name")), QStringLiteral("READER"));
    // What the user is shown names the address that was tried.
    const QString text = GetLoginErrorMessage(dm, 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("tehniline viga, server ei tööta, puudub ühendus")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Server: 127.0.0.1/%1").arg(port))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Andmebaas: ") + databasePath())) << text.toStdString();
}

// A user whom the server knows and who has a row, but no role: the sign-in
// answers 2 ("tundmatu kasutaja"), not the server's "no permission".
TEST_F(ServerSignIn, UserWithoutARoleGives2)
{
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.DoLogin(*s_noRole, password(), QString()), 2);
    EXPECT_FALSE(dm.dbMainData.Connected());
}

TEST_F(ServerSignIn, ServerWithoutRedirectorStillSignsIn)
{
    // "EncodedDbNames" left at its default: the exchange goes to the database
    // server itself, which is no redirector; the plain path must follow.
    writeMain(TestServer::address(), QString());
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.DoLogin(*s_accountant, password(), QString()), 0);
}
