// The demo installation, the ini file it writes and the command line.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/importlibs.h"
#include "tests/support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::CliRun;
using testsupport::readAll;
using testsupport::runCli;
using testsupport::selectColumn;
using testsupport::selectRows;
using testsupport::writeAll;

namespace
{

std::unique_ptr<db::Database> connect(const QString &path, const QString &user, const QString &role)
{
    auto d = std::make_unique<db::Database>();
    admin::setupConnection(*d, path, admin::Login { user, QString(), role });
    d->Connect();
    return d;
}

// Keys of [Main] as the programs read them (names without case).
QMap<QString, QString> mainSection(const QString &ini)
{
    QMap<QString, QString> values;
    bool inMain = false;
    for (const QString &line : QString::fromUtf8(readAll(ini)).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            inMain = t.compare(QStringLiteral("[Main]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = t.indexOf(QLatin1Char('='));
        if (inMain && eq > 0) values.insert(t.left(eq).trimmed().toLower(), t.mid(eq + 1));
    }
    return values;
}

class Demo : public ::testing::Test
{
public:
    // One demo for the suite: making it is the slow part.
    static void SetUpTestSuite()
    {
        tmp = std::make_unique<testsupport::TempDir>();
        first = admin::makeDemo(dir(), ini(), testsupport::schemaDir());
    }
    static void TearDownTestSuite() { tmp.reset(); }
    static QString dir() { return tmp->filePath(QStringLiteral("demo")); }
    static QString ini() { return tmp->filePath(QStringLiteral("bin/tolvarini.ini")); }
    static QString file(const char *name) { return dir() + QLatin1Char('/') + QString::fromLatin1(name); }

    static std::unique_ptr<testsupport::TempDir> tmp;
    static admin::DemoResult first;
};

std::unique_ptr<testsupport::TempDir> Demo::tmp;
admin::DemoResult Demo::first;

TEST_F(Demo, MakesTheDatabasesAndTheIni)
{
    EXPECT_TRUE(first.changed);
    for (const char *f : { "tolvar.fdb", "DEMO1.fdb", "DEMO2.fdb", "FinUpdates.fdb" })
        EXPECT_TRUE(QFileInfo::exists(file(f))) << f;
    EXPECT_TRUE(QDir(dir()).entryList({ QStringLiteral("*.part") }).isEmpty());

    const auto main = mainSection(ini());
    EXPECT_EQ(main.value(QStringLiteral("mainserver"), QStringLiteral("?")), QString());
    EXPECT_EQ(main.value(QStringLiteral("maindatabase")), file("tolvar.fdb"));
    EXPECT_EQ(main.value(QStringLiteral("maincs")), QStringLiteral("UTF8"));
    EXPECT_EQ(main.value(QStringLiteral("datadir")), dir() + QLatin1Char('/'));
    EXPECT_EQ(main.value(QStringLiteral("encodeddbnames")), QStringLiteral("0"));
    EXPECT_EQ(main.value(QStringLiteral("checkupdates")), QStringLiteral("0"));
    // The update database lives beside the common database.
    EXPECT_EQ(QFileInfo(main.value(QStringLiteral("maindatabase"))).absolutePath(),
        QFileInfo(file("FinUpdates.fdb")).absolutePath());

    const QString said = first.lines.join(QLatin1Char('\n'));
    for (const char *user : { "ADMIN", "RAAMATUPIDAJA", "LUGEJA" })
        EXPECT_TRUE(said.contains(QString::fromLatin1(user))) << user;
    EXPECT_TRUE(said.contains(QStringLiteral("no password")));
}

// Each demo user signs in the way the programs do (ADMINN first, then
// ACCOUNTANT) and sees the companies the demo gave them.
TEST_F(Demo, UsersSignInAndSeeTheirCompanies)
{
    struct Case {
        const char *user;
        const char *role;
        QStringList companies;
        int readerFlag;
    };
    const Case cases[] = {
        { "ADMIN", "ADMINN", { QStringLiteral("DEMO1"), QStringLiteral("DEMO2") }, 0 },
        { "RAAMATUPIDAJA", "ACCOUNTANT", { QStringLiteral("DEMO1"), QStringLiteral("DEMO2") }, 0 },
        { "LUGEJA", "ACCOUNTANT", { QStringLiteral("DEMO1") }, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        QString signedInRole;
        std::unique_ptr<db::Database> conn;
        for (const char *role : { "ADMINN", "ACCOUNTANT" }) {
            conn = connect(file("tolvar.fdb"), QString::fromLatin1(c.user), QString::fromLatin1(role));
            try {
                selectRows(*conn, QStringLiteral("SELECT * FROM KASUTAJA_LOGIN_VIEW"));
                signedInRole = QString::fromLatin1(role);
                break;
            } catch (const db::DbError &) {
            }
        }
        ASSERT_EQ(signedInRole, QString::fromLatin1(c.role));
        EXPECT_EQ(selectColumn(*conn, QStringLiteral("SELECT LUBATUD_FIRMASID FROM KASUTAJA_LOGIN_VIEW")),
            QStringList { QString::number(c.companies.size()) });
        EXPECT_EQ(selectColumn(*conn, QStringLiteral("SELECT FIR_KOOD FROM KASUTAJA_FIRMAD_VIEW ORDER BY 1")),
            c.companies);
        const auto rows = selectRows(*conn,
            QStringLiteral("SELECT ROLE_NAME, LUGEJA, FILE_NAME, FIR_KOGUNIMI FROM KASUTAJA_FIRMAD_VIEW "
                           "WHERE FIR_KOOD = 'DEMO1'"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][1].toInt(), c.readerFlag);
        EXPECT_EQ(rows[0][3].toString(), QStringLiteral("Demo Kaubandus OÜ"));

        // The company database opens as the user under the role the view names.
        const QString companyDb = mainSection(ini()).value(QStringLiteral("datadir")) + rows[0][2].toString();
        auto company = connect(companyDb, QString::fromLatin1(c.user), rows[0][0].toString());
        EXPECT_EQ(company->currentRole(), rows[0][0].toString());
        EXPECT_EQ(selectColumn(
                      *company, QStringLiteral("SELECT KONTO_NIMI FROM KONTOPLAAN WHERE KONTO_NR = '1200'")),
            QStringList { QStringLiteral("Nõuded ostjate vastu") });
    }
}

// The demo company opens with a month of posted books: every valid entry
// balances, the corrected one keeps its first version in the history, and
// only the valid versions count in the accounts.
TEST_F(Demo, CompanyHasPostedBalancedEntries)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const auto entries = selectRows(*company,
        QStringLiteral("SELECT H.KANDE_NR, SUM(R.D_SUM), SUM(R.K_SUM), SUM(R.D_SUM_VAL), SUM(R.K_SUM_VAL), "
                       "COUNT(R.REA_ID), MIN(R.STATE), MAX(R.STATE), MIN(R.KANDE_NR), MAX(R.KANDE_NR) "
                       "FROM KANDE_HEAD H LEFT JOIN KANDE_READ R ON R.HEAD_ID = H.HEAD_ID "
                       "WHERE H.STATE = 0 GROUP BY H.KANDE_NR ORDER BY H.KANDE_NR"));
    ASSERT_GE(entries.size(), 5);
    for (const auto &e : entries) {
        SCOPED_TRACE(e[0].toInt());
        EXPECT_GT(e[0].toInt(), 0);
        EXPECT_GE(e[5].toInt(), 2);
        EXPECT_GT(e[1].toDouble(), 0);
        EXPECT_DOUBLE_EQ(e[1].toDouble(), e[2].toDouble());
        EXPECT_DOUBLE_EQ(e[3].toDouble(), e[1].toDouble());
        EXPECT_DOUBLE_EQ(e[4].toDouble(), e[2].toDouble());
        // the rows carry their head's state and number
        EXPECT_EQ(e[6].toInt(), 0);
        EXPECT_EQ(e[7].toInt(), 0);
        EXPECT_EQ(e[8].toInt(), e[0].toInt());
        EXPECT_EQ(e[9].toInt(), e[0].toInt());
    }
    // Nothing is left half made: no editing versions or new entries.
    EXPECT_EQ(
        selectColumn(*company, QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE NOT IN (0, 1)")),
        QStringList { QStringLiteral("0") });

    const auto corrected = selectRows(*company,
        QStringLiteral("SELECT H.KANDE_NR, H.VERSIOON, H.STATE FROM KANDE_HEAD H WHERE H.KANDE_NR IN "
                       "(SELECT KANDE_NR FROM KANDE_HEAD WHERE STATE = 1) ORDER BY H.VERSIOON"));
    ASSERT_EQ(corrected.size(), 2);
    EXPECT_EQ(corrected[0][0], corrected[1][0]);
    EXPECT_EQ(corrected[0][1].toInt(), 1);
    EXPECT_EQ(corrected[0][2].toInt(), 1);
    EXPECT_EQ(corrected[1][1].toInt(), 2);
    EXPECT_EQ(corrected[1][2].toInt(), 0);

    struct Balance {
        const char *account;
        double balance;
    };
    const Balance balances[] = {
        { "1000", 122 },
        { "1020", 524.5 },
        { "1200", 0 },
        { "1510", 500 },
        { "2010", 0 },
        { "2210", -132 },
        { "4000", -1100 },
        { "6000", 85.5 },
    };
    for (const Balance &b : balances) {
        SCOPED_TRACE(b.account);
        const auto sum = selectColumn(*company,
            QStringLiteral("SELECT COALESCE(SUM(D_SUM - K_SUM), 0) FROM KANDE_READ WHERE STATE = 0 AND "
                           "KONTO_NR = '%1'")
                .arg(QLatin1String(b.account)));
        ASSERT_EQ(sum.size(), 1);
        EXPECT_DOUBLE_EQ(sum[0].toDouble(), b.balance);
    }
    // The second company keeps empty books.
    auto other = connect(file("DEMO2.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(selectColumn(*other, QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD")),
        QStringList { QStringLiteral("0") });
}

// The bank-statement import is ready in every demo company: the shipped
// camt.053 library is stored with its hash, and each company has a
// statement definition over it. Registering again changes nothing; a
// library whose bytes changed replaces the stored one with the next version.
TEST_F(Demo, RegistersTheBankStatementImport)
{
    const QString shippedPath = admin::findImportLibraryFolder() + QStringLiteral("/camt053.so");
    const QByteArray shipped = readAll(shippedPath);
    ASSERT_FALSE(shipped.isEmpty()) << qPrintable(shippedPath);
    const auto stored = [&] {
        auto common = connect(file("tolvar.fdb"), QStringLiteral("ADMIN"), QStringLiteral("ADMINN"));
        return selectRows(*common,
            QStringLiteral(
                "SELECT DLL_NAME, DLL_VERSION, DLL_SHA256, DLL_BIN FROM IMP_DLL WHERE DLL_ID = 'CAMT053'"));
    };
    const auto sha = [](const QByteArray &bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    auto dll = stored();
    ASSERT_EQ(dll.size(), 1);
    EXPECT_EQ(dll[0][0].toString(), QStringLiteral("camt053.so"));
    const int version = dll[0][1].toInt();
    EXPECT_EQ(dll[0][2].toString(), sha(shipped));
    EXPECT_EQ(dll[0][3].toByteArray(), shipped);

    const QStringList companies { file("DEMO1.fdb"), file("DEMO2.fdb") };
    const auto definitions = [&] {
        QList<QVariantList> all;
        for (const QString &company : companies) {
            auto d = connect(company, QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
            all << selectRows(*d,
                QStringLiteral(
                    "SELECT D.IMP_DEF_NIMI, D.DLL_ID, D.PVV_VAHETABEL, LIST(T.SYS_NIMI, ' ') FROM IMP_DEFS D "
                    "JOIN IMP_TEHINGUD T ON T.IMP_DEF_ID = D.IMP_DEF_ID "
                    "GROUP BY D.IMP_DEF_NIMI, D.DLL_ID, D.PVV_VAHETABEL"));
        }
        return all;
    };
    auto defs = definitions();
    ASSERT_EQ(defs.size(), 2);
    for (const QVariantList &d : defs) {
        EXPECT_EQ(d[0].toString(), admin::camtDefinitionName());
        EXPECT_EQ(d[1].toString().trimmed(), QStringLiteral("CAMT053"));
        EXPECT_EQ(d[2].toInt(), 1);
        EXPECT_EQ(d[3].toString(), QStringLiteral("*/*/*/C */*/*/D"));
    }

    EXPECT_EQ(admin::registerImportLibraries(file("tolvar.fdb"), companies, admin::Login()), QStringList());

    testsupport::TempDir newer;
    writeAll(newer.filePath(QStringLiteral("camt053.so")), shipped + QByteArray("\n"));
    const QStringList said
        = admin::registerImportLibraries(file("tolvar.fdb"), companies, admin::Login(), newer.path());
    EXPECT_EQ(said.size(), 1) << qPrintable(said.join(QLatin1Char('\n')));
    dll = stored();
    ASSERT_EQ(dll.size(), 1);
    EXPECT_EQ(dll[0][1].toInt(), version + 1);
    EXPECT_EQ(dll[0][2].toString(), sha(shipped + QByteArray("\n")));
    EXPECT_EQ(definitions(), defs);

    // A folder without the library is refused, not taken for an empty one.
    testsupport::TempDir empty;
    EXPECT_THROW(admin::registerImportLibraries(file("tolvar.fdb"), companies, admin::Login(), empty.path()),
        admin::AdminError);
    // The shipped library back, for the tests after this one.
    admin::registerImportLibraries(file("tolvar.fdb"), companies, admin::Login());
}

TEST_F(Demo, SecondRunChangesNothing)
{
    const QByteArray iniBefore = readAll(ini());
    const QDateTime commonTime = QFileInfo(file("tolvar.fdb")).lastModified();
    const admin::DemoResult again = admin::makeDemo(dir(), ini(), testsupport::schemaDir());
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(again.lines.join(QLatin1Char('\n')).contains(QStringLiteral("nothing was changed")));
    EXPECT_EQ(readAll(ini()), iniBefore);
    EXPECT_EQ(QFileInfo(file("tolvar.fdb")).lastModified(), commonTime);
}

TEST_F(Demo, MissingPiecesAreMadeAgainAlone)
{
    auto admin = connect(file("tolvar.fdb"), QStringLiteral("ADMIN"), QStringLiteral("ADMINN"));
    testsupport::executeSql(
        *admin, QStringLiteral("UPDATE KASUTAJAD SET TEL = '555' WHERE KAS_KOOD = 'ADMIN'"));
    admin->Disconnect();
    ASSERT_TRUE(QFile::remove(file("DEMO2.fdb")));
    // A piece left over by a broken run is not taken for a database.
    writeAll(file("DEMO2.fdb.part"), "broken");

    const admin::DemoResult r = admin::makeDemo(dir(), ini(), testsupport::schemaDir());
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.lines.join(QLatin1Char('\n')).contains(QStringLiteral("DEMO2")));
    EXPECT_FALSE(QFileInfo::exists(file("DEMO2.fdb.part")));
    auto company = connect(file("DEMO2.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(selectColumn(*company, QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN")),
        QStringList { QStringLiteral("8") });
    // The common database was left as it was.
    admin = connect(file("tolvar.fdb"), QStringLiteral("ADMIN"), QStringLiteral("ADMINN"));
    EXPECT_EQ(selectColumn(*admin, QStringLiteral("SELECT TEL FROM KASUTAJA_LOGIN_VIEW")),
        QStringList { QStringLiteral("555") });
}

TEST(Ini, SetsKeysAndKeepsTheRest)
{
    testsupport::TempDir dir;
    const QString ini = dir.filePath(QStringLiteral("t.ini"));
    writeAll(ini,
        "; "
        "kommentaar\r\n[PREFERENCES]\r\nFirmadok_juurkataloog=/kaustad/"
        "äri\r\n\r\n[main]\r\nMainServer=vana\r\nmaincs=ISO8859_1\r\nOther=1\r\nMAINCS=x\r\n\r\n[MainWindow_"
        "rastel]\r\nLeft=5\r\n");
    EXPECT_TRUE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("MainServer"), QString() }, { QStringLiteral("MainCS"), QStringLiteral("UTF8") },
            { QStringLiteral("DataDir"), QStringLiteral("/andmed/õun/") } }));
    EXPECT_EQ(readAll(ini),
        QByteArray("; "
                   "kommentaar\r\n[PREFERENCES]\r\nFirmadok_juurkataloog=/kaustad/"
                   "äri\r\n\r\n[main]\r\nMainServer=\r\nMainCS=UTF8\r\nOther=1\r\nDataDir=/andmed/õun/"
                   "\r\n\r\n[MainWindow_rastel]\r\nLeft=5\r\n"));
    EXPECT_FALSE(admin::writeIniSection(
        ini, QStringLiteral("MAIN"), { { QStringLiteral("maincs"), QStringLiteral("UTF8") } }));
}

