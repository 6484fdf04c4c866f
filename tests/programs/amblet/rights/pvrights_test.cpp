// The fixed-asset registers' rights as the server keeps them, whatever the
// client sends: a reader writes none of the module's tables, a bookkeeper
// keeps the groups and principles but not the module's two settings, which
// only the company's administrator changes.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <stdexcept>

using testsupport::CliRun;
using testsupport::runCli;
using testsupport::selectColumn;
using testsupport::TestServer;
using testsupport::writeAll;

namespace pvrights
{

using serversuite::sysdba;

// Shared by the whole suite: make hands it to the admin commands through the environment, and
// connectCompany signs each user in with it. The two uses must agree, or no test gets a
// connection.
const QString kPassword = QStringLiteral("Salas1na");

// All state is static, so the tests share one installation: make fills it, TearDownTestSuite takes
// it down, and connectCompany opens a fresh connection for each caller. What a test commits
// therefore stays in the company database for any test after it.
class PvRights : public serversuite::ServerSuite<PvRights>
{
public:
    // The order matters: the databases are placed before install, install runs before the company
    // is registered, and the company is registered before its bookkeeper and reader are tied to
    // it. A failed step doesn't stop the later ones; the failures are gathered and thrown
    // together.
    static void make()
    {
        s_folder = serversuite::ServerFolder::make(QStringLiteral("pvrights"));
        // A reference into s_folder, so it can only be taken once the folder is made. The user
        // names and the company code are built from it: with a tag AB12CD the administrator is
        // ANNE_AB12CD and the company PAB12.
        const QString &s_tag = s_folder.tag;
        s_home = new testsupport::TempDir;
        s_admin = QStringLiteral("ANNE_") + s_tag;
        s_accountant = QStringLiteral("MARI_") + s_tag;
        s_reader = QStringLiteral("LIIS_") + s_tag;
        s_updater = QStringLiteral("UPD_") + s_tag;
        s_company = QStringLiteral("P%1").arg(s_tag.left(4));
        s_ini = s_home->filePath(QStringLiteral("bin/tolvarini.ini"));
        QDir().mkpath(QFileInfo(s_ini).absolutePath());
        s_sysdbaFile = s_home->filePath(QStringLiteral("SYSDBA.password"));
        // The commands get the path of this file instead of the password itself, which also keeps
        // the password out of the failure texts below, since those quote the arguments.
        writeAll(s_sysdbaFile,
            "ISC_USER=sysdba\nISC_PASSWORD=\"" + TestServer::sysdbaPassword().toUtf8() + "\"\n");

        qputenv("TOLVAR_ADMIN_PASSWORD", kPassword.toUtf8());
        QStringList failed;
        const auto step = [&failed](const QStringList &args) {
            const CliRun r = runCli(args);
            if (r.code != 0) failed << args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
        };
        const QString file = QStringLiteral("--sysdba-password-file=") + s_sysdbaFile;
        // The databases come as the tests' templates: making them is the
        // admin tool's suites', and the rights are the same on a copy.
        try {
            // An exception here is noted like a failed command, so control still reaches the line
            // that clears the password from the environment.
            s_folder.placeInstallationDatabases();
            testsupport::createServerSchemaDatabase(admin::DatabaseKind::Company, companyDb(), sysdba());
        } catch (const std::exception &e) {
            failed << QString::fromUtf8(e.what());
        }
        step({ QStringLiteral("install"), QStringLiteral("--server"), TestServer::address(),
            QStringLiteral("--dir"), s_folder.dir, QStringLiteral("--admin"), s_admin,
            QStringLiteral("--ini"), s_ini, QStringLiteral("--update-user"), s_updater,
            QStringLiteral("--sysdba-password-file"), s_sysdbaFile, QStringLiteral("--schema"),
            testsupport::schemaDir() });
        step({ QStringLiteral("register-company"), common(), s_company, s_admin, QStringLiteral("--name"),
            QStringLiteral("Põhivara"), QStringLiteral("--file"), companyFile(), QStringLiteral("--chart"),
            QStringLiteral("EE"), QStringLiteral("--role"), QStringLiteral("ADMINN"),
            QStringLiteral("--company-database"), companyDb(), file });
        // Both users get the same ACCOUNTANT role, and only --reader sets the second apart. A
        // refusal of the reader thus comes from that option and not from a lesser role asked for
        // here.
        for (const QString &user : { s_accountant, s_reader }) {
            step({ QStringLiteral("create-user"), common(), user, QStringLiteral("--roles"),
                QStringLiteral("ACCOUNTANT"), file });
            step({ QStringLiteral("add-user"), common(), user, QStringLiteral("--code"), user.left(10),
                QStringLiteral("--first-name"), user.left(4), QStringLiteral("--last-name"),
                QStringLiteral("X"), file });
            QStringList reg { QStringLiteral("register-company"), common(), s_company, user,
                QStringLiteral("--role"), QStringLiteral("ACCOUNTANT"), QStringLiteral("--company-database"),
                companyDb(), file };
            if (user == s_reader) reg << QStringLiteral("--reader");
            step(reg);
        }
        qunsetenv("TOLVAR_ADMIN_PASSWORD");
        if (!failed.isEmpty()) throw std::runtime_error(failed.join(QLatin1Char('\n')).toStdString());
        auto d = serversuite::connect(companyDb(), sysdba());
        // The principle comes first because the group refers to its code. The group AR and the
        // module's start must exist because two of the test's statements are updates, which would
        // change nothing if they matched no row.
        for (const char *sql : { "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES "
                                 "('LIN', 'Lineaarne', 'SOETUSMAKSUMUS')",
                 "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD) VALUES ('AR', "
                 "'Arvutid', 'LIN')",
                 "INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_DATE_VALUE) VALUES "
                 "(GEN_ID(PARAM_ID_GEN, 1), "
                 "'PV_MOODUL_KASUTUSEL_ALATES', DATE '2025-01-01')" })
            testsupport::executeSql(*d, QString::fromLatin1(sql));
        d->Disconnect();
    }

protected:
    // A null s_home means make never got past creating the folder, so there is nothing to drop.
    // The users go first, while the common database handed to dropUsers still stands, and the
    // folder only after the databases in it.
    static void TearDownTestSuite()
    {
        if (!s_home) return;
        serversuite::dropUsers(common(), { s_admin, s_accountant, s_reader, s_updater });
        serversuite::dropDatabases(
            { common(), onServer(admin::updatesFileName()), onServer(admin::baseFileName()), companyDb() });
        s_folder.remove();
        delete s_home;
        s_home = nullptr;
    }

