// A reader of a company works under the role the common database names for
// him, and the server refuses him every write, whatever the client sends:
// the entry engine, the journal's procedures called by hand, plain rows.
// The company's passwords for outside services never reach his connection.
// An accountant of the same company does all of it. An installation made
// before readers had their role, or before the databases kept the period
// locks, gets them by running install again.

#include "common/dbcore/companies.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/journal/kanne.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

using testsupport::CliRun;
using testsupport::runCli;
using testsupport::selectColumn;
using testsupport::TestServer;
using testsupport::writeAll;

namespace readerrights
{

using serversuite::sysdba;

// One password serves all three users. The suite's setup hands it to the command line through
// TOLVAR_ADMIN_PASSWORD while the users are made, and every later login of a test repeats it, so a
// change here reaches both sides.
const QString kPassword = QStringLiteral("Salas1na");

// One installation with one company serves all the tests: it is built once before the first and
// dropped after the last. What a test commits therefore stays for those behind it, and googletest
// runs them in the order they are written unless told to shuffle. A new test should undo what it
// writes, or stand where its leftovers do no harm; the tests that take an installation back to an
// older state end by running install, which restores what the others expect.
class ReaderRights : public ::testing::Test
{
protected:
    // Runs once for the suite. The outcome is not asserted here: the texts of failed commands and
    // of the exceptions caught are gathered in s_setup, and SetUp turns a list that is not empty
    // into the failure of each test, with the texts as its message.
    static void SetUpTestSuite()
    {
        // Without a server nothing is allocated. SetUp then fails on its first check before it
        // looks at s_setup, and the teardown sees a null s_home and leaves at once.
        if (!TestServer::available()) return;
        s_folder = serversuite::ServerFolder::make(QStringLiteral("readers"));
        // Firebird keeps its users for the whole server and not for one database, so the tag of
        // this suite's folder goes into every user name, and the teardown drops the users by the
        // same names.
        const QString &s_tag = s_folder.tag;
        s_home = new testsupport::TempDir;
        s_admin = QStringLiteral("ANNE_") + s_tag;
        s_accountant = QStringLiteral("MARI_") + s_tag;
        s_reader = QStringLiteral("LIIS_") + s_tag;
        // The code is "R" with at most four characters of the tag, so five at the longest. The
        // company's file name is built from it, and the rows the tests write for the company carry
        // it in FIR_KOOD.
        s_company = QStringLiteral("R%1").arg(s_tag.left(4));
        s_ini = s_home->filePath(QStringLiteral("bin/tolvarini.ini"));
        // The ini's folder has to exist before install is given the path. The tests that go
        // through TdmTolvarMainData point SetExeDir at this same folder.
        QDir().mkpath(QFileInfo(s_ini).absolutePath());
        s_sysdbaFile = s_home->filePath(QStringLiteral("SYSDBA.password"));
        // Written as NAME=value lines with the password in quotes. The commands get only the path
        // of this file, with --sysdba-password-file, so the password does not stand among their
        // arguments, which step copies into its failure texts.
        writeAll(s_sysdbaFile,
            "ISC_USER=sysdba\nISC_PASSWORD=\"" + TestServer::sysdbaPassword().toUtf8() + "\"\n");

        // The variable is set only while the commands below run. It belongs to the whole test
        // process, so it is taken away again after the last of them and no later test works with
        // it by accident.
        qputenv("TOLVAR_ADMIN_PASSWORD", kPassword.toUtf8());
        s_setup = new QStringList;
        // A command that fails does not stop the ones after it. Its arguments and its error text
        // become one entry of s_setup, so the first entry usually names the cause and the later
        // ones what followed from it.
        const auto step = [](const QStringList &args) {
            const CliRun r = runCli(args);
            if (r.code != 0) *s_setup << args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
        };
        // The databases come as the tests' templates: making them is the
        // install suite's, and the rights are the same on a copy.
        try {
            s_folder.placeInstallationDatabases();
            testsupport::createServerSchemaDatabase(admin::DatabaseKind::Company, companyDb(), sysdba());
        } catch (const std::exception &e) {
            *s_setup << QString::fromUtf8(e.what());
        }
        // Install runs here over databases that are already in place. The later tests run it again
        // with the very same arguments, so whatever a later run reports comes from what the test
        // changed in between.
        step(installArgs());
        const QString file = QStringLiteral("--sysdba-password-file=") + s_sysdbaFile;
        // The company must be registered before the other users can be registered in it below. Its
        // chart is EE, which the chart's parameters rely on: a secret stored under EE is that of
        // the users' own chart, one under MUU is a stranger's.
        step({ QStringLiteral("register-company"), common(), s_company, s_admin, QStringLiteral("--name"),
            QStringLiteral("Lugemine"), QStringLiteral("--file"), companyFile(), QStringLiteral("--chart"),
            QStringLiteral("EE"), QStringLiteral("--role"), QStringLiteral("ADMINN"),
            QStringLiteral("--company-database"), companyDb(), file });
        // The accountant and the reader go through the same three commands: the user is created,
        // described with a code and a name, and registered in the company, in this order.
        for (const QString &user : { s_accountant, s_reader }) {
            step({ QStringLiteral("create-user"), common(), user, QStringLiteral("--roles"),
                QStringLiteral("ACCOUNTANT"), file });
            // The code is the first ten characters of the user name, "MARI_" and five of the tag
            // for the accountant. The rows that name a user by KAS_KOOD are built with the same
            // left(10), so the two must stay alike.
            step({ QStringLiteral("add-user"), common(), user, QStringLiteral("--code"), user.left(10),
                QStringLiteral("--first-name"), user.left(4), QStringLiteral("--last-name"),
                QStringLiteral("X"), file });
            QStringList reg { QStringLiteral("register-company"), common(), s_company, user,
                QStringLiteral("--role"), QStringLiteral("ACCOUNTANT"), QStringLiteral("--company-database"),
                companyDb(), file };
            // This flag is the only thing that sets the two users apart. The reader too is created
            // and registered with ACCOUNTANT, so each difference the tests find between them goes
            // back to --reader.
            if (user == s_reader) reg << QStringLiteral("--reader");
            step(reg);
        }
        qunsetenv("TOLVAR_ADMIN_PASSWORD");

        // What the books and the settings hold before anyone works.
        try {
            db::Database d;
            admin::setupConnection(d, companyDb(), sysdba());
            d.Connect();
            // The two accounts are the debit and the credit side of the entries the tests post. Of
            // the settings three are secrets and the fourth, ARIREG_KASUTAJA, is an ordinary
            // value: it shows that hiding the secrets leaves the rest of the table readable.
            for (const char *sql : { "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')",
                     "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Kulu')",
                     "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('ARIREG_PAROOL', "
                     "'reg-salajane')",
                     "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('EAK_ERP_AUTH', "
                     "'eak-salajane')",
                     "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) "
                     "VALUES ('EAK_ERP_OPERATOR_AUTH', 'op-salajane')",
                     "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('ARIREG_KASUTAJA', "
                     "'kasutaja')" })
                testsupport::executeSql(d, QString::fromLatin1(sql));
            d.Disconnect();
            // What the chart's parameters keep for every company on it,
            // and for another chart none of the users works on.
            db::Database c;
            admin::setupConnection(c, common(), sysdba());
            c.Connect();
            for (const char *sql :
                { "INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) VALUES ('EAK_ERP_URL', "
                  "'EE', 'https://operaator.example/erp')",
                    "INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                    "VALUES ('EAK_ERP_OPERATOR_AUTH', 'EE', 'yld-salajane')",
                    "INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                    "VALUES ('EAK_ERP_OPERATOR_AUTH', 'MUU', 'muu-salajane')" })
                testsupport::executeSql(c, QString::fromLatin1(sql));
            c.Disconnect();
        } catch (const db::DbError &e) {
            *s_setup << e.what();
        }
    }

    static void TearDownTestSuite()
    {
        // s_home stands for the whole setup: it is allocated first after the server check, and
        // nothing returns between it and s_setup.
        if (!s_home) return;
        // The users go before the databases, since dropUsers is given the common database and the
        // next call drops it. The UPD_ user is the one install was told to use with --update-user.
        serversuite::dropUsers(
            common(), { s_admin, s_accountant, s_reader, QStringLiteral("UPD_") + s_folder.tag });
        serversuite::dropDatabases(
            { common(), onServer(admin::updatesFileName()), onServer(admin::baseFileName()), companyDb() });
        // The folder is removed once the databases in it are dropped. The pointers are set back to
        // null afterwards, so a setup that runs again in the same process starts from the state it
        // expects.
        s_folder.remove();
        delete s_setup;
        delete s_home;
        s_setup = nullptr;
        s_home = nullptr;
    }

    // A fatal failure here keeps googletest from running the test's body, so a broken setup shows
    // its own texts instead of a row of errors that follow from it. A server that is not running
    // counts as a failure and not as a skipped test.
    void SetUp() override
    {
        ASSERT_TRUE(TestServer::available()) << "the test Firebird server is not running";
        // Checked before the next line looks into the list.
        ASSERT_NE(s_setup, nullptr);
        ASSERT_TRUE(s_setup->isEmpty()) << s_setup->join(QLatin1Char('\n')).toStdString();
    }

    // The setup and every later run of install share these arguments. The tests that expect
    // "nothing was changed" from a further run depend on that: a different argument could be work
    // for install by itself.
    static QStringList installArgs()
    {
        return { QStringLiteral("install"), QStringLiteral("--server"), TestServer::address(),
            QStringLiteral("--dir"), s_folder.dir, QStringLiteral("--admin"), s_admin,
            QStringLiteral("--ini"), s_ini, QStringLiteral("--update-user"),
            QStringLiteral("UPD_") + s_folder.tag, QStringLiteral("--sysdba-password-file"), s_sysdbaFile,
            QStringLiteral("--schema"), testsupport::schemaDir() };
    }
    static QString onServer(const QString &file) { return s_folder.path(file); }
    static QString common() { return onServer(admin::commonFileName()); }
    // Only the file name, as register-company takes it with --file. companyDb puts the server's
    // folder before it, for the connections and for --company-database.
    static QString companyFile() { return s_company + QStringLiteral(".fdb"); }
    static QString companyDb() { return onServer(companyFile()); }

    // The role each user signs in to the common database under: the
    // reader's writes nothing there.
    static QString signInRole(const QString &user)
    {
        // Anyone who is neither the administrator nor the reader counts as an accountant. Where a
        // test has taken the READER role out of the common database, this answer does not fit, and
        // the test names the role itself.
        if (user == s_admin) return QStringLiteral("ADMINN");
        return user == s_reader ? QStringLiteral("READER") : QStringLiteral("ACCOUNTANT");
    }

    // The role the common database names for the user's work in the
    // company, read as sign-in reads it.
    static QString companyRole(const QString &user)
    {
        db::Database d;
        // The user's own login is used, since the view is asked for the companies of whoever is
        // connected and the query names no user.
        admin::setupConnection(d, common(), admin::Login { user, kPassword, signInRole(user) });
        d.Connect();
        const QStringList roles
            = selectColumn(d, QStringLiteral("SELECT ROLE_NAME FROM KASUTAJA_FIRMAD_VIEW"));
        d.Disconnect();
        // Each user is registered in one company, so the first row is the only one. value(0) gives
        // an empty string when the view returns nothing, which a comparison with the expected role
        // then shows.
        return roles.value(0);
    }

    // The user's connection to the company, under that role.
    static std::unique_ptr<db::Database> connectCompany(const QString &user)
    {
        // The role is looked up again at every call, over a connection of its own to the common
        // database. A connection opened after install has changed a user's role therefore works
        // under the new one, while one opened before keeps the role it started with.
        auto d = std::make_unique<db::Database>();
        admin::setupConnection(*d, companyDb(), admin::Login { user, kPassword, companyRole(user) });
        d->Connect();
        return d;
    }

    // Counts as sysdba over a fresh connection, so the rights of the user under test play no part,
    // and only committed entries are seen. Work that has to show in the number must be committed
    // before the call.
    static int headCount()
    {
        db::Database d;
        admin::setupConnection(d, companyDb(), sysdba());
        d.Connect();
        const int n = selectColumn(d, QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD")).value(0).toInt();
        d.Disconnect();
        return n;
    }

    // The folder with the tag and the names derived from it are filled in before the first step
    // that can fail, so the teardown can drop by name even after half a setup.
    static inline serversuite::ServerFolder s_folder;
    static inline QString s_admin, s_accountant, s_reader, s_company, s_ini, s_sysdbaFile;
    // Null until the setup has passed the server check. An empty list afterwards means that every
    // step went through.
    static inline QStringList *s_setup = nullptr;
    static inline testsupport::TempDir *s_home = nullptr;
};

// Runs the statement and keeps what it did; empty when it went through,
// "no_priv" for a missing right, else the server's text.
QString refusal(db::Database &d, const QString &sql)
{
    // A statement that goes through is committed, so what it writes is there for headCount and for
    // the tests that follow. Where nothing may remain, triedAndUndone is the one to use. A SELECT
    // is handed in as well, where only the right to read is asked about.
    return serversuite::answer(d, sql, serversuite::Then::Commit);
}

// Makes and posts a whole entry without the entry engine: UUS_KANNE gives the head, the head gets
// its date and currency, 10 is debited to account 1000 and 10 credited to 4000, so the sides
// balance, and POST_KANNE posts it. It is a single statement, so a refusal at any point leaves no
// half-made head behind. The date, 1 March 2026, lies inside the period that the last test locks
// until 30 June 2026; moving it would change what that test proves.
const QString kDirectPost = QStringLiteral(
    "EXECUTE BLOCK AS DECLARE H INTEGER; BEGIN\n"
    "  SELECT HEAD_ID FROM UUS_KANNE(0) INTO :H;\n"
    "  UPDATE KANDE_HEAD SET KANDE_KUUP = DATE '2026-03-01', VAL_KOOD = 'EUR', PVAL_KOOD = 'EUR' "
    "WHERE HEAD_ID = :H;\n"
    "  INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM_VAL, D_SUM) "
    "VALUES (GEN_ID(REA_ID_GEN, 1), :H, '1000', 'EUR', 'EUR', 10, 10);\n"
    "  INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, K_SUM_VAL, K_SUM) "
    "VALUES (GEN_ID(REA_ID_GEN, 1), :H, '4000', 'EUR', 'EUR', 10, 10);\n"
    "  EXECUTE PROCEDURE POST_KANNE(:H);\n"
    "END");

TEST_F(ReaderRights, TheServerRefusesAReaderEveryWriteAndLetsAnAccountantDoThem)
{
    // The roles are checked first, because each expectation below rests on them: a refusal says
    // something about readers only if the refused connection works as READER.
    EXPECT_EQ(companyRole(s_accountant), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(companyRole(s_reader), QStringLiteral("READER"));

    struct Case {
        const char *what;
        QString sql;
    };
    // The order counts. The row the second case adds is the one the third changes and the fourth
    // deletes, so the chart of accounts ends as it began. In the last case the setup has put no
    // EAK_ERP_URL into SETUP_PARAMS, so the accountant's UPDATE meets no row and passes, while the
    // reader is still refused: Firebird checks the right to the table whether or not a row
    // matches.
    const Case cases[] = {
        { "journal procedures called by hand", kDirectPost },
        { "a new row", QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Uus')") },
        { "a changed row",
            QStringLiteral("UPDATE KONTOPLAAN SET KONTO_NIMI = 'Muudetud' WHERE KONTO_NR = '%1'") },
        { "a deleted row", QStringLiteral("DELETE FROM KONTOPLAAN WHERE KONTO_NR = '%1'") },
        { "a parameter",
            QStringLiteral(
                "UPDATE SETUP_PARAMS SET PARAM_STR_VALUE = 'x' WHERE PARAM_NAME = 'EAK_ERP_URL'") },
    };
    for (const QString &user : { s_reader, s_accountant }) {
        const bool reader = user == s_reader;
        auto d = connectCompany(user);
        // Each user has an account number of his own, so the result of the accountant's cases
        // cannot depend on what the reader's did before them.
        const QString account = reader ? QStringLiteral("2001") : QStringLiteral("2002");
        for (const Case &c : cases) {
            SCOPED_TRACE(user.toStdString() + ": " + c.what);
            const int heads = headCount();
            // The account number goes only into the statements that have a place for it. The entry
            // and the parameter have none, and QString::arg would print a warning for them.
            const QString sql = c.sql.contains(QLatin1String("%1")) ? c.sql.arg(account) : c.sql;
            EXPECT_EQ(refusal(*d, sql), reader ? QStringLiteral("no_priv") : QString());
            // The refusal alone would not show that nothing was written. For the entry the heads
            // are counted before and after: the reader leaves the number as it was, the accountant
            // adds exactly one.
            if (c.sql == kDirectPost) {
                EXPECT_EQ(headCount(), heads + (reader ? 0 : 1));
            }
        }
        // The reader still reads the books.
        EXPECT_FALSE(selectColumn(*d, QStringLiteral("SELECT COUNT(*) FROM KANDE_READ")).isEmpty());
    }
}

// The program's own way in: signed in and the company opened as the
// company chooser opens it. The accountant's entry engine starts an entry;
// the reader's can neither start one nor post the accountant's, and the
// refusal comes in the server's words in Estonian.
TEST_F(ReaderRights, TheEntryEngineCannotStartOrPostAReadersEntry)
{
    // Has to come before the first DoLogin, and stays in force until the empty string at the end
    // of the test sets it back.
    SetExeDir(QFileInfo(s_ini).absolutePath());
    // The way in that both users take. The checks with ASSERT need a function that returns
    // nothing, and a failure there leaves only this lambda, not the test. DoLogin answers 0 for
    // success. The role in the common database and the role in the company are checked apart,
    // since they belong to two connections and come from two places.
    const auto open = [](TdmTolvarMainData &dm, const QString &user) {
        ASSERT_EQ(dm.DoLogin(user, kPassword, QString()), 0);
        EXPECT_EQ(dm.dbMainData.currentRole(), signInRole(user));
        EXPECT_EQ(dm.SignedInAsReader, user == s_reader);
        dm.OpenCompany(s_company, dm.UserName, dm.UserPassword, companyRole(user), 0);
        EXPECT_EQ(dm.dbFirma.currentRole(), companyRole(user));
    };
    // Reads as sysdba over a new connection, so it sees the committed state of the books whatever
    // the connection under test may read or still holds open.
    const auto ownerSql = [](const QString &sql) {
        db::Database d;
        admin::setupConnection(d, companyDb(), sysdba());
        d.Connect();
        const QStringList v = selectColumn(d, sql);
        d.Disconnect();
        return v;
    };

    // Only the number of the entry leaves the block. The accountant's session ends with it, so
    // nothing she holds can stand in the way of the reader's attempt on the same entry.
    int head = 0;
    {
        TdmTolvarMainData dm;
        open(dm, s_accountant);
        const int heads = headCount();
        TdmKanne k(dm);
        // The number of the new head is above zero when the entry was started. It is already
        // committed at this point, or headCount would not see it from its own connection.
        head = k.NewKanne();
        ASSERT_GT(head, 0);
        EXPECT_EQ(headCount(), heads + 1);
    }
    // The accountant's rows in it, balanced and ready to post.
    {
        db::Database d;
        admin::setupConnection(d, companyDb(), sysdba());
        d.Connect();
        testsupport::executeSql(d,
            QStringLiteral(
                "UPDATE KANDE_HEAD SET KANDE_KUUP = DATE '2026-03-02', VAL_KOOD = 'EUR', PVAL_KOOD = "
                "'EUR' WHERE HEAD_ID = %1")
                .arg(head));
        // The values fill D_SUM_VAL, K_SUM_VAL, D_SUM and K_SUM in that order: the first row
        // debits 5 to account 1000, the second credits 5 to 4000. The entry balances and has its
        // date and currency, so when the reader's posting fails, the entry itself gives no other
        // cause for it.
        for (const char *row :
            { "'1000', 'EUR', 'EUR', 5, NULL, 5, NULL", "'4000', 'EUR', 'EUR', NULL, 5, NULL, 5" })
            testsupport::executeSql(d,
                QStringLiteral(
                    "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM_VAL, "
                    "K_SUM_VAL, D_SUM, K_SUM) VALUES (GEN_ID(REA_ID_GEN, 1), %1, %2)")
                    .arg(head)
                    .arg(QLatin1String(row)));
        d.Disconnect();
    }
    const QString stateOf = QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(head);
    // Kept to compare with after the reader's attempts: the refusal has to leave the entry's state
    // as it was.
    const QStringList before = ownerSql(stateOf);

    TdmTolvarMainData dm;
    open(dm, s_reader);
    const int heads = headCount();
    TdmKanne k(dm);
    QStringList refusals;
    // Runs a step that must be refused and writes down what came of it: the first line of the
    // user's text for a refusal, "went through" when nothing was thrown. One comparison of the
    // list at the end then covers both the number of refusals and their wording.
    const auto refused = [&](const std::function<void()> &work) {
        try {
            work();
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.gdsCode(), db::gds::no_priv) << e.what();
            refusals << e.userText().section(QLatin1Char('\n'), 0, 0);
            return;
        }
        refusals << QStringLiteral("went through");
    };
    refused([&] { k.NewKanne(); });
    // The reader may load the entry, so reading is not what stops her. It also has to be loaded
    // before PostKanne, which is given no number of its own.
    ASSERT_EQ(k.LoadKanne(head), 0);
    refused([&] { k.PostKanne(true); });
    // Two refusals, one for starting an entry and one for posting, with the same words. A step
    // that went through would put its own text into the list and break the comparison.
    EXPECT_EQ(refusals, QStringList(2, QString::fromUtf8("Teil ei ole selleks õigust.")));
    EXPECT_EQ(headCount(), heads);
    EXPECT_EQ(ownerSql(stateOf), before);
    SetExeDir(QString());
}

// The phrases and passwords of the outside services: the administrator
// reads them in the settings, a bookkeeper's program gets one only through
// the procedure made for the call, and a reader's connection never.
TEST_F(ReaderRights, TheServiceSecretsReachTheAdministratorAndTheSendingCallOnly)
{
    // %1 takes the table or the view, so both are asked in the same way. COALESCE is needed
    // because joining NULL to a text gives NULL in SQL, and the name in front of a hidden value
    // would be lost with it.
    const QString values = QStringLiteral(
        "SELECT TRIM(PARAM_NAME) || '=' || COALESCE(PARAM_STR_VALUE, '') FROM %1 WHERE PARAM_NAME IN "
        "('ARIREG_PAROOL', 'EAK_ERP_AUTH', 'EAK_ERP_OPERATOR_AUTH', 'ARIREG_KASUTAJA') ORDER BY 1");
    const QString secret
        = QStringLiteral("SELECT COALESCE(SALADUS, '') FROM VALISTEENUSE_SALADUS('EAK_ERP_AUTH')");
    // The same four settings in three appearances. This one is what the administrator reads, the
    // next has the secrets empty, as the view gives them to everyone else, and the third has the
    // marks that stand in the table itself. ARIREG_KASUTAJA is the same in all three.
    const QStringList all { QStringLiteral("ARIREG_KASUTAJA=kasutaja"),
        QStringLiteral("ARIREG_PAROOL=reg-salajane"), QStringLiteral("EAK_ERP_AUTH=eak-salajane"),
        QStringLiteral("EAK_ERP_OPERATOR_AUTH=op-salajane") };
    const QStringList hidden { QStringLiteral("ARIREG_KASUTAJA=kasutaja"), QStringLiteral("ARIREG_PAROOL="),
        QStringLiteral("EAK_ERP_AUTH="), QStringLiteral("EAK_ERP_OPERATOR_AUTH=") };
    const QStringList marked { QStringLiteral("ARIREG_KASUTAJA=kasutaja"),
        QStringLiteral("ARIREG_PAROOL=********"), QStringLiteral("EAK_ERP_AUTH=********"),
        QStringLiteral("EAK_ERP_OPERATOR_AUTH=********") };
    const QString table = QStringLiteral("SELECT COUNT(*) FROM VALISTEENUSE_SALADUSED");

    // The reader has no right to the settings table, only to the view, and the view leaves the
    // secrets empty for her. The table of the secrets and the procedure that hands one out are
    // both closed to her.
    auto reader = connectCompany(s_reader);
    EXPECT_EQ(refusal(*reader, values.arg(QStringLiteral("SETUP_PARAMS"))), QStringLiteral("no_priv"));
    EXPECT_EQ(selectColumn(*reader, values.arg(QStringLiteral("SETUP_PARAMS_VIEW"))), hidden);
    EXPECT_EQ(refusal(*reader, table), QStringLiteral("no_priv"));
    EXPECT_EQ(refusal(*reader, secret), QStringLiteral("no_priv"));

    // The accountant may list the table and finds marks there, while the view shows her nothing in
    // their place. The secret comes to her only from the procedure, one name at a time.
    auto accountant = connectCompany(s_accountant);
    EXPECT_EQ(selectColumn(*accountant, values.arg(QStringLiteral("SETUP_PARAMS"))), marked);
    EXPECT_EQ(selectColumn(*accountant, values.arg(QStringLiteral("SETUP_PARAMS_VIEW"))), hidden);
    EXPECT_EQ(refusal(*accountant, table), QStringLiteral("no_priv"));
    // She has just been refused the table of the secrets on this same connection, so the procedure
    // reads it with rights of its own and not with hers.
    EXPECT_EQ(selectColumn(*accountant, secret), QStringList { QStringLiteral("eak-salajane") });

    // The variable has the name of the namespace. admin::setupConnection still works below it,
    // because C++ considers only namespaces and types for a name that stands before "::".
    db::Database admin;
    admin::setupConnection(admin, companyDb(), admin::Login { s_admin, kPassword, QStringLiteral("ADMINN") });
    admin.Connect();
    EXPECT_EQ(selectColumn(admin, values.arg(QStringLiteral("SETUP_PARAMS_VIEW"))), all);
    admin.Disconnect();

    // The same for the chart's parameters in the common database, which
    // the programs fall back to: a bookkeeper gets the secret of the chart
    // of a company she works in, and no other chart's.
    const QString chartRows = QStringLiteral(
        "SELECT TRIM(PARAM_NAME) || '/' || TRIM(KPLAAN_ID) || '=' || COALESCE(PARAM_STR_VALUE, '') "
        "FROM YLD_PARAMS WHERE PARAM_NAME LIKE 'EAK_ERP%' ORDER BY 1");
    // All three users read these rows, the reader too, since in the common database the table
    // itself is open to her. Both secrets are marked, also that of the chart nobody here works on,
    // and the address, which is no secret, stands in plain text.
    const QStringList chartMarked { QStringLiteral("EAK_ERP_OPERATOR_AUTH/EE=********"),
        QStringLiteral("EAK_ERP_OPERATOR_AUTH/MUU=********"),
        QStringLiteral("EAK_ERP_URL/EE=https://operaator.example/erp") };
    const QString chartSecret = QStringLiteral(
        "SELECT COALESCE(SALADUS, '') FROM YLD_VALISTEENUSE_SALADUS('EAK_ERP_OPERATOR_AUTH', '%1')");
    // What each user gets for the chart of her company, for the other chart, and from the table of
    // the secrets. The administrator gets both secrets and counts two rows. The accountant gets
    // her own chart's and an empty answer for the other, which is no refusal: she may call the
    // procedure, and it gives her nothing for MUU. The reader may not call it at all.
    const struct {
        QString user;
        QString ownChart, otherChart, table;
    } chartCases[] = {
        { s_admin, QStringLiteral("yld-salajane"), QStringLiteral("muu-salajane"), QStringLiteral("2") },
        { s_accountant, QStringLiteral("yld-salajane"), QString(), QStringLiteral("no_priv") },
        { s_reader, QStringLiteral("no_priv"), QStringLiteral("no_priv"), QStringLiteral("no_priv") },
    };
    for (const auto &c : chartCases) {
        SCOPED_TRACE(c.user.toStdString());
        db::Database d;
        admin::setupConnection(d, common(), admin::Login { c.user, kPassword, signInRole(c.user) });
        d.Connect();
        EXPECT_EQ(selectColumn(d, chartRows), chartMarked);
        for (const auto &[chart, expected] : { std::pair { QStringLiteral("EE"), c.ownChart },
                 std::pair { QStringLiteral("MUU"), c.otherChart } }) {
            // The statement runs once to learn whether it is refused, and a second time for its
            // value only if it was not. That lets one expected text stand for either a value or
            // "no_priv".
            const QString got = refusal(d, chartSecret.arg(chart));
            EXPECT_EQ(got.isEmpty() ? selectColumn(d, chartSecret.arg(chart)).value(0) : got, expected)
                << chart.toStdString();
        }
        const QString table = QStringLiteral("SELECT COUNT(*) FROM YLD_VALISTEENUSE_SALADUSED");
        const QString got = refusal(d, table);
        EXPECT_EQ(got.isEmpty() ? selectColumn(d, table).value(0) : got, c.table);
        d.Disconnect();
    }

    // What the programs read through their parameter module.
    SetExeDir(QFileInfo(s_ini).absolutePath());
    for (const QString &user : { s_reader, s_accountant }) {
        SCOPED_TRACE(user.toStdString());
        TdmTolvarMainData dm;
        ASSERT_EQ(dm.DoLogin(user, kPassword, QString()), 0);
        dm.OpenCompany(s_company, dm.UserName, dm.UserPassword, companyRole(user), 0);
        QString value;
        // The setting is found, so the answer is true, but its value comes back empty for the
        // accountant as well as for the reader. A caller can't tell a hidden secret from an empty
        // one by this call.
        EXPECT_TRUE(dm.Params->GetParamStr(QStringLiteral("EAK_ERP_AUTH"), value, QString()));
        EXPECT_EQ(value, QString());
        // For the reader the server's refusal ends as an empty string here and not as an
        // exception, so the programs' calls need no separate case for her.
        EXPECT_EQ(dm.Params->GetServiceSecret(QStringLiteral("ARIREG_PAROOL")),
            user == s_reader ? QString() : QStringLiteral("reg-salajane"));
        // ChartId belongs to the company that OpenCompany has just opened, EE in this
        // installation, and the expected value is the one stored under EE.
        EXPECT_EQ(dm.Params->GetYldServiceSecret(QStringLiteral("EAK_ERP_OPERATOR_AUTH"), dm.ChartId),
            user == s_reader ? QString() : QStringLiteral("yld-salajane"));
        // This call reads the chart's parameter as the table holds it, so it gives the mark to
        // both users. A program that needs the secret itself has to ask GetYldServiceSecret.
        EXPECT_EQ(dm.Params->GetYldParam(QStringLiteral("EAK_ERP_OPERATOR_AUTH"), dm.ChartId),
            QStringLiteral("********"));
        EXPECT_TRUE(dm.Params->GetParamStr(QStringLiteral("ARIREG_KASUTAJA"), value, QString()));
        EXPECT_EQ(value, QStringLiteral("kasutaja"));
    }
    SetExeDir(QString());
}

// The administrator's settings window writes a secret row back as it read
// it, or only another column, or clears it: the secret stays, stays, and
// goes; so in the company's settings and in the chart's parameters of the
// common database, where a row moved to another chart leaves it behind too.
TEST_F(ReaderRights, TheAdministratorsWritesKeepOrChangeTheSecret)
{
    // Both places go through the same cases. row picks the secret's row in its table, other sets a
    // column that has nothing to do with the secret, and stored asks the procedure for the secret
    // actually kept, with "-" for none.
    const struct {
        const char *where;
        QString database, table, row, other, stored;
    } places[] = {
        { "company", companyDb(), QStringLiteral("SETUP_PARAMS"),
            QStringLiteral("PARAM_NAME = 'EAK_ERP_OPERATOR_AUTH'"),
            QStringLiteral("PARAM_COMMENT = 'operaator'"),
            QStringLiteral(
                "SELECT COALESCE(SALADUS, '-') FROM VALISTEENUSE_SALADUS('EAK_ERP_OPERATOR_AUTH')") },
        { "chart", common(), QStringLiteral("YLD_PARAMS"),
            QStringLiteral("PARAM_NAME = 'EAK_ERP_OPERATOR_AUTH' AND KPLAAN_ID = 'EE'"),
            QStringLiteral("PARAM_DATE_VALUE = DATE '2026-01-01'"),
            QStringLiteral("SELECT COALESCE(SALADUS, '-') FROM "
                           "YLD_VALISTEENUSE_SALADUS('EAK_ERP_OPERATOR_AUTH', 'EE')") },
    };
    struct Case {
        const char *what;
        QString set; // %1 the table, %2 the row, %3 the secret as read, %4 another column
        // An empty secret stands for "the same as before the case", "-" for none. row is what the
        // settings table itself must show afterwards, the mark or "-" for NULL. chartOnly leaves a
        // case out for the company's table.
        const char *secret, *row;
        bool chartOnly;
    };
    // In no case may a secret stand readable in the settings table, so every write that keeps or
    // sets one must leave the mark there. Clearing with an empty text leaves NULL, since an empty
    // text would not read as "-". After a rename or a move both the secret and the mark are gone,
    // so a mark never stands in a row that has no secret behind it.
    const Case cases[] = {
        { "written back as read", QStringLiteral("UPDATE %1 SET PARAM_STR_VALUE = '%3' WHERE %2"), "",
            "********", false },
        { "another column only", QStringLiteral("UPDATE %1 SET %4 WHERE %2"), "", "********", false },
        { "a new one", QStringLiteral("UPDATE %1 SET PARAM_STR_VALUE = 'uus' WHERE %2"), "uus", "********",
            false },
        { "cleared", QStringLiteral("UPDATE %1 SET PARAM_STR_VALUE = '' WHERE %2"), "-", "-", false },
        { "renamed away", QStringLiteral("UPDATE %1 SET PARAM_NAME = 'VANA_FRAAS' WHERE %2"), "-", "-",
            false },
        { "moved to another chart", QStringLiteral("UPDATE %1 SET KPLAAN_ID = 'VANA' WHERE %2"), "-", "-",
            true },
    };
    for (const auto &p : places) {
        db::Database admin;
        admin::setupConnection(
            admin, p.database, admin::Login { s_admin, kPassword, QStringLiteral("ADMINN") });
        admin.Connect();
        const QString before = selectColumn(admin, p.stored).value(0);
        // Two of the cases expect the secret to stay as it was. If there were none to begin with,
        // they would pass without proving anything.
        ASSERT_NE(before, QStringLiteral("-")) << p.where;
        // What the table itself holds in the row (a mark at most), found
        // where a rename or a move leaves it.
        const QString row
            = QStringLiteral("SELECT COALESCE(MAX(PARAM_STR_VALUE), '-') FROM %1 WHERE PARAM_NAME IN "
                             "('EAK_ERP_OPERATOR_AUTH', 'VANA_FRAAS') AND %2")
                  .arg(p.table,
                      p.table == QLatin1String("YLD_PARAMS") ? QStringLiteral("KPLAAN_ID IN ('EE', 'VANA')")
                                                             : QStringLiteral("1 = 1"));
        for (const Case &c : cases) {
            if (c.chartOnly && p.table != QLatin1String("YLD_PARAMS")) continue;
            SCOPED_TRACE(std::string(p.where) + ": " + c.what);
            // The change and both readings share one transaction, so the readings see the change
            // before anything is committed.
            db::Transaction t(&admin);
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            // The marks are replaced by name because the cases use different sets of them.
            // QString::arg fills the lowest number still open: in "UPDATE %1 SET %4 WHERE %2" the
            // third call would put the secret where the other column belongs.
            s.setSQL(QString(c.set)
                         .replace(QLatin1String("%1"), p.table)
                         .replace(QLatin1String("%2"), p.row)
                         .replace(QLatin1String("%3"), before)
                         .replace(QLatin1String("%4"), p.other));
            s.ExecQuery();
            s.Close();
            db::SqlStatement read(&t);
            read.setSQL(p.stored);
            read.ExecQuery();
            // An empty expectation is told by its first character and stands for the value read
            // before the cases. The procedure is asked here, so this is the secret as a sending
            // call would get it.
            EXPECT_EQ(read.AsString(0), *c.secret ? QString::fromLatin1(c.secret) : before);
            read.Close();
            // Here the table itself is read. MAX gives one row even when none matches, so there is
            // always a value for AsString to take.
            read.setSQL(row);
            read.ExecQuery();
            EXPECT_EQ(read.AsString(0), QString::fromLatin1(c.row));
            read.Close();
            // Takes the case back, so that each case starts from the row the setup made, with its
            // secret in place.
            scope.rollback();
        }
        admin.Disconnect();
    }
}

// Runs the statement and takes it back, so that a case leaves the books as
// they were for the next one; empty when the server let it through, else
// "no_priv" or the first line of its answer.
QString triedAndUndone(db::Database &d, const QString &sql)
{
    // The text is cut to its first line so that it can be compared whole with a message: what the
    // server adds below it is left out. refusal keeps the full text.
    return serversuite::answer(d, sql).section(QLatin1Char('\n'), 0, 0);
}

// Where the programs send invoices and with which credentials they sign in
// at the operator and the register: the administrator sets it, a bookkeeper
// is refused in the server's words whatever way he names the row, and the
// other settings stay his.
TEST_F(ReaderRights, OnlyTheAdministratorChangesTheOutsideServiceSettings)
{
    // Compared letter by letter with the server's answer, so a changed wording of the message in
    // the database has to be changed here too.
    const QString refused = QString::fromUtf8("Välisteenuste seadeid muudab ainult firma administraator!");
    struct Case {
        const char *what;
        const char *sql;
        // Tells the settings that are the administrator's alone from the ordinary ones. It matters
        // only for the accountant: the administrator passes either way, and the reader is refused
        // either way.
        bool guarded;
    };
    const Case cases[] = {
        { "the operator's address added",
            "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('EAK_ERP_URL', "
            "'https://muu.example/erp')",
            true },
        { "the register's user changed",
            "UPDATE SETUP_PARAMS SET PARAM_STR_VALUE = 'muu' WHERE PARAM_NAME = 'ARIREG_KASUTAJA'", true },
        { "the register's password renamed away",
            "UPDATE SETUP_PARAMS SET PARAM_NAME = 'VANA_PAROOL' WHERE PARAM_NAME = 'ARIREG_PAROOL'", true },
        { "another setting renamed into the operator's phrase",
            "UPDATE SETUP_PARAMS SET PARAM_NAME = 'EAK_ERP_AUTH' WHERE PARAM_NAME = 'EAK_ERP_AUTH'", true },
        { "the operator's phrase deleted",
            "DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = 'EAK_ERP_OPERATOR_AUTH'", true },
        { "an ordinary setting",
            "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) VALUES ('ARVE_EPOSTIGA', 1)", false },
    };
    for (const QString &user : { s_admin, s_accountant, s_reader }) {
        std::unique_ptr<db::Database> d;
        // The administrator's role is named outright and then checked on the open connection. If
        // she worked under another role, her empty answers would show nothing about ADMINN.
        if (user == s_admin) {
            d = std::make_unique<db::Database>();
            admin::setupConnection(
                *d, companyDb(), admin::Login { user, kPassword, QStringLiteral("ADMINN") });
            d->Connect();
            ASSERT_EQ(d->currentRole(), QStringLiteral("ADMINN"));
        } else {
            d = connectCompany(user);
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(user.toStdString() + ": " + c.what);
            QString expected;
            // The reader comes first in the choice because she has no right to write the table at
            // all: the server answers her with the lacking right before any rule about single rows
            // is asked. The accountant has the right to the table, and it is the rule about the
            // row that stops her, with its own message.
            if (user == s_reader)
                expected = QStringLiteral("no_priv");
            else if (user == s_accountant && c.guarded)
                expected = refused;
            EXPECT_EQ(triedAndUndone(*d, QString::fromLatin1(c.sql)), expected);
        }
    }
}

// A user's personal code and e-mail address reach the administrator and
// the user herself; everyone else reads the users without them, and the
// table itself only through the view.
TEST_F(ReaderRights, AUsersPersonalCodeAndEMailReachOnlyHerAndTheAdministrator)
{
    // The place in this list is also the digit in the made-up code and address below, and the
    // number by which a user is found again when the expected rows are built.
    const QStringList users { s_admin, s_accountant, s_reader };
    {
        db::Database d;
        admin::setupConnection(d, common(), sysdba());
        d.Connect();
        for (int i = 0; i < users.size(); ++i)
            testsupport::executeSql(d,
                QStringLiteral("UPDATE KASUTAJAD SET ISIKUKOOD = '4900101000%1', E_POST = 'k%1@firma.ee' "
                               "WHERE UPPER(TRIM(SYSNIMI)) = '%2'")
                    .arg(i)
                    .arg(users[i]));
        d.Disconnect();
    }
    // The same question goes to the view and to the table. A hidden value is NULL and shows as
    // "-", so a row without its personal data ends in "- -".
    const QString rows = QStringLiteral(
        "SELECT TRIM(SYSNIMI) || '=' || COALESCE(ISIKUKOOD, '-') || ' ' || COALESCE(E_POST, '-') FROM %1 "
        "WHERE SYSNIMI IN ('%2', '%3', '%4') ORDER BY SYSNIMI");
    // Builds the line the query gives for one user, with the data that user was given above or
    // with the two dashes.
    const auto shown = [&](int i, bool visible) {
        return users[i] + QLatin1Char('=')
            + (visible ? QStringLiteral("4900101000%1 k%1@firma.ee").arg(i) : QStringLiteral("- -"));
    };
    for (int who = 0; who < users.size(); ++who) {
        const QString &user = users[who];
        SCOPED_TRACE(user.toStdString());
        db::Database d;
        admin::setupConnection(d, common(), admin::Login { user, kPassword, signInRole(user) });
        d.Connect();
        QStringList expected;
        // Every user sees all three rows; what differs is whose data is filled in. For the
        // accountant, at 1, only her own row has the code and the address, and for the
        // administrator all three have them.
        for (int i = 0; i < users.size(); ++i)
            expected << shown(i, user == s_admin || i == who);
        // Both lists are sorted by Qt before they are compared, so the result does not depend on
        // the order in which the database sorts the names.
        expected.sort();
        QStringList got
            = selectColumn(d, rows.arg(QStringLiteral("KASUTAJAD_VIEW"), users[0], users[1], users[2]));
        got.sort();
        EXPECT_EQ(got, expected);
        // Only the administrator may ask the table directly. The others are refused even for their
        // own row, which they do get from the view.
        EXPECT_EQ(refusal(d, rows.arg(QStringLiteral("KASUTAJAD"), users[0], users[1], users[2])),
            user == s_admin ? QString() : QStringLiteral("no_priv"));
        d.Disconnect();
    }
}

// What the common database lets each user write: the register of persons
// only through ISIKUD_REGISTER, whose triggers hold the rights on the table
// (a reader may not use it); the usage statistics the administrator's, but
// for the activity rows of a bookkeeper's own work and the open work on the
// counted rows she made; the users the administrator's. Each case is tried
// and taken back.
TEST_F(ReaderRights, TheCommonDatabaseTakesEachWriteOnlyFromWhoMayMakeIt)
{
    // Must be the code the setup gave the accountant with --code, as the activity rows name their
    // user by it.
    const QString code = s_accountant.left(10);
    {
        db::Database d;
        admin::setupConnection(d, common(), sysdba());
        d.Connect();
        // Rows for the cases to work on, in pairs of one's own and someone else's: the activity is
        // the accountant's and the reader's, the counted rows -1 the accountant's and -2 the
        // administrator's. They are written as sysdba, to whom the rules under test do not apply,
        // and are committed.
        for (const QString &sql :
            { QStringLiteral("INSERT INTO ISIKUD (ISIK_ID, EESNIMI, PERENIMI, ISIKUKOOD) "
                             "VALUES (-77, 'Tiit', 'Tamm', '38001010000')"),
                QStringLiteral("INSERT INTO FIR_KAS_ACT (AASTA, KUU, FIR_KOOD, KAS_KOOD, MOLEMAD_SEES) "
                               "VALUES (2026, 1, '%1', '%2', 5)")
                    .arg(s_company, code),
                QStringLiteral("INSERT INTO FIR_KAS_ACT (AASTA, KUU, FIR_KOOD, KAS_KOOD, MOLEMAD_SEES) "
                               "VALUES (2026, 1, '%1', '%2', 7)")
                    .arg(s_company, s_reader.left(10)),
                QStringLiteral("INSERT INTO F_K_STAT3 (F_K_STAT3_ID, FIR_KOOD, KOOSTATUD, MADE_BY, TEGEMATA) "
                               "VALUES (-1, '%1', DATE '2026-02-01', '%2', 3)")
                    .arg(s_company, s_accountant),
                QStringLiteral("INSERT INTO F_K_STAT3 (F_K_STAT3_ID, FIR_KOOD, KOOSTATUD, MADE_BY, TEGEMATA) "
                               "VALUES (-2, '%1', DATE '2026-02-01', '%2', 4)")
                    .arg(s_company, s_admin) })
            testsupport::executeSql(d, sql);
        d.Disconnect();
    }
    // The words of the rule on the rows, as opposed to a lacking right: the accountant may write
    // these tables, but only where the row is about her own work.
    const QString usage
        = QString::fromUtf8("Kasutamise statistikas võib kasutaja lisada ja muuta ainult oma töö ridu");
    // ok stays an empty string, which is what triedAndUndone gives for a statement that went
    // through.
    const QString ok, no = QStringLiteral("no_priv");
    // One expected answer for each user. Three grades show in the accountant's column: empty where
    // she may write, the rule's message where she may write the table but not this row, and
    // no_priv where the right itself is lacking. So on her own counted row she may set TEGEMATA
    // but not POHI. The first three cases are refused even to the administrator, who also has to
    // go through ISIKUD_REGISTER.
    const struct {
        const char *what;
        QString sql;
        QString admin, accountant, reader;
    } cases[] = {
        { "a person added directly",
            QStringLiteral("INSERT INTO ISIKUD (ISIK_ID, EESNIMI, PERENIMI) VALUES (-78, 'Uus', 'Isik')"), no,
            no, no },
        { "a personal code changed directly",
            QStringLiteral("UPDATE ISIKUD SET ISIKUKOOD = '38001019999' WHERE ISIK_ID = -77"), no, no, no },
        { "a person deleted directly", QStringLiteral("DELETE FROM ISIKUD WHERE ISIK_ID = -77"), no, no, no },
        { "a person added through the register",
            QStringLiteral("INSERT INTO ISIKUD_REGISTER (ISIK_ID, EESNIMI, PERENIMI, ISIKUKOOD) "
                           "VALUES (-78, 'Uus', 'Isik', '49001010000')"),
            ok, ok, no },
        { "a personal code changed through the register",
            QStringLiteral("UPDATE ISIKUD_REGISTER SET ISIKUKOOD = '38001019999' WHERE ISIK_ID = -77"), ok,
            ok, no },
        { "a person deleted through the register",
            QStringLiteral("DELETE FROM ISIKUD_REGISTER WHERE ISIK_ID = -77"), ok, ok, no },
        { "a user's personal code",
            QStringLiteral("UPDATE KASUTAJAD SET ISIKUKOOD = '1' WHERE KAS_KOOD = '%1'").arg(code), ok, no,
            no },
        { "her own activity stepped",
            QStringLiteral("UPDATE FIR_KAS_ACT SET MOLEMAD_SEES = MOLEMAD_SEES + 1 WHERE KAS_KOOD = '%1'")
                .arg(code),
            ok, ok, no },
        { "her own activity of a new month",
            QStringLiteral("INSERT INTO FIR_KAS_ACT (AASTA, KUU, FIR_KOOD, KAS_KOOD, MOLEMAD_SEES) "
                           "VALUES (2026, 2, '%1', '%2', 1)")
                .arg(s_company, code),
            ok, ok, no },
        { "another user's activity stepped",
            QStringLiteral("UPDATE FIR_KAS_ACT SET MOLEMAD_SEES = 0 WHERE KAS_KOOD = '%1'")
                .arg(s_reader.left(10)),
            ok, usage, no },
        { "her own activity moved to another user",
            QStringLiteral("UPDATE FIR_KAS_ACT SET KAS_KOOD = '%1' WHERE KAS_KOOD = '%2'")
                .arg(s_admin.left(10), code),
            ok, usage, no },
        { "activity added for another user",
            QStringLiteral(
                "INSERT INTO FIR_KAS_ACT (AASTA, KUU, FIR_KOOD, KAS_KOOD) VALUES (2026, 3, '%1', '%2')")
                .arg(s_company, s_admin.left(10)),
            ok, usage, no },
        { "activity deleted", QStringLiteral("DELETE FROM FIR_KAS_ACT WHERE KAS_KOOD = '%1'").arg(code), ok,
            no, no },
        { "open work on her own counted rows",
            QStringLiteral("UPDATE F_K_STAT3 SET TEGEMATA = 0 WHERE F_K_STAT3_ID = -1"), ok, ok, no },
        { "open work on another user's counted rows",
            QStringLiteral("UPDATE F_K_STAT3 SET TEGEMATA = 0 WHERE F_K_STAT3_ID = -2"), ok, usage, no },
        { "a count of her own rows changed",
            QStringLiteral("UPDATE F_K_STAT3 SET POHI = 99 WHERE F_K_STAT3_ID = -1"), ok, no, no },
        { "counted rows deleted", QStringLiteral("DELETE FROM F_K_STAT3"), ok, no, no },
        { "a statistics month added", QStringLiteral("INSERT INTO KOGUTUD (AASTA, KUU) VALUES (2026, 1)"), ok,
            no, no },
        { "the chart's operator address changed",
            QStringLiteral("UPDATE YLD_PARAMS SET PARAM_STR_VALUE = 'https://muu.example/erp' "
                           "WHERE PARAM_NAME = 'EAK_ERP_URL'"),
            ok, no, no },
        { "the chart's operator phrase replaced",
            QStringLiteral("UPDATE YLD_PARAMS SET PARAM_STR_VALUE = 'uus' "
                           "WHERE PARAM_NAME = 'EAK_ERP_OPERATOR_AUTH' AND KPLAAN_ID = 'EE'"),
            ok, no, no },
        { "a chart parameter added",
            QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                           "VALUES ('KASUM', 'EE', '2990')"),
            ok, no, no },
        { "a chart parameter deleted",
            QStringLiteral("DELETE FROM YLD_PARAMS WHERE PARAM_NAME = 'EAK_ERP_URL'"), ok, no, no },
        { "a chart's secret written directly",
            QStringLiteral("UPDATE YLD_VALISTEENUSE_SALADUSED SET SALADUS = 'uus'"), no, no, no },
    };
    for (const QString &user : { s_admin, s_accountant, s_reader }) {
        db::Database d;
        admin::setupConnection(d, common(), admin::Login { user, kPassword, signInRole(user) });
        d.Connect();
        ASSERT_EQ(d.currentRole(), signInRole(user));
        // Every case starts from the same rows, since the one before it was taken back. Without
        // that the administrator's deletions would leave the other two users nothing to try on,
        // and their statements would pass or fail for another reason.
        for (const auto &c : cases) {
            SCOPED_TRACE(user.toStdString() + ": " + c.what);
            EXPECT_EQ(triedAndUndone(d, c.sql),
                user == s_admin            ? c.admin
                    : user == s_accountant ? c.accountant
                                           : c.reader);
        }
        d.Disconnect();
    }

    // The company card's register of persons writes through the view.
    SetExeDir(QFileInfo(s_ini).absolutePath());
    {
        TdmTolvarMainData dm;
        ASSERT_EQ(dm.DoLogin(s_accountant, kPassword, QString()), 0);
        db::Query &isikud = dm.Companies->quYldKontIsikud;
        // The query works in the data module's own transaction, which may or may not be running
        // after the login.
        if (!dm.trFirmad.InTransaction()) dm.trFirmad.StartTransaction();
        isikud.Open();
        isikud.Append();
        isikud.FieldByName(QStringLiteral("EESNIMI"))->setAsString(QStringLiteral("Kaja"));
        isikud.FieldByName(QStringLiteral("PERENIMI"))->setAsString(QStringLiteral("Kask"));
        isikud.Post();
        // The check below reads over another connection, so the new person has to be committed
        // before it. The block also ends the accountant's session first.
        dm.trFirmad.Commit();
    }
    SetExeDir(QString());
    {
        db::Database d;
        admin::setupConnection(d, common(), sysdba());
        d.Connect();
        // The code above sets only the first and the last name. The full name is not written by
        // it, so finding "Kaja Kask" shows that the person is complete although the row went in
        // through the view.
        EXPECT_EQ(selectColumn(d, QStringLiteral("SELECT KOGUNIMI FROM ISIKUD WHERE PERENIMI = 'Kask'")),
            QStringList { QStringLiteral("Kaja Kask") });
        d.Disconnect();
    }
}

// Whatever the common database holds, a reader writes none of it: no row
// of any table or view, no sequence stepped, no routine run that writes with
// rights of its own. The list comes from the system tables, so a table
// added later is tried too.
TEST_F(ReaderRights, AReaderWritesNothingInTheCommonDatabase)
{
    // The list is drawn up as sysdba and that connection closed before the reader signs in, so
    // what is tried does not depend on what she herself may see in the system tables.
    db::Database owner;
    admin::setupConnection(owner, common(), sysdba());
    owner.Connect();
    QStringList statements;
    // Each row gives a table or view and its first column that is not computed, since a computed
    // one can't be assigned in the UPDATE below. Relation types 4 and 5 are Firebird's global
    // temporary tables, whose rows belong to one connection or transaction only; they are left
    // out. Views stay in the list.
    const QStringList relations = selectColumn(owner,
        QStringLiteral(
            "SELECT TRIM(R.RDB$RELATION_NAME) || ' ' || TRIM((SELECT FIRST 1 F.RDB$FIELD_NAME "
            "FROM RDB$RELATION_FIELDS F JOIN RDB$FIELDS D ON D.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE "
            "WHERE F.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND D.RDB$COMPUTED_BLR IS NULL "
            "ORDER BY F.RDB$FIELD_POSITION)) FROM RDB$RELATIONS R "
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(R.RDB$RELATION_TYPE, 0) NOT IN (4, 5) "
            "ORDER BY 1"));
    for (const QString &row : relations) {
        // The query joins the two names with a space, and they are taken apart by it here.
        const QString table = row.section(QLatin1Char(' '), 0, 0);
        const QString column = row.section(QLatin1Char(' '), 1, 1);
        // The three statements ask for the three rights and need to know nothing of the table but
        // one column. Setting a column to itself changes no value, yet needs the right to update.
        // The names are quoted, so they are taken exactly as the system tables hold them.
        statements << QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table)
                   << QStringLiteral("UPDATE \"%1\" SET \"%2\" = \"%2\"").arg(table, column)
                   << QStringLiteral("DELETE FROM \"%1\"").arg(table);
    }
    for (const QString &sequence : selectColumn(owner,
             QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        statements << QStringLiteral("SELECT GEN_ID(\"%1\", 1) FROM RDB$DATABASE").arg(sequence);
    owner.Disconnect();
    // If the query came back empty, the loop below would find nothing to try and the test would
    // pass. The lower bound keeps that from going unnoticed.
    ASSERT_GT(relations.size(), 50);
    statements << QStringLiteral("EXECUTE PROCEDURE FIR_LUKK_INS_UPD('%1', 0, NULL, 'lahti')").arg(s_company);

    db::Database d;
    admin::setupConnection(d, common(), admin::Login { s_reader, kPassword, QStringLiteral("READER") });
    d.Connect();
    // Everything below is measured under this role, so the test ends here if the connection works
    // under another.
    ASSERT_EQ(d.currentRole(), QStringLiteral("READER"));
    // A view that joins tables takes no write from anyone.
    const auto refused = [&d](const QString &sql) {
        try {
            // Each statement has a transaction of its own, so that a failed one leaves nothing
            // behind for the next.
            db::Transaction t(&d);
            db::TransactionScope scope(t);
            db::SqlStatement st(&t);
            st.setSQL(sql);
            st.ExecQuery();
            st.Close();
            scope.rollback();
            // Reached only if the server took the statement. The change is rolled back before
            // this, so even then the next statement meets the same rows.
            return QStringLiteral("went through");
        } catch (const db::DbError &e) {
            // Two answers count as refused: the lacking right, and a view that can't be written at
            // all. The meaning of the empty string is the reverse of that in refusal: here it says
            // that the write was refused as it should be, and any other text is what went wrong.
            return e.gdsCode() == db::gds::no_priv || e.message().contains(QLatin1String("read-only view"))
                ? QString()
                : e.message();
        }
    };
    for (const QString &sql : statements)
        EXPECT_EQ(refused(sql), QString()) << sql.toStdString();
    // She still reads what sign-in and the company chooser read.
    for (const char *view :
        { "KASUTAJA_LOGIN_VIEW", "KASUTAJA_FIRMAD_VIEW", "KASUTAJAD_VIEW", "FIRMAD_VIEW" })
        EXPECT_EQ(
            triedAndUndone(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(view))), QString())
            << view;
    // The server's refusal reaches her in the system's words.
    try {
        testsupport::executeSql(d, QStringLiteral("DELETE FROM PYHAD"));
        // Without this a deletion that went through would throw nothing and pass the test
        // unnoticed.
        ADD_FAILURE() << "the reader deleted the holidays";
    } catch (const db::DbError &e) {
        // Only the beginning is compared, because the text for the user may go on after this
        // sentence.
        EXPECT_TRUE(e.userText().startsWith(QString::fromUtf8("Teil ei ole selleks õigust.")))
            << e.userText().toStdString();
    }
    d.Disconnect();
}

// The change counters the programs compare with their caches are read by
// everyone and stepped by the writers only, also in an installation made
// before, once install has run again.
TEST_F(ReaderRights, OnlyTheWritersStepTheChangeCounters)
{
    // The two counters are read through a procedure, so that reading them needs no right on the
    // sequences behind it.
    const QString read = QStringLiteral("SELECT VAL, SETUP_PARAMS_VAL FROM MUUTUSTE_LOENDURID");
    // Used before and after install runs again, so an installation brought up to date is held to
    // the same answers as a new one.
    const auto check = [&] {
        for (const QString &user : { s_accountant, s_reader }) {
            SCOPED_TRACE(user.toStdString());
            auto d = connectCompany(user);
            EXPECT_EQ(refusal(*d, read), QString());
            // Firebird's sequences stand outside transactions, so the accountant's step remains
            // although her statement is taken back. That does no harm here, since only the right
            // to step is asked and no value is compared.
            for (const char *sequence : { "BASEDATA_GEN", "SETUP_PARAMS_CHANGE_VER" })
                EXPECT_EQ(triedAndUndone(*d,
                              QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE")
                                  .arg(QLatin1String(sequence))),
                    user == s_reader ? QStringLiteral("no_priv") : QString());
        }
    };
    check();

    // As an installation made before left it.
    {
        db::Database c;
        admin::setupConnection(c, companyDb(), sysdba());
        c.Connect();
        // With the procedure gone, the grants below give the reader the right to step both
        // sequences. Install then has two things to do: make the procedure and take these rights
        // back. The second check fails if either is left out.
        for (const char *sql :
            { "DROP PROCEDURE MUUTUSTE_LOENDURID", "GRANT USAGE ON SEQUENCE BASEDATA_GEN TO ROLE READER",
                "GRANT USAGE ON SEQUENCE SETUP_PARAMS_CHANGE_VER TO ROLE READER" })
            testsupport::executeSql(c, QString::fromLatin1(sql));
        c.Disconnect();
    }
    const CliRun again = runCli(installArgs());
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("Made the change counters of %1").arg(companyDb())))
        << again.out.toStdString();
    check();
}

// An installation made before the secrets were kept apart holds them in
// the settings every bookkeeper lists; install moves them, and the sending
// call, the view and the reader's refusal work as in a new one.
TEST_F(ReaderRights, InstallAgainMovesAnOlderInstallationsSecretsApart)
{
    {
        db::Database c;
        admin::setupConnection(c, companyDb(), sysdba());
        c.Connect();
        // The order matters. The triggers go before the UPDATE, since with them in place a secret
        // written to the settings would be replaced by its mark again. The UPDATE brings each
        // marked value back from the table of the secrets, and only then may that table be
        // dropped.
        for (const char *sql :
            { "CREATE OR ALTER VIEW SETUP_PARAMS_VIEW (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE, "
              "PARAM_NUM_VALUE, PARAM_STR_VALUE, PARAM_DATE_VALUE, KAS_KOOD, PARAM_COMMENT) AS "
              "SELECT PARAM_ID, PARAM_NAME, PARAM_INT_VALUE, PARAM_NUM_VALUE, "
              "IIF(CURRENT_ROLE = 'READER' AND PARAM_NAME IN ('ARIREG_PAROOL', 'EAK_ERP_AUTH', "
              "'EAK_ERP_OPERATOR_AUTH'), NULL, PARAM_STR_VALUE), PARAM_DATE_VALUE, KAS_KOOD, PARAM_COMMENT "
              "FROM SETUP_PARAMS",
                "DROP PROCEDURE VALISTEENUSE_SALADUS", "DROP TRIGGER SETUP_PARAMS_SALADUS_BIUD",
                "DROP TRIGGER SETUP_PARAMS_VALIST_BIUD",
                "UPDATE SETUP_PARAMS P SET PARAM_STR_VALUE = (SELECT S.SALADUS FROM VALISTEENUSE_SALADUSED S "
                "WHERE S.PARAM_NAME = TRIM(P.PARAM_NAME)) WHERE PARAM_STR_VALUE = '********'",
                "DROP TABLE VALISTEENUSE_SALADUSED" })
            testsupport::executeSql(c, QString::fromLatin1(sql));
        c.Disconnect();

        // The common database of the time: the chart's parameters were
        // every bookkeeper's, secrets and all, and the reader's rights took
        // every procedure that writes nothing.
        db::Database y;
        admin::setupConnection(y, common(), sysdba());
        y.Connect();
        // The older procedure is made from today's schema file and not kept as a copy here: the
        // statement that creates it is searched out, and one condition is cut from it below.
        QString oldBody;
        for (const QString &statement : db::splitScript(QString::fromUtf8(testsupport::readAll(
                 testsupport::schemaDir() + QStringLiteral("/common/990_readerrights.sql")))))
            if (statement.contains(QLatin1String("CREATE PROCEDURE GRANT_READER_RIGHTS")))
                oldBody = statement;
        // Cuts off whatever stands before the statement proper, such as comments, and lets it
        // replace the procedure the database already has.
        oldBody = oldBody.mid(oldBody.indexOf(QLatin1String("CREATE PROCEDURE")))
                      .replace(QLatin1String("CREATE PROCEDURE"), QLatin1String("CREATE OR ALTER PROCEDURE"));
        // The length is kept to prove that the cut below found its place. If the schema's text
        // changes so that the expression no longer matches, the lengths are equal and the test
        // stops there instead of going on with the present procedure.
        const qsizetype withExclusion = oldBody.size();
        // Takes out the condition that keeps whatever has rights on the chart secrets' table from
        // being granted to the reader. [^']* can't run past a quote, so the match ends at the
        // first quoted name and leaves the conditions behind it alone.
        oldBody.remove(QRegularExpression(QStringLiteral(
            "\\s+AND NOT EXISTS \\(SELECT 1 FROM RDB\\$USER_PRIVILEGES S\\s+WHERE S\\.RDB\\$USER = "
            "P\\.RDB\\$RELATION_NAME[^']*'YLD_VALISTEENUSE_SALADUSED'\\)")));
        ASSERT_LT(oldBody.size(), withExclusion);
        // The body has semicolons of its own, so the script changes the terminator to ^ around it;
        // otherwise it would be split in the middle of the procedure.
        db::executeScript(
            y, QStringLiteral("SET TERM ^ ;\n") + oldBody + QStringLiteral("^\nSET TERM ; ^\n"));
        // The same order as in the company: the trigger first, then the secrets back into their
        // rows, then the table. Here the chart belongs to the key, and COALESCE pairs a parameter
        // without a chart with the empty text the secrets' table holds for it.
        for (const QString &sql : { QStringLiteral("GRANT ALL ON YLD_PARAMS TO ROLE ACCOUNTANT"),
                 QStringLiteral("DROP PROCEDURE YLD_VALISTEENUSE_SALADUS"),
                 QStringLiteral("DROP TRIGGER YLD_PARAMS_SALADUS_BIUD"),
                 QStringLiteral(
                     "UPDATE YLD_PARAMS P SET PARAM_STR_VALUE = (SELECT S.SALADUS FROM "
                     "YLD_VALISTEENUSE_SALADUSED S WHERE S.PARAM_NAME = TRIM(P.PARAM_NAME) "
                     "AND S.KPLAAN_ID = COALESCE(P.KPLAAN_ID, '')) WHERE PARAM_STR_VALUE = '********'"),
                 QStringLiteral("DROP TABLE YLD_VALISTEENUSE_SALADUSED") })
            testsupport::executeSql(y, sql);
        y.Disconnect();
    }
    const auto signInCommon = [](const QString &user) {
        auto d = std::make_unique<db::Database>();
        admin::setupConnection(*d, common(), admin::Login { user, kPassword, signInRole(user) });
        d->Connect();
        return d;
    };
    const QString chartListed = QStringLiteral(
        "SELECT COALESCE(PARAM_STR_VALUE, '') FROM YLD_PARAMS WHERE PARAM_NAME = 'EAK_ERP_OPERATOR_AUTH' "
        "AND KPLAAN_ID = 'EE'");
    const QString chartSecret
        = QStringLiteral("SELECT SALADUS FROM YLD_VALISTEENUSE_SALADUS('EAK_ERP_OPERATOR_AUTH', 'EE')");
    const QString chartWrite
        = QStringLiteral("UPDATE YLD_PARAMS SET PARAM_STR_VALUE = 'x' WHERE PARAM_NAME = 'EAK_ERP_URL'");
    // These checks prove the older state itself: the accountant lists the secrets in plain text
    // and may write the chart's parameters. They are fatal, since without that state the results
    // after install would say nothing about an older installation.
    ASSERT_EQ(selectColumn(*signInCommon(s_accountant), chartListed),
        QStringList { QStringLiteral("yld-salajane") });
    ASSERT_EQ(triedAndUndone(*signInCommon(s_accountant), chartWrite), QString());
    const QString listed
        = QStringLiteral("SELECT TRIM(PARAM_NAME) || '=' || COALESCE(PARAM_STR_VALUE, '') FROM SETUP_PARAMS "
                         "WHERE PARAM_NAME IN ('ARIREG_PAROOL', 'EAK_ERP_AUTH') ORDER BY 1");
    ASSERT_EQ(selectColumn(*connectCompany(s_accountant), listed),
        QStringList(
            { QStringLiteral("ARIREG_PAROOL=reg-salajane"), QStringLiteral("EAK_ERP_AUTH=eak-salajane") }));

    // One run has to bring both databases up to date. Its output is checked for each of them, here
    // for the company and further down for the charts' parameters.
    const CliRun again = runCli(installArgs());
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(
        again.out.contains(QStringLiteral("Moved the outside services' passwords of %1").arg(companyDb())))
        << again.out.toStdString();

    // A new connection, opened only after install has changed the tables and the rights.
    auto accountant = connectCompany(s_accountant);
    EXPECT_EQ(selectColumn(*accountant, listed),
        QStringList({ QStringLiteral("ARIREG_PAROOL=********"), QStringLiteral("EAK_ERP_AUTH=********") }));
    EXPECT_EQ(selectColumn(*accountant,
                  QStringLiteral("SELECT COALESCE(PARAM_STR_VALUE, '') FROM SETUP_PARAMS_VIEW "
                                 "WHERE PARAM_NAME = 'EAK_ERP_AUTH'")),
        QStringList { QString() });
    EXPECT_EQ(
        selectColumn(*accountant, QStringLiteral("SELECT SALADUS FROM VALISTEENUSE_SALADUS('EAK_ERP_AUTH')")),
        QStringList { QStringLiteral("eak-salajane") });
    auto reader = connectCompany(s_reader);
    EXPECT_EQ(refusal(*reader, QStringLiteral("SELECT SALADUS FROM VALISTEENUSE_SALADUS('EAK_ERP_AUTH')")),
        QStringLiteral("no_priv"));
    EXPECT_EQ(refusal(*reader, QStringLiteral("SELECT COUNT(*) FROM VALISTEENUSE_SALADUSED")),
        QStringLiteral("no_priv"));
    // The trigger that guards these settings was dropped above as well, so this answer shows that
    // install has made it again and not only moved the secrets.
    EXPECT_EQ(triedAndUndone(*accountant,
                  QStringLiteral(
                      "UPDATE SETUP_PARAMS SET PARAM_STR_VALUE = 'x' WHERE PARAM_NAME = 'EAK_ERP_AUTH'")),
        QString::fromUtf8("Välisteenuste seadeid muudab ainult firma administraator!"));

    EXPECT_TRUE(again.out.contains(QStringLiteral("Made the charts' parameters of %1").arg(common())))
        << again.out.toStdString();
    {
        // Whoever grants the reader's rights again grants her no secret.
        db::Database y;
        admin::setupConnection(y, common(), sysdba());
        y.Connect();
        // The procedure was put back to its older body above. If install had only taken the
        // reader's right away and left that body, this call would grant it to her again, and the
        // refusal at the end of the test would not come.
        testsupport::executeSql(y, QStringLiteral("EXECUTE PROCEDURE GRANT_READER_RIGHTS"));
        y.Disconnect();
    }
    auto chartAccountant = signInCommon(s_accountant);
    EXPECT_EQ(selectColumn(*chartAccountant, chartListed), QStringList { QStringLiteral("********") });
    EXPECT_EQ(selectColumn(*chartAccountant, chartSecret), QStringList { QStringLiteral("yld-salajane") });
    // Before install the same statement went through for her.
    EXPECT_EQ(triedAndUndone(*chartAccountant, chartWrite), QStringLiteral("no_priv"));
    auto chartReader = signInCommon(s_reader);
    EXPECT_EQ(selectColumn(*chartReader, chartListed), QStringList { QStringLiteral("********") });
    EXPECT_EQ(refusal(*chartReader, chartSecret), QStringLiteral("no_priv"));
}

// An installation made before the valid documents of a type kept numbers
// of their own: install tells the documents that share one and leaves the
// rule off for their table, without calling itself done, and adds it once
// they are given numbers of their own.
TEST_F(ReaderRights, InstallAgainTellsSharedDocumentNumbersBeforeItKeepsThemApart)
{
    // Each call has a connection of its own that is closed before install runs, so none of the
    // test's connections holds the tables while install adds its indexes and triggers.
    const auto owner = [](const QStringList &statements) {
        db::Database c;
        admin::setupConnection(c, companyDb(), sysdba());
        c.Connect();
        for (const QString &sql : statements)
            testsupport::executeSql(c, sql);
        c.Disconnect();
    };
    // The rule is taken from both document tables, but only L_DOK_HEAD will get numbers that
    // clash. R_DOK shows that a table without clashes gets its rule in the same run.
    owner(
        { QStringLiteral("DROP TRIGGER L_DOK_HEAD_NUMBER"), QStringLiteral("DROP INDEX L_DOK_HEAD_KEHTIV_NR"),
            QStringLiteral("DROP TRIGGER R_DOK_NUMBER"), QStringLiteral("DROP INDEX R_DOK_KEHTIV_NR") });
    // Two valid documents with one number, an old version of one, and a
    // document of another type with the same number.
    QStringList rows;
    // Only the first two clash: both are version 1 of type MYA with number 77, in states 0 and 4,
    // so different states do not keep them apart. 9003 has the same type and number but is version
    // 2 in state 1, and 9004 is of type OST.
    for (const char *row : { "9001, 1, 'MYA', 77, 0, '2026-03-05'", "9002, 1, 'MYA', 77, 4, '2026-03-06'",
             "9003, 2, 'MYA', 77, 1, '2026-03-01'", "9004, 1, 'OST', 77, 0, '2026-03-07'" })
        rows << QStringLiteral(
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, VERSIOON, DOK_TYYP_KOOD, DOK_NR, STATE, "
            "DOK_KUUP) VALUES (%1)")
                    .arg(QLatin1String(row));
    owner(rows);
    const QString index = QStringLiteral(
        "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('L_DOK_HEAD_KEHTIV_NR', "
        "'R_DOK_KEHTIV_NR') ORDER BY 1");
    // Whether a table has its rule is read from the system tables by the name of its index,
    // independently of what install says.
    const auto indexes = [&] {
        db::Database c;
        admin::setupConnection(c, companyDb(), sysdba());
        c.Connect();
        const QStringList v = selectColumn(c, index);
        c.Disconnect();
        return v;
    };

    const CliRun shared = runCli(installArgs());
    // The exit code is 1 although part of the work was done, so a caller can't take the
    // installation for finished.
    EXPECT_EQ(shared.code, 1) << shared.out.toStdString();
    EXPECT_TRUE(
        shared.err.contains(QStringLiteral("type MYA number 77: documents 9001 of 05.03.2026, 9002 of "
                                           "06.03.2026")))
        << shared.err.toStdString();
    // Counts the numbers and not the documents: 9001 and 9002 share the one number 77, which makes
    // 1.
    EXPECT_TRUE(shared.err.contains(QStringLiteral("(L_DOK_HEAD); numbers shared: 1.")))
        << shared.err.toStdString();
    // The old version must not be named, as it is not one of the documents that need a new number.
    EXPECT_FALSE(shared.err.contains(QStringLiteral("9003"))) << shared.err.toStdString();
    EXPECT_TRUE(shared.out.contains(
        QStringLiteral("Made the valid documents of a type in %1 keep numbers of their own (R_DOK)")
            .arg(companyDb())))
        << shared.out.toStdString();
    EXPECT_TRUE(shared.out.contains(QStringLiteral("is not complete"))) << shared.out.toStdString();
    // What was told is also what was done: R_DOK has its index, and L_DOK_HEAD is still without
    // one.
    EXPECT_EQ(indexes(), QStringList { QStringLiteral("R_DOK_KEHTIV_NR") });

    // The clash is settled the way a person would do it: 9002 gets 78 and 9001 keeps 77. The same
    // command is then enough to finish the work.
    owner({ QStringLiteral("UPDATE L_DOK_HEAD SET DOK_NR = 78 WHERE L_DOK_HEAD_ID = 9002") });
    const CliRun apart = runCli(installArgs());
    EXPECT_EQ(apart.code, 0) << apart.err.toStdString();
    EXPECT_TRUE(apart.out.contains(
        QStringLiteral("Made the valid documents of a type in %1 keep numbers of their own (L_DOK_HEAD)")
            .arg(companyDb())))
        << apart.out.toStdString();
    EXPECT_EQ(indexes(),
        QStringList({ QStringLiteral("L_DOK_HEAD_KEHTIV_NR"), QStringLiteral("R_DOK_KEHTIV_NR") }));
    auto accountant = connectCompany(s_accountant);
    // Giving 9002 its old number back has to fail now. The answer is a message that names the type
    // and the number, not the server's bare text about a duplicate key.
    EXPECT_EQ(triedAndUndone(*accountant,
                  QStringLiteral("UPDATE L_DOK_HEAD SET DOK_NR = 77 WHERE L_DOK_HEAD_ID = 9002")),
        QStringLiteral("Dokumendi MYA number 77 on juba kasutusel!"));
    accountant.reset();
    // The four documents are committed rows, so they are deleted for the tests that follow.
    owner({ QStringLiteral("DELETE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID BETWEEN 9001 AND 9004") });
}

// A company database made before entries were numbered in the posting
// transaction drew the number from a sequence: once install has run again
// the floor of the numbers is where the sequence stood, the sequence is gone,
// and the reader has no right on the floor.
TEST_F(ReaderRights, InstallAgainNumbersAnOlderCompanysEntriesInThePostingTransaction)
{
    int past = 0; // where the sequence stands, past the highest number
    {
        db::Database c;
        admin::setupConnection(c, companyDb(), sysdba());
        c.Connect();
        // The gap of 40 keeps the two possible sources apart. With 3 as the highest number in the
        // books the sequence stands at 43: a floor taken from the entries would be 3, one taken
        // from the sequence 43. Without any entries it is 40.
        past = selectColumn(c, QStringLiteral("SELECT COALESCE(MAX(KANDE_NR), 0) FROM KANDE_HEAD"))
                   .value(0)
                   .toInt()
            + 40;
        // Each statement is committed before the next, so the later ones find what the earlier
        // ones made. The sequence comes before the procedure that draws from it, and
        // KANDE_NUMERDAJA is dropped only after POST_KANNE has its older body.
        for (const QString &sql : { QStringLiteral("CREATE SEQUENCE KANDE_NR_GEN"),
                 QStringLiteral("ALTER SEQUENCE KANDE_NR_GEN RESTART WITH %1").arg(past),
                 QStringLiteral("GRANT USAGE ON SEQUENCE KANDE_NR_GEN TO ROLE ADMINN, ROLE ACCOUNTANT"),
                 QStringLiteral(
                     "CREATE OR ALTER PROCEDURE POST_KANNE (HEAD_ID INTEGER) AS DECLARE V_NR INTEGER; BEGIN\n"
                     "  V_NR = NEXT VALUE FOR KANDE_NR_GEN;\n"
                     "  UPDATE KANDE_HEAD H SET H.STATE = 0, H.KANDE_NR = :V_NR WHERE H.HEAD_ID = :HEAD_ID;\n"
                     "  UPDATE KANDE_READ R SET R.STATE = 0, R.KANDE_NR = :V_NR WHERE R.HEAD_ID = :HEAD_ID;\n"
                     "END"),
                 QStringLiteral("GRANT USAGE ON SEQUENCE KANDE_NR_GEN TO PROCEDURE POST_KANNE"),
                 QStringLiteral("DROP TABLE KANDE_NUMERDAJA") })
            ASSERT_EQ(refusal(c, sql), QString()) << sql.toStdString();
        c.Disconnect();
    }
    const CliRun again = runCli(installArgs());
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(
        QStringLiteral("Made %1 number its entries in the posting transaction").arg(companyDb())))
        << again.out.toStdString();