TEST(Ini, MakesAMissingFileAndSection)
{
    testsupport::TempDir dir;
    const QString ini = dir.filePath(QStringLiteral("uus.ini"));
    EXPECT_TRUE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("MainDatabase"), QStringLiteral("/ä/tolvar.fdb") } }));
    EXPECT_EQ(readAll(ini), QByteArray("[Main]\nMainDatabase=/ä/tolvar.fdb\n"));
    writeAll(ini, "[Other]\nA=1");
    EXPECT_TRUE(admin::writeIniSection(
        ini, QStringLiteral("Main"), { { QStringLiteral("MainCS"), QStringLiteral("UTF8") } }));
    EXPECT_EQ(readAll(ini), QByteArray("[Other]\nA=1\n\n[Main]\nMainCS=UTF8\n"));
}

TEST(Cli, RefusesPasswordsOnTheCommandLine)
{
    for (const QStringList &args :
        { QStringList { QStringLiteral("create-user"), QStringLiteral("h:/x.fdb"), QStringLiteral("U"),
              QStringLiteral("--password"), QStringLiteral("salajane") },
            QStringList { QStringLiteral("create"), QStringLiteral("common"), QStringLiteral("h:/x.fdb"),
                QStringLiteral("--sysdba-password=salajane") } }) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("TOLVAR_ADMIN_PASSWORD"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("salajane")));
    }
}

