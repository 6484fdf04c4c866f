/*
 * Runs password changes against a live database server and checks each result by signing in again
 * rather than by trusting the return value. The suite builds one common and one base company
 * database, and each test then gets its own program directory and settings file. Tests reach the
 * change either through a full DoLogin or through a module whose sign-in fields are filled by
 * hand. Both paths end in ChangePasswordOnAllServers, whose message boxes are captured and
 * compared. The file names and user names carry the run's tag, and the users made are dropped
 * after the test that made them.
 */
#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passwords.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/params.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

using testsupport::TestServer;

namespace
{

using serversuite::sysdba;

// Wraps the name in double quotes and doubles those inside it, which keeps an embedded quote from
// ending the identifier: PW"Q7 becomes "PW""Q7". The parameter is taken by value because replace
// changes the string in place.
QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// One installation on the test server: a common database that lists the
// server with its base company database, and the settings file that points
// the programs at them. Users are made per test with names of this run.
class PasswordsOnServer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Leaving here keeps s_run empty, and TearDownTestSuite reads that as nothing to drop.
        if (!TestServer::available()) return;
        s_run = serversuite::newTag();
        s_commonFile = QStringLiteral("pw_common_%1.fdb").arg(s_run);
        s_baseFile = QStringLiteral("pw_base_%1.fdb").arg(s_run);
        testsupport::createServerSchemaDatabase(
            admin::DatabaseKind::Common, TestServer::databaseName(s_commonFile), sysdba());
        testsupport::createServerSchemaDatabase(
            admin::DatabaseKind::Company, TestServer::databaseName(s_baseFile), sysdba());
        // The databases must exist before this connection, which fills the server and company
        // lists that the password change works from.
        db::Database common;
        admin::setupConnection(common, TestServer::databaseName(s_commonFile), sysdba());
        common.Connect();
        const QString address = TestServer::address();
        // The address has the form host/port, so localhost/3050 gives host localhost and port
        // 3050. Without a slash the second section is empty and an empty port is stored.
        const QString host = address.section(QLatin1Char('/'), 0, 0);
        const QString port = address.section(QLatin1Char('/'), 1, 1);
        testsupport::executeSql(common,
            QStringLiteral("insert into SERVERS (SERVER_ID, SERVER_HOST, SERVER_PORT) values (1, '%1', '%2')")
                .arg(host, port));
        // The company row refers to SERVER_ID 1, the row inserted just above. FILE_NAME holds the
        // bare file name, while the directory is given separately in the settings as the data
        // directory.
        testsupport::executeSql(common,
            QStringLiteral(
                "insert into FIRMAD (FIR_KOOD, NIMI, FILE_NAME, SERVER_ID, ON_ALUSBAAS, ON_UNIKOOD) "
                "values ('PWB', 'Alusbaas', '%1', 1, 1, 1)")
                .arg(s_baseFile));
    }

    static void TearDownTestSuite()
    {
        if (s_run.isEmpty()) return;
        serversuite::dropDatabases(
            { TestServer::databaseName(s_commonFile), TestServer::databaseName(s_baseFile) });
    }

    void SetUp() override
    {
        // The skip is repeated for each test because returning early from SetUpTestSuite does not
        // stop the tests from being started. TearDown still runs after a skip and finds no users
        // to drop.
        if (!TestServer::available()) GTEST_SKIP() << "no test server";
        // The program directory is set before GetIniFileName is asked for the path, so the
        // settings are written for this test's temporary directory.
        SetExeDir(programDir.path());
        TIniFile ini(GetIniFileName());
        ini.WriteString(IniSectionMain, IniKeyMainServer, TestServer::address());
        ini.WriteString(
            IniSectionMain, IniKeyMainDatabase, TestServer::dataDir() + QLatin1Char('/') + s_commonFile);
        ini.WriteString(IniSectionMain, IniKeyMainCS, QStringLiteral("UTF8"));
        ini.WriteString(IniSectionMain, IniKeyDataDir, TestServer::dataDir());
        ini.WriteString(IniSectionMain, IniKeyEncodedDbNames, QStringLiteral("0"));
    }

    void TearDown() override
    {
        // Firebird normally keeps user accounts with the server and not in these database files,
        // so dropping the databases at the end would leave the users behind.
        if (!madeUsers.isEmpty()) serversuite::dropUsers(TestServer::databaseName(s_baseFile), madeUsers);
        SetExeDir(QString());
    }

    // A database user of any name, made with a delimited name so that it is
    // stored exactly as given.
    void makeUser(const QString &name, const QString &password)
    {
        // The name is an identifier and the password a string literal, so each needs its own kind
        // of quoting.
        runAsSysdba(
            QStringLiteral("create user %1 password %2").arg(quotedName(name), db::QuoteLiteral(password)));
        // Recorded only once the statement has run, so TearDown gets the names that were really
        // created.
        madeUsers << name;
    }

    static void runAsSysdba(const QString &sql)
    {
        db::Database base;
        admin::setupConnection(base, TestServer::databaseName(s_baseFile), sysdba());
        base.Connect();
        testsupport::executeSql(base, sql);
    }

    // Connects to the base database as the user; the user the server sees.
    static QString connectAs(const QString &user, const QString &password)
    {
        db::Database base;
        base.DatabaseName = TestServer::databaseName(s_baseFile);
        // The name goes in without quotes here, since it is a connection parameter and not SQL.
        // Returning the server's own view of the user lets a test notice a name that was folded or
        // cut.
        base.Params = QStringList { QStringLiteral("user_name=") + user,
            QStringLiteral("password=") + password, QStringLiteral("lc_ctype=UTF8") };
        base.Connect();
        return base.currentUser();
    }

    static long loginError(const QString &user, const QString &password)
    {
        try {
            connectAs(user, password);
        } catch (const db::DbError &e) {
            return e.gdsCode();
        }
        // Zero means the sign-in succeeded, so a comparison with db::gds::login fails both when
        // the password is accepted and when the server reports some other error.
        return 0;
    }

    // A module that reads the server list from the common database as
    // SYSDBA, with the user's name and password as sign-in would leave them.
    std::unique_ptr<TdmTolvarMainData> moduleFor(const QString &user, const QString &password)
    {
        auto dm = std::make_unique<TdmTolvarMainData>();
        admin::setupConnection(dm->dbMainData, TestServer::databaseName(s_commonFile), sysdba());
        dm->dbMainData.Connect();
        // DoLogin is not called on this path, so the fields that the password change may read are
        // set here.
        dm->MainServer = TestServer::address();
        dm->DataDir = TestServer::dataDir();
        dm->MainCS = QStringLiteral("UTF8");
        dm->UserName = user;
        dm->UserPassword = password;
        return dm;
    }

    static QStringList changePassword(
        TdmMainData &dm, const QString &oldPassword, const QString &newPassword, bool *result)
    {
        // The scope lives for one call only, so the returned texts are the boxes of this change
        // alone. The outcome goes out through the pointer because the texts take the return value.
        ui::ScriptedScope boxes;
        *result = dm.Passwords->ChangePasswordOnAllServers(oldPassword, newPassword);
        return boxes->texts();
    }

    testsupport::TempDir programDir;
    QStringList madeUsers;

    // Set once for the suite. An empty s_run means that no databases were made.
    static inline QString s_run, s_commonFile, s_baseFile;
};

} // namespace