    db::Database c;
    admin::setupConnection(c, companyDb(), sysdba());
    c.Connect();
    // The floor must be where the sequence stood, not the highest number in the books, so that a
    // number the sequence has already passed can't be given out again.
    EXPECT_EQ(selectColumn(c, QStringLiteral("SELECT VIIMANE_NR FROM KANDE_NUMERDAJA")),
        QStringList { QString::number(past) });
    EXPECT_EQ(
        selectColumn(c,
            QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'KANDE_NR_GEN'")),
        QStringList { QStringLiteral("0") });
    auto mari = connectCompany(s_accountant);
    EXPECT_EQ(refusal(*mari, kDirectPost), QString());
    // The first entry posted afterwards gets the next number, 44 if the floor is 43. That the
    // accountant can post at all shows too that the procedure has the rights it needs on the new
    // table.
    EXPECT_EQ(selectColumn(c, QStringLiteral("SELECT MAX(KANDE_NR) FROM KANDE_HEAD")),
        QStringList { QString::number(past + 1) });
    c.Disconnect();
    auto reader = connectCompany(s_reader);
    EXPECT_EQ(refusal(*reader, QStringLiteral("SELECT VIIMANE_NR FROM KANDE_NUMERDAJA")),
        QStringLiteral("no_priv"));
}

// Last: it takes the reader's role away to stand for an installation made
// before it, and install brings it back.
TEST_F(ReaderRights, InstallAgainGivesAnOlderInstallationTheReadersRole)
{
    {
        db::Database c;
        admin::setupConnection(c, companyDb(), sysdba());
        c.Connect();
        // The procedure and the view of the reader's rights go first and the role last. With the
        // role every right granted to it disappears too, so install has to grant them all anew.
        for (const char *sql :
            { "DROP PROCEDURE GRANT_READER_RIGHTS", "DROP VIEW SETUP_PARAMS_VIEW", "DROP ROLE READER" })
            testsupport::executeSql(c, QString::fromLatin1(sql));
        c.Disconnect();

        // The view as it was: the role of the registration, also for readers.
        QString old;
        // The older view is made from today's schema file, as its only difference is the column
        // with the role. The statement is picked out by the words that create it.
        for (const QString &s : db::splitScript(QString::fromUtf8(testsupport::readAll(
                 testsupport::schemaDir() + QStringLiteral("/common/098_companyrights.sql"))))) {
            if (s.contains(QLatin1String("CREATE OR ALTER VIEW KASUTAJA_FIRMAD_VIEW"))) old = s;
        }
        old = old.mid(old.indexOf(QLatin1String("CREATE OR ALTER VIEW")));
        // Puts the registered role back in place of the expression that chooses one. The match is
        // the shortest that reaches "AS ROLE_NAME", and the dot has to take line ends as well,
        // since the expression may run over several lines.
        old.replace(
            QRegularExpression(QStringLiteral("CAST\\(IIF\\(.*?\\) AS VARCHAR\\(31\\)\\) AS ROLE_NAME"),
                QRegularExpression::DotMatchesEverythingOption),
            QStringLiteral("R.ROLE_NAME"));
        db::Database d;
        admin::setupConnection(d, common(), sysdba());
        d.Connect();
        testsupport::executeSql(d, old);
        // The common database as it was: the reader signed in as an
        // accountant, who wrote the persons and the statistics directly.
        for (const QString &sql : { QStringLiteral("GRANT ACCOUNTANT TO USER \"%1\"").arg(s_reader),
                 QStringLiteral("DROP PROCEDURE GRANT_READER_RIGHTS"), QStringLiteral("DROP ROLE READER"),
                 QStringLiteral("GRANT ALL ON ISIKUD TO ROLE ACCOUNTANT"),
                 QStringLiteral("GRANT ALL ON F_K_STAT3 TO ROLE ACCOUNTANT") })
            testsupport::executeSql(d, sql);
        d.Disconnect();
    }
    // Gives three things in one line: the role in force, the role the view names for the company,
    // and the answer to deleting a person directly. The role is a parameter because signInRole
    // would answer READER for the reader, which does not exist at this point.
    const auto signIn = [](const QString &user, const QString &role) {
        db::Database d;
        admin::setupConnection(d, common(), admin::Login { user, kPassword, role });
        d.Connect();
        const QString current = d.currentRole();
        const QStringList roles
            = selectColumn(d, QStringLiteral("SELECT ROLE_NAME FROM KASUTAJA_FIRMAD_VIEW"));
        // No person with the number -1 is made here, so nothing is lost if the statement goes
        // through. The right to delete is checked all the same.
        const QString person = refusal(d, QStringLiteral("DELETE FROM ISIKUD WHERE ISIK_ID = -1"));
        d.Disconnect();
        return current + QLatin1Char(' ') + roles.value(0) + QLatin1Char(' ') + person;
    };
    // The space at the end belongs to the expected text: the third part is empty, as the older
    // installation lets her delete persons directly.
    ASSERT_EQ(signIn(s_reader, QStringLiteral("ACCOUNTANT")), QStringLiteral("ACCOUNTANT ACCOUNTANT "));
    // Even so, the persons' register asks who writes through it.
    {
        db::Database d;
        admin::setupConnection(
            d, common(), admin::Login { s_reader, kPassword, QStringLiteral("ACCOUNTANT") });
        d.Connect();
        // Her role here is the accountant's, which may use the register, so the role alone would
        // let her through. The refusal comes from how she is registered.
        EXPECT_EQ(triedAndUndone(d,
                      QStringLiteral("INSERT INTO ISIKUD_REGISTER (ISIK_ID, EESNIMI) VALUES (-79, 'Uus')")),
            QString::fromUtf8("Isikute andmeid võivad muuta ainult firma raamatupidajad ja administraator"));
        d.Disconnect();
    }

    const CliRun again = runCli(installArgs());
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    // The text of each step is looked for by itself, in whatever order install tells them, and the
    // whole output is printed with the one not found.
    for (const QString &line : { QStringLiteral("a reader opens a company under the role READER"),
             QStringLiteral("Made the role READER with a reader's rights in %1").arg(companyDb()),
             QStringLiteral("Granted READER to %1 in %2").arg(s_reader, companyDb()),
             QStringLiteral("Made the role READER with a reader's rights in %1").arg(common()),
             QStringLiteral("%1 signs in to %2 under READER instead of ACCOUNTANT").arg(s_reader, common()),
             QStringLiteral("the register of persons is written through ISIKUD_REGISTER only") })
        EXPECT_TRUE(again.out.contains(line)) << line.toStdString() << "\n" << again.out.toStdString();
    // The same three questions as before install, now all answered the other way for the reader.
    // The accountant keeps her role, but the direct right to the persons that was granted to
    // ACCOUNTANT above is gone again.
    EXPECT_EQ(signIn(s_reader, QStringLiteral("READER")), QStringLiteral("READER READER no_priv"));
    EXPECT_EQ(
        signIn(s_accountant, QStringLiteral("ACCOUNTANT")), QStringLiteral("ACCOUNTANT ACCOUNTANT no_priv"));
    // companyRole signs in under READER, so this passes only if the role exists in the common
    // database again and was granted to her.
    EXPECT_EQ(companyRole(s_reader), QStringLiteral("READER"));
    auto reader = connectCompany(s_reader);
    EXPECT_EQ(refusal(*reader, kDirectPost), QStringLiteral("no_priv"));
    EXPECT_EQ(refusal(*reader, QStringLiteral("SELECT COUNT(*) FROM SETUP_PARAMS_VIEW")), QString());

    // A further run must find nothing left to do, which shows that the second one finished and
    // that install recognizes its own work.
    const CliRun third = runCli(installArgs());
    ASSERT_EQ(third.code, 0) << third.err.toStdString();
    EXPECT_TRUE(third.out.contains(QStringLiteral("nothing was changed"))) << third.out.toStdString();
}

// Last too: an installation made before the databases kept the period locks
// themselves. Its accountants write FIR_LUKK and call a FIR_LUKK_INS_UPD that
// asks nobody's role, and its company databases have no copy of the locks
// to refuse a post into a closed period; the base database of the server
// lacks the reader's role as well. Install brings both, and the copy starts
// from the lock the administrator set in the common database.
TEST_F(ReaderRights, InstallAgainGivesAnOlderInstallationThePeriodLocks)
{
    const QString base = onServer(admin::baseFileName());
    {
        db::Database d;
        admin::setupConnection(d, common(), sysdba());
        d.Connect();
        QString old;
        for (const QString &s : db::splitScript(QString::fromUtf8(testsupport::readAll(
                 testsupport::schemaDir() + QStringLiteral("/common/080_companyform.sql")))))
            if (s.contains(QLatin1String("CREATE PROCEDURE FIR_LUKK_INS_UPD"))) old = s;
        // The procedure exists already, so its text is turned from CREATE into ALTER, from the
        // statement's first word on.
        old = old.mid(old.indexOf(QLatin1String("CREATE PROCEDURE")))
                  .replace(QLatin1String("CREATE"), QLatin1String("ALTER"));
        // Cuts out the check of the caller's role: from "IF (CURRENT_ROLE" to the first semicolon,
        // which ends the statement. The next line makes sure that no other mention of the role is
        // left, or the procedure would still ask for it.
        old.remove(QRegularExpression(QStringLiteral("IF \\(CURRENT_ROLE[^;]*;")));
        ASSERT_FALSE(old.contains(QLatin1String("CURRENT_ROLE"))) << old.toStdString();
        db::executeScript(d, QStringLiteral("SET TERM ^ ;\n") + old + QStringLiteral("^\nSET TERM ; ^\n"));
        // The exception can be dropped only when nothing uses it, so the procedure loses its check
        // first and then its right on the exception. The last statement sets the lock that install
        // has to carry over: module 0 until 30 June 2026, set by the administrator.
        for (const QString &sql : { QStringLiteral("GRANT ALL ON FIR_LUKK TO ROLE ACCOUNTANT"),
                 QStringLiteral("REVOKE USAGE ON EXCEPTION E_FIR_LUKK_OIGUS FROM PROCEDURE FIR_LUKK_INS_UPD"),
                 QStringLiteral("DROP EXCEPTION E_FIR_LUKK_OIGUS"),
                 QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI, MADE_BY) "
                                "VALUES ('%1', 0, '2026-06-30', '%2')")
                     .arg(s_company, s_admin) })
            testsupport::executeSql(d, sql);
        d.Disconnect();

