// The common database as sign-in and the company chooser see it: roles,
// the connected user's row, the user's companies.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

using admin::DatabaseKind;
using testsupport::selectColumn;
using testsupport::selectRows;

namespace
{

// Signs in to a common database as several users and checks what its views and tables show or
// refuse them, and what the admin functions write or reject. The database is built once in
// SetUpTestSuite and shared by the tests through dbs, so a change made in one test is seen by
// those that run after it. Tests that alter access rows therefore put them back at their end.
// Users connect through as(), while set-up and repairs use the connection that dbs opens without a
// user. A new test should leave KAS_FIRMAD as it found it, because its rows are counted.
class CommonDb : public ::testing::Test
{
public:
    // Two users: MARI (administrator role) with companies AAA and BBB,
    // JURI (accountant role) reading BBB; CCC belongs to no one.
    static void SetUpTestSuite()
    {
        dbs = std::make_unique<testsupport::FreshDatabases>(
            std::initializer_list<DatabaseKind> { DatabaseKind::Common });
        const QString common = dbs->path(DatabaseKind::Common);
        const admin::Login owner;
        auto conn = dbs->connect(DatabaseKind::Common);
        // The chart kind has to be there before AAA is registered with it, since registerCompany
        // refuses a kind that KPLAAN_TYYP lacks.
        testsupport::executeSql(*conn,
            QStringLiteral("INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R) VALUES ('RIIK', "
                           "'Riigi', 1)"));
        conn->Disconnect();
        // The user name goes in as small letters and the tests connect as MARI, so the views must
        // find the row whatever the case it was given in. The flags true, true, false are read
        // back as 1, 1, 0 in the login view test.
        admin::addUser(common, owner,
            { QStringLiteral("M1"), QStringLiteral("mari"), QStringLiteral("Mari"),
                QStringLiteral("Maasikas"), QString(), true, true, false });
        admin::addUser(common, owner,
            { QStringLiteral("J1"), QStringLiteral("JURI"), QStringLiteral("Jüri"), QStringLiteral("Jõgi"),
                QString(), false, false, true });
        // AAA has a legal form and a chart kind and BBB has neither, so that the company view is
        // tested with both present and both absent.
        admin::registerCompany(common, owner,
            { QStringLiteral("AAA"), QStringLiteral("Alfa"), QStringLiteral("OÜ"), QStringLiteral("aaa.fdb"),
                QStringLiteral("RIIK") },
            QStringLiteral("MARI"), QStringLiteral("ADMINN"), false);
        // The role of a registration belongs to the company. MARI is ACCOUNTANT in BBB although
        // the common database grants her ADMINN alone.
        admin::registerCompany(common, owner,
            { QStringLiteral("BBB"), QStringLiteral("Beeta"), QString(), QStringLiteral("bbb.fdb"),
                QString() },
            QStringLiteral("MARI"), QStringLiteral("ACCOUNTANT"), false);
        // BBB has its row by now, so the code is enough and the empty name is accepted. The
        // closing true makes JURI a reader.
        admin::registerCompany(common, owner,
            { QStringLiteral("BBB"), QString(), QString(), QString(), QString() }, QStringLiteral("juri"),
            QStringLiteral("ACCOUNTANT"), true);
        auto conn2 = dbs->connect(DatabaseKind::Common);
        // Registering takes a user, so a company that belongs to no one has to be inserted
        // directly.
        testsupport::executeSql(
            *conn2, QStringLiteral("INSERT INTO FIRMAD (FIR_KOOD, NIMI) VALUES ('CCC', 'Ceeta')"));
        conn2->Disconnect();
        // Registering a company does not stand in for this grant. Each user gets exactly one role
        // here, and the refusal test relies on MARI lacking ACCOUNTANT and JURI lacking ADMINN.
        admin::grantRoles(common, owner, QStringLiteral("MARI"), { QStringLiteral("ADMINN") });
        admin::grantRoles(common, owner, QStringLiteral("JURI"), { QStringLiteral("ACCOUNTANT") });
    }
    static void TearDownTestSuite() { dbs.reset(); }

protected:
    // A role that was not granted does not make the connection fail: it opens, and currentRole()
    // gives NONE. A test that depends on its role can check that first.
    std::unique_ptr<db::Database> as(const QString &user, const QString &role)
    {
        return dbs->connect(DatabaseKind::Common, user, role);
    }
    static std::unique_ptr<testsupport::FreshDatabases> dbs;
};

// The static member needs this definition outside the class; it stays empty until SetUpTestSuite
// fills it.
std::unique_ptr<testsupport::FreshDatabases> CommonDb::dbs;

// The list is compared whole, so this test has to run before RolesThatCannotSignInAreRefused,
// which adds the role VAATAJA to the same database. Googletest runs tests in the order they are
// defined unless told to shuffle. The system flag keeps Firebird's own roles out of the list.
TEST_F(CommonDb, HasItsThreeRoles)
{
    auto conn = dbs->connect(DatabaseKind::Common);
    EXPECT_EQ(selectColumn(*conn,
                  QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1")),
        QStringList({ QStringLiteral("ACCOUNTANT"), QStringLiteral("ADMINN"), QStringLiteral("READER") }));
}

TEST_F(CommonDb, LoginViewGivesOnlyTheConnectedUsersRow)
{
    auto mari = as(QStringLiteral("MARI"), QStringLiteral("ADMINN"));
    EXPECT_EQ(mari->currentRole(), QStringLiteral("ADMINN"));
    // The query has no WHERE: narrowing to the connected user is the work of the view, and the row
    // count of 1 proves it, as the table holds two users.
    auto rows = selectRows(*mari,
        QStringLiteral("SELECT KAS_KOOD, EESNIMI, IS_ADMIN, FULL_ACC, OMA_TOOTAJA, LUBATUD_FIRMASID FROM "
                       "KASUTAJA_LOGIN_VIEW"));
    ASSERT_EQ(rows.size(), 1);
    // The code column comes back padded with spaces, hence the trimming.
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("M1"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Mari"));
    EXPECT_EQ(rows[0][2].toInt(), 1);
    EXPECT_EQ(rows[0][3].toInt(), 1);
    EXPECT_EQ(rows[0][4].toInt(), 0);
    // LUBATUD_FIRMASID is a count of companies: AAA and BBB make 2 for MARI, and JURI below has 1.
    // CCC counts for neither.
    EXPECT_EQ(rows[0][5].toInt(), 2);

    auto juri = as(QStringLiteral("JURI"), QStringLiteral("ACCOUNTANT"));
    rows = selectRows(
        *juri, QStringLiteral("SELECT KAS_KOOD, PERENIMI, LUBATUD_FIRMASID FROM KASUTAJA_LOGIN_VIEW"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("J1"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Jõgi"));
    EXPECT_EQ(rows[0][2].toInt(), 1);
}

TEST_F(CommonDb, LoginViewOfAUserWithoutRowIsEmpty)
{
    // The user gets a role but no row in KASUTAJAD. The view may then be read and gives no rows,
    // which sign-in can tell from the error that a missing role causes.
    admin::grantRoles(dbs->path(DatabaseKind::Common), admin::Login(), QStringLiteral("TUNDMATU"),
        { QStringLiteral("ACCOUNTANT") });
    auto conn = as(QStringLiteral("TUNDMATU"), QStringLiteral("ACCOUNTANT"));
    EXPECT_TRUE(selectRows(*conn, QStringLiteral("SELECT * FROM KASUTAJA_LOGIN_VIEW")).isEmpty());
}

// Sign-in tries ADMINN first and relies on the refusal to go on to
// ACCOUNTANT: a role that was not granted leaves the attachment without
// one, and without a role nothing may be read.
TEST_F(CommonDb, LoginViewIsRefusedWithoutAGrantedRole)
{
    struct Case {
        const char *user;
        const char *role;
    };
    // Two cases ask for a role that the user was not granted and two ask for none; all four must
    // end the same way.
    for (const Case &c : { Case { "JURI", "ADMINN" }, Case { "JURI", "" }, Case { "MARI", "" },
             Case { "MARI", "ACCOUNTANT" } }) {
        SCOPED_TRACE(std::string(c.user) + " as '" + c.role + "'");
        auto conn = as(QString::fromLatin1(c.user), QString::fromLatin1(c.role));
        EXPECT_EQ(conn->currentRole(), QStringLiteral("NONE"));
        // The tables are tried as well as the views, so that a right given on a table by mistake
        // would show too.
        for (const char *view : { "KASUTAJA_LOGIN_VIEW", "KASUTAJA_FIRMAD_VIEW", "KASUTAJAD", "FIRMAD" }) {
            try {
                selectRows(*conn, QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(view)));
                // ADD_FAILURE lets the loop go on to the remaining names, where FAIL would leave
                // the test.
                ADD_FAILURE() << view << " was readable";
            } catch (const db::DbError &e) {
                // The code is compared because any error would land here; a misspelled view must
                // not pass for a refusal.
                EXPECT_EQ(e.gdsCode(), db::gds::no_priv) << view << ": " << e.message().toStdString();
            }
        }
    }
}

TEST_F(CommonDb, CompanyViewListsTheUsersCompaniesOnly)
{
    auto mari = as(QStringLiteral("MARI"), QStringLiteral("ADMINN"));
    auto rows = selectRows(*mari,
        QStringLiteral("SELECT FIR_KOOD, ROLE_ID, ROLE_NAME, FIR_KOGUNIMI, LUGEJA, KLIENDIHALDUR, FILE_NAME, "
                       "KPLAAN_ID, KPLAAN_LIIK_R, ON_UNIKOOD "
                       "FROM KASUTAJA_FIRMAD_VIEW ORDER BY FIR_KOOD"));
    // CCC exists but has no access row for MARI, so two rows are expected. The ORDER BY fixes
    // which is first.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("AAA"));
    // ROLE_ID is text: '2' goes with ADMINN, and '1' with ACCOUNTANT in the next row.
    EXPECT_EQ(rows[0][1].toString().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("ADMINN"));
    // The full name joins the name and the legal form with a space. Beeta below has no legal form
    // and must come without a trailing space.
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral("Alfa OÜ"));
    EXPECT_EQ(rows[0][4].toInt(), 0);
    EXPECT_EQ(rows[0][5].toInt(), 0);
    EXPECT_EQ(rows[0][6].toString(), QStringLiteral("aaa.fdb"));
    EXPECT_EQ(rows[0][7].toString().trimmed(), QStringLiteral("RIIK"));
    EXPECT_EQ(rows[0][8].toInt(), 1);
    // The test asks for a positive number and does not tie itself to a particular one.
    EXPECT_GT(rows[0][9].toInt(), 0);
    EXPECT_EQ(rows[1][0].toString().trimmed(), QStringLiteral("BBB"));
    EXPECT_EQ(rows[1][1].toString().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(rows[1][2].toString(), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(rows[1][3].toString(), QStringLiteral("Beeta"));
    EXPECT_FALSE(rows[1][8].isValid()); // no chart kind

    auto juri = as(QStringLiteral("JURI"), QStringLiteral("ACCOUNTANT"));
    rows = selectRows(*juri, QStringLiteral("SELECT FIR_KOOD, ROLE_NAME, LUGEJA FROM KASUTAJA_FIRMAD_VIEW"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("BBB"));
    // A reader's company connection runs under the reader's role.
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("READER"));
    EXPECT_EQ(rows[0][2].toInt(), 1);
}

// The company connection of a reader runs under READER; a client manager,
// who edits partners, keeps the role of his registration.
TEST_F(CommonDb, CompanyViewNamesTheReadersRoleForReadersOnly)
{
    // The two flags of an access row and the role name that the view should give for them.
    struct Case {
        int reader, clientManager;
        const char *role;
    };
    // One connection changes the row and the other reads it, so each update must be committed
    // before the read, and each read must see the newest state.
    auto owner = dbs->connect(DatabaseKind::Common);
    auto juri = as(QStringLiteral("JURI"), QStringLiteral("ACCOUNTANT"));
    // A LUGEJA of 2 makes a reader just as 1 does. With 1 and 1 the client manager flag wins and
    // the registered ACCOUNTANT stays.
    for (const Case &c : { Case { 1, 0, "READER" }, Case { 2, 0, "READER" }, Case { 1, 1, "ACCOUNTANT" },
             Case { 0, 1, "ACCOUNTANT" }, Case { 0, 0, "ACCOUNTANT" } }) {
        SCOPED_TRACE(std::to_string(c.reader) + " " + std::to_string(c.clientManager));
        testsupport::executeSql(*owner,
            QStringLiteral("UPDATE KAS_FIRMAD SET LUGEJA = %1, KLIENDIHALDUR = %2 WHERE FIR_KOOD = 'BBB' "
                           "AND KAS_KOOD = 'J1'")
                .arg(c.reader)
                .arg(c.clientManager));
        // ROLE_ID keeps the registered '1' in every case, as READER replaces the name alone. The
        // value is compared untrimmed, so its padding to five characters is part of the
        // expectation.
        EXPECT_EQ(selectRows(*juri, QStringLiteral("SELECT ROLE_NAME, ROLE_ID FROM KASUTAJA_FIRMAD_VIEW")),
            (QList<QVariantList> { { QString::fromLatin1(c.role), QStringLiteral("1    ") } }));
    }
    // Gives the row the values it had from SetUpTestSuite, because other tests expect JURI to be a
    // reader of BBB. A failed EXPECT above does not skip this step.
    testsupport::executeSql(*owner,
        QStringLiteral("UPDATE KAS_FIRMAD SET LUGEJA = 1, KLIENDIHALDUR = 0 WHERE FIR_KOOD = 'BBB' AND "
                       "KAS_KOOD = 'J1'"));
}

TEST_F(CommonDb, ChooserSearchesWorkOnTheView)
{
    auto mari = as(QStringLiteral("MARI"), QStringLiteral("ADMINN"));
    // Both sides are put in capitals, so a code typed in small letters is found.
    EXPECT_EQ(
        selectColumn(*mari,
            QStringLiteral("select FIR_KOOD from KASUTAJA_FIRMAD_VIEW where UPPER(FIR_KOOD) = UPPER('aaa')")),
        QStringList { QStringLiteral("AAA") });
    // CONTAINING looks for a part of the text without regard to case. 'eet' is also in Ceeta, so a
    // view that let CCC through would give two rows here.
    EXPECT_EQ(
        selectColumn(*mari,
            QStringLiteral("select FIR_KOOD from KASUTAJA_FIRMAD_VIEW where FIR_KOGUNIMI CONTAINING 'eet'")),
        QStringList { QStringLiteral("BBB") });
    EXPECT_TRUE(selectColumn(
        *mari, QStringLiteral("select FIR_KOOD from KASUTAJA_FIRMAD_VIEW where FIR_KOOD = 'CCC'"))
                    .isEmpty());
}

TEST_F(CommonDb, AccountantReadsButDoesNotChangeAccess)
{
    auto juri = as(QStringLiteral("JURI"), QStringLiteral("ACCOUNTANT"));
    // The three rows are MARI with AAA, MARI with BBB and JURI with BBB. The count comes from the
    // table, so JURI sees the rows of others too, and it is right only while other tests remove
    // the rows they add.
    EXPECT_EQ(selectColumn(*juri, QStringLiteral("SELECT COUNT(*) FROM KAS_FIRMAD")),
        QStringList { QStringLiteral("3") });
    try {
        // There is no WHERE, so if this were let through it would raise every user to '2', and
        // later tests would fail along with this one.
        testsupport::executeSql(*juri, QStringLiteral("UPDATE KAS_FIRMAD SET ROLE_ID = '2', LUGEJA = 0"));
        ADD_FAILURE() << "an accountant changed the access table";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.gdsCode(), db::gds::no_priv);
    }
}

TEST_F(CommonDb, RegisteringAgainReplacesTheAccessRow)
{
    const QString common = dbs->path(DatabaseKind::Common);
    // The two registrations differ in role and in the reader flag, so the result shows which of
    // them stands.
    admin::registerCompany(common, admin::Login(),
        { QStringLiteral("CCC"), QString(), QString(), QString(), QString() }, QStringLiteral("JURI"),
        QStringLiteral("ADMINN"), true);
    admin::registerCompany(common, admin::Login(),
        { QStringLiteral("CCC"), QString(), QString(), QString(), QString() }, QStringLiteral("JURI"),
        QStringLiteral("ACCOUNTANT"), false);
    auto juri = as(QStringLiteral("JURI"), QStringLiteral("ACCOUNTANT"));
    auto rows = selectRows(*juri,
        QStringLiteral(
            "SELECT ROLE_NAME, LUGEJA, FIR_KOGUNIMI FROM KASUTAJA_FIRMAD_VIEW WHERE FIR_KOOD = 'CCC'"));
    // A second row for the same user and company would show up here as two.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("ACCOUNTANT"));
    // The role name above depends on this flag: had the reader flag stayed 1, the view would give
    // READER.
    EXPECT_EQ(rows[0][1].toInt(), 0);
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Ceeta")); // the existing row is kept
    auto owner = dbs->connect(DatabaseKind::Common);
    // Takes the access row away again, so that the count of three and JURI's single company hold
    // for the other tests. The company row of CCC stays.
    testsupport::executeSql(*owner, QStringLiteral("DELETE FROM KAS_FIRMAD WHERE FIR_KOOD = 'CCC'"));
}

TEST_F(CommonDb, RegistrationRefusesBadInput)
{
    const QString common = dbs->path(DatabaseKind::Common);
    // A valid new company for the cases in which the user or the role is wrong, so that nothing
    // else can cause the refusal.
    const admin::Company ok { QStringLiteral("DDD"), QStringLiteral("Delta"), QString(), QString(),
        QString() };
    struct Case {
        const char *what;
        admin::Company company;
        const char *user;
        const char *role;
    };
    // RDB$ADMIN is a role that Firebird itself has, and it must still be refused. The names with a
    // quote or a semicolon must fail as input before they can become part of a statement.
    const Case cases[] = {
        { "unknown user", ok, "POLE", "ADMINN" },
        { "unknown role", ok, "MARI", "RDB$ADMIN" },
        { "role that is not a name", ok, "MARI", "ADMINN; DROP TABLE FIRMAD" },
        { "user that is not a name", ok, "MARI'--", "ADMINN" },
        { "code too long",
            { QStringLiteral("LIIGAPIKK"), QStringLiteral("X"), QString(), QString(), QString() }, "MARI",
            "ADMINN" },
        { "empty code", { QString(), QStringLiteral("X"), QString(), QString(), QString() }, "MARI",
            "ADMINN" },
        { "new company without a name", { QStringLiteral("EEE"), QString(), QString(), QString(), QString() },
            "MARI", "ADMINN" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The refusal has to be an AdminError; a different exception type, such as a bare database
        // error, fails the case.
        EXPECT_THROW(admin::registerCompany(common, admin::Login(), c.company, QString::fromLatin1(c.user),
                         QString::fromLatin1(c.role), false),
            admin::AdminError);
    }
    auto owner = dbs->connect(DatabaseKind::Common);
    // 'LIIGA' is the first five letters of the code that was too long, so a code that had been cut
    // to fit would be found. DDD shows whether a wrong user or role still left a company row
    // behind.
    EXPECT_EQ(selectColumn(*owner,
                  QStringLiteral("SELECT COUNT(*) FROM FIRMAD WHERE FIR_KOOD IN ('DDD', 'EEE', 'LIIGA')")),
        QStringList { QStringLiteral("0") });
}

// Two rows for one database user would give sign-in two rows to choose from.
// The tool says so in its own words.
TEST_F(CommonDb, OneRowPerDatabaseUser)
{
    try {
        // The code M2 is new and the name differs from the first one in its capital letter alone,
        // so the clash must come from the database user and be found regardless of case.
        admin::addUser(dbs->path(DatabaseKind::Common), admin::Login(),
            { QStringLiteral("M2"), QStringLiteral("Mari"), QStringLiteral("Teine"), QString(), QString(),
                false, false, false });
        FAIL() << "a second row for MARI was accepted";
    } catch (const admin::AdminError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("already has a row in KASUTAJAD")))
            << e.message().toStdString();
        // These words belong to Firebird's message for a duplicate key, which must not reach the
        // user of the tool.
        EXPECT_FALSE(e.message().contains(QStringLiteral("attempt to store"))) << e.message().toStdString();
    }
}

// A chart kind that the common database lacks is named, with the kinds it
// has, before any row is written.
TEST_F(CommonDb, UnknownChartKindIsNamed)
{
    const QString common = dbs->path(DatabaseKind::Common);
    try {
        // Everything but the chart kind is acceptable, so the kind alone can cause the refusal.
        admin::registerCompany(common, admin::Login(),
            { QStringLiteral("FFF"), QStringLiteral("Foo"), QString(), QStringLiteral("fff.fdb"),
                QStringLiteral("EE") },
            QStringLiteral("MARI"), QStringLiteral("ADMINN"), false);
        FAIL() << "an unknown chart kind was accepted";
    } catch (const admin::AdminError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Chart kind EE is not in KPLAAN_TYYP")))
            << e.message().toStdString();
        // RIIK is the kind that SetUpTestSuite inserted, so the message must list what the table
        // really holds.
        EXPECT_TRUE(e.message().contains(QStringLiteral("RIIK"))) << e.message().toStdString();
    }
    auto owner = dbs->connect(DatabaseKind::Common);
    EXPECT_EQ(selectColumn(*owner, QStringLiteral("SELECT COUNT(*) FROM FIRMAD WHERE FIR_KOOD = 'FFF'")),
        QStringList { QStringLiteral("0") });
}

// A role that the database does not define is refused by name; nothing is
// granted.
TEST_F(CommonDb, UnknownRoleIsRefusedByName)
{
    const QString common = dbs->path(DatabaseKind::Common);
    try {
        // A role that exists comes first, so the unknown one must be noticed further down the
        // list. JURI holds ACCOUNTANT already.
        admin::grantRoles(common, admin::Login(), QStringLiteral("JURI"),
            { QStringLiteral("ACCOUNTANT"), QStringLiteral("RAAMATUPIDAJA") });
        FAIL() << "an unknown role was granted";
    } catch (const admin::AdminError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Role RAAMATUPIDAJA does not exist")))
            << e.message().toStdString();
    }
}

// A user whose roles cannot read the login view could never sign in: the
// check that runs before a user is made refuses such roles.
TEST_F(CommonDb, RolesThatCannotSignInAreRefused)
{
    const QString common = dbs->path(DatabaseKind::Common);
    auto owner = dbs->connect(DatabaseKind::Common);
    // The new role is given no rights, so it exists and yet cannot read the login view. It stays
    // in the database for the rest of the suite.
    testsupport::executeSql(*owner, QStringLiteral("CREATE ROLE VAATAJA"));
    owner->Disconnect();
    EXPECT_NO_THROW(admin::checkSignInRoles(common, admin::Login(), { QStringLiteral("ACCOUNTANT") }));
    // One role that can read the view is enough, and the other may be without rights. The small
    // letters show that the name is matched regardless of case.
    EXPECT_NO_THROW(admin::checkSignInRoles(
        common, admin::Login(), { QStringLiteral("vaataja"), QStringLiteral("ADMINN") }));
    struct Case {
        QStringList roles;
        const char *says;
    };
    // The three refusals differ: an empty list, a role that exists without the right to read, and
    // a role that does not exist. Each must have its own message, so the text is checked and not
    // just the exception.
    const Case cases[] = {
        { {}, "No role given" },
        { { QStringLiteral("VAATAJA") }, "may read KASUTAJA_LOGIN_VIEW" },
        { { QStringLiteral("PUUDUB") }, "Role PUUDUB does not exist" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        try {
            admin::checkSignInRoles(common, admin::Login(), c.roles);
            ADD_FAILURE() << "accepted";
        } catch (const admin::AdminError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.says))) << e.message().toStdString();
        }
    }
}

} // namespace