TEST(Cli, CreatesGrantsAndRegisters)
{
    testsupport::TempDir dir;
    const QString common = dir.filePath(QStringLiteral("c.fdb"));
    const QString company = dir.filePath(QStringLiteral("f.fdb"));
    const QString schema = QStringLiteral("--schema=") + testsupport::schemaDir();
    CliRun r = runCli({ QStringLiteral("create"), QStringLiteral("common"), common, schema });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("create"), QStringLiteral("company"), company, schema });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("add-user"), common, QStringLiteral("tiit"), QStringLiteral("--code"),
        QStringLiteral("T1"), QStringLiteral("--first-name"), QStringLiteral("Tiit") });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("grant"), common, QStringLiteral("tiit"), QStringLiteral("ACCOUNTANT") });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("register-company"), common, QStringLiteral("UUS"), QStringLiteral("tiit"),
        QStringLiteral("--name"), QStringLiteral("Uus Firma"), QStringLiteral("--file"),
        QStringLiteral("f.fdb"), QStringLiteral("--reader"), QStringLiteral("--company-database"), company });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    auto tiit = connect(common, QStringLiteral("TIIT"), QStringLiteral("ACCOUNTANT"));
    auto rows
        = selectRows(*tiit, QStringLiteral("SELECT FIR_KOOD, ROLE_NAME, LUGEJA FROM KASUTAJA_FIRMAD_VIEW"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("UUS"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(rows[0][2].toInt(), 1);
    auto inCompany = connect(company, QStringLiteral("TIIT"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(inCompany->currentRole(), QStringLiteral("ACCOUNTANT"));

    // Making it again is refused and leaves the database alone.
    r = runCli({ QStringLiteral("create"), QStringLiteral("common"), common, schema });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("already exists")));
}

TEST(Cli, ReportsBadUse)
{
    struct Case {
        QStringList args;
        int code;
        const char *says;
    };
    const Case cases[] = {
        { {}, 2, "Usage" },
        { { QStringLiteral("frobnicate") }, 2, "Unknown command" },
        { { QStringLiteral("create"), QStringLiteral("payroll"), QStringLiteral("/tmp/x.fdb") }, 2,
            "Unknown kind" },
        { { QStringLiteral("create"), QStringLiteral("common") }, 2, "KIND DATABASE" },
        { { QStringLiteral("demo"), QStringLiteral("--dir"), QStringLiteral("/tmp/x") }, 2, "--ini" },
        { { QStringLiteral("grant"), QStringLiteral("/tmp/x.fdb"), QStringLiteral("bad name"),
              QStringLiteral("ADMINN") },
            1, "not a plain SQL name" },
        { { QStringLiteral("create-user"), QStringLiteral("dbhost:/tmp/x.fdb"), QStringLiteral("U"),
              QStringLiteral("--roles"), QStringLiteral("ACCOUNTANT"), QStringLiteral("--password-file"),
              QStringLiteral("/nonexistent/pw") },
            1, "Cannot read the password" },
        // A user without a role could never sign in.
        { { QStringLiteral("create-user"), QStringLiteral("dbhost:/tmp/x.fdb"), QStringLiteral("U") }, 2,
            "create-user needs --roles" },
        { { QStringLiteral("install"), QStringLiteral("--server"), QStringLiteral("h"),
              QStringLiteral("--dir"), QStringLiteral("/srv/t") },
            2, "--admin NAME" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
    }
}

TEST(Cli, UserCreationNeedsAServerAndAPassword)
{
    testsupport::TempDir dir;
    const QString pw = dir.filePath(QStringLiteral("pw"));
    writeAll(pw, "salajane\n");
    qunsetenv("TOLVAR_ADMIN_PASSWORD");
    CliRun r = runCli({ QStringLiteral("create-user"), QStringLiteral("localhost:/tmp/x.fdb"),
        QStringLiteral("U"), QStringLiteral("--roles"), QStringLiteral("ADMINN") });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("No password"))) << r.err.toStdString();
    r = runCli({ QStringLiteral("create-user"), dir.filePath(QStringLiteral("x.fdb")), QStringLiteral("U"),
        QStringLiteral("--roles"), QStringLiteral("ADMINN"), QStringLiteral("--password-file"), pw });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("server"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("salajane")));
}