    static QString onServer(const QString &f) { return s_folder.path(f); }
    static QString common() { return onServer(admin::commonFileName()); }
    static QString companyFile() { return s_company + QStringLiteral(".fdb"); }
    static QString companyDb() { return onServer(companyFile()); }

    // The user's connection to the company under the role the common
    // database names for his work there.
    static std::unique_ptr<db::Database> connectCompany(const QString &user)
    {
        QString role;
        {
            // The first connection lives only in this block: it reads the role and is closed
            // before the company is opened. With no row, value(0) gives an empty role instead of
            // failing here.
            db::Database d;
            // A reader of every company of hers signs in under READER.
            const QString signIn = user == s_admin ? QStringLiteral("ADMINN")
                : user == s_reader                 ? QStringLiteral("READER")
                                                   : QStringLiteral("ACCOUNTANT");
            admin::setupConnection(d, common(), admin::Login { user, kPassword, signIn });
            d.Connect();
            role = selectColumn(d, QStringLiteral("SELECT ROLE_NAME FROM KASUTAJA_FIRMAD_VIEW")).value(0);
            d.Disconnect();
        }
        auto d = std::make_unique<db::Database>();
        admin::setupConnection(*d, companyDb(), admin::Login { user, kPassword, role });
        d->Connect();
        return d;
    }

