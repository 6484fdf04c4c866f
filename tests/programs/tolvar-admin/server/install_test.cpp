// A firm's installation on the test server, made as the README makes it:
// `tolvar-admin install` with Debian's form of the SYSDBA password file,
// then companies and users added with the other commands. The first
// administrator signs in, changes his password and signs in with the new
// one; the programs start against it and end on SIGTERM and SIGINT.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passwords.h"
#include "common/dbcore/signin.h"
#include "common/dbcore/updatecheck.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using testsupport::CliRun;
using testsupport::readAll;
using testsupport::runCli;
using testsupport::selectColumn;
using testsupport::TestServer;
using testsupport::writeAll;

namespace
{

// Whether a process has handlers of its own for SIGINT and SIGTERM (SigCgt
// of its status). Until the program installed its own, a signal ends it as
// it ends any program, by the signal; a program that started slowly on a
// busy machine took the signal so after the fixed wait.
bool catchesQuitSignals(qint64 pid)
{
    // Linux only: the kernel shows each process under /proc. A process that has ended and been
    // reaped has no status file there, so the open fails and the answer is false rather than an
    // error.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    // Files under /proc report a size of zero, so the content is read in one go and then split,
    // not read line by line until the file's end.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) {
            // The text after the seven characters of "SigCgt:" is a tab and a hexadecimal number,
            // hence the trim and the base 16.
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            // Signal n has bit n - 1 of the mask. SIGINT is 2 and SIGTERM 15, so a program that
            // catches just these two shows 4002 in hexadecimal, bits 1 and 14. Both bits must be
            // set; a program that has installed one handler so far still counts as not ready.
            return (mask >> (SIGINT - 1) & 1) && (mask >> (SIGTERM - 1) & 1);
        }
    // A status without the SigCgt line is taken as no handlers, so the caller goes on waiting.
    return false;
}

using serversuite::sysdba;

// The tests share one installation, made once before the first of them, because making it takes
// several databases and users. A test that alters it must put it back, or leave it to a further
// run of install to repair, and must enter what it adds in s_users or s_files so that the teardown
// removes it.
class Install : public ::testing::Test
{
protected:
    // Makes the installation and keeps the result of the run without judging it. A failed install
    // is reported by SetUp, which holds the output against each test.
    static void SetUpTestSuite()
    {
        // Leaves s_home and s_first null when there is no server. TearDownTestSuite takes the null
        // s_home as the sign that nothing was made, and SetUp turns the absence of the server into
        // a failure of each test.
        if (!TestServer::available()) return;
        s_folder = serversuite::ServerFolder::make(QStringLiteral("firm"));
        s_tag = s_folder.tag;
        s_dir = s_folder.dir;
        s_home = new testsupport::TempDir;
        // Database users belong to the server, not to one database or folder, so their names carry
        // the folder's tag to keep them apart from users made by other suites.
        s_admin = QStringLiteral("JUHT_") + s_tag;
        s_updateUser = QStringLiteral("UPD_") + s_tag;
        // The settings file gets a folder of its own below the temporary one. Tests that act as a
        // program pass this folder to SetExeDir, so the path must end in the file name the
        // programs look for.
        s_ini = s_home->filePath(QStringLiteral("bin/tolvarini.ini"));
        QDir().mkpath(QFileInfo(s_ini).absolutePath());
        // Debian's /etc/firebird/3.0/SYSDBA.password, word for word but the
        // password.
        s_sysdbaFile = s_home->filePath(QStringLiteral("SYSDBA.password"));
        // The user name stands in lower case and the password in double quotes, after several
        // comment lines. The commands have to read the file in this form, since each test passes
        // it on unchanged.
        writeAll(s_sysdbaFile,
            "# Password for firebird SYSDBA user\n#\n# You may want to use the following command for "
            "changing it:\n"
            "#   dpkg-reconfigure firebird3.0\n\nISC_USER=sysdba\nISC_PASSWORD=\""
                + TestServer::sysdbaPassword().toUtf8() + "\"\n");
        // The administrator's password goes to install through the environment and not as an
        // argument. It is taken away again right after the run, so that a later command sees a
        // password just where its own test sets one.
        qputenv("TOLVAR_ADMIN_PASSWORD", adminPassword().toUtf8());
        s_first = new CliRun(runInstall());
        qunsetenv("TOLVAR_ADMIN_PASSWORD");
    }

    static void TearDownTestSuite()
    {
        if (!s_home) return;
        // The users go first, because dropUsers connects through the common database, which the
        // next step drops. The list may name a user whose creation was expected to be refused.
        serversuite::dropUsers(common(), QStringList { s_admin, s_updateUser } + s_users);
        QStringList databases;
        // The three databases that install itself makes, followed by the company files that tests
        // have entered in s_files. The names come from the admin module, so the list follows it if
        // a file is renamed.
        for (const QString &file :
            QStringList { admin::commonFileName(), admin::updatesFileName(), admin::baseFileName() }
                + s_files)
            databases << onServer(file);
        serversuite::dropDatabases(databases);
        // The folder can go once the databases in it have been dropped through the server.
        s_folder.remove();
        delete s_first;
        delete s_home;
        s_first = nullptr;
        s_home = nullptr;
    }

    // Runs before each test. A failed ASSERT here keeps the test's body from running, so the
    // bodies may rely on a server and on a finished installation, and may use s_first without a
    // check. An absent server is a failure, not a skipped test.
    void SetUp() override
    {
        ASSERT_TRUE(TestServer::available()) << "the test Firebird server is not running";
        ASSERT_NE(s_first, nullptr);
        ASSERT_EQ(s_first->code, 0) << s_first->err.toStdString() << s_first->out.toStdString();
    }

    // Runs install with the same arguments each time, so the first call makes the installation and
    // later calls find it in place. The administrator's name is given in lower case while the
    // tests look for it in capitals. The password is no argument: the caller sets
    // TOLVAR_ADMIN_PASSWORD, or clears it, beforehand.
    static CliRun runInstall()
    {
        return runCli({ QStringLiteral("install"), QStringLiteral("--server"), TestServer::address(),
            QStringLiteral("--dir"), s_dir, QStringLiteral("--admin"), s_admin.toLower(),
            QStringLiteral("--first-name"), QStringLiteral("Anne"), QStringLiteral("--last-name"),
            QStringLiteral("Juhataja"), QStringLiteral("--ini"), s_ini, QStringLiteral("--update-user"),
            s_updateUser, QStringLiteral("--sysdba-password-file"), s_sysdbaFile, QStringLiteral("--schema"),
            testsupport::schemaDir() });
    }

    static QString adminPassword() { return QStringLiteral("Alg1parool"); }
    // The connection string is put together here from its parts, server, colon and path, and is
    // compared with what install prints. With the address localhost/3051 and the folder /x it
    // reads localhost/3051:/x/tolvar.fdb.
    static QString common()
    {
        return TestServer::address() + QLatin1Char(':') + s_dir + QStringLiteral("/tolvar.fdb");
    }
    static QString onServer(const QString &file) { return s_folder.path(file); }
    // A connection to one of the installation's databases as SYSDBA, as
    // install makes it.
    static std::unique_ptr<db::Database> connectAsSysdba(const QString &database)
    {
        auto d = std::make_unique<db::Database>();
        admin::setupConnection(*d, database, sysdba());
        d->Connect();
        return d;
    }
    static QString ini(const QString &key) { return admin::readIniValue(s_ini, QStringLiteral("Main"), key); }
    // An older company's body of a procedure or trigger: the script's own
    // with each pair's first text replaced by its second, written over the
    // stored one. The first pair's text must stand in the body (it is the
    // mark of the newer one); the others are replaced where they stand.
    static ::testing::AssertionResult writeOlderBody(db::Database &d, const char *script, const char *kind,
        const char *name, std::initializer_list<std::pair<QString, QString>> changes)
    {
        // The older body is derived from the current script, not kept as a copy, so it stays in
        // step with the tables and parameters the scripts define.
        QFile file(testsupport::schemaDir() + QStringLiteral("/company/") + QLatin1String(script));
        if (!file.open(QIODevice::ReadOnly))
            return ::testing::AssertionFailure() << script << " does not open";
        // The space after the name ends it: the head of POST_L_DOK does not match a longer name
        // that begins the same way. The script must write the head as plain CREATE with single
        // spaces, or the statement is not found and the test fails with "holds no".
        const QString head = QStringLiteral("CREATE %1 %2 ").arg(QLatin1String(kind), QLatin1String(name));
        bool found = false;
        // The statement is taken by value because it is edited in place below.
        for (QString statement : db::splitScript(QString::fromUtf8(file.readAll()))) {
            if (!statement.contains(head)) continue;
            // This check comes before any replacement. If the script no longer held the mark, the
            // replacement would do nothing, the newer body would be stored as the older one, and
            // install would rightly find nothing to do.
            if (changes.size() > 0 && !statement.contains(changes.begin()->first))
                return ::testing::AssertionFailure()
                    << name << " lacks " << changes.begin()->first.toStdString();
            // The pairs are applied in their order, each to every place where its text occurs. A
            // renamed variable is therefore renamed in its declaration and in its uses alike, and
            // the body still compiles.
            for (const auto &[from, to] : changes)
                statement.replace(from, to);
            // The procedure or trigger already exists in the database, so a plain CREATE would be
            // refused. CREATE OR ALTER also keeps the rights granted to it, which is why a test
            // that wants them gone has to revoke them itself.
            statement.replace(
                head, QStringLiteral("CREATE OR ALTER %1 %2 ").arg(QLatin1String(kind), QLatin1String(name)));
            // The body has semicolons of its own. With ^ as the terminator the script runner sends
            // it to the server as one statement, and the last line sets the semicolon back.
            db::executeScript(d,
                QStringLiteral("SET TERM ^ ;\n") + statement + QStringLiteral("^\nSET TERM ; ^\n"),
                QLatin1String(script));
            found = true;
        }
        if (!found) return ::testing::AssertionFailure() << script << " holds no " << name;
        return ::testing::AssertionSuccess();
    }

