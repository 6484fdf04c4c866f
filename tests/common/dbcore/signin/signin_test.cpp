#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/signin.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace signintest
{

using Kind = admin::DatabaseKind;

TEST(LoginErrorText, OneTextPerResult)
{
    EXPECT_EQ(GetLoginErrorText(0), QStringLiteral("OK"));
    EXPECT_EQ(GetLoginErrorText(1), QStringLiteral("tehniline viga, server ei tööta, puudub ühendus"));
    EXPECT_EQ(GetLoginErrorText(2), QStringLiteral("tundmatu kasutaja"));
    EXPECT_EQ(GetLoginErrorText(3), QStringLiteral("andmebaasi tee määramata"));
    EXPECT_EQ(GetLoginErrorText(4), QString());
}

// One embedded common database with users of every kind: MARI holds only
// ACCOUNTANT, JAAN both roles, PEETER a role but no user row, ANTS a row but
// no role, LIIS only reads her company (her ACCOUNTANT moves to READER). The embedded engine checks no
// password; the roles still apply.
class EmbeddedSignIn : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_databases = new testsupport::FreshDatabases({ Kind::Common });
        const QString common = s_databases->path(Kind::Common);
        const admin::Login owner;
        admin::User mari;
        mari.code = QStringLiteral("MARI");
        mari.sysName = QStringLiteral("MARI");
        mari.firstName = QStringLiteral("Mari");
        mari.lastName = QStringLiteral("Mägi");
        mari.email = QStringLiteral("mari@example.ee");
        mari.fullAccess = true;
        admin::addUser(common, owner, mari);
        admin::grantRoles(common, owner, QStringLiteral("MARI"), { QStringLiteral("ACCOUNTANT") });
        admin::registerCompany(common, owner,
            admin::Company { QStringLiteral("AS1"), QStringLiteral("Firma"), QStringLiteral("AS"),
                QStringLiteral("firma.fdb"), QString() },
            QStringLiteral("MARI"), QStringLiteral("ACCOUNTANT"), false);

        admin::User jaan;
        jaan.code = QStringLiteral("JAAN");
        jaan.sysName = QStringLiteral("JAAN");
        jaan.firstName = QStringLiteral("Jaan");
        jaan.lastName = QStringLiteral("Tamm");
        jaan.isAdmin = true;
        jaan.ownEmployee = true;
        admin::addUser(common, owner, jaan);
        admin::grantRoles(common, owner, QStringLiteral("JAAN"),
            { QStringLiteral("ADMINN"), QStringLiteral("ACCOUNTANT") });

        admin::grantRoles(common, owner, QStringLiteral("PEETER"), { QStringLiteral("ACCOUNTANT") });
        admin::User liis;
        liis.code = QStringLiteral("LIIS");
        liis.sysName = QStringLiteral("LIIS");
        liis.firstName = QStringLiteral("Liis");
        admin::addUser(common, owner, liis);
        admin::grantRoles(common, owner, QStringLiteral("LIIS"), { QStringLiteral("ACCOUNTANT") });
        admin::registerCompany(common, owner,
            admin::Company { QStringLiteral("AS1"), QString(), QString(), QString(), QString() },
            QStringLiteral("LIIS"), QStringLiteral("ACCOUNTANT"), true);

        admin::User ants;
        ants.code = QStringLiteral("ANTS");
        ants.sysName = QStringLiteral("ANTS");
        admin::addUser(common, owner, ants);

        auto database = s_databases->connect(Kind::Common);
        testsupport::executeSql(*database,
            QStringLiteral("UPDATE KASUTAJAD SET TEL = '5551234', SMTP_SERVER = 'smtp.example.ee', "
                           "SMTP_AUTH = 2, FAX = '6660000' WHERE KAS_KOOD = 'MARI'"));
        testsupport::executeSql(*database,
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI, ON_NOTEERITUD) VALUES ('EUR', 'euro', 1)"));
    }
    static void TearDownTestSuite()
    {
        delete s_databases;
        s_databases = nullptr;
    }

    void SetUp() override
    {
        SetExeDir(dir.path());
        writeMain(s_databases->path(Kind::Common));
    }
    void TearDown() override { SetExeDir(QString()); }

    // The "Main" section; the redirector is left at its default (on), so
    // every sign-in also goes through the failing exchange with an empty host.
    void writeMain(const QString &mainDatabase)
    {
        QFile::remove(GetIniFileName());
        TIniFile ini(GetIniFileName());
        ini.WriteString(IniSectionMain, IniKeyMainServer, QString());
        if (!mainDatabase.isNull()) ini.WriteString(IniSectionMain, IniKeyMainDatabase, mainDatabase);
        ini.WriteString(IniSectionMain, IniKeyMainCS, QStringLiteral("UTF8"));
        ini.WriteString(IniSectionMain, IniKeyDataDir, QStringLiteral("/srv/firmad/"));
    }

    testsupport::TempDir dir;
    static testsupport::FreshDatabases *s_databases;
};