    static inline serversuite::ServerFolder s_folder;
    static inline QString s_admin, s_accountant, s_reader, s_updater, s_company, s_ini, s_sysdbaFile;
    static inline testsupport::TempDir *s_home = nullptr;
};

// Empty when the statement went through and was kept; "no_priv" for a
// missing right, else the server's message.
QString refusal(db::Database &d, const QString &sql)
{
    // Commit keeps what went through, so one user's rows are there when the next user's statements
    // run, and the final check can see them from another connection.
    return serversuite::answer(d, sql, serversuite::Then::Commit);
}

TEST_F(PvRights, OnlyTheAdministratorSetsTheModuleAndAReaderWritesNoRegister)
{
    const QString settingsRefused
        = QString::fromUtf8("Põhivaramooduli seadeid muudab ainult firma administraator!");
    struct Case {
        const char *what;
        QString sql;
        bool accountantMay;
    };
    // The %1 takes the first four letters of the user name, so the rows the bookkeeper commits,
    // such as MUU_MARI, don't collide with the administrator's MUU_ANNE. The last case shows that
    // the bookkeeper may write SETUP_PARAMS itself, so the two refusals before it hang on the
    // setting's name.
    const Case cases[] = {
        { "a principle",
            QStringLiteral(
                "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('%1', 'Uus', 'X')"),
            true },
        { "a group",
            QStringLiteral("UPDATE POHIVARA_GRUPP SET PV_GRUPP_NIMI = '%1' WHERE PV_GRUPP_KOOD = 'AR'"),
            true },
        { "a resource unit",
            QStringLiteral(
                "INSERT INTO PV_RESURSI_YHIKUD (RESURSI_YHIK, RESURSI_YHIK_NIMI) VALUES ('%1', 'Tund')"),
            true },
        { "the module's start",
            QStringLiteral("UPDATE SETUP_PARAMS SET PARAM_DATE_VALUE = DATE '2025-02-01' WHERE PARAM_NAME = "
                           "'PV_MOODUL_KASUTUSEL_ALATES' AND '%1' <> ''"),
            false },
        { "a default revaluation kind",
            QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
                           "(GEN_ID(PARAM_ID_GEN, 1), 'PV_YH_DEFAULT_TEH_LIIK', '%1')"),
            false },
        { "another setting",
            QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
                           "(GEN_ID(PARAM_ID_GEN, 1), 'MUU_%1', 'x')"),
            true },
    };
    // The administrator comes last, after the others have tried the same settings. Of the eighteen
    // statements the reader's six are refused, the bookkeeper's four go through and two are
    // refused, and the administrator's six go through.
    for (const QString &user : { s_reader, s_accountant, s_admin }) {
        auto d = connectCompany(user);
        const QString key = user.left(4);
        for (const Case &c : cases) {
            SCOPED_TRACE(user.toStdString() + ": " + c.what);
            // The reader must lack the right altogether, while the bookkeeper must be stopped by
            // the module's own message. That one is searched for with contains, as the server's
            // answer may hold more text around it.
            const QString refused = refusal(*d, c.sql.arg(key));
            if (user == s_reader)
                EXPECT_EQ(refused, QStringLiteral("no_priv"));
            else if (user == s_accountant && !c.accountantMay)
                EXPECT_TRUE(refused.contains(settingsRefused)) << refused.toStdString();
            else
                EXPECT_EQ(refused, QString());
        }
    }
    db::Database owner;
    admin::setupConnection(owner, companyDb(), sysdba());
    owner.Connect();
    // Each user tried to insert this setting with their own four letters as its value. A list of
    // exactly one value, the administrator's, proves that the two refused inserts left no row
    // behind and that the allowed one was kept.
    EXPECT_EQ(selectColumn(owner,
                  QStringLiteral("SELECT PARAM_STR_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = "
                                 "'PV_YH_DEFAULT_TEH_LIIK'")),
        QStringList { QStringLiteral("ANNE") });
}

} // namespace pvrights