    static inline serversuite::ServerFolder s_folder;
    static inline QString s_tag, s_dir, s_admin, s_updateUser, s_ini, s_sysdbaFile;
    // Names that tests add to the installation. They are entered before the user or database is
    // made, so that the teardown still finds it if the test stops halfway.
    static inline QStringList s_users, s_files;
    // Raw pointers, so that the temporary folder and the run's result are made and destroyed by
    // the suite's setup and teardown and not at program start and exit.
    static inline testsupport::TempDir *s_home = nullptr;
    static inline CliRun *s_first = nullptr;
};

// Looks at the first run, made by the suite's setup, and at the state it left. Some checks expect
// an exact list, such as one single joined row in FIRMAD, which no longer holds once
// CompaniesAndUsersJoinIt has registered its company; so this test has to stand before that one.
TEST_F(Install, MakesTheInstallationAndSaysEachStep)
{
    const QString &out = s_first->out;
    for (const QString &line :
        { QStringLiteral("Making the common database %1").arg(common()),
            QStringLiteral("Made the common database %1").arg(common()),
            QStringLiteral("Made the chart kind EE"),
            QStringLiteral("Made the update database %1").arg(onServer(QStringLiteral("FinUpdates.fdb"))),
            QStringLiteral("Made the database user %1, who only reads the update database").arg(s_updateUser),
            QStringLiteral("Listed the server %1 in SERVERS").arg(TestServer::address()),
            QStringLiteral("Made the base database for the password change %1")
                .arg(onServer(QStringLiteral("alusbaas.fdb"))),
            QStringLiteral("Made the database user %1").arg(s_admin),
            QStringLiteral("Granted ADMINN to %1").arg(s_admin),
            QStringLiteral("Wrote the [Main] section of %1").arg(s_ini) })
        EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << out.toStdString();
    // None of the three passwords may show in the output: the administrator's, SYSDBA's, and the
    // one of the update user, which is read back from the settings file.
    EXPECT_FALSE(out.contains(adminPassword()));
    EXPECT_FALSE(out.contains(TestServer::sysdbaPassword()));
    EXPECT_FALSE(out.contains(ini(QStringLiteral("UpdatePassword"))));

    // The settings file that the desktops get: no inline comments, the
    // update password, for its owner only.
    EXPECT_EQ(ini(QStringLiteral("MainServer")), TestServer::address());
    // The path alone, without the server: the address stands in MainServer. The common() of the
    // tests joins the two with a colon.
    EXPECT_EQ(ini(QStringLiteral("MainDatabase")), s_dir + QStringLiteral("/tolvar.fdb"));
    EXPECT_EQ(ini(QStringLiteral("MainCS")), QStringLiteral("UTF8"));
    EXPECT_EQ(ini(QStringLiteral("DataDir")), s_dir + QLatin1Char('/'));
    EXPECT_EQ(ini(QStringLiteral("EncodedDbNames")), QStringLiteral("0"));
    EXPECT_EQ(ini(QStringLiteral("CheckUpdates")), QStringLiteral("1"));
    EXPECT_EQ(ini(QStringLiteral("UpdateUser")), s_updateUser);
    // No argument gave install this password, so the test cannot know its text and holds it to a
    // length of at least 20 characters.
    EXPECT_GE(ini(QStringLiteral("UpdatePassword")).size(), 20);
    // The whole file is searched, values included, so a semicolon in the update password would
    // fail this as well as a comment would.
    EXPECT_FALSE(readAll(s_ini).contains(';'));
    // On Unix, Qt reports the rights of the current user beside those of the owner. The User bits
    // are masked out, and what is left must be exactly read and write for the owner; a right for
    // the group or for others would show as a further bit and fail the comparison.
    EXPECT_EQ(QFileInfo(s_ini).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    db::Database d;
    admin::setupConnection(d, common(), sysdba());
    d.Connect();
    // The condition on RDB$SYSTEM_FLAG leaves out the role that Firebird itself puts into each
    // database, so the list holds the installation's own three.
    EXPECT_EQ(selectColumn(d,
                  QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1")),
        (QStringList { QStringLiteral("ACCOUNTANT"), QStringLiteral("ADMINN"), QStringLiteral("READER") }));
    EXPECT_EQ(selectColumn(d, QStringLiteral("SELECT KPLAAN_NIMI FROM KPLAAN_TYYP WHERE KPLAAN_ID = 'EE'")),
        QStringList { QStringLiteral("Eesti üldine kontoplaan") });
    // The bank-statement import the programs ship, ready for the firm's
    // companies to take.
    EXPECT_EQ(
        selectColumn(d,
            QStringLiteral("SELECT D.IMP_DEF_NIMI || '|' || TRIM(L.DLL_NAME) FROM IMP_DEFS D JOIN IMP_DLL L "
                           "ON L.DLL_ID = D.DLL_ID WHERE D.PVV_VAHETABEL = 1")),
        QStringList { QStringLiteral("camt.053 pangaväljavõte|camt053.so") });
    // The expected count is taken from the starting chart itself, so that an account added there
    // needs no change here.
    EXPECT_EQ(
        selectColumn(
            d, QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN WHERE KPLAAN_ID = 'EE' AND DEFAULT_IN = 1")),
        QStringList { QString::number(admin::startingChart().size()) });
    // The address has the form host/port. From localhost/3051 the sections are localhost and 3051.
    // An address without a port gives an empty second section, which matches the COALESCE of an
    // empty SERVER_PORT in the query below.
    const QString host = TestServer::address().section(QLatin1Char('/'), 0, 0);
    const QString port = TestServer::address().section(QLatin1Char('/'), 1, 1);
    EXPECT_EQ(selectColumn(d,
                  QStringLiteral("SELECT SERVER_HOST || '|' || COALESCE(SERVER_PORT, '') || '|' || DATA_DIR "
                                 "|| '|' || IS_PRIMARY FROM SERVERS")),
        QStringList { QStringLiteral("%1|%2|%3/|1").arg(host, port, s_dir) });
    EXPECT_EQ(
        selectColumn(d,
            QStringLiteral(
                "SELECT TRIM(F.FIR_KOOD) || '|' || F.FILE_NAME || '|' || F.ON_ALUSBAAS || '|' || F.STAATUS "
                "FROM FIRMAD F JOIN SERVERS S ON S.SERVER_ID = F.SERVER_ID")),
        QStringList { QStringLiteral("ALUS|alusbaas.fdb|1|0") });
    // The user code is the first ten characters of the database user's name, so JUHT_ and the
    // first five of the tag. The last field joins IS_ADMIN and FULL_ACC without a separator, which
    // is why it reads 11 for a person who has both.
    EXPECT_EQ(
        selectColumn(d,
            QStringLiteral(
                "SELECT TRIM(KAS_KOOD) || '|' || EESNIMI || '|' || PERENIMI || '|' || IS_ADMIN || FULL_ACC "
                "FROM KASUTAJAD WHERE SYSNIMI = '%1'")
                .arg(s_admin)),
        QStringList { QStringLiteral("%1|Anne|Juhataja|11").arg(s_admin.left(10)) });
}

// Compares the settings file byte for byte. Had the second run made a new update password, the
// file would differ, and the copies already on desktops would no longer fit the server.
TEST_F(Install, SecondRunChangesNothing)
{
    const QByteArray before = readAll(s_ini);
    qunsetenv("TOLVAR_ADMIN_PASSWORD"); // the administrator exists: no password needed
    const CliRun again = runInstall();
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("nothing was changed"))) << again.out.toStdString();
    // The steps that make something begin with "Made " in capitals and with a space; none may come
    // from a run that found everything in place.
    EXPECT_FALSE(again.out.contains(QStringLiteral("Made "))) << again.out.toStdString();
    EXPECT_EQ(readAll(s_ini), before);
}

// A company database made before a confirmed pay period kept the hours, the
// shifts and working times, the work and the certificates its pay was
// computed of, and before the locks kept the subledger's debts, receipts and
// allocations of a locked period, gets the triggers from the next install,
// and a write under them is refused there after it.
TEST_F(Install, InstallAgainGivesAnOlderCompanyItsPayAndSubledgerLocks)
{
    // The base database plays the older company, as install brings it up to date too. The test
    // takes parts away or sets older bodies in their place, and the run of install that follows
    // restores them, so the tests after this one find the base whole.
    const QString base = onServer(admin::baseFileName());
    const auto connect = [&] { return connectAsSysdba(base); };
    // One query serves three times: to find the triggers to drop, to show that they are gone, and
    // to show that install has made all eleven again.
    const QString triggers = QStringLiteral(
        "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
        "('TOOAEG_KOKKU_LUKK', 'TEHTUD_TOOTEID_LUKK', 'TEHTUD_TOOYHIKUID_LUKK', 'HAIGUSLEHED_LUKK', "
        "'HAIGUSLEHE_READ_LUKK', 'TOOAEG_LUKK', 'TOOGRAAFIK_LUKK', 'TOOGRAAFIKU_PAUSID_LUKK', "
        "'RES_VOLAD_LUKK', 'RES_LAEK_LUKK', 'RES_JAGUNEMINE_LUKK') ORDER BY 1");
    {
        // The connection lives in this block alone. It has to be closed before install runs, since
        // an open one could keep the procedures and triggers in use that install is about to
        // alter.
        auto d = connect();
        for (const QString &trigger : selectColumn(*d, triggers))
            testsupport::executeSql(*d, QStringLiteral("DROP TRIGGER ") + trigger);
        // Without this check the test would prove nothing about install if a trigger had stayed.
        ASSERT_TRUE(selectColumn(*d, triggers).isEmpty());
        for (const char *index : { "PARTNER_NIMI_UPPER", "PARTNER_FULL_NAME_UPPER" })
            testsupport::executeSql(*d, QStringLiteral("DROP INDEX ") + QLatin1String(index));
        // The bodies of an older posting and row lock: whatever they held,
        // not the ones of the scripts.
        testsupport::executeSql(
            *d, QStringLiteral("CREATE OR ALTER PROCEDURE POST_KANNE (HEAD_ID INTEGER) AS BEGIN END"));
        // An empty body with the parameters kept. Its text BEGIN END is also the mark by which the
        // test later sees whether the stub is still stored.
        testsupport::executeSql(*d,
            QStringLiteral("CREATE OR ALTER PROCEDURE KANDE_REA_LUKK (HEAD_ID INTEGER, STATE INTEGER, "
                           "KANDE_KUUP DATE, DOK_KUUP DATE) AS BEGIN END"));
        // Nor the check of rows written after their posted head.
        testsupport::executeSql(*d, QStringLiteral("DROP PROCEDURE KANNE_ALLKONTOD"));
        // Older turnover and card bodies: the script's own with the mark of
        // the newer one spelt otherwise, which compiles alike.
        for (const auto &[script, procedure, sign, older] :
            { std::tuple { "095_ledgerturnover.sql", "ARUANDE_KANDEREAD", "V_MUUNDA", "V_MUUNDX" },
                std::tuple { "145_paycards.sql", "POST_PALGA_AK", "HAVING SUM(R.SUM_VAL) <> 0",
                    "HAVING SUM( R.SUM_VAL) <> 0" } }) {
            // Nor did the older save refuse a second main card.
            ASSERT_TRUE(writeOlderBody(*d, script, "PROCEDURE", procedure,
                { { QLatin1String(sign), QLatin1String(older) },
                    { QStringLiteral("EXCEPTION E_PALGA_AK_TEINE_KAART"),
                        QStringLiteral("EXCEPTION E_PALGA_AK_SEISUND") } }));
        }
        // The exception can be dropped only now: the server refuses it while a procedure depends
        // on it, and the older body of POST_PALGA_AK written above names E_PALGA_AK_SEISUND
        // instead.
        testsupport::executeSql(*d, QStringLiteral("DROP EXCEPTION E_PALGA_AK_TEINE_KAART"));
    }
    qunsetenv("TOLVAR_ADMIN_PASSWORD");
    const CliRun again = runInstall();
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral(
        "Made the working time, the schedules, the work done and the certificates of incapacity of a "
        "confirmed pay period in %1 refuse every write")
                                       .arg(base)))
        << again.out.toStdString();
    EXPECT_TRUE(
        again.out.contains(QStringLiteral("Made the warehouse subledger's debts, receipts and allocations of "
                                          "a locked period in %1 refuse every change of what their source "
                                          "gave")
                               .arg(base)))
        << again.out.toStdString();

    EXPECT_TRUE(again.out.contains(QStringLiteral("Made the partner register of %1 find a partner by name "
                                                  "in capitals (PARTNER_NIMI_UPPER, PARTNER_FULL_NAME_UPPER)")
                                       .arg(base)))
        << again.out.toStdString();

    EXPECT_TRUE(again.out.contains(
        QStringLiteral("Made the posting of %1 write each new entry's head once and read a row's head only "
                       "under a lock date (POST_KANNE, KANDE_REA_LUKK)")
            .arg(base)))
        << again.out.toStdString();

    EXPECT_TRUE(again.out.contains(
        QStringLiteral("Made %1 check the sub-accounts of entry rows written after their head was posted "
                       "(KANNE_ALLKONTOD)")
            .arg(base)))
        << again.out.toStdString();

    // The card's save gets the script's body, which is the leaner one too.
    EXPECT_TRUE(
        again.out.contains(QStringLiteral("Made the save of a pay card in %1 refuse a second main card "
                                          "of a person's pay period (POST_PALGA_AK)")
                               .arg(base)))
        << again.out.toStdString();
    // The message is matched with the name followed at once by the comma, so a second name in the
    // list would fail it. POST_PALGA_AK was made older too, but its body is told by the step of
    // the main card just before.
    EXPECT_TRUE(again.out.contains(
        QStringLiteral("Gave %1 the newer bodies of ARUANDE_KANDEREAD, which give the same "
                       "results with less of the server's work")
            .arg(base)))
        << again.out.toStdString();

    auto d = connect();
    // The older bodies differed in exactly these texts: V_MUUNDX does not contain V_MUUNDA, and
    // the blank after the bracket in SUM( R.SUM_VAL) breaks the second sign. Finding each sign in
    // the stored source therefore shows that the script's body is back.
    for (const auto &[procedure, sign] : { std::pair { "ARUANDE_KANDEREAD", "V_MUUNDA" },
             std::pair { "POST_PALGA_AK", "HAVING SUM(R.SUM_VAL) <> 0" },
             std::pair { "POST_PALGA_AK", "E_PALGA_AK_TEINE_KAART" } })
        EXPECT_EQ(selectColumn(*d,
                      QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1' AND "
                                     "RDB$PROCEDURE_SOURCE CONTAINING '%2'")
                          .arg(QLatin1String(procedure), QLatin1String(sign))),
            QStringList { QStringLiteral("1") })
            << procedure;
    // The exception was dropped above, so install must have made it again, and with its text.
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT RDB$MESSAGE FROM RDB$EXCEPTIONS "
                                 "WHERE RDB$EXCEPTION_NAME = 'E_PALGA_AK_TEINE_KAART'")),
        QStringList { QStringLiteral("Isikul on juba selle palgaperioodi põhiarvestuskaart olemas!") });
    // An empty result is the wanted one: no stored source still holds the stub's BEGIN END.
    for (const char *procedure : { "POST_KANNE", "KANDE_REA_LUKK" })
        EXPECT_EQ(selectColumn(*d,
                      QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1' AND "
                                     "RDB$PROCEDURE_SOURCE CONTAINING 'BEGIN END'")
                          .arg(QLatin1String(procedure))),
            QStringList())
            << procedure;
    // The check refuses as the posting does, under an accountant's rights.
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = "
                                 "'KANNE_ALLKONTOD' AND RDB$USER = 'ACCOUNTANT' AND RDB$PRIVILEGE = 'X'")),
        QStringList { QStringLiteral("1") });
    {
        // No entry has the number -1, so the call has nothing to refuse. That it runs at all shows
        // that the dropped procedure exists again and compiles against the tables. The scope is
        // rolled back, so nothing stays in the base.
        db::Transaction t(d.get());
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("EXECUTE PROCEDURE KANNE_ALLKONTOD(-1)"));
        EXPECT_NO_THROW(s.ExecQuery());
        scope.rollback();
    }
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                                 "('PARTNER_NIMI_UPPER', 'PARTNER_FULL_NAME_UPPER') ORDER BY 1")),
        (QStringList { QStringLiteral("PARTNER_FULL_NAME_UPPER"), QStringLiteral("PARTNER_NIMI_UPPER") }));
    // The order is that of the character codes, in which capital letters stand before the
    // underscore. So HAIGUSLEHED_LUKK comes before HAIGUSLEHE_READ_LUKK, and
    // TOOGRAAFIKU_PAUSID_LUKK before TOOGRAAFIK_LUKK.
    EXPECT_EQ(selectColumn(*d, triggers),
        (QStringList { QStringLiteral("HAIGUSLEHED_LUKK"), QStringLiteral("HAIGUSLEHE_READ_LUKK"),
            QStringLiteral("RES_JAGUNEMINE_LUKK"), QStringLiteral("RES_LAEK_LUKK"),
            QStringLiteral("RES_VOLAD_LUKK"), QStringLiteral("TEHTUD_TOOTEID_LUKK"),
            QStringLiteral("TEHTUD_TOOYHIKUID_LUKK"), QStringLiteral("TOOAEG_KOKKU_LUKK"),
            QStringLiteral("TOOAEG_LUKK"), QStringLiteral("TOOGRAAFIKU_PAUSID_LUKK"),
            QStringLiteral("TOOGRAAFIK_LUKK") }));
    // Tries one of the restored triggers on real rows: a pay period is made and confirmed, a
    // person is added, and then hours are written for that period. The first three statements must
    // go through; the expected text belongs to the fourth. A refusal of an earlier one would bring
    // another text and fail the comparison.
    db::Transaction t(d.get());
    db::TransactionScope scope(t);
    QString refusal;
    try {
        for (const char *sql : { "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) "
                                 "VALUES (9001, '2019-01-01', '2019-01-31')",
                 "UPDATE PALGA_PERIOODID SET P_PER_LOPETATUD = 1 WHERE P_PER_ID = 9001",
                 "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (9001, 1, 'Mari')",
                 "INSERT INTO TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE) VALUES (9001, 9001, 160)" }) {
            db::SqlStatement s(&t);
            s.setSQL(QString::fromLatin1(sql));
            s.ExecQuery();
            s.Close();
        }
    } catch (const db::DbError &e) {
        refusal = e.userText();
    }
    // Reached whether or not a statement was refused, so the period and the person of number 9001
    // do not stay in the base for the other tests.
    scope.rollback();
    EXPECT_EQ(refusal, QStringLiteral("seotud palgaperiood(id) on kinnitatud!"));
}