        // The company and the base database both lose their copy of the locks, so install has to
        // see to each database and not only to those with a company in them.
        for (const QString &name : { companyDb(), base }) {
            db::Database c;
            admin::setupConnection(c, name, sysdba());
            c.Connect();
            QStringList drops;
            // The things that use others go first: the triggers, then the procedures, then the
            // table, then the exceptions. Firebird does not let an object be dropped while another
            // still depends on it.
            for (const char *trigger : { "KANDE_HEAD_LUKK", "KANDE_READ_LUKK", "L_DOK_HEAD_LUKK",
                     "L_DOK_READ_LUKK", "L_DOK_KM_LUKK", "R_DOK_LUKK" })
                drops << QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger));
            for (const char *procedure : { "KANDE_REA_LUKK", "L_DOK_REA_LUKK", "DOKUMENDI_PEA_LUKK",
                     "PERIOODI_MUUTUS", "PERIOOD_LAHTI", "PERIOODI_LUKK_INS_UPD" })
                drops << QStringLiteral("DROP PROCEDURE %1").arg(QLatin1String(procedure));
            drops << QStringLiteral("DROP TABLE PERIOODI_LUKK")
                  << QStringLiteral("DROP EXCEPTION E_PERIOOD_LUKUS")
                  << QStringLiteral("DROP EXCEPTION E_PERIOODI_LUKK_OIGUS");
            // Only the base database loses the reader's role as well. The company's keeps it, and
            // the reader works under it at the end of the test.
            if (name == base)
                drops << QStringLiteral("DROP PROCEDURE GRANT_READER_RIGHTS")
                      << QStringLiteral("DROP VIEW SETUP_PARAMS_VIEW") << QStringLiteral("DROP ROLE READER");
            for (const QString &sql : drops)
                testsupport::executeSql(c, sql);
            c.Disconnect();
        }
    }
    // What it let through before.
    {
        // The entry is dated 1 March 2026, inside the locked period, and still goes in, because
        // the company's database knows nothing of the lock. The checks are fatal: the refusal
        // after install means something only against this.
        auto mari = connectCompany(s_accountant);
        const int heads = headCount();
        ASSERT_EQ(refusal(*mari, kDirectPost), QString());
        ASSERT_EQ(headCount(), heads + 1);
    }

    const CliRun again = runCli(installArgs());
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    // The company's line names the lock it took over. The base database's is looked for without
    // one.
    for (const QString &line :
        { QStringLiteral("Made the period locks in %1 the administrator's").arg(common()),
            QStringLiteral("Made the company's own copy of its period locks in %1, which refuses writes into "
                           "a locked period (locked: module 0 until 30.06.2026)")
                .arg(companyDb()),
            QStringLiteral("Made the company's own copy of its period locks in %1").arg(base),
            QStringLiteral("Made the role READER with a reader's rights in %1").arg(base) })
        EXPECT_TRUE(again.out.contains(line)) << line.toStdString() << "\n" << again.out.toStdString();

    // The server's answer as the user reads it; empty when it went through.
    const auto answer = [](db::Database &d, const QString &sql) {
        try {
            db::Transaction t(&d);
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            // The entry block names its variable as :H. With the check off, the statement goes to
            // the server as it stands and :H is not taken for a parameter that nobody fills.
            s.ParamCheck = false;
            s.setSQL(sql);
            s.ExecQuery();
            s.Close();
            // What goes through is committed, so the administrator's lock change stays, and a
            // posted entry would show in the count of heads after the loop.
            scope.commit();
        } catch (const db::DbError &e) {
            // The lacking right is shortened to "no_priv" as elsewhere, while every other refusal
            // keeps the full text for the user, so it can be compared word for word.
            return e.gdsCode() == db::gds::no_priv ? QStringLiteral("no_priv") : e.userText();
        }
        return QString();
    };
    const QString noRights = QString::fromUtf8("Kasutajaõigused puuduvad!");
    const QString locked = QStringLiteral("Periood kuni 30.06.2026 on lukustatud!");
    // The first arg fills %1 with the company and leaves %2 open, which each case then fills with
    // the number of its module.
    const QString move
        = QStringLiteral("EXECUTE PROCEDURE FIR_LUKK_INS_UPD('%1', %2, NULL, 'lahti')").arg(s_company);
    // The accountant reads the locks in the common database but can't write them. Her direct
    // writes lack the right, while the procedure does run for her and refuses by itself, with its
    // own message. The administrator's change is for module 3 and not 0, because it is committed
    // and the posting after it needs the lock on module 0 still in place.
    const struct {
        QString user, role;
        bool inCommon;
        QString sql, expected;
    } cases[] = {
        { s_accountant, QStringLiteral("ACCOUNTANT"), true,
            QStringLiteral("DELETE FROM FIR_LUKK WHERE FIR_KOOD = '%1'").arg(s_company),
            QStringLiteral("no_priv") },
        { s_accountant, QStringLiteral("ACCOUNTANT"), true,
            QStringLiteral("UPDATE FIR_LUKK SET LUKUS_KUNI = NULL WHERE FIR_KOOD = '%1'").arg(s_company),
            QStringLiteral("no_priv") },
        { s_accountant, QStringLiteral("ACCOUNTANT"), true, move.arg(0), noRights },
        { s_accountant, QStringLiteral("ACCOUNTANT"), true, QStringLiteral("SELECT COUNT(*) FROM FIR_LUKK"),
            QString() },
        { s_admin, QStringLiteral("ADMINN"), true, move.arg(3), QString() },
        { s_accountant, QStringLiteral("ACCOUNTANT"), false, kDirectPost, locked },
        { s_accountant, QStringLiteral("ACCOUNTANT"), false, QStringLiteral("DELETE FROM PERIOODI_LUKK"),
            QStringLiteral("no_priv") },
        { s_reader, QStringLiteral("READER"), false, QStringLiteral("SELECT COUNT(*) FROM PERIOODI_LUKK"),
            QString() },
    };
    const int heads = headCount();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user.toStdString() + ": " + c.sql.toStdString());
        db::Database d;
        admin::setupConnection(
            d, c.inCommon ? common() : companyDb(), admin::Login { c.user, kPassword, c.role });
        d.Connect();
        EXPECT_EQ(d.currentRole(), c.role);
        EXPECT_EQ(answer(d, c.sql), c.expected);
        d.Disconnect();
    }
    // The refused posting must leave no head behind, although the block creates the head before it
    // comes to the date.
    EXPECT_EQ(headCount(), heads);

    auto reader = connectCompany(s_reader);
    // Exactly one row: the lock from the common database with its module, its date and the
    // administrator who set it. A lock recorded under the name of whoever ran install would fail
    // here.
    EXPECT_EQ(selectColumn(*reader,
                  QStringLiteral("SELECT MOODULI_ID || ' ' || LUKUS_KUNI || ' ' || TRIM(MADE_BY) "
                                 "FROM PERIOODI_LUKK")),
        QStringList { QStringLiteral("0 2026-06-30 %1").arg(s_admin) });
    {
        db::Database b;
        admin::setupConnection(b, base, sysdba());
        b.Connect();
        // One privilege and no more: S is the right to select. The base database has no reader to
        // sign in with here, so the right is read from the system tables.
        EXPECT_EQ(selectColumn(b,
                      QStringLiteral(
                          "SELECT TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'READER' "
                          "AND RDB$RELATION_NAME = 'PERIOODI_LUKK'")),
            QStringList { QStringLiteral("S") });
        b.Disconnect();
    }

    const CliRun third = runCli(installArgs());
    ASSERT_EQ(third.code, 0) << third.err.toStdString();
    EXPECT_TRUE(third.out.contains(QStringLiteral("nothing was changed"))) << third.out.toStdString();
}

} // namespace readerrights
