// Database users on a real server: made with a password, granted a role,
// signing in with it.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

using admin::DatabaseKind;
using testsupport::TestServer;

namespace
{

// Each test gets a common database of its own on the real server, named with a fresh tag that its
// users' names carry too. Database users belong to the server and outlive a dropped database, so
// the fixture records each name in made and drops the users itself.
class AdminServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here leaves common empty, which is how TearDown, still run after a skip, knows
        // there is nothing to drop.
        if (!TestServer::available()) GTEST_SKIP() << "no test server";
        sysdba = serversuite::sysdba();
        suffix = serversuite::newTag(10);
        common = TestServer::databaseName(QStringLiteral("admin_%1.fdb").arg(suffix));
        testsupport::createServerSchemaDatabase(DatabaseKind::Common, common, sysdba);
    }

    void TearDown() override
    {
        if (common.isEmpty()) return;
        // The users go first, because dropUsers is given the database that the next step drops.
        serversuite::dropUsers(common, made);
        try {
            serversuite::connect(common, sysdba)->DropDatabase();
        } catch (const std::exception &e) {
            // A failed drop is reported as a test failure instead of an exception leaving
            // TearDown.
            ADD_FAILURE() << "clean-up: " << e.what();
        }
    }

    // The name is recorded before the user exists, so a test that stops halfway still has it
    // dropped. With the stem MARI it gives MARI_ followed by the suffix.
    QString newUser(const QString &stem)
    {
        const QString name = QStringLiteral("%1_%2").arg(stem, suffix);
        made << name;
        return name;
    }

    // A refused login leaves as the db::DbError of Connect. A role the user was not granted does
    // not stop the sign-in, so callers check currentRole.
    std::unique_ptr<db::Database> signIn(const QString &user, const QString &password, const QString &role)
    {
        auto d = std::make_unique<db::Database>();
        admin::setupConnection(*d, common, admin::Login { user, password, role });
        d->Connect();
        return d;
    }

    admin::Login sysdba;
    QString suffix;
    QString common;
    QStringList made;
};

TEST_F(AdminServer, CreatedUserSignsInWithThePasswordAndTheGrantedRole)
{
    const QString user = newUser(QStringLiteral("MARI"));
    const QString password = QStringLiteral("Pa'ss 1x"); // a quote and a blank
    admin::createUser(common, sysdba, user, password);
    admin::grantRoles(common, sysdba, user, { QStringLiteral("ACCOUNTANT") });
    admin::addUser(common, sysdba,
        { QStringLiteral("M1"), user, QStringLiteral("Mari"), QString(), QString(), false, false, false });

    // ADMINN was not granted to this user: the connection opens all the same, but with the role
    // NONE, which has no right to read the view.
    auto asAdmin = signIn(user, password, QStringLiteral("ADMINN"));
    EXPECT_EQ(asAdmin->currentRole(), QStringLiteral("NONE"));
    EXPECT_THROW(
        testsupport::selectRows(*asAdmin, QStringLiteral("SELECT * FROM KASUTAJA_LOGIN_VIEW")), db::DbError);

    auto asAccountant = signIn(user, password, QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(asAccountant->currentRole(), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(asAccountant->currentUser(), user);
    EXPECT_EQ(
        testsupport::selectColumn(*asAccountant, QStringLiteral("SELECT KAS_KOOD FROM KASUTAJA_LOGIN_VIEW")),
        QStringList { QStringLiteral("M1") });
}

TEST_F(AdminServer, WrongPasswordIsTheLoginError)
{
    const QString user = newUser(QStringLiteral("JURI"));
    admin::createUser(common, sysdba, user, QStringLiteral("oige1"));
    // Another word, the right password in capitals and an empty one: the second shows that case
    // counts.
    for (const QString &wrong : { QStringLiteral("vale1"), QStringLiteral("OIGE1"), QString() }) {
        SCOPED_TRACE(wrong.toStdString());
        try {
            signIn(user, wrong, QStringLiteral("ADMINN"));
            ADD_FAILURE() << "signed in with a wrong password";
        } catch (const db::DbError &e) {
            // The code tells a refused login from other database errors, which are DbError as
            // well.
            EXPECT_EQ(e.gdsCode(), 335544472L) << e.message().toStdString();
        }
    }
}

TEST_F(AdminServer, SecondUserOfTheSameNameIsRefusedInOurWords)
{
    const QString user = newUser(QStringLiteral("KATI"));
    const QString password = QStringLiteral("Salajane77");
    admin::createUser(common, sysdba, user, password);
    EXPECT_TRUE(admin::userExists(common, sysdba, user));
    try {
        admin::createUser(common, sysdba, user, password);
        FAIL() << "the same user was made twice";
    } catch (const admin::AdminError &e) {
        // The message has to name the user, but neither repeat the password nor pass on the
        // server's own text with its PLG$ names.
        EXPECT_TRUE(e.message().contains(QStringLiteral("already has a database user %1").arg(user)))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(password)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("PLG$"))) << e.message().toStdString();
    }
}

TEST_F(AdminServer, CommandLineTakesThePasswordsFromFileAndEnvironment)
{
    testsupport::TempDir dir;
    const QString sysdbaFile = dir.filePath(QStringLiteral("sysdba"));
    {
        // The block closes the file, so its content is on disk before the command line reads it.
        QFile f(sysdbaFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The line end is not part of the password: were it kept, the sysdba login would fail and
        // the exit code would not be 0.
        f.write(sysdba.password.toUtf8() + "\n");
    }
    const QString user = newUser(QStringLiteral("TIIT"));
    const QString password = QStringLiteral("Keskkond9");
    qputenv("TOLVAR_ADMIN_PASSWORD", password.toUtf8());
    QString out, err;
    const int code = admin::runCommandLine(
        { QStringLiteral("create-user"), common, user, QStringLiteral("--roles"),
            QStringLiteral("ADMINN,ACCOUNTANT"), QStringLiteral("--sysdba-password-file"), sysdbaFile },
        [&](const QString &s) { out += s; }, [&](const QString &s) { err += s; });
    // Cleared before the assertion, which leaves the test when it fails and would otherwise hand
    // the variable to later tests of the process.
    qunsetenv("TOLVAR_ADMIN_PASSWORD");
    ASSERT_EQ(code, 0) << err.toStdString();
    EXPECT_FALSE(out.contains(password));
    EXPECT_FALSE(out.contains(sysdba.password));
    // An ungranted role would read NONE, so the two sign-ins show that both names of the
    // comma-separated list were granted.
    EXPECT_EQ(signIn(user, password, QStringLiteral("ADMINN"))->currentRole(), QStringLiteral("ADMINN"));
    EXPECT_EQ(
        signIn(user, password, QStringLiteral("ACCOUNTANT"))->currentRole(), QStringLiteral("ACCOUNTANT"));
}

} // namespace