// A company made before the warehouse confirmation checked each row's lock
// date once gets both bodies from the next install, and only then; so does
// one whose sales price gave no word on quantities, one whose new document
// took no kind's values, one whose article's VAT rate was read through
// every article's rates, one whose posting read every row of an account of
// a sub-account group, one whose warehouse row read its head twice, and one
// whose rows' indexes of a value most rows lack did not end with the
// row's key.
TEST_F(Install, InstallAgainGivesAnOlderCompanyTheLeanerWarehouseConfirmation)
{
    // Again the base database plays the older company. It is made older in one block, brought up
    // to date by a second run, and a third run must then be silent; a fourth covers a trigger that
    // is halfway between the older and the newer form.
    const QString base = onServer(admin::baseFileName());
    const auto connect = [&] { return connectAsSysdba(base); };
    // Each procedure with a text that stands in its newer body alone. The server stores the source
    // as it was written, so a sign may be any words of the body.
    const std::pair<const char *, const char *> bodies[]
        = { { "POST_L_DOK", "while their head is still a draft" },
              { "L_DOK_REA_LUKK", "LUKUS_KUNI IS NOT NULL" } };
    // Gives the names whose stored source holds their sign, in the order of the table above and
    // not sorted. The comparisons below therefore expect POST_L_DOK before L_DOK_REA_LUKK.
    const auto withSign = [&](db::Database &d) {
        QStringList found;
        for (const auto &[procedure, sign] : bodies)
            if (!selectColumn(d,
                    QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1' AND "
                                   "RDB$PROCEDURE_SOURCE CONTAINING '%2'")
                        .arg(QLatin1String(procedure), QLatin1String(sign)))
                     .isEmpty())
                found << QLatin1String(procedure);
        return found;
    };
    {
        auto d = connect();
        // The base must start with the newer bodies. If a script were reworded so that the sign no
        // longer occurs, the test would stop here and not later with a misleading message.
        ASSERT_EQ(
            withSign(*d), (QStringList { QStringLiteral("POST_L_DOK"), QStringLiteral("L_DOK_REA_LUKK") }));
        // The older bodies: the scripts' own with the sign spelt otherwise,
        // which compiles alike.
        for (const auto &[script, procedure, sign] :
            { std::tuple { "119_ldocuments.sql", "POST_L_DOK", "still a draft" },
                std::tuple { "136_periodlocks.sql", "L_DOK_REA_LUKK", "LUKUS_KUNI IS NOT NULL" },
                std::tuple { "071_entrylife.sql", "POST_KANNE", "EXISTS (SELECT 1 FROM KONTOPLAAN K" },
                std::tuple {
                    "071_entrylife.sql", "KANNE_ALLKONTOD", "EXISTS (SELECT 1 FROM KONTOPLAAN K" } }) {
            // Every blank in the sign is doubled: "still a draft" becomes "still  a  draft". SQL
            // reads both alike, but a search for the sign no longer finds it, nor the longer sign
            // in the table above, which ends in the same words.
            ASSERT_TRUE(writeOlderBody(*d, script, "PROCEDURE", procedure,
                { { QLatin1String(sign),
                    QString::fromLatin1(sign).replace(QLatin1Char(' '), QStringLiteral("  ")) } }));
        }
        // This covers the two procedures of the table. The bodies, parameters and indexes changed
        // below are checked one by one after install has run.
        ASSERT_TRUE(withSign(*d).isEmpty());
        // An older sales price gave the price alone.
        testsupport::executeSql(*d,
            QStringLiteral(
                "CREATE OR ALTER PROCEDURE ART_MYYGI_HIND (ART_ID VARCHAR(20), PART_ID INTEGER, "
                "VAL_KOOD VARCHAR(3), KUUP DATE, KOGUS DOUBLE PRECISION, VOTI1 INTEGER, VOTI2 "
                "INTEGER, VOTI3 INTEGER, HK_ID INTEGER) RETURNS (HIND DOUBLE PRECISION) AS BEGIN END"));
        // An older new document took no kind's values.
        testsupport::executeSql(*d,
            QStringLiteral("CREATE OR ALTER PROCEDURE UUS_L_DOK (DOK_NR INTEGER, DOK_TYYP_KOOD CHAR(10), "
                           "DOK_PEREKOND_ID INTEGER, TEH_LIIK_KOOD CHAR(10)) RETURNS (HEAD_ID INTEGER) "
                           "AS BEGIN END"));
        // An older VAT rate: any body without the newer one's sign.
        testsupport::executeSql(*d,
            QStringLiteral("CREATE OR ALTER PROCEDURE GET_ART_KM_MAAR (ART_ID VARCHAR(20), RIIGI_KOOD "
                           "VARCHAR(10), KUUP DATE, ANNA_JARGMINE SMALLINT = 0) RETURNS (KM_ID INTEGER, "
                           "ART_KM_MAARAD_ID INTEGER, KM_MAAR NUMERIC(9,4), ART_KM_ALATES_KUUP DATE, "
                           "ART_KM_ALATES_KUUP_NEXT DATE, ART_KMS_ERI INTEGER) AS BEGIN END"));
        // An older row trigger took no transaction kind.
        testsupport::executeSql(*d,
            QStringLiteral("CREATE OR ALTER TRIGGER L_DOK_READ_BI FOR L_DOK_READ ACTIVE BEFORE INSERT "
                           "POSITION 0 AS BEGIN END"));
        // Two of the older indexes, the others as the scripts make them.
        for (const char *sql : { "DROP INDEX KANDE_READ_ARVE_ID_IDX",
                 "CREATE INDEX KANDE_READ_ARVE_ID_IDX ON KANDE_READ (ARVE_ID)",
                 "DROP INDEX KANDE_READ_DIM_KM_IDX",
                 "CREATE INDEX KANDE_READ_DIM_KM_IDX ON KANDE_READ (KM_KOOD, KANDE_KUUP)",
                 "DROP INDEX L_DOK_READ_KOONDATAV",
                 "CREATE INDEX L_DOK_READ_KOONDATAV ON L_DOK_READ (KOONDATAV_DOK)" })
            testsupport::executeSql(*d, QLatin1String(sql));
    }
    qunsetenv("TOLVAR_ADMIN_PASSWORD");
    const CliRun again = runInstall();
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    // The messages are kept in variables because they are looked for twice: the second run must
    // contain them and the third must not.
    const QString rateLookup = QStringLiteral(
        "Made the VAT rate of an article in %1 read only the article's own rates (GET_ART_KM_MAAR)")
                                   .arg(base);
    const QString subaccounts = QStringLiteral("Made the posting of %1 check the sub-accounts of the entry's "
                                               "own rows only (POST_KANNE, KANNE_ALLKONTOD)")
                                    .arg(base);
    const QString rowKind = QStringLiteral("Made a warehouse row of %1 take its head's transaction kind with "
                                           "the head's other values (L_DOK_READ_BI)")
                                .arg(base);
    // The message names the three indexes that were put back into their older form, in this order;
    // a further one that install had to rebuild would break the match.
    const QString rowIndexes
        = QStringLiteral("Made the rows' indexes of a value most rows lack in %1 end with the row's own key "
                         "(KANDE_READ_ARVE_ID_IDX, KANDE_READ_DIM_KM_IDX, L_DOK_READ_KOONDATAV)")
              .arg(base);
    EXPECT_TRUE(
        again.out.contains(QStringLiteral("Made the confirmation of %1's warehouse documents check each "
                                          "row's lock date once, and only under a lock date "
                                          "(POST_L_DOK, L_DOK_REA_LUKK)")
                               .arg(base)))
        << again.out.toStdString();
    const QString salesPrice = QStringLiteral(
        "Made the sales price of %1 say whether it holds for every quantity (ART_MYYGI_HIND)")
                                   .arg(base);
    const QString newDocument = QStringLiteral(
        "Made a new warehouse document of %1 take its kind's values with its head (UUS_L_DOK)")
                                    .arg(base);
    // What the second run tells once, and the third no more.
    const QStringList told { rateLookup, subaccounts, rowKind, rowIndexes, salesPrice, newDocument };
    // One older base brings out all these steps in a single run, which shows that they do not
    // hinder one another.
    for (const QString &step : told)
        EXPECT_TRUE(again.out.contains(step)) << again.out.toStdString();
    auto d = connect();
    EXPECT_EQ(withSign(*d), (QStringList { QStringLiteral("POST_L_DOK"), QStringLiteral("L_DOK_REA_LUKK") }));
    // The article does not exist, so no row comes back. What is tested is that the statement is
    // accepted: the older procedure returned HIND alone, and asking it for KOGUSEST would raise an
    // error.
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT HIND || ' ' || KOGUSEST FROM ART_MYYGI_HIND('PUUDUB', 0, 'EUR', "
                                 "CURRENT_DATE, 1, 0, 0, 0, 0)")),
        QStringList());
    // Firebird counts parameters from 0, and type 0 marks an input. Number 11 is thus the twelfth
    // input; the older procedure had four, numbered 0 to 3, so a row here means the longer list is
    // in place.
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS WHERE "
                                 "RDB$PROCEDURE_NAME = 'UUS_L_DOK' AND RDB$PARAMETER_NUMBER = 11 AND "
                                 "RDB$PARAMETER_TYPE = 0")),
        QStringList { QStringLiteral("VAL_KOOD") });
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'GET_ART_KM_MAAR' "
                                 "AND RDB$PROCEDURE_SOURCE CONTAINING 'V_KM_ID'")),
        QStringList { QStringLiteral("1") });
    // Both procedures were given doubled blanks in this text, so finding it with single blanks
    // shows that both have the script's body again.
    EXPECT_EQ(
        selectColumn(*d,
            QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME "
                           "IN ('POST_KANNE', 'KANNE_ALLKONTOD') AND RDB$PROCEDURE_SOURCE CONTAINING "
                           "'EXISTS (SELECT 1 FROM KONTOPLAAN K' ORDER BY 1")),
        (QStringList { QStringLiteral("KANNE_ALLKONTOD"), QStringLiteral("POST_KANNE") }));
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'L_DOK_READ_BI' AND "
                                 "RDB$TRIGGER_SOURCE CONTAINING 'V_TEH_LIIK'")),
        QStringList { QStringLiteral("1") });
    // The columns are read in the order of their position, since the order decides what an index
    // can serve. The older forms lacked the last column, the row's own key.
    for (const auto &[index, columns] :
        { std::pair { "KANDE_READ_ARVE_ID_IDX", QStringList { "ARVE_ID", "REA_ID" } },
            std::pair { "KANDE_READ_DIM_KM_IDX", QStringList { "KM_KOOD", "KANDE_KUUP", "REA_ID" } },
            std::pair { "L_DOK_READ_KOONDATAV", QStringList { "KOONDATAV_DOK", "L_DOK_READ_ID" } } })
        EXPECT_EQ(
            selectColumn(*d,
                QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = "
                               "'%1' ORDER BY RDB$FIELD_POSITION")
                    .arg(QLatin1String(index))),
            columns)
            << index;
    // With everything repaired by the run before, this one may tell none of the steps. It guards
    // against a step whose test of the older state stays true after its own repair.
    const CliRun third = runInstall();
    ASSERT_EQ(third.code, 0) << third.err.toStdString();
    // A fragment without the database name is enough, and it would also catch the message for
    // another company.
    EXPECT_FALSE(third.out.contains(QStringLiteral("warehouse documents check each")))
        << third.out.toStdString();
    for (const QString &step : told)
        EXPECT_FALSE(third.out.contains(step)) << third.out.toStdString();

    // A row trigger that took the kind but left a keyless row unnumbered:
    // the script's body without the numbering. The body that came with the
    // kind above numbers already, so only this one is told.
    const QString rowNumber = QStringLiteral("Made a new warehouse row of %1 take its key and row number "
                                             "from the rows' insert trigger (L_DOK_READ_BI)")
                                  .arg(base);
    // The second run found an empty trigger and gave it the whole body, which it told as the
    // transaction kind. Telling the numbering as well would name one replacement twice.
    EXPECT_FALSE(again.out.contains(rowNumber)) << again.out.toStdString();
    const QString numbers
        = QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'L_DOK_READ_BI' "
                         "AND RDB$TRIGGER_SOURCE CONTAINING 'NEW.REA_NR'");
    {
        auto d = connect();
        // The line is cut out with its indentation and its line end, so it must stand in the
        // script exactly like this; otherwise writeOlderBody fails on its check of the first pair.
        ASSERT_TRUE(writeOlderBody(*d, "119_ldocuments.sql", "TRIGGER", "L_DOK_READ_BI",
            { { QStringLiteral("    IF (NEW.REA_NR IS NULL) THEN NEW.REA_NR = NEW.L_DOK_READ_ID;\n"),
                QString() } }));
        // Makes sure that the cut line was the one place to mention NEW.REA_NR. Another mention
        // would satisfy the search before install had done anything.
        ASSERT_TRUE(selectColumn(*d, numbers).isEmpty());
    }
    const CliRun fourth = runInstall();
    ASSERT_EQ(fourth.code, 0) << fourth.err.toStdString();
    EXPECT_TRUE(fourth.out.contains(rowNumber)) << fourth.out.toStdString();
    // The trigger did take the transaction kind already, so the step for the kind must stay silent
    // and the one for the number alone speaks.
    EXPECT_FALSE(fourth.out.contains(rowKind)) << fourth.out.toStdString();
    // The connection is a temporary that lives to the end of the whole expression, long enough for
    // the query to finish on it.
    EXPECT_EQ(selectColumn(*connect(), numbers), QStringList { QStringLiteral("1") });
}