// Without a SYSDBA password the tool says so itself, before the server is
// asked (the server would only answer that the name and password are not
// defined).
TEST(Cli, MissingSysdbaPasswordIsOurOwnError)
{
    qunsetenv("TOLVAR_SYSDBA_PASSWORD");
    for (const QStringList &args : { QStringList { QStringLiteral("create"), QStringLiteral("common"),
                                         QStringLiteral("127.0.0.1/1:/srv/x.fdb") },
             QStringList { QStringLiteral("install"), QStringLiteral("--server"),
                 QStringLiteral("127.0.0.1/1"), QStringLiteral("--dir"), QStringLiteral("/srv/t"),
                 QStringLiteral("--admin"), QStringLiteral("JUHT") } }) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("No password for SYSDBA"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("/etc/firebird/3.0/SYSDBA.password")))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("not defined"))) << r.err.toStdString();
    }
}

// Password files: a bare password on the first line, or Debian's
// SYSDBA.password with comments, ISC_USER and a quoted ISC_PASSWORD.
TEST(Secret, BareAndDebianForms)
{
    struct Case {
        QByteArray text;
        const char *user;
        const char *password;
    };
    const Case cases[] = {
        { "salajane\n", "", "salajane" },
        { "salajane", "", "salajane" },
        { "sala jane=1#\r\nsecond line\n", "", "sala jane=1#" },
        { "#algab trellidega\n", "", "#algab trellidega" },
        { "# Password for firebird SYSDBA user\n#\n# dpkg-reconfigure "
          "firebird3.0\n\nISC_USER=sysdba\nISC_PASSWORD=\"e023c8c7\"\n",
            "sysdba", "e023c8c7" },
        { "ISC_PASSWORD='ab\"c d'\n", "", "ab\"c d" },
        { "ISC_PASSWORD=plain\n", "", "plain" },
        { "# c\nISC_PASSWORD=\"a\\\"b\\\\c\"\n", "", "a\"b\\c" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const admin::Secret s = admin::parseSecret(c.text, QStringLiteral("f"));
        EXPECT_EQ(s.user, QString::fromLatin1(c.user));
        EXPECT_EQ(s.password, QString::fromLatin1(c.password));
    }
    struct Bad {
        QByteArray text;
        const char *says;
    };
    const Bad bad[] = {
        { "", "is empty" },
        { "\nsalajane\n", "is empty" },
        { "# only comments\n# here\n", "has no line ISC_PASSWORD" },
        { "ISC_USER=sysdba\n", "has no line ISC_PASSWORD" },
        { "# c\nISC_PASSWORD=\n", "is empty" },
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.text.toStdString());
        try {
            admin::parseSecret(b.text, QStringLiteral("/etc/pw"));
            ADD_FAILURE() << "accepted";
        } catch (const admin::AdminError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(b.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("/etc/pw"))) << e.message().toStdString();
        }
    }
}