TEST_F(PasswordsOnServer, UserChangesThePasswordAndSignsInWithTheNewOne)
{
    const QString user = QStringLiteral("PWU%1").arg(s_run);
    const QString oldPassword = QStringLiteral("vana1pass");
    const QString newPassword = QStringLiteral("uus2'pa:ss"); // a quote and a colon are only text
    admin::createUser(TestServer::databaseName(s_baseFile), sysdba(), user, oldPassword);
    // This user is made by admin::createUser and not by makeUser, so it has to be listed by hand
    // to be dropped.
    madeUsers << user;
    const QString common = TestServer::databaseName(s_commonFile);
    // A full sign-in needs more than a server account: the user's row and a role in the common
    // database are added as well.
    admin::User row;
    row.code = QStringLiteral("PWU");
    row.sysName = user;
    row.firstName = QStringLiteral("Peeter");
    row.lastName = QStringLiteral("Parool");
    admin::addUser(common, sysdba(), row);
    admin::grantRoles(common, sysdba(), user, { QStringLiteral("ACCOUNTANT") });

    TdmTolvarMainData dm;
    // Signing in with the lower-case name must still leave the stored upper-case name in UserName.
    ASSERT_EQ(dm.DoLogin(user.toLower(), oldPassword, QString()), 0);
    EXPECT_EQ(dm.UserName, user);

    // A wrong old password is found by the server before anything changes.
    bool result = true;
    EXPECT_EQ(changePassword(dm, QStringLiteral("vale1pass"), newPassword, &result),
        QStringList { QStringLiteral("VIGA: Kasutajaõigused puuduvad või vale parool") });
    EXPECT_FALSE(result);
    // The old password still works, which shows that the refused attempt changed nothing on the
    // server.
    EXPECT_EQ(connectAs(user, oldPassword), user);

    EXPECT_EQ(changePassword(dm, oldPassword, newPassword, &result),
        QStringList { QStringLiteral("Teie parool on muudetud") });
    EXPECT_TRUE(result);
    // The module must carry the new password from here on, or its later connections would use the
    // old one.
    EXPECT_EQ(dm.UserPassword, newPassword);

    // A fresh module has no memory of the change, so its sign-in depends on what the server now
    // holds.
    TdmTolvarMainData again;
    EXPECT_EQ(again.DoLogin(user, newPassword, QString()), 0);
    EXPECT_EQ(again.UserFirstName, QStringLiteral("Peeter"));
    // DoLogin reports the refused password as 2, and the direct connection below confirms that the
    // server gives the login error.
    EXPECT_EQ(again.DoLogin(user, oldPassword, QString()), 2);
    EXPECT_EQ(loginError(user, oldPassword), db::gds::login);
    EXPECT_EQ(connectAs(user, newPassword), user);
}