// A company made before the period-lock triggers asked for the lock date
// first, the confirmation for a stock count dated after the document and
// the sales price for a price list holding the article gets those bodies,
// their index and their rights from the next install, and only then; a
// write into the locked period is refused under them as before.
TEST_F(Install, InstallAgainGivesAnOlderCompanyTheLeanerDocumentChecks)
{
    // Here the bodies, an index and the rights are all made older, since CREATE OR ALTER in the
    // helper leaves the rights as they were. After the repair the lock itself is tried with real
    // rows.
    const QString base = onServer(admin::baseFileName());
    const auto connect = [&] { return connectAsSysdba(base); };
    // Each body with the sign of the newer one, and how an older one is made
    // of the script's: the sign spelt otherwise, or the lock date's early
    // answer left out, either of which compiles alike.
    struct Body {
        // The sign is what withSign looks for; older is the text to be replaced in the script and
        // olderText what takes its place. Sign and older differ where the sign is the beginning of
        // a longer piece that has to be replaced whole.
        const char *script, *kind, *name, *sign, *older, *olderText;
    };
    // The order of the rows matters: install lists the names in its message in this order. Each
    // name may stand here once, because writeOlderBody starts from the script each time and a
    // second row would undo the first. Replacing a condition by 1 = 1 makes the older body do its
    // work in each case, and the empty text takes out the early EXIT.
    const Body bodies[] = {
        { "136_periodlocks.sql", "TRIGGER", "KANDE_HEAD_LUKK", "V_LUKK", "V_LUKK", "W_LUKK" },
        { "136_periodlocks.sql", "TRIGGER", "KANDE_READ_LUKK", "V_KONTROLL", "V_KONTROLL", "W_KONTROLL" },
        { "136_periodlocks.sql", "TRIGGER", "L_DOK_HEAD_LUKK", "V_LUKK", "V_LUKK", "W_LUKK" },
        { "136_periodlocks.sql", "TRIGGER", "L_DOK_READ_LUKK", "V_KONTROLL", "V_KONTROLL", "W_KONTROLL" },
        { "136_periodlocks.sql", "PROCEDURE", "KANDE_REA_LUKK", "V_LUKK", "V_LUKK", "W_LUKK" },
        { "136_periodlocks.sql", "PROCEDURE", "L_DOK_REA_LUKK", "V_LUKK", "V_LUKK", "W_LUKK" },
        { "119_ldocuments.sql", "PROCEDURE", "L_DOK_INVENTUURIS", "NOT EXISTS (SELECT 1 FROM INV_PAIS",
            "IF (NOT EXISTS (SELECT 1 FROM INV_PAIS I WHERE I.ARV_KUUP >= :V_KUUP AND I.KINNITATUD = 1)) "
            "THEN "
            "EXIT;",
            "" },
        { "119_ldocuments.sql", "PROCEDURE", "POST_L_DOK", "OR EXISTS (SELECT 1 FROM INV_PAIS",
            "OR EXISTS (SELECT 1 FROM INV_PAIS I WHERE I.ARV_KUUP >= :V_KUUP AND I.KINNITATUD = 1)",
            "OR 1 = 1" },
        { "119_ldocuments.sql", "PROCEDURE", "UUS_L_DOK", "IF (V_SUURIM >= V_NR)", "IF (V_SUURIM >= V_NR)",
            "IF (1 = 1)" },
        { "086_stockcost.sql", "PROCEDURE", "ART_MYYGI_HIND", "KOGUSELE", "KOGUSELE", "KOGUS_ON" },
    };
    const auto withSign = [&](db::Database &d) {
        QStringList found;
        for (const Body &b : bodies) {
            // Triggers and procedures lie in different system tables with differently named
            // columns, so the kind picks the table, the name column and the source column
            // together.
            const bool trigger = QLatin1String(b.kind) == QLatin1String("TRIGGER");
            if (!selectColumn(d,
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = '%3' AND %4 CONTAINING '%5'")
                        .arg(trigger ? QStringLiteral("RDB$TRIGGERS") : QStringLiteral("RDB$PROCEDURES"),
                            trigger ? QStringLiteral("RDB$TRIGGER_NAME")
                                    : QStringLiteral("RDB$PROCEDURE_NAME"),
                            QLatin1String(b.name),
                            trigger ? QStringLiteral("RDB$TRIGGER_SOURCE")
                                    : QStringLiteral("RDB$PROCEDURE_SOURCE"),
                            QLatin1String(b.sign)))
                     .isEmpty())
                found << QLatin1String(b.name);
        }
        return found;
    };
    QStringList all;
    for (const Body &b : bodies)
        all << QLatin1String(b.name);
    const QString index
        = QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'INV_PAIS_ARV_KUUP'");
    // User type 2 in RDB$USER_PRIVILEGES stands for a trigger and the privilege S for reading. A
    // trigger that reads PERIOODI_LUKK under its own right works for a user who has none on that
    // table.
    const QString triggerRights = QStringLiteral(
        "SELECT TRIM(RDB$USER) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'PERIOODI_LUKK' "
        "AND RDB$USER_TYPE = 2 AND RDB$PRIVILEGE = 'S' AND RDB$USER IN ('KANDE_HEAD_LUKK', "
        "'KANDE_READ_LUKK', 'L_DOK_HEAD_LUKK', 'L_DOK_READ_LUKK') ORDER BY 1");
    // The two triggers on rows also read the head of their row, which takes a right on the head
    // table besides the one on the lock dates.
    const QString headRights = QStringLiteral(
        "SELECT TRIM(RDB$USER) || ' ' || TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
        "WHERE RDB$USER IN ('KANDE_READ_LUKK', 'L_DOK_READ_LUKK') AND RDB$USER_TYPE = 2 "
        "AND RDB$PRIVILEGE = 'S' AND RDB$RELATION_NAME IN ('KANDE_HEAD', 'L_DOK_HEAD') ORDER BY 1");
    const QStringList headsRead { QStringLiteral("KANDE_READ_LUKK KANDE_HEAD"),
        QStringLiteral("L_DOK_READ_LUKK L_DOK_HEAD") };
    const QStringList lockTriggers { QStringLiteral("KANDE_HEAD_LUKK"), QStringLiteral("KANDE_READ_LUKK"),
        QStringLiteral("L_DOK_HEAD_LUKK"), QStringLiteral("L_DOK_READ_LUKK") };
    {
        auto d = connect();
        // Bodies and rights are checked before anything is changed, so that the comparisons after
        // install measure the repair and not a state that was already different.
        ASSERT_EQ(withSign(*d), all);
        ASSERT_EQ(selectColumn(*d, triggerRights), lockTriggers);
        ASSERT_EQ(selectColumn(*d, headRights), headsRead);
        for (const Body &b : bodies) {
            ASSERT_TRUE(writeOlderBody(
                *d, b.script, b.kind, b.name, { { QLatin1String(b.older), QLatin1String(b.olderText) } }));
        }
        ASSERT_TRUE(withSign(*d).isEmpty());
        // The index is not covered by withSign. Install must see its absence by itself, and the
        // query for it after the run expects it back.
        testsupport::executeSql(*d, QStringLiteral("DROP INDEX INV_PAIS_ARV_KUUP"));
        testsupport::executeSql(*d, QStringLiteral("REVOKE SELECT ON INV_PAIS FROM PROCEDURE POST_L_DOK"));
        testsupport::executeSql(
            *d, QStringLiteral("REVOKE SELECT ON KANDE_HEAD FROM TRIGGER KANDE_READ_LUKK"));
        testsupport::executeSql(
            *d, QStringLiteral("REVOKE SELECT ON L_DOK_HEAD FROM TRIGGER L_DOK_READ_LUKK"));
        // All four lock triggers lose their right on the lock dates. Replacing a body alone would
        // leave them without it, so install has to grant it anew.
        for (const QString &trigger : lockTriggers)
            testsupport::executeSql(
                *d, QStringLiteral("REVOKE SELECT ON PERIOODI_LUKK FROM TRIGGER %1").arg(trigger));
    }
    qunsetenv("TOLVAR_ADMIN_PASSWORD");
    const CliRun again = runInstall();
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    // The message without its list of names. The second run must tell it with all ten names in
    // brackets, joined by a comma and a blank; for the third run the text without the names is
    // searched, so that it may not come back for even one of them.
    const QString said = QStringLiteral(
        "Made the period-lock checks of %1 ask for the lock date first, its confirmation look for stock "
        "counts only where one is dated after the document and its sales price for price lists only where "
        "the article is on one")
                             .arg(base);
    EXPECT_TRUE(
        again.out.contains(said + QStringLiteral(" (") + all.join(QStringLiteral(", ")) + QLatin1Char(')')))
        << again.out.toStdString();
    auto d = connect();
    EXPECT_EQ(withSign(*d), all);
    EXPECT_EQ(selectColumn(*d, index), QStringList { QStringLiteral("1") });
    // This right was revoked above. The confirmation reads INV_PAIS, and an accountant who
    // confirms a document relies on the procedure's own right.
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'POST_L_DOK' "
                                 "AND RDB$RELATION_NAME = 'INV_PAIS' AND RDB$PRIVILEGE = 'S'")),
        QStringList { QStringLiteral("1") });
    EXPECT_EQ(selectColumn(*d, triggerRights), lockTriggers);
    EXPECT_EQ(selectColumn(*d, headRights), headsRead);
    // Under the replaced bodies a valid entry or document of the locked
    // period is refused, and a draft of it is not.
    {
        // The statements share one transaction: the lock dates written first are seen by the
        // inserts after them, and the rollback at the end takes all of it away, so the base keeps
        // its own lock dates.
        db::Transaction t(d.get());
        db::TransactionScope scope(t);
        // Runs one statement and gives the text of its refusal, or an empty text if it went
        // through. The server undoes a refused statement by itself and leaves the transaction
        // running, so the next one can follow in it.
        const auto refusal = [&](const char *sql) {
            try {
                db::SqlStatement s(&t);
                s.setSQL(QString::fromLatin1(sql));
                s.ExecQuery();
                s.Close();
            } catch (const db::DbError &e) {
                return e.userText();
            }
            return QString();
        };
        // UPDATE OR INSERT with MATCHING works whether or not the module has a lock date already,
        // so the test does not depend on what the base holds. Module 0 and then module 1 are
        // locked up to the end of 2019.
        EXPECT_EQ(
            refusal("UPDATE OR INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (0, '2019-12-31') "
                    "MATCHING (MOODULI_ID)"),
            QString());
        EXPECT_EQ(
            refusal("UPDATE OR INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (1, '2019-12-31') "
                    "MATCHING (MOODULI_ID)"),
            QString());
        // The same date as in the next insert, but STATE 5, a draft, which the lock lets pass. The
        // keys are negative to keep clear of those the generators give.
        EXPECT_EQ(refusal("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP) "
                          "VALUES (-9001, 0, 1, 5, '2019-06-01')"),
            QString());
        // STATE 0 makes it a valid entry, and 2019-06-01 lies before the lock date 2019-12-31, so
        // the trigger refuses it and names that date.
        EXPECT_EQ(refusal("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP) "
                          "VALUES (-9002, -9002, 1, 0, '2019-06-01')"),
            QStringLiteral("Periood kuni 31.12.2019 on lukustatud!"));
        EXPECT_EQ(
            refusal(
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, DOK_KUUP) "
                "VALUES (-9003, -9003, 'MYA', 1, 0, '2019-06-01')"),
            QStringLiteral("Periood kuni 31.12.2019 on lukustatud!"));
        // A row of a valid document after the lock goes in but for one
        // whose own date lies in the locked period.
        EXPECT_EQ(refusal("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, VERSIOON, STATE, DOK_KUUP) "
                          "VALUES (-9004, -9004, 1, 0, '2020-06-01')"),
            QString());
        // Both the head, from the insert before, and this row are dated 2020-06-01, after the lock
        // date, so the row goes in.
        EXPECT_EQ(refusal("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, STATE, DOK_KUUP, KOGUS) "
                          "VALUES (-9005, -9004, 0, '2020-06-01', 1)"),
            QString());
        // Same head, but the row's own date lies under the lock. The row's trigger must look at
        // this date too, and not be content with the head's.
        EXPECT_EQ(refusal("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, STATE, DOK_KUUP, KOGUS) "
                          "VALUES (-9006, -9004, 0, '2019-06-01', 1)"),
            QStringLiteral("Periood kuni 31.12.2019 on lukustatud!"));
        scope.rollback();
    }
    const CliRun third = runInstall();
    ASSERT_EQ(third.code, 0) << third.err.toStdString();
    EXPECT_FALSE(third.out.contains(said)) << third.out.toStdString();
}