// An ini file that holds a password is its owner's alone, from the first
// byte on; the values are read back as written.
TEST(Ini, PrivateFileIsForItsOwnerOnly)
{
    testsupport::TempDir dir;
    const QString ini = dir.filePath(QStringLiteral("tolvarini.ini"));
    EXPECT_TRUE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("UpdatePassword"), QStringLiteral("x=1 ; y") } }, true));
    EXPECT_EQ(QFileInfo(ini).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(admin::readIniValue(ini, QStringLiteral("main"), QStringLiteral("updatepassword")),
        QStringLiteral("x=1 ; y"));
    EXPECT_EQ(admin::readIniValue(ini, QStringLiteral("Main"), QStringLiteral("Other")), QString());
    // An existing file that others could read is closed to them, also when
    // its values are right already.
    ASSERT_TRUE(QFile::setPermissions(
        ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    EXPECT_TRUE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("UpdatePassword"), QStringLiteral("x=1 ; y") } }, true));
    EXPECT_FALSE(QFileInfo(ini).permissions() & QFileDevice::ReadOther);
    EXPECT_FALSE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("UpdatePassword"), QStringLiteral("x=1 ; y") } }, true));
}

} // namespace

// A demo made from older schema scripts lacks what the programs now read: it
// is made again, once.
TEST(DemoSchema, ChangedScriptsMakeTheDemoAgain)
{
    testsupport::TempDir tmp;
    const QString schema = tmp.filePath(QStringLiteral("db"));
    for (const QString &kind :
        { QStringLiteral("common"), QStringLiteral("company"), QStringLiteral("updates") }) {
        QDir().mkpath(schema + QLatin1Char('/') + kind);
        const QDir src(testsupport::schemaDir() + QLatin1Char('/') + kind);
        for (const QString &f : src.entryList({ QStringLiteral("*.sql") }, QDir::Files))
            ASSERT_TRUE(
                QFile::copy(src.filePath(f), schema + QLatin1Char('/') + kind + QLatin1Char('/') + f));
    }
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    const QString ini = tmp.filePath(QStringLiteral("tolvarini.ini"));
    admin::makeDemo(dir, ini, schema);
    EXPECT_FALSE(admin::makeDemo(dir, ini, schema).changed);

    writeAll(schema + QStringLiteral("/common/900_later.sql"),
        "CREATE TABLE LATER_TABLE (X INTEGER);\nGRANT SELECT ON LATER_TABLE TO ROLE ACCOUNTANT;\n");
    const admin::DemoResult r = admin::makeDemo(dir, ini, schema);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.lines.join(QLatin1Char('\n')).contains(QStringLiteral("making them again")));
    auto user = connect(
        dir + QStringLiteral("/tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(selectColumn(*user, QStringLiteral("SELECT COUNT(*) FROM LATER_TABLE")),
        QStringList { QStringLiteral("0") });
    user->Disconnect();
    EXPECT_FALSE(admin::makeDemo(dir, ini, schema).changed);
}
