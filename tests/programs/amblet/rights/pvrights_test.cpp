// The fixed-asset registers' rights as the server keeps them, whatever the
// client sends: a reader writes none of the module's tables, a bookkeeper
// keeps the groups and principles but not the module's two settings, which
// only the company's administrator changes.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

using testsupport::CliRun;
using testsupport::runCli;
using testsupport::selectColumn;
using testsupport::TestServer;
using testsupport::writeAll;

namespace pvrights
{

admin::Login sysdba()
{
    return admin::Login { QStringLiteral("SYSDBA"), TestServer::sysdbaPassword(), QString() };
}

const QString kPassword = QStringLiteral("Salas1na");

class PvRights : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!TestServer::available()) return;
        s_tag = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
        s_home = new testsupport::TempDir;
        s_dir = TestServer::dataDir() + QStringLiteral("/pvrights_") + s_tag;
        QDir().mkpath(s_dir);
        s_admin = QStringLiteral("ANNE_") + s_tag;
        s_accountant = QStringLiteral("MARI_") + s_tag;
        s_reader = QStringLiteral("LIIS_") + s_tag;
        s_company = QStringLiteral("P%1").arg(s_tag.left(4));
        s_ini = s_home->filePath(QStringLiteral("bin/tolvarini.ini"));
        QDir().mkpath(QFileInfo(s_ini).absolutePath());
        s_sysdbaFile = s_home->filePath(QStringLiteral("SYSDBA.password"));
        writeAll(s_sysdbaFile,
            "ISC_USER=sysdba\nISC_PASSWORD=\"" + TestServer::sysdbaPassword().toUtf8() + "\"\n");

        qputenv("TOLVAR_ADMIN_PASSWORD", kPassword.toUtf8());
        s_setup = new QStringList;
        const auto step = [](const QStringList &args) {
            const CliRun r = runCli(args);
            if (r.code != 0) *s_setup << args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
        };
        const QString file = QStringLiteral("--sysdba-password-file=") + s_sysdbaFile;
        step({ QStringLiteral("install"), QStringLiteral("--server"), TestServer::address(),
            QStringLiteral("--dir"), s_dir, QStringLiteral("--admin"), s_admin, QStringLiteral("--ini"),
            s_ini, QStringLiteral("--update-user"), QStringLiteral("UPD_") + s_tag,
            QStringLiteral("--sysdba-password-file"), s_sysdbaFile, QStringLiteral("--schema"),
            testsupport::schemaDir() });
        step({ QStringLiteral("create"), QStringLiteral("company"), companyDb(), file,
            QStringLiteral("--schema"), testsupport::schemaDir() });
        step({ QStringLiteral("register-company"), common(), s_company, s_admin, QStringLiteral("--name"),
            QStringLiteral("Põhivara"), QStringLiteral("--file"), companyFile(), QStringLiteral("--chart"),
            QStringLiteral("EE"), QStringLiteral("--role"), QStringLiteral("ADMINN"),
            QStringLiteral("--company-database"), companyDb(), file });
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
        try {
            db::Database d;
            admin::setupConnection(d, companyDb(), sysdba());
            d.Connect();
            for (const char *sql : { "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES "
                                     "('LIN', 'Lineaarne', 'SOETUSMAKSUMUS')",
                     "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD) VALUES ('AR', "
                     "'Arvutid', 'LIN')",
                     "INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_DATE_VALUE) VALUES "
                     "(GEN_ID(PARAM_ID_GEN, 1), "
                     "'PV_MOODUL_KASUTUSEL_ALATES', DATE '2025-01-01')" })
                testsupport::executeSql(d, QString::fromLatin1(sql));
            d.Disconnect();
        } catch (const db::DbError &e) {
            *s_setup << e.what();
        }
    }

    static void TearDownTestSuite()
    {
        if (!s_home) return;
        try {
            db::Database d;
            admin::setupConnection(d, common(), sysdba());
            d.Connect();
            for (const QString &u : { s_admin, s_accountant, s_reader }) {
                try {
                    testsupport::executeSql(d, QStringLiteral("DROP USER \"%1\"").arg(u));
                } catch (const db::DbError &) {
                }
            }
            d.Disconnect();
        } catch (const db::DbError &) {
        }
        for (const QString &f :
            { admin::commonFileName(), admin::updatesFileName(), admin::baseFileName(), companyFile() }) {
            try {
                db::Database d;
                admin::setupConnection(d, onServer(f), sysdba());
                d.Connect();
                d.DropDatabase();
            } catch (const db::DbError &) {
            }
        }
        QDir(s_dir).removeRecursively();
        delete s_setup;
        delete s_home;
        s_setup = nullptr;
        s_home = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(TestServer::available()) << "the test Firebird server is not running";
        ASSERT_NE(s_setup, nullptr);
        ASSERT_TRUE(s_setup->isEmpty()) << s_setup->join(QLatin1Char('\n')).toStdString();
    }

    static QString onServer(const QString &f)
    {
        return TestServer::address() + QLatin1Char(':') + s_dir + QLatin1Char('/') + f;
    }
    static QString common() { return onServer(admin::commonFileName()); }
    static QString companyFile() { return s_company + QStringLiteral(".fdb"); }
    static QString companyDb() { return onServer(companyFile()); }

    // The user's connection to the company under the role the common
    // database names for his work there.
    static std::unique_ptr<db::Database> connectCompany(const QString &user)
    {
        QString role;
        {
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

    static inline QString s_tag, s_dir, s_admin, s_accountant, s_reader, s_company, s_ini, s_sysdbaFile;
    static inline QStringList *s_setup = nullptr;
    static inline testsupport::TempDir *s_home = nullptr;
};

// Empty when the statement went through; "no_priv" for a missing right,
// else the server's message.
QString refusal(db::Database &d, const QString &sql)
{
    try {
        db::Transaction t(&d);
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.setSQL(sql);
        s.ExecQuery();
        s.Close();
        scope.commit();
        return QString();
    } catch (const db::DbError &e) {
        return e.gdsCode() == db::gds::no_priv ? QStringLiteral("no_priv") : QString::fromUtf8(e.what());
    }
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
    for (const QString &user : { s_reader, s_accountant, s_admin }) {
        auto d = connectCompany(user);
        const QString key = user.left(4);
        for (const Case &c : cases) {
            SCOPED_TRACE(user.toStdString() + ": " + c.what);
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
    EXPECT_EQ(selectColumn(owner,
                  QStringLiteral("SELECT PARAM_STR_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = "
                                 "'PV_YH_DEFAULT_TEH_LIIK'")),
        QStringList { QStringLiteral("ANNE") });
}

} // namespace pvrights