// The update check of every program reads the update database with the
// user and password of the settings file, without a box.
TEST_F(Install, UpdateCheckReadsTheUpdateDatabase)
{
    // The folder is a setting of the whole test process, and the code under test looks for
    // tolvarini.ini there. It is set back below so that the next test does not find this file by
    // chance.
    SetExeDir(QFileInfo(s_ini).absolutePath());
    {
        ui::ScriptedScope boxes;
        // The empty list of texts shows that the check came to its answer quietly; a failure to
        // reach the update database should not pass for "no update".
        boxes->setStrict(true);
        // The fresh update database lists no files, as the count below shows, so no program has
        // anything newer to fetch.
        EXPECT_FALSE(NeedsUpdate(QStringLiteral("norvic"), true));
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(QLatin1Char('\n')).toStdString();
    }
    SetExeDir(QString());

    // The update user reads the update database and nothing of the common
    // one.
    db::Database updates;
    // The last field, the role, is empty: the update user has his right in his own name and not
    // through a role.
    admin::setupConnection(updates, onServer(admin::updatesFileName()),
        admin::Login { s_updateUser, ini(QStringLiteral("UpdatePassword")), QString() });
    updates.Connect();
    EXPECT_EQ(selectColumn(updates, QStringLiteral("SELECT COUNT(*) FROM FILES")),
        QStringList { QStringLiteral("0") });
    db::Database commonDb;
    admin::setupConnection(
        commonDb, common(), admin::Login { s_updateUser, ini(QStringLiteral("UpdatePassword")), QString() });
    // Connecting succeeds, because a user of the server may open the database. The refusal is
    // expected from the select, and it must be the one for a missing right, not some other error.
    commonDb.Connect();
    try {
        selectColumn(commonDb, QStringLiteral("SELECT COUNT(*) FROM KASUTAJAD"));
        // Reached when the select went through. ADD_FAILURE records the failure without throwing,
        // so the handler below is not involved.
        ADD_FAILURE() << "the update user read the users";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.gdsCode(), db::gds::no_priv);
    }
}