testsupport::FreshDatabases *EmbeddedSignIn::s_databases = nullptr;

TEST_F(EmbeddedSignIn, AccountantOnlyUserReadsTheViewUnderAccountant)
{
    TdmTolvarMainData dm;
    ASSERT_EQ(dm.DoLogin(QStringLiteral("mari"), QStringLiteral("Salasõna 1"), QStringLiteral("adm")), 0);
    EXPECT_TRUE(dm.SignedInAsAccountant);
    EXPECT_TRUE(dm.dbMainData.Connected());
    EXPECT_EQ(dm.dbMainData.currentRole(), QStringLiteral("ACCOUNTANT"));
    // A local server: the path alone, no "server:".
    EXPECT_EQ(dm.dbMainData.DatabaseName, s_databases->path(Kind::Common));

    EXPECT_EQ(dm.UserName, QStringLiteral("MARI"));
    EXPECT_EQ(dm.UserPassword, QStringLiteral("Salasõna 1"));
    EXPECT_EQ(dm.AdminPassword, QStringLiteral("adm"));
    EXPECT_EQ(dm.MainDatabase, s_databases->path(Kind::Common));
    EXPECT_EQ(dm.MainCS, QStringLiteral("UTF8"));
    EXPECT_EQ(dm.DataDir, QStringLiteral("/srv/firmad/"));
    EXPECT_TRUE(dm.MainServer.isEmpty());

    EXPECT_EQ(dm.UserFirstName, QStringLiteral("Mari"));
    EXPECT_EQ(dm.UserLastName, QStringLiteral("Mägi"));
    EXPECT_EQ(dm.UserCode.trimmed(), QStringLiteral("MARI"));
    EXPECT_EQ(dm.UserPhone, QStringLiteral("5551234"));
    EXPECT_EQ(dm.UserEmail, QStringLiteral("mari@example.ee"));
    EXPECT_EQ(dm.UserSmtpServer, QStringLiteral("smtp.example.ee"));
    EXPECT_EQ(dm.UserFax, QStringLiteral("6660000"));
    EXPECT_TRUE(dm.UserSmtpAuth);
    EXPECT_TRUE(dm.UserFullAccess);
    EXPECT_FALSE(dm.UserIsOwnEmployee);
    EXPECT_FALSE(dm.UserIsAdmin);
    EXPECT_EQ(dm.AllowedCompanyCount, 1);

    // The login read is over; the presentation currencies are in.
    EXPECT_FALSE(dm.quLogin.Active());
    EXPECT_FALSE(dm.trLogin.InTransaction());
    ASSERT_EQ(dm.tamEsitusValuutaLU->RecordCount(), 1);
    EXPECT_EQ(
        dm.tamEsitusValuutaLU->FieldByName(QStringLiteral("VAL_KOOD"))->AsString(), QStringLiteral("EUR"));
}

