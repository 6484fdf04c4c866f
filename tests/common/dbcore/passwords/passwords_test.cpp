/*
 * Checks the password change across all database servers, the rules for saving users, the second
 * company connection and the text of the SQL that changes a password. The server tests replace the
 * sync module with one that logs its calls and fails where told to, while the server and company
 * lists come from a real, fresh common database. A change makes two passes: the old password is
 * first proved on every server, then each is connected to again and changed. What the user is told
 * depends on where a failure falls in these passes.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/passwords.h"
#include "common/shell/inifiles.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include "tests/support/testsupport.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using testsupport::executeSql;
using testsupport::selectRows;

namespace
{

// The possible closing messages of a password change. Every run below ends with one of them, at
// times after a line that names the server at fault.
const QString Changed = QStringLiteral("Teie parool on muudetud");
const QString Unsupported = QStringLiteral("Parooli muutmine ei ole toetatud");
const QString Refused = QStringLiteral("VIGA: Kasutajaõigused puuduvad või vale parool");
const QString Partial = QStringLiteral(
    "VIGA: Parooli muutmine ebaõnnestus. Probleemi lahendamiseks võtke ühendust Tolvar kasutajatoega");
const QString NotChanged = QStringLiteral("Parooli muutmine ei õnnestunud");

// What the servers do with the sync module's requests, by database file.
struct ServerScript {
    QSet<QString> refuseLogin; // the old password is wrong there
    QSet<QString> missing; // the database file is not there
    QSet<QString> refuseChange; // the change itself fails
    QStringList calls;
};

// A sync module that talks to no server: it writes down what it was asked
// and answers as the script says.
class ScriptedSync : public TdmSyncFirBaas
{
public:
    // Keeps a reference, so the script must outlive the module. All modules made during a change
    // write into the same list of calls, which gives one common order.
    explicit ScriptedSync(ServerScript &script)
        : m_script(script)
    {
    }

    void Connect(const QString &, const QString &fileName, const QString &userName, const QString &password,
        const QString &role, const QString &charset) override
    {
        // Cleared first, so that a refused attempt leaves the module disconnected.
        m_connected = false;
        // Written down before the failures below, so refused attempts appear in the list as well.
        m_script.calls << QStringLiteral("connect %1 %2 %3 role=%4 cs=%5")
                              .arg(fileName, userName, password, role, charset);
        // The error code matters here: a login error is reported as a wrong password, other
        // database errors as an unsupported change.
        if (m_script.refuseLogin.contains(fileName))
            throw db::DbError(
                QStringLiteral("Your user name and password are not defined"), -902, db::gds::login);
        if (m_script.missing.contains(fileName))
            throw db::DbError(QStringLiteral("I/O error during open of file"), -902, db::gds::io_error);
        m_connected = true;
        // Set after success only, so later commits and rollbacks are logged under the file last
        // connected to.
        m_file = fileName;
    }
    void Commit(bool) override { m_script.calls << QStringLiteral("commit ") + m_file; }
    void Rollback(bool) override { m_script.calls << QStringLiteral("rollback ") + m_file; }
    bool Connected() const override { return m_connected; }
    void ChangeOwnPassword(const QString &newPassword) override
    {
        // The error below repeats the new password on purpose, to show that it is masked before
        // the user sees it.
        m_script.calls << QStringLiteral("change %1 %2").arg(m_file, newPassword);
        if (m_script.refuseChange.contains(m_file))
            throw db::DbError(
                QStringLiteral("modify record error; password %1 refused").arg(newPassword), -901, 335544343);
    }

private:
    ServerScript &m_script;
    bool m_connected = false;
    QString m_file;
};

// A main data module on a fresh common database, signed in as SYSDBA on the
// embedded engine.
class PasswordsOnCommonDatabase : public testsupport::DatabaseSuite
{
protected:
    void SetUp() override
    {
        dm = std::make_unique<TdmTolvarMainData>();
        // A database of its own for every test, so servers and companies do not pile up.
        dm->dbMainData.DatabaseName = databases().path(testsupport::FreshDatabases::Kind::Common);
        dm->dbMainData.Params
            = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
        dm->dbMainData.Connect();
        // The name and the old password that connectCall() expects to find in the log.
        dm->UserName = QStringLiteral("MARI");
        dm->UserPassword = QStringLiteral("vana1");
        // The character set for company databases that are not Unicode; those marked as Unicode
        // connect with UTF8.
        dm->MainCS = QStringLiteral("ISO8859_1");
        // Dependent rows go first: the links between users and companies, then the companies,
        // which carry a SERVER_ID, then servers and users.
        for (const char *sql : { "delete from KAS_FIRMAD", "delete from FIRMAD", "delete from SERVERS",
                 "delete from KASUTAJAD" })
            executeSql(dm->dbMainData, QLatin1String(sql));
        // From here on every sync module the program asks for is a scripted one. The former maker
        // is kept for TearDown.
        previousMaker = SetSyncFirBaasMaker([this] { return std::make_unique<ScriptedSync>(servers); });
    }
    void TearDown() override
    {
        // The maker captures this fixture, so it must be gone before the fixture is.
        SetSyncFirBaasMaker(previousMaker);
        dm.reset();
    }

    void server(int id, const char *host, const char *port = "3050")
    {
        // A null host is written as SQL null without quotes, which is how a server that is no
        // database server is set up.
        executeSql(dm->dbMainData,
            QStringLiteral("insert into SERVERS (SERVER_ID, SERVER_HOST, SERVER_PORT) values (%1, %2, %3)")
                .arg(id)
                .arg(host ? QStringLiteral("'%1'").arg(QLatin1String(host)) : QStringLiteral("null"))
                .arg(QStringLiteral("'%1'").arg(QLatin1String(port))));
    }
    // A company on a server: a base database unless said otherwise.
    void company(const char *code, int serverId, int base = 1, int status = 0, int unicode = 0)
    {
        // The file name is the code in lower case, so A1 gets a1.fdb. The arg() with two strings
        // fills both places of %1 and the one of %2 in a single step.
        executeSql(dm->dbMainData,
            QStringLiteral("insert into FIRMAD (FIR_KOOD, NIMI, FILE_NAME, SERVER_ID, ON_ALUSBAAS, STAATUS, "
                           "ON_UNIKOOD) values ('%1', 'Firma %1', '%2.fdb', %3, %4, %5, %6)")
                .arg(QLatin1String(code), QString::fromLatin1(code).toLower())
                .arg(serverId)
                .arg(base)
                .arg(status)
                .arg(unicode));
    }

    struct Outcome {
        bool result = false;
        QStringList messages;
    };
    Outcome change(const QString &oldPassword = QStringLiteral("vana1"),
        const QString &newPassword = QStringLiteral("uus12"))
    {
        // Must exist before the call, or the boxes would not be caught.
        ui::ScriptedScope boxes;
        Outcome out;
        out.result = dm->Passwords->ChangePasswordOnAllServers(oldPassword, newPassword);
        for (const auto &box : boxes->messages()) {
            // A plain box: no icon, the application's title.
            EXPECT_EQ(box.kind, ui::mtCustom) << box.text.toStdString();
            out.messages << box.text;
        }
        // Depth 0 with a history that is not empty means the wait cursor was set and taken back.
        // As every change goes through here, this is checked for failing runs too.
        EXPECT_EQ(boxes->cursorDepth(), 0);
        EXPECT_FALSE(boxes->cursorHistory().empty());
        // The list of servers must be closed again, whatever the result.
        EXPECT_FALSE(dm->Passwords->quFirmadScriptile.Active());
        return out;
    }

    std::unique_ptr<TdmTolvarMainData> dm;
    ServerScript servers;
    TSyncFirBaasMaker previousMaker;
};

QString connectCall(const char *file, const char *charset = "ISO8859_1", const char *password = "vana1")
{
    // Has to match the line that ScriptedSync::Connect writes, character for character. The role
    // is empty in a password change, hence "role=" followed by a blank.
    return QStringLiteral("connect %1 MARI %2 role= cs=%3")
        .arg(QLatin1String(file), QLatin1String(password), QLatin1String(charset));
}

} // namespace

// --- password on all servers ---------------------------------------------------

TEST_F(PasswordsOnCommonDatabase, EachServerIsProvedThenChangedOnceThroughItsBaseDatabase)
{
    // Server 1 offers two base databases and must be visited through one of them; server 2 has a
    // closed company that has to be passed over for B1.
    server(1, "db1");
    company("A1", 1, 1, 0, 1); // Unicode base database
    company("A2", 1); // a second base database on the same server
    company("A3", 1, 0); // not a base database
    server(2, "db2");
    company("B0", 2, 1, 1); // closed
    company("B1", 2);
    server(3, nullptr); // no host: not a database server
    company("C1", 3);

    const Outcome out = change();
    EXPECT_TRUE(out.result);
    EXPECT_EQ(out.messages, QStringList { Changed });
    // The running program goes on with the new password, since every server has taken it.
    EXPECT_EQ(dm->UserPassword, QStringLiteral("uus12"));
    // The first four calls prove the old password on both servers, the other six change it. a2,
    // a3, b0 and c1 do not occur at all, and a1 connects with UTF8 because it is marked as
    // Unicode.
    const QStringList expected {
        connectCall("a1.fdb", "UTF8"),
        QStringLiteral("commit a1.fdb"),
        connectCall("b1.fdb"),
        QStringLiteral("commit b1.fdb"),
        connectCall("a1.fdb", "UTF8"),
        QStringLiteral("change a1.fdb uus12"),
        QStringLiteral("commit a1.fdb"),
        connectCall("b1.fdb"),
        QStringLiteral("change b1.fdb uus12"),
        QStringLiteral("commit b1.fdb"),
    };
    EXPECT_EQ(servers.calls, expected);
}

TEST_F(PasswordsOnCommonDatabase, ServerWithoutBaseDatabaseStopsTheCheck)
{
    server(1, "db1");
    company("A1", 1);
    server(2, "db2", "3051");
    // The server's one company is not a base database, so there is nothing to change the password
    // through.
    company("B1", 2, 0);

    const Outcome out = change();
    EXPECT_FALSE(out.result);
    // The first line names the server as host/port, the second one closes the run.
    EXPECT_EQ(out.messages, (QStringList { QStringLiteral("db2/3051: VIGA: Base db missing"), Unsupported }));
    // Server 1 was already proved. The stop adds a rollback on its module, and no call is made for
    // db2.
    EXPECT_EQ(servers.calls,
        (QStringList {
            connectCall("a1.fdb"), QStringLiteral("commit a1.fdb"), QStringLiteral("rollback a1.fdb") }));
    EXPECT_EQ(dm->UserPassword, QStringLiteral("vana1"));
}

TEST_F(PasswordsOnCommonDatabase, WrongOldPasswordIsTheOnlyMessageAndNothingChanges)
{
    server(1, "db1");
    company("A1", 1);
    server(2, "db2");
    company("B1", 2);
    // The second server refuses, so the first has already passed the check by then.
    servers.refuseLogin << QStringLiteral("b1.fdb");

    const Outcome out = change(QStringLiteral("vale1"));
    EXPECT_FALSE(out.result);
    // No line with the server's name goes before it, unlike other failures.
    EXPECT_EQ(out.messages, QStringList { Refused });
    // The check of all servers comes before the first change, so even a1, which accepted the
    // login, is left alone.
    for (const QString &call : servers.calls)
        EXPECT_FALSE(call.startsWith(QLatin1String("change"))) << call.toStdString();
}

TEST_F(PasswordsOnCommonDatabase, OtherDatabaseErrorOfTheCheckCountsAsUnsupported)
{
    server(1, "db1");
    company("A1", 1);
    // The failure is an I/O error and not a login error, so the user is not told that the password
    // is wrong.
    servers.missing << QStringLiteral("a1.fdb");

    const Outcome out = change();
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.messages, QStringList { Unsupported });
}

TEST_F(PasswordsOnCommonDatabase, NoServerAtAllIsNotReportedAsChanged)
{
    // With no servers both passes have nothing to do, and that must not pass for success.
    const Outcome out = change();
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.messages, QStringList { Unsupported });
    EXPECT_EQ(dm->UserPassword, QStringLiteral("vana1"));
}

TEST_F(PasswordsOnCommonDatabase, LaterServersAreStillChangedAfterOneRefusesAndSupportIsAskedFor)
{
    server(1, "db1");
    company("A1", 1);
    server(2, "db2");
    company("B1", 2);
    server(3, "db3");
    company("C1", 3);
    // The login still works on b1, so the check passes and the failure comes in the middle of the
    // second pass.
    servers.refuseChange << QStringLiteral("b1.fdb");

    const Outcome out = change();
    EXPECT_FALSE(out.result);
    // The server's text would have shown the new password.
    EXPECT_EQ(out.messages,
        (QStringList {
            QStringLiteral("db2/3050: VIGA: modify record error; password *** refused"), Partial }));
    // The failed server is rolled back, and the walk goes on to c1.
    EXPECT_TRUE(servers.calls.contains(QStringLiteral("rollback b1.fdb")));
    EXPECT_TRUE(servers.calls.contains(QStringLiteral("change c1.fdb uus12")));
    EXPECT_EQ(servers.calls.last(), QStringLiteral("commit c1.fdb"));
    // The servers now disagree; the program keeps the old password.
    EXPECT_EQ(dm->UserPassword, QStringLiteral("vana1"));
}

TEST_F(PasswordsOnCommonDatabase, RefusalOnTheFirstServerStopsTheWalk)
{
    server(1, "db1");
    company("A1", 1);
    server(2, "db2");
    company("B1", 2);
    // Nothing has been changed yet when the first server refuses, so stopping here leaves all
    // servers with the same old password.
    servers.refuseChange << QStringLiteral("a1.fdb");

    const Outcome out = change();
    EXPECT_FALSE(out.result);
    // NotChanged and not Partial: support is needed only when the servers have come to differ.
    EXPECT_EQ(out.messages,
        (QStringList {
            QStringLiteral("db1/3050: VIGA: modify record error; password *** refused"), NotChanged }));
    EXPECT_FALSE(servers.calls.contains(QStringLiteral("change b1.fdb uus12")));
    EXPECT_EQ(servers.calls.count(connectCall("b1.fdb")), 1); // the check only
}

// --- users register ------------------------------------------------------------

TEST_F(PasswordsOnCommonDatabase, NewUserDefaultsAndTheRulesOfSaving)
{
    // One user as typed into the form, followed by what the table must hold and what the register
    // must show after saving.
    struct Case {
        const char *code;
        int onKassa, onSisselogija, omaTootaja, kampaaniad, isAdmin, fullAcc;
        const char *role; // nullptr: left empty
        // stored
        int wantAdmin, wantFull, wantKampaaniad;
        const char *wantRole; // nullptr: null
        const char *wantShown;
    };
    // KASSA and LOGIJA lose the admin and full access rights through their switches, though both
    // were entered as 1. VALINE has OMA_TOOTAJA 0 and so loses KAMPAANIATE_HALDUR, but keeps full
    // access. A role of "0", an empty one and one left out are stored as null, and " 2 " is stored
    // as "2".
    const Case cases[] = {
        { "KASSA", 1, 0, 1, 1, 1, 1, "0", 0, 0, 1, nullptr, "0" },
        { "LOGIJA", 0, 1, 1, 0, 1, 1, "", 0, 0, 0, nullptr, "0" },
        { "ADMIN", 0, 0, 1, 1, 1, 1, " 2 ", 1, 1, 1, "2", "2" },
        { "VALINE", 0, 0, 0, 1, 0, 1, nullptr, 0, 1, 0, nullptr, "0" },
        { "MUU", 0, 0, 1, 0, 0, 0, "1", 0, 0, 0, "1", "1" },
    };

    dm->Passwords->quKasutajad.Open();
    for (const Case &c : cases) {
        dm->Passwords->quKasutajad.Append();
        // Looks the field up afresh on each call and works on the row being added.
        auto field = [this](const char *name) {
            return dm->Passwords->quKasutajad.FieldByName(QLatin1String(name));
        };
        // Defaults of a new user.
        EXPECT_EQ(field("OMA_TOOTAJA")->AsInteger(), 1);
        for (const char *name :
            { "ON_KASSA", "ON_SISSELOGIJA", "KASUTA_TEIST_KEELT", "KAMPAANIATE_HALDUR" }) {
            // Null could read as 0 too, so the default is checked for being there before its value
            // is compared.
            EXPECT_FALSE(field(name)->IsNull()) << name;
            EXPECT_EQ(field(name)->AsInteger(), 0) << name;
        }
        field("KAS_KOOD")->setAsString(QLatin1String(c.code));
        field("SYSNIMI")->setAsString(QLatin1String(c.code));
        field("EESNIMI")->setAsString(QStringLiteral("Eesnimi ") + QLatin1String(c.code));
        field("ON_KASSA")->setAsInteger(c.onKassa);
        field("ON_SISSELOGIJA")->setAsInteger(c.onSisselogija);
        field("OMA_TOOTAJA")->setAsInteger(c.omaTootaja);
        field("KAMPAANIATE_HALDUR")->setAsInteger(c.kampaaniad);
        field("IS_ADMIN")->setAsInteger(c.isAdmin);
        field("FULL_ACC")->setAsInteger(c.fullAcc);
        // Not touched at all for nullptr, which tests an unset role apart from an empty one.
        if (c.role) field("ROLE_ID_UUS_FIRMA")->setAsString(QLatin1String(c.role));
        // The values read back below differ from those set above, so the rules have been applied
        // by the time the row is stored.
        dm->Passwords->quKasutajad.Post();
    }
    // The checks below read the table with a query of their own, so the rows are committed first.
    dm->Passwords->trKasutajad.Commit();

    for (const Case &c : cases) {
        const auto rows = selectRows(dm->dbMainData,
            QStringLiteral(
                "select IS_ADMIN, FULL_ACC, KAMPAANIATE_HALDUR, ROLE_ID_UUS_FIRMA, SMTP_AUTH from KASUTAJAD "
                "where KAS_KOOD = '%1'")
                .arg(QLatin1String(c.code)));
        ASSERT_EQ(rows.size(), 1) << c.code;
        EXPECT_EQ(rows[0][0].toInt(), c.wantAdmin) << c.code;
        EXPECT_EQ(rows[0][1].toInt(), c.wantFull) << c.code;
        EXPECT_EQ(rows[0][2].toInt(), c.wantKampaaniad) << c.code;
        if (c.wantRole)
            EXPECT_EQ(rows[0][3].toString().trimmed(), QLatin1String(c.wantRole)) << c.code;
        else
            EXPECT_FALSE(rows[0][3].isValid() && !rows[0][3].isNull()) << c.code;
        // A switch the form left empty is stored as 0.
        EXPECT_EQ(rows[0][4].toInt(), 0) << c.code;
    }

    // Shown: "0" for none, else the trimmed role.
    if (dm->Passwords->quKasutajad.Active()) dm->Passwords->quKasutajad.Close();
    dm->Passwords->quKasutajad.Open();
    // Counts the users met, as a missing one would otherwise go unnoticed in this loop.
    int seen = 0;
    for (dm->Passwords->quKasutajad.First(); !dm->Passwords->quKasutajad.Eof();
         dm->Passwords->quKasutajad.Next()) {
        const QString code
            = dm->Passwords->quKasutajad.FieldByName(QStringLiteral("KAS_KOOD"))->AsString().trimmed();
        for (const Case &c : cases)
            if (code == QLatin1String(c.code)) {
                // Text() gives what is displayed and not what is stored: a null role is shown as
                // "0".
                EXPECT_EQ(dm->Passwords->quKasutajad.FieldByName(QStringLiteral("ROLE_ID_UUS_FIRMA"))->Text(),
                    QLatin1String(c.wantShown))
                    << c.code;
                ++seen;
            }
    }
    EXPECT_EQ(seen, int(std::size(cases)));

    // The rules hold for an edited row too.
    ASSERT_TRUE(dm->Passwords->quKasutajad.Locate(QStringLiteral("SYSNIMI"), QStringLiteral("ADMIN")));
    dm->Passwords->quKasutajad.Edit();
    // ADMIN was saved with both rights and role 2. This one switch has to take both rights away,
    // and the role "0" set next has to become null.
    dm->Passwords->quKasutajad.FieldByName(QStringLiteral("ON_SISSELOGIJA"))->setAsInteger(1);
    dm->Passwords->quKasutajad.FieldByName(QStringLiteral("ROLE_ID_UUS_FIRMA"))
        ->setAsString(QStringLiteral("0"));
    dm->Passwords->quKasutajad.Post();
    dm->Passwords->trKasutajad.Commit();
    const auto rows = selectRows(dm->dbMainData,
        QStringLiteral(
            "select IS_ADMIN, FULL_ACC, ROLE_ID_UUS_FIRMA from KASUTAJAD where KAS_KOOD = 'ADMIN'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 0);
    EXPECT_EQ(rows[0][1].toInt(), 0);
    EXPECT_TRUE(rows[0][2].isNull());
}

// --- the second company connection ---------------------------------------------

TEST_F(PasswordsOnCommonDatabase, SyncConnectionFindsTheFileInTheDataFolder)
{
    testsupport::TempDir programDir;
    // Set before the ini file is written, because GetIniFileName() is asked for its path right
    // after.
    SetExeDir(programDir.path());
    {
        // The block ends the life of the file object, which closes the file and writes it out
        // before anything reads it.
        QFile ini(GetIniFileName());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nEncodedDbNames=0\n");
    }
    // A separator is added unless the folder ends in a slash or a backslash, and an empty folder
    // gives the bare file name. A server goes in front with a colon, so dbhost/3051 and /srv/data
    // give dbhost/3051:/srv/data/x.fdb.
    const struct {
        const char *server;
        const char *dataDir;
        const char *want;
    } cases[] = {
        { "", "/srv/data", "/srv/data/x.fdb" },
        { "", "/srv/data/", "/srv/data/x.fdb" },
        { "", "D:\\data\\", "D:\\data\\x.fdb" },
        { "", "", "x.fdb" },
        { "dbhost/3051", "/srv/data", "dbhost/3051:/srv/data/x.fdb" },
    };
    for (const auto &c : cases) {
        dm->MainServer = QLatin1String(c.server);
        dm->DataDir = QLatin1String(c.dataDir);
        EXPECT_EQ(TdmSyncFirBaas::DatabaseNameFor(QStringLiteral("x.fdb")), QLatin1String(c.want))
            << c.dataDir;
    }

    // A real connection to a company database in the data folder.
    dm->MainServer.clear();
    // With no server set, the file is opened straight from the folder of the test databases.
    dm->DataDir = databases().dir();
    TdmSyncFirBaas sync;
    // The first argument has no say in where the connection goes: this host does not exist, yet
    // the file opens.
    sync.Connect(QStringLiteral("IGNORED"), QStringLiteral("company.fdb"), QStringLiteral("SYSDBA"),
        QString(), QString(), QStringLiteral("UTF8"));
    EXPECT_TRUE(sync.Connected());
    // Connect also starts the transaction, so the caller can work at once.
    EXPECT_TRUE(sync.trSync.InTransaction());
    EXPECT_EQ(sync.dbSync.param(QStringLiteral("lc_ctype")), QStringLiteral("UTF8"));
    // An empty role is left out of the connection parameters.
    EXPECT_TRUE(sync.dbSync.param(QStringLiteral("sql_role_name")).isEmpty());
    sync.Commit(false);
    EXPECT_FALSE(sync.trSync.InTransaction());
    sync.Commit(false); // nothing active: nothing happens
    // As with the second commit, a rollback without a transaction must pass quietly.
    sync.Rollback(true);
    // Connecting again closes the previous connection first.
    sync.Connect(QString(), QStringLiteral("company.fdb"), QStringLiteral("SYSDBA"), QString(),
        QStringLiteral("ADMINN"), QStringLiteral("UTF8"));
    // The parameters are built anew for each connection, so the role appears this time.
    EXPECT_EQ(sync.dbSync.param(QStringLiteral("sql_role_name")), QStringLiteral("ADMINN"));
    EXPECT_THROW(sync.Connect(QString(), QStringLiteral("missing.fdb"), QStringLiteral("SYSDBA"), QString(),
                     QString(), QStringLiteral("UTF8")),
        db::DbError);
    // The former connection was closed before the new one failed, so the module ends up with none.
    EXPECT_FALSE(sync.Connected());
    // The program folder is global, so it is reset for the tests that follow.
    SetExeDir(QString());
}

TEST(AlterUserPasswordSql, NameIsAQuotedIdentifierAndPasswordALiteral)
{
    // Names stand in double quotes and keep their case and blanks; passwords stand in single
    // quotes. A quote of the same kind inside is doubled: X" becomes X"", so the rest of that text
    // stays part of the name, and o'neil1 becomes o''neil1. A semicolon needs no treatment inside
    // the quotes.
    const struct {
        const char *user;
        const char *password;
        const char *want;
    } cases[] = {
        { "MARI", "uus12", R"(alter user "MARI" password 'uus12')" },
        { "mari tamm", "uus12", R"(alter user "mari tamm" password 'uus12')" },
        { R"(X" PASSWORD 'a'; --)", "uus12", R"(alter user "X"" PASSWORD 'a'; --" password 'uus12')" },
        { "MARI", "o'neil1", R"(alter user "MARI" password 'o''neil1')" },
        { "MARI", "'; drop", R"(alter user "MARI" password '''; drop')" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            AlterUserPasswordSql(QLatin1String(c.user), QLatin1String(c.password)), QLatin1String(c.want))
            << c.user;
}