// Goes through the programs' own sign-in code against the settings file that install wrote, so it
// fails if file, user, role and the rows in the common database do not fit together.
TEST_F(Install, AdministratorSignsInChangesThePasswordAndSignsInWithTheNewOne)
{
    SetExeDir(QFileInfo(s_ini).absolutePath());
    const QString newPassword = QStringLiteral("Uus2parool");
    {
        TdmTolvarMainData dm;
        // DoLogin gives 0 for success and, as the end of the test shows, 2 for a password that is
        // refused. The name is typed in lower case here and in capitals for the second sign-in;
        // both must work.
        ASSERT_EQ(dm.DoLogin(s_admin.toLower(), adminPassword(), QString()), 0);
        EXPECT_FALSE(dm.SignedInAsAccountant);
        EXPECT_EQ(dm.dbMainData.currentRole(), QStringLiteral("ADMINN"));
        EXPECT_TRUE(dm.UserIsAdmin);
        EXPECT_EQ(dm.UserFirstName + QLatin1Char(' ') + dm.UserLastName, QStringLiteral("Anne Juhataja"));

        ui::ScriptedScope boxes;
        // Needs the old password as well as the new one. The base database that install made
        // exists for this change, so the test also covers its part of the installation.
        EXPECT_TRUE(dm.Passwords->ChangePasswordOnAllServers(adminPassword(), newPassword));
        EXPECT_EQ(boxes->texts(), QStringList { QStringLiteral("Teie parool on muudetud") });
    }
    // A new object, so that nothing remembered from the first sign-in can help the second.
    TdmTolvarMainData again;
    EXPECT_EQ(again.DoLogin(s_admin, newPassword, QString()), 0);
    EXPECT_EQ(again.UserLastName, QStringLiteral("Juhataja"));
    // The old password must have stopped working, else the change would have added a password and
    // not replaced one.
    EXPECT_EQ(again.DoLogin(s_admin, adminPassword(), QString()), 2);
    SetExeDir(QString());

    // Back, for the other tests of the suite.
    admin::setUserPassword(common(), sysdba(), s_admin, adminPassword());
}