// A reader of her companies reads her row under READER, the role that
// writes nothing in the common database.
TEST_F(EmbeddedSignIn, ReaderOnlyUserSignsInUnderReader)
{
    TdmTolvarMainData dm;
    ASSERT_EQ(dm.DoLogin(QStringLiteral("liis"), QStringLiteral("x"), QString()), 0);
    EXPECT_EQ(dm.dbMainData.currentRole(), QStringLiteral("READER"));
    EXPECT_TRUE(dm.SignedInAsReader);
    EXPECT_FALSE(dm.SignedInAsAccountant);
    EXPECT_EQ(dm.UserFirstName, QStringLiteral("Liis"));
    EXPECT_EQ(dm.AllowedCompanyCount, 1);
    ASSERT_EQ(dm.DoLogin(QStringLiteral("mari"), QStringLiteral("x"), QString()), 0);
    EXPECT_FALSE(dm.SignedInAsReader);
}

TEST_F(EmbeddedSignIn, UserWithAdminnSignsInUnderAdminn)
{
    TdmTolvarMainData dm;
    ASSERT_EQ(dm.DoLogin(QStringLiteral("mari"), QStringLiteral("x"), QString()), 0);
    ASSERT_TRUE(dm.SignedInAsAccountant);
    // A new sign-in starts from nothing.
    ASSERT_EQ(dm.DoLogin(QStringLiteral("Jaan"), QStringLiteral("x"), QString()), 0);
    EXPECT_FALSE(dm.SignedInAsAccountant);
    EXPECT_EQ(dm.dbMainData.currentRole(), QStringLiteral("ADMINN"));
    EXPECT_EQ(dm.UserFirstName, QStringLiteral("Jaan"));
    EXPECT_TRUE(dm.UserIsAdmin);
    EXPECT_TRUE(dm.UserIsOwnEmployee);
    EXPECT_FALSE(dm.UserSmtpAuth);
    EXPECT_EQ(dm.AllowedCompanyCount, 0);
}

TEST_F(EmbeddedSignIn, NoRowForTheUserGives2AndClosesTheConnection)
{
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.DoLogin(QStringLiteral("peeter"), QStringLiteral("x"), QString()), 2);
    EXPECT_FALSE(dm.dbMainData.Connected());
    EXPECT_FALSE(dm.quLogin.Active());
}

// A user with a row but no role that may read the login view: the system's
// "tundmatu kasutaja", never the server's "no permission for SELECT access".
TEST_F(EmbeddedSignIn, ViewClosedUnderEveryRoleGives2)
{
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.DoLogin(QStringLiteral("ants"), QStringLiteral("x"), QString()), 2);
    EXPECT_FALSE(dm.dbMainData.Connected());
    EXPECT_EQ(dm.dbMainData.param(QStringLiteral("sql_role_name")), QStringLiteral("READER"));
    EXPECT_EQ(GetLoginErrorMessage(dm, 2), QStringLiteral("tundmatu kasutaja"));
}

// The connection error names the server and the database that were tried;
// the other results keep their texts.
TEST_F(EmbeddedSignIn, ConnectionErrorNamesServerAndDatabase)
{
    TdmTolvarMainData dm;
    dm.MainServer = QStringLiteral("dbhost/3050");
    dm.MainDatabase = QStringLiteral("/srv/tolvar/tolvar.fdb   ; kommentaar");
    EXPECT_EQ(GetLoginErrorMessage(dm, 1),
        QStringLiteral("tehniline viga, server ei tööta, puudub ühendus\n\nServer: dbhost/3050\n"
                       "Andmebaas: /srv/tolvar/tolvar.fdb   ; kommentaar"));
    dm.MainServer.clear();
    EXPECT_TRUE(GetLoginErrorMessage(dm, 1).contains(QStringLiteral("Server: (puudub, kohalik andmebaas)")));
    EXPECT_EQ(GetLoginErrorMessage(dm, 3), QStringLiteral("andmebaasi tee määramata"));
    EXPECT_EQ(GetLoginErrorMessage(dm, 0), QStringLiteral("OK"));
}