TEST_F(PasswordsOnServer, NamesThatNeedQuotingAreChangedAsThemselves)
{
    // A blank, lower-case letters and a double quote each make a name that is wrong or different
    // in SQL unless it is delimited.
    const QStringList names { QStringLiteral("PW BLANK %1").arg(s_run),
        QStringLiteral("pw lower %1").arg(s_run), QStringLiteral("PW\"Q%1").arg(s_run) };
    for (const QString &user : names) {
        makeUser(user, QStringLiteral("vana1pass"));
        // Stops the test if the user was not stored exactly as given, since the later checks would
        // then say nothing about the change.
        ASSERT_EQ(connectAs(user, QStringLiteral("vana1pass")), user);
        auto dm = moduleFor(user, QStringLiteral("vana1pass"));
        bool result = false;
        EXPECT_EQ(changePassword(*dm, QStringLiteral("vana1pass"), QStringLiteral("uus2pass"), &result),
            QStringList { QStringLiteral("Teie parool on muudetud") })
            << user.toStdString();
        EXPECT_TRUE(result) << user.toStdString();
        EXPECT_EQ(loginError(user, QStringLiteral("vana1pass")), db::gds::login) << user.toStdString();
        EXPECT_EQ(connectAs(user, QStringLiteral("uus2pass")), user) << user.toStdString();
    }
}

TEST_F(PasswordsOnServer, NameThatTriesToEndTheIdentifierRunsNoOtherSql)
{
    // Pasted into the statement as it is, this name would set the victim's
    // password and comment out the rest.
    const QString victim = QStringLiteral("PWV%1").arg(s_run);
    // With run tag 7 the whole name is PWV7 PASSWORD 'OWNED1' --, made as one real user beside
    // PWV7.
    const QString attacker = victim + QStringLiteral(" PASSWORD 'OWNED1' --");
    makeUser(victim, QStringLiteral("ohver1"));
    makeUser(attacker, QStringLiteral("vana1pass"));

    auto dm = moduleFor(attacker, QStringLiteral("vana1pass"));
    bool result = false;
    // The new password has a quote and a comment mark too, so both the name and the literal are
    // tried in one statement.
    EXPECT_EQ(changePassword(*dm, QStringLiteral("vana1pass"), QStringLiteral("x' --1"), &result),
        QStringList { QStringLiteral("Teie parool on muudetud") });
    EXPECT_TRUE(result);
    // The other user keeps the old password and refuses OWNED1, while the oddly named user gets
    // exactly the password asked for.
    EXPECT_EQ(connectAs(victim, QStringLiteral("ohver1")), victim);
    EXPECT_EQ(loginError(victim, QStringLiteral("OWNED1")), db::gds::login);
    EXPECT_EQ(connectAs(attacker, QStringLiteral("x' --1")), attacker);
}