// What the README does after the setup: a company, a bookkeeper with his
// role, and both of them on the company.
TEST_F(Install, CompaniesAndUsersJoinIt)
{
    // The code is F and four characters of the tag, five in all, so that it differs from run to
    // run and stays short.
    const QString company = QStringLiteral("F%1").arg(s_tag.left(4));
    const QString companyFile = company + QStringLiteral(".fdb");
    s_files << companyFile;
    const QString bookkeeper = QStringLiteral("MARI_") + s_tag;
    s_users << bookkeeper;
    // Here the option and its value are joined by an equals sign, while install got them as two
    // arguments; the commands accept both.
    const QString sysdbaFile = QStringLiteral("--sysdba-password-file=") + s_sysdbaFile;

    // The order is that of a real setup: the database, the company's row with the administrator,
    // the bookkeeper's database user, his personal data, and at last his place on the company.
    // Each step builds on the ones before, so a failed one ends the test.
    CliRun r = runCli({ QStringLiteral("create"), QStringLiteral("company"), onServer(companyFile),
        sysdbaFile, QStringLiteral("--schema"), testsupport::schemaDir() });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Making the company database"))) << r.out.toStdString();
    // The first call for a company brings its name, legal form, file and chart. The second call
    // below leaves these out and adds one more user to the company that is there.
    r = runCli({ QStringLiteral("register-company"), common(), company, s_admin, QStringLiteral("--name"),
        QStringLiteral("Näide"), QStringLiteral("--legal-form"), QStringLiteral("OÜ"),
        QStringLiteral("--file"), companyFile, QStringLiteral("--chart"), QStringLiteral("EE"),
        QStringLiteral("--role"), QStringLiteral("ADMINN"), QStringLiteral("--company-database"),
        onServer(companyFile), sysdbaFile });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // Now the variable holds the password of the new bookkeeper, not the administrator's, and is
    // cleared again after the one command that needs it.
    qputenv("TOLVAR_ADMIN_PASSWORD", "Mari1parool");
    r = runCli({ QStringLiteral("create-user"), common(), bookkeeper, QStringLiteral("--roles"),
        QStringLiteral("ACCOUNTANT"), sysdbaFile });
    qunsetenv("TOLVAR_ADMIN_PASSWORD");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("add-user"), common(), bookkeeper, QStringLiteral("--code"),
        QStringLiteral("M") + s_tag, QStringLiteral("--first-name"), QStringLiteral("Mari"),
        QStringLiteral("--last-name"), QStringLiteral("Maasikas"), sysdbaFile });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("register-company"), common(), company, bookkeeper, QStringLiteral("--role"),
        QStringLiteral("ACCOUNTANT"), QStringLiteral("--company-database"), onServer(companyFile),
        sysdbaFile });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The company is on the installation's server; the base database stays
    // the password change's one.
    db::Database d;
    admin::setupConnection(d, common(), sysdba());
    d.Connect();
    // The expected text reads EE for the chart, 0 because this is an ordinary company and not the
    // base one, and the host part of the server's address.
    EXPECT_EQ(
        selectColumn(d,
            QStringLiteral(
                "SELECT TRIM(F.KPLAAN_ID) || '|' || F.ON_ALUSBAAS || '|' || S.SERVER_HOST FROM FIRMAD F "
                "JOIN SERVERS S ON S.SERVER_ID = F.SERVER_ID WHERE F.FIR_KOOD = '%1'")
                .arg(company)),
        QStringList { QStringLiteral("EE|0|%1").arg(TestServer::address().section(QLatin1Char('/'), 0, 0)) });

    SetExeDir(QFileInfo(s_ini).absolutePath());
    TdmTolvarMainData dm;
    // The first administrator signs in with SignedInAsAccountant false; for the bookkeeper it must
    // be true. The count of one shows that the base database, though it has a row in FIRMAD, is
    // not offered to him as a company.
    EXPECT_EQ(dm.DoLogin(bookkeeper, QStringLiteral("Mari1parool"), QString()), 0);
    EXPECT_TRUE(dm.SignedInAsAccountant);
    EXPECT_EQ(dm.AllowedCompanyCount, 1);
    SetExeDir(QString());
}

// Errors that a user of the tool can cause come in its own words, naming
// the user, role or server; nothing is made.
TEST_F(Install, UserErrorsAreSaidInTheToolsWords)
{
    const QString sysdbaFile = QStringLiteral("--sysdba-password-file=") + s_sysdbaFile;
    // A password is given so that each command gets as far as the mistake under test and does not
    // stop for want of one.
    qputenv("TOLVAR_ADMIN_PASSWORD", "Teine1parool");
    CliRun r = runCli({ QStringLiteral("create-user"), common(), s_admin, QStringLiteral("--roles"),
        QStringLiteral("ADMINN"), sysdbaFile });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("already has a database user %1").arg(s_admin)))
        << r.err.toStdString();
    // PLG$ begins the names of the tables in which Firebird keeps its users. It would show in the
    // server's own message for a duplicate name, which the tool must put into its own words.
    EXPECT_FALSE(r.err.contains(QStringLiteral("PLG$"))) << r.err.toStdString();

    const QString nobody = QStringLiteral("TOOTU_") + s_tag;
    // Entered for the teardown although no such user should come to be; should the command make
    // him after all, he is not left on the server.
    s_users << nobody;
    r = runCli({ QStringLiteral("create-user"), common(), nobody, QStringLiteral("--roles"),
        QStringLiteral("PEARAAMATUPIDAJA"), sysdbaFile });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Role PEARAAMATUPIDAJA does not exist")))
        << r.err.toStdString();
    r = runCli({ QStringLiteral("create-user"), common(), nobody, sysdbaFile });
    // A command line that lacks an option ends with 2, while a command that was understood but
    // could not be carried out ends with 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("needs --roles"))) << r.err.toStdString();
    qunsetenv("TOLVAR_ADMIN_PASSWORD");
    // The role is found not to exist, yet the user might have been made before that was noticed.
    // This shows that he was not.
    EXPECT_FALSE(admin::userExists(common(), sysdba(), nobody));

    // A wrong SYSDBA password in Debian's file.
    testsupport::TempDir dir;
    const QString wrong = dir.filePath(QStringLiteral("SYSDBA.password"));
    writeAll(wrong, "# Password for firebird SYSDBA user\nISC_USER=sysdba\nISC_PASSWORD=\"vale\"\n");
    r = runCli({ QStringLiteral("register-company"), common(), QStringLiteral("X1"), s_admin,
        QStringLiteral("--name"), QStringLiteral("X"), QStringLiteral("--sysdba-password-file"), wrong });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("does not accept the user name SYSDBA")))
        << r.err.toStdString();
    // These words come from the server's own refusal of a sign-in; the tool's sentence stands in
    // their place. The password that was tried must not be repeated either.
    EXPECT_FALSE(r.err.contains(QStringLiteral("not defined"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("vale"))) << r.err.toStdString();
}

// A started program ends within a few seconds of SIGTERM or SIGINT with
// exit code 0, also after the database client library took the signals
// over: the update check has connected to the update database before the
// sign-in dialog shows.
TEST_F(Install, ProgramsEndOnSigtermAndSigint)
{
    // The programs are copied beside the settings file into a folder of their own, since they look
    // for tolvarini.ini where they themselves lie.
    testsupport::TempDir bin;
    QFile::copy(s_ini, bin.filePath(QStringLiteral("tolvarini.ini")));
    struct Case {
        const char *program;
        int signal;
    };
    for (const Case &c :
        { Case { "norvic", SIGTERM }, Case { "rastel", SIGTERM }, Case { "norvic", SIGINT } }) {
        SCOPED_TRACE(std::string(c.program) + " " + std::to_string(c.signal));
        const QString program = bin.filePath(QString::fromLatin1(c.program));
        // The second case of norvic finds the copy of the first. QFile::copy does not overwrite
        // and would report failure. It does carry the file's rights over, so the copy can be run.
        if (!QFileInfo::exists(program)) {
            ASSERT_TRUE(QFile::copy(testsupport::builtFile("TOLVAR_PROGRAM_DIR") + QLatin1Char('/')
                    + QString::fromLatin1(c.program),
                program));
        }
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The programs open windows; the offscreen platform of Qt lets them do so on a machine
        // without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        // What a program writes to its error stream goes straight to the test's own, while its
        // standard output is kept for the failure message below.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(5000));
        // The update check and then the sign-in dialog, which waits.
        EXPECT_FALSE(process.waitForFinished(3000)) << "the program ended by itself: " << process.exitCode()
                                                    << ' ' << process.readAllStandardOutput().toStdString();
        ASSERT_EQ(process.state(), QProcess::Running);
        QElapsedTimer ready;
        ready.start();
        // Asks again every 50 milliseconds, for 30 seconds at most. The wait in the condition is
        // the pause between two looks and also ends the loop at once if the program has ended by
        // itself.
        while (!catchesQuitSignals(process.processId()) && ready.elapsed() < 30000
            && !process.waitForFinished(50)) { }
        // Without a handler the signal would kill the program and the test would blame its way of
        // ending. It also stops the test before the kill if the program has ended: QProcess then
        // gives the number 0, which kill takes as the test's own process group.
        ASSERT_TRUE(catchesQuitSignals(process.processId()))
            << "the program has no handler of its own for SIGINT and SIGTERM after 30 s";
        ::kill(pid_t(process.processId()), c.signal);
        QElapsedTimer t;
        t.start();
        const bool ended = process.waitForFinished(5000);
        // A program that hangs is killed so that it does not outlive the test. The expectations
        // below still report the failure.
        if (!ended) {
            process.kill();
            process.waitForFinished(2000);
        }
        EXPECT_TRUE(ended) << "still running 5 s after the signal";
        // QProcess reports death by a signal as CrashExit. NormalExit together with code 0
        // therefore means that the program took the signal and left through its own way out.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_LT(t.elapsed(), 5000);
    }
}