TEST_F(EmbeddedSignIn, MissingMainDatabaseGives3AndTouchesNothing)
{
    TdmTolvarMainData dm;
    ASSERT_EQ(dm.DoLogin(QStringLiteral("mari"), QStringLiteral("x"), QString()), 0);
    const QStringList params = dm.dbMainData.Params;

    writeMain(QString());
    EXPECT_EQ(dm.DoLogin(QStringLiteral("jaan"), QStringLiteral("y"), QString()), 3);
    EXPECT_TRUE(dm.dbMainData.Connected());
    EXPECT_EQ(dm.dbMainData.Params, params);
    EXPECT_EQ(dm.dbMainData.currentRole(), QStringLiteral("ACCOUNTANT"));

    // No settings file at all reads the same.
    QFile::remove(GetIniFileName());
    EXPECT_EQ(dm.DoLogin(QStringLiteral("jaan"), QStringLiteral("y"), QString()), 3);
    EXPECT_TRUE(dm.MainCS.isEmpty());
    EXPECT_TRUE(dm.dbMainData.Connected());
}

TEST_F(EmbeddedSignIn, DatabaseThatCannotBeOpenedGives1AfterEveryRole)
{
    writeMain(dir.filePath(QStringLiteral("puudub/tolvar.fdb")));
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.DoLogin(QStringLiteral("mari"), QStringLiteral("x"), QString()), 1);
    EXPECT_FALSE(dm.dbMainData.Connected());
    EXPECT_EQ(dm.dbMainData.param(QStringLiteral("sql_role_name")), QStringLiteral("READER"));
}

// A database that opens but is no common database of the suite: the read of
// the user's row fails under every role, and the error says whose sign-in it
// was, with the server's code kept.
TEST_F(EmbeddedSignIn, UnreadableUserViewSaysWhoseSignInFailed)
{
    const QString path = dir.filePath(QStringLiteral("muu.fdb"));
    {
        db::Database other;
        other.DatabaseName = path;
        other.CreateDatabase();
    }
    writeMain(path);
    TdmTolvarMainData dm;
    try {
        dm.DoLogin(QStringLiteral("mari"), QStringLiteral("x"), QString());
        FAIL() << "the sign-in went through";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kasutaja MARI sisselogimine: ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("KASUTAJA_LOGIN_VIEW"))) << e.message().toStdString();
        EXPECT_EQ(e.sqlCode(), -204);
    }
    EXPECT_FALSE(dm.dbMainData.Connected());
}

TEST_F(EmbeddedSignIn, NameGoesInUpperCaseWithItsBlanksAndPasswordAsTyped)
{
    TdmTolvarMainData dm;
    // No role is granted to " MARI " with its blanks, so the sign-in itself
    // fails; what matters here is what was sent.
    try {
        dm.DoLogin(QStringLiteral(" Mari "), QStringLiteral(" sala "), QString());
    } catch (const db::DbError &) {
    }
    EXPECT_EQ(dm.UserName, QStringLiteral(" MARI "));
    EXPECT_EQ(dm.UserPassword, QStringLiteral(" sala "));
    EXPECT_TRUE(dm.dbMainData.Params.contains(QStringLiteral("user_name= MARI ")));
    EXPECT_TRUE(dm.dbMainData.Params.contains(QStringLiteral("password= sala ")));
    EXPECT_TRUE(dm.dbMainData.Params.contains(QStringLiteral("lc_ctype=UTF8")));
}

TEST_F(EmbeddedSignIn, SignInRoundThroughTheDialog)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // First an unknown user, then the right one.
    auto typeAndOk = [](const QString &name) {
        return [name](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edNimi"))->setText(name);
            d.findChild<QLineEdit *>(QStringLiteral("edPassword"))->setText(QStringLiteral("parool"));
            d.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        };
    };
    boxes->answerModal(typeAndOk(QStringLiteral("peeter"))).answer(ui::mrOk);
    boxes->answerModal(typeAndOk(QStringLiteral("jaan")));

    TdmTolvarMainData dm;
    EXPECT_TRUE(ExecuteSignIn(dm));
    EXPECT_EQ(dm.UserFirstName, QStringLiteral("Jaan"));
    const auto &shown = boxes->shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].dialogClass, QStringLiteral("TfTolvarPasword"));
    EXPECT_EQ(shown[1].title, QStringLiteral("Viga"));
    EXPECT_EQ(shown[1].text, QStringLiteral("tundmatu kasutaja"));
    EXPECT_EQ(shown[2].result, ui::mrOk);
}

} // namespace signintest