// An installation made before the server kept the company rows let every
// accountant write and read every row. Running install again takes that
// away: ANNE (the administrator) does anything, MARI (accountant of A, not
// registered for B) changes only the card's columns of A, LIIS (reader of
// A, client manager of B) changes nothing; the web-shop key reaches only
// the administrator and the users of its own company who are no readers.
TEST_F(Install, CompanyRowsAreChangedAndReadOnlyByThoseTheyBelongTo)
{
    // MKASK_ and not MARI_, because CompaniesAndUsersJoinIt makes a MARI_ with the same tag on the
    // same server, and the users stay until the suite ends.
    const QString mari = QStringLiteral("MKASK_") + s_tag, liis = QStringLiteral("LIIS_") + s_tag;
    const QString password = QStringLiteral("Tore3parool");
    s_users << mari << liis;
    {
        db::Database owner;
        admin::setupConnection(owner, common(), sysdba());
        owner.Connect();
        // Both get the same role on the server. What they may do differs through their rows in
        // KAS_FIRMAD alone, and that is what the test is about.
        for (const QString &user : { mari, liis }) {
            admin::createUser(common(), sysdba(), user, password);
            admin::grantRoles(owner, user, { QStringLiteral("ACCOUNTANT") });
        }
        // Two companies without databases; the file names are mere text here. MARI belongs to FIRA
        // as a user who may write, LIIS to FIRA as a reader and to FIRB as client manager. The
        // last two statements bring back the older state: full rights for the role, and no trigger
        // to check the row.
        for (const QString &sql : {
                 QStringLiteral(
                     "INSERT INTO KASUTAJAD (KAS_KOOD, SYSNIMI, EESNIMI) VALUES ('MARI', '%1', 'Mari')")
                     .arg(mari),
                 QStringLiteral(
                     "INSERT INTO KASUTAJAD (KAS_KOOD, SYSNIMI, EESNIMI) VALUES ('LIIS', '%1', 'Liis')")
                     .arg(liis),
                 QStringLiteral("INSERT INTO FIRMAD (FIR_KOOD, NIMI, FILE_NAME, WSHOP_APIKEY) "
                                "VALUES ('FIRA', 'Firma A', 'a.fdb', 'voti-a')"),
                 QStringLiteral("INSERT INTO FIRMAD (FIR_KOOD, NIMI, FILE_NAME, WSHOP_APIKEY) "
                                "VALUES ('FIRB', 'Firma B', 'b.fdb', 'voti-b')"),
                 QStringLiteral("INSERT INTO KAS_FIRMAD (KAS_KOOD, FIR_KOOD, ROLE_ID, LUGEJA) "
                                "VALUES ('MARI', 'FIRA', '1', 0)"),
                 QStringLiteral("INSERT INTO KAS_FIRMAD (KAS_KOOD, FIR_KOOD, ROLE_ID, LUGEJA) "
                                "VALUES ('LIIS', 'FIRA', '1', 1)"),
                 QStringLiteral("INSERT INTO KAS_FIRMAD (KAS_KOOD, FIR_KOOD, ROLE_ID, LUGEJA, KLIENDIHALDUR) "
                                "VALUES ('LIIS', 'FIRB', '1', 0, 1)"),
                 // as the installation was before
                 QStringLiteral("GRANT ALL ON FIRMAD TO ROLE ACCOUNTANT"),
                 QStringLiteral("DROP TRIGGER FIRMAD_OIGUS"),
             })
            testsupport::executeSql(owner, sql);
        // Closed before install changes the rights and the trigger of the table this connection
        // has used.
        owner.Disconnect();
    }

    const CliRun again = runInstall();
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("Gave %1 the rights on the company rows").arg(common())))
        << again.out.toStdString();

    // A statement's outcome: the rows of a select in brackets, "done", or
    // why the server refused it.
    const auto outcome = [&](const QString &user, const QString &sql) -> QString {
        // The local variable does not get in the way of the namespace of the same name: before a
        // double colon the language looks for namespaces and types only.
        const bool admin = user == s_admin;
        // Each statement runs on a fresh connection with the user's own role, so that no right or
        // open transaction of the case before carries over.
        db::Database d;
        admin::setupConnection(d, common(),
            admin::Login { user, admin ? adminPassword() : password,
                admin ? QStringLiteral("ADMINN") : QStringLiteral("ACCOUNTANT") });
        d.Connect();
        try {
            // A select gives its rows back, and brackets make an empty result visible as [].
            // Anything else is carried out and committed, which the cases rely on: one writes a
            // telephone number and the next reads it.
            if (sql.startsWith(QLatin1String("SELECT")))
                return QLatin1Char('[') + selectColumn(d, sql).join(QLatin1Char(',')) + QLatin1Char(']');
            testsupport::executeSql(d, sql);
            return QStringLiteral("done");
        } catch (const db::DbError &e) {
            // A missing right comes from the server and is the same for each table, so it is put
            // in fixed words. The text of the company trigger names the company and is handed on.
            return e.gdsCode() == db::gds::no_priv ? QStringLiteral("no permission") : e.message();
        }
    };
    const QString refusedA = QStringLiteral("Firma FIRA andmeid võivad muuta ainult selle firma "
                                            "raamatupidajad ja administraator");
    const QString refusedB = QString(refusedA).replace(QLatin1String("FIRA"), QLatin1String("FIRB"));
    // The key comes from the table's generator, so the statement can be run for several users and
    // companies without a clash.
    const QString year = QStringLiteral("INSERT INTO MAJ_AASTAD (MAJ_AASTA_ID, FIR_KOOD, ALGUS, LOPP) VALUES "
                                        "(GEN_ID(GEN_MAJ_AASTAD_ID, 1), '%1', '2026-01-01', '2026-12-31')");
    // One item for each company the user sees: code, key, and whether there is a web shop. A dash
    // stands for a key held back, so FIRA:-:1 tells LIIS that FIRA has a shop but not its key.
    const QString keys = QStringLiteral("SELECT TRIM(FIR_KOOD) || ':' || COALESCE(WSHOP_APIKEY, '-') || ':' "
                                        "|| VEEBIPOOD_ON FROM KASUTAJA_FIRMAD_VIEW ORDER BY 1");
    struct Case {
        QString user, sql, expected; // expected: contained in the outcome
    };
    // The cases run in this order and build on one another: the number 600 is written before it is
    // read, and FIRC is made before it is deleted. Two kinds of refusal are told apart. A
    // forbidden column, table or operation ends in "no permission"; a permitted column in a
    // company the user may not write ends in the trigger's sentence.
    const Case cases[] = {
        { mari, QStringLiteral("UPDATE FIRMAD_VIEW SET TELEFON = '600' WHERE FIR_KOOD = 'FIRA'"),
            QStringLiteral("done") },
        { mari, QStringLiteral("SELECT TELEFON FROM FIRMAD_VIEW WHERE FIR_KOOD = 'FIRA'"),
            QStringLiteral("[600]") },
        { mari, year.arg(QStringLiteral("FIRA")), QStringLiteral("done") },
        { mari, QStringLiteral("UPDATE FIRMAD_VIEW SET FILE_NAME = 'x.fdb' WHERE FIR_KOOD = 'FIRA'"),
            QStringLiteral("no permission") },
        { mari, QStringLiteral("UPDATE FIRMAD_VIEW SET PUHASTA_DOK_LUBATUD = 1"),
            QStringLiteral("no permission") },
        { mari, QStringLiteral("UPDATE FIRMAD SET TELEFON = '600' WHERE FIR_KOOD = 'FIRA'"),
            QStringLiteral("no permission") },
        { mari, QStringLiteral("UPDATE FIRMAD_VIEW SET TELEFON = '600' WHERE FIR_KOOD = 'FIRB'"), refusedB },
        { mari, year.arg(QStringLiteral("FIRB")), refusedB },
        { mari, QStringLiteral("INSERT INTO FIRMAD_VIEW (FIR_KOOD, NIMI) VALUES ('FIRC', 'Firma C')"),
            QStringLiteral("no permission") },
        { mari, QStringLiteral("DELETE FROM FIRMAD_VIEW WHERE FIR_KOOD = 'FIRA'"),
            QStringLiteral("no permission") },
        { mari, QStringLiteral("SELECT WSHOP_APIKEY FROM FIRMAD WHERE FIR_KOOD = 'FIRB'"),
            QStringLiteral("no permission") },
        { mari, keys, QStringLiteral("[FIRA:voti-a:1]") },
        { liis, QStringLiteral("UPDATE FIRMAD_VIEW SET TELEFON = '700' WHERE FIR_KOOD = 'FIRA'"), refusedA },
        { liis, year.arg(QStringLiteral("FIRA")), refusedA },
        { liis, QStringLiteral("UPDATE FIRMAD_VIEW SET TELEFON = '700' WHERE FIR_KOOD = 'FIRB'"), refusedB },
        { liis, keys, QStringLiteral("[FIRA:-:1,FIRB:voti-b:1]") },
        { s_admin,
            QStringLiteral("UPDATE FIRMAD SET FILE_NAME = 'b2.fdb', PUHASTA_DOK_LUBATUD = 1 "
                           "WHERE FIR_KOOD = 'FIRB'"),
            QStringLiteral("done") },
        { s_admin, year.arg(QStringLiteral("FIRB")), QStringLiteral("done") },
        { s_admin, QStringLiteral("SELECT WSHOP_APIKEY FROM FIRMAD WHERE FIR_KOOD = 'FIRB'"),
            QStringLiteral("[voti-b]") },
        { s_admin, QStringLiteral("INSERT INTO FIRMAD (FIR_KOOD, NIMI) VALUES ('FIRC', 'Firma C')"),
            QStringLiteral("done") },
        { s_admin, QStringLiteral("DELETE FROM FIRMAD WHERE FIR_KOOD = 'FIRC'"), QStringLiteral("done") },
    };
    for (const Case &c : cases) {
        const QString got = outcome(c.user, c.sql);
        // Contained and not equal, because the message of an exception raised in the database
        // carries further lines of the server around the trigger's sentence.
        EXPECT_TRUE(got.contains(c.expected))
            << c.user.toStdString() << ": " << c.sql.toStdString() << "\n gave " << got.toStdString();
    }
}

} // namespace
