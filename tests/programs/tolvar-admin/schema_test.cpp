// Building databases from the scripts: company and update databases, the
// update database's history procedure, script order and failures.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using admin::DatabaseKind;
using testsupport::executeSql;
using testsupport::selectColumn;
using testsupport::selectRows;

namespace
{

// Builds databases with admin::createDatabase, from small script folders written by the test or
// from the project's schema, and then checks them over connections of their own. The first tests
// cover script order, a failing script, an existing target file and a missing schema folder. The
// later ones sign in as different users and roles to check rights, the history procedure of the
// updates database and generated keys. The UpdatesDb tests share one filled database, so what a
// test changes there would be seen by the others.
void writeFile(const QString &path, const QByteArray &text)
{
    // QFile::open does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The local QFile flushes and closes on leaving the function, so the text is on disk when the
    // caller goes on.
    f.write(text);
}

// A schema folder of the test's own.
QString makeSchema(const testsupport::TempDir &dir, const QList<QPair<QString, QByteArray>> &commonScripts)
{
    const QString root = dir.filePath(QStringLiteral("db"));
    // All three kinds get a folder, but only common gets scripts; company and updates stay empty.
    for (const char *kind : { "common", "company", "updates" })
        QDir().mkpath(root + QLatin1Char('/') + QString::fromLatin1(kind));
    for (const auto &[name, text] : commonScripts)
        writeFile(root + QStringLiteral("/common/") + name, text);
    return root;
}

TEST(Schema, ScriptsRunInFileNameOrder)
{
    testsupport::TempDir dir;
    // Each script needs the one before it.
    const QString schema = makeSchema(dir,
        {
            { QStringLiteral("020_b.sql"), "INSERT INTO T (N) VALUES (1);\nCOMMIT;\n" },
            { QStringLiteral("010_a.sql"), "CREATE TABLE T (N INTEGER);\n" },
            { QStringLiteral("100_c.sql"),
                "SET TERM ^ ;\nCREATE PROCEDURE P RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM T INTO "
                ":N; SUSPEND; END^\nSET TERM ; ^\n" },
            { QStringLiteral("README"), "not a script" },
        });
    // The scripts are handed over with 020 before 010 and with a README among them, so the
    // expected list shows both the sorting and the choice of .sql files.
    const QStringList scripts = admin::schemaScripts(schema, DatabaseKind::Common);
    QStringList names;
    for (const QString &s : scripts)
        names << QFileInfo(s).fileName();
    EXPECT_EQ(names,
        QStringList(
            { QStringLiteral("010_a.sql"), QStringLiteral("020_b.sql"), QStringLiteral("100_c.sql") }));

    const QString path = dir.filePath(QStringLiteral("x.fdb"));
    admin::createDatabase(DatabaseKind::Common, path, admin::Login(), schema);
    db::Database conn;
    admin::setupConnection(conn, path, admin::Login());
    conn.Connect();
    // P counts the rows of T, and 020_b.sql inserted one, so the answer is 1. It also shows that
    // SET TERM was followed: the semicolons inside the procedure's body did not end the statement.
    EXPECT_EQ(selectColumn(conn, QStringLiteral("SELECT N FROM P")), QStringList { QStringLiteral("1") });
    EXPECT_EQ(selectColumn(conn, QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")),
        QStringList { QStringLiteral("UTF8") });
}

// The second script creates T again, so it fails after the first has already run. The error must
// reach the caller as a DbError, and the half-built file must be gone afterwards.
TEST(Schema, FailingScriptLeavesNoDatabase)
{
    testsupport::TempDir dir;
    const QString schema = makeSchema(dir,
        {
            { QStringLiteral("010_a.sql"), "CREATE TABLE T (N INTEGER);\n" },
            { QStringLiteral("020_b.sql"), "CREATE TABLE T (N INTEGER);\n" },
        });
    const QString path = dir.filePath(QStringLiteral("x.fdb"));
    EXPECT_THROW(admin::createDatabase(DatabaseKind::Common, path, admin::Login(), schema), db::DbError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The project's own schema folder is passed, so the file in the way is the reason for the refusal.
// Reading it back shows that it was left as it was, not emptied or replaced before the error.
TEST(Schema, RefusesToOverwriteAnExistingFile)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("x.fdb"));
    writeFile(path, "keep me");
    EXPECT_THROW(admin::createDatabase(DatabaseKind::Company, path, admin::Login(), testsupport::schemaDir()),
        admin::AdminError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

TEST(Schema, MissingSchemaFolderIsAnError)
{
    testsupport::TempDir dir;
    // The temporary folder exists but is empty, so being a folder is not enough to count as a
    // schema.
    EXPECT_FALSE(admin::isSchemaDir(dir.path()));
    EXPECT_THROW(admin::createDatabase(
                     DatabaseKind::Common, dir.filePath(QStringLiteral("x.fdb")), admin::Login(), dir.path()),
        admin::AdminError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.fdb"))));
    EXPECT_TRUE(admin::isSchemaDir(admin::findSchemaDir()));
}

TEST(CompanyDb, ChartIsUsableUnderTheCompanyRoles)
{
    testsupport::FreshDatabases dbs({ DatabaseKind::Company });
    const QString path = dbs.path(DatabaseKind::Company);
    admin::grantRoles(path, admin::Login(), QStringLiteral("KATI"), { QStringLiteral("ACCOUNTANT") });
    auto kati = dbs.connect(DatabaseKind::Company, QStringLiteral("KATI"), QStringLiteral("ACCOUNTANT"));
    executeSql(
        *kati, QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')"));
    EXPECT_EQ(
        selectColumn(*kati, QStringLiteral("SELECT KONTO_NIMI FROM KONTOPLAAN WHERE KONTO_NR = '1000'")),
        QStringList { QStringLiteral("Kassa") });
    // The same user signs in again without naming the role. The right to the chart comes with the
    // role, not with the user, so even reading is refused.
    auto norole = dbs.connect(DatabaseKind::Company, QStringLiteral("KATI"));
    EXPECT_THROW(selectRows(*norole, QStringLiteral("SELECT * FROM KONTOPLAAN")), db::DbError);
}

// Fills the suite's one updates database with two files and their change history, which the tests
// then query. The tests expect exactly these rows, so a new row for file 1 changes the expected
// histories.
class UpdatesDb : public testsupport::DatabaseSuite
{
public:
    static void SetUpTestSuite()
    {
        // The base's set-up goes first, since the rows below are inserted through databases().
        DatabaseSuite::SetUpTestSuite();
        auto c = databases().connect(DatabaseKind::Updates);
        for (const char *sql : {
                 "INSERT INTO FILES (FILE_ID, FILE_NAME, FILE_TITLE, MAJORVERSION, MINORVERSION, "
                 "RELEASEVERSION, BUILDVERSION) "
                 "VALUES (1, 'Rastel', 'Finants', 2, 1, 0, 7)",
                 "INSERT INTO FILES (FILE_ID, FILE_NAME) VALUES (2, 'norvic')",
                 "INSERT INTO INIUPDATES (FILE_ID, INIFILE_NAME, SECTION_NAME, KEY_NAME, KEY_VALUE) VALUES "
                 "(1, 'tolvarini.ini', 'Main', 'CheckUpdates', '1')",
                 "INSERT INTO FILE_CHANGES VALUES (1, 1, 9, 0, 3, 1, '2023-05-01 09:00', 'Vana muudatus')",
                 "INSERT INTO FILE_CHANGES VALUES (1, 2, 1, 0, 7, 2, '2024-03-01 10:00', 'Teine')",
                 "INSERT INTO FILE_CHANGES VALUES (1, 2, 1, 0, 7, 1, '2024-03-01 10:00', 'Esimene')",
                 "INSERT INTO FILE_CHANGES VALUES (1, 2, 0, 5, 0, 1, '2024-01-01 10:00', 'Vahepealne')",
                 "INSERT INTO FILE_CHANGES VALUES (2, 2, 1, 0, 7, 1, '2024-03-01 10:00', 'Teise programmi "
                 "oma')",
             })
            executeSql(*c, QString::fromLatin1(sql));
    }

protected:
    // "version text: description" of each row, in the procedure's order.
    QStringList changes(const QString &file, int a, int b, int c, int d)
    {
        // Signing in as VERSIONUPDATER makes every test that calls this also check that the user
        // may run the procedure.
        auto conn = databases().connect(DatabaseKind::Updates, QStringLiteral("VERSIONUPDATER"));
        QStringList out;
        // The file name is put between the quotes as it is, so it must not contain a quote itself.
        const auto rows = selectRows(*conn,
            QStringLiteral("SELECT MAJORVERSION, MINORVERSION, RELEASEVERSION, BUILDVERSION, "
                           "VERSION_DATETIME, CHANGE_DESCR, DISPLAY_ORDER, FILE_ID "
                           "FROM PUBLIC_CHANGES('%1', %2, %3, %4, %5)")
                .arg(file)
                .arg(a)
                .arg(b)
                .arg(c)
                .arg(d));
        for (const QVariantList &r : rows) {
            EXPECT_TRUE(r[4].isValid());
            // Each row must belong to file 1, so this helper suits only that file's history or an
            // empty one. EXPECT is used because the ASSERT macros need a function that returns
            // void.
            EXPECT_EQ(r[7].toInt(), 1);
            out << QStringLiteral("%1.%2.%3.%4 %5")
                       .arg(r[0].toInt())
                       .arg(r[1].toInt())
                       .arg(r[2].toInt())
                       .arg(r[3].toInt())
                       .arg(r[5].toString());
        }
        return out;
    }
};

TEST_F(UpdatesDb, WholeHistoryNewestVersionFirstInDisplayOrder)
{
    EXPECT_EQ(changes(QStringLiteral("RASTEL"), 0, 0, 0, 0),
        QStringList({ QStringLiteral("2.1.0.7 Esimene"), QStringLiteral("2.1.0.7 Teine"),
            QStringLiteral("2.0.5.0 Vahepealne"), QStringLiteral("1.9.0.3 Vana muudatus") }));
}

TEST_F(UpdatesDb, OneVersionGivesOnlyItsChanges)
{
    EXPECT_EQ(changes(QStringLiteral("RASTEL"), 2, 1, 0, 7),
        QStringList({ QStringLiteral("2.1.0.7 Esimene"), QStringLiteral("2.1.0.7 Teine") }));
    // No change is stored for build 8, and the changes of build 7 are not given in its place.
    EXPECT_TRUE(changes(QStringLiteral("RASTEL"), 2, 1, 0, 8).isEmpty());
    EXPECT_TRUE(changes(QStringLiteral("RASTEL"), 0, 0, 0, 7).isEmpty());
}

TEST_F(UpdatesDb, FileNameIgnoresCaseAndUnknownFilesHaveNoHistory)
{
    EXPECT_EQ(
        changes(QStringLiteral("rastel"), 2, 0, 5, 0), QStringList { QStringLiteral("2.0.5.0 Vahepealne") });
    // A name that is not in FILES gives an empty result, not an error.
    EXPECT_TRUE(changes(QStringLiteral("SINDOR"), 0, 0, 0, 0).isEmpty());
}

TEST_F(UpdatesDb, UpdaterUserReadsFilesAndIniValuesOnly)
{
    auto conn = databases().connect(DatabaseKind::Updates, QStringLiteral("VERSIONUPDATER"));
    // The two binary columns are selected to show that the user may read them; their values are
    // not checked.
    auto rows = selectRows(*conn,
        QStringLiteral("SELECT FILE_ID, FILE_NAME, FILE_TITLE, MAJORVERSION, MINORVERSION, RELEASEVERSION, "
                       "BUILDVERSION, FILE_BIN, FILE_BIN_GZIP "
                       "FROM FILES WHERE UPPER(FILE_NAME) = 'RASTEL'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Finants"));
    EXPECT_EQ(rows[0][6].toInt(), 7);
    EXPECT_EQ(selectColumn(*conn, QStringLiteral("SELECT KEY_VALUE FROM INIUPDATES WHERE FILE_ID = 1")),
        QStringList { QStringLiteral("1") });
    // Reading is allowed but deleting is not, and a user other than the updater may not even read.
    EXPECT_THROW(executeSql(*conn, QStringLiteral("DELETE FROM FILES")), db::DbError);
    auto other = databases().connect(DatabaseKind::Updates, QStringLiteral("KEEGI"));
    EXPECT_THROW(selectRows(*other, QStringLiteral("SELECT * FROM FILES")), db::DbError);
}

// 'RASTEL ' differs from the stored 'Rastel' in case and by a trailing space and is still refused.
// FILE_ID 3 is free, so the name is what collides.
TEST_F(UpdatesDb, OneRowPerFileName)
{
    auto c = databases().connect(DatabaseKind::Updates);
    EXPECT_THROW(
        executeSql(*c, QStringLiteral("INSERT INTO FILES (FILE_ID, FILE_NAME) VALUES (3, 'RASTEL ')")),
        db::DbError);
}

} // namespace

// Rows that the programs insert without a key get one from the generator.
TEST(CompanyDb, KeylessInsertsGetTheirKeys)
{
    testsupport::FreshDatabases dbs({ DatabaseKind::Common, DatabaseKind::Company });
    auto company = dbs.connect(DatabaseKind::Company);
    executeSql(*company,
        QStringLiteral("INSERT INTO RES_KORRAS_KUNI (KORRAS_KUNI, RES_OPT) VALUES ('2024-06-30', 2)"));
    executeSql(*company,
        QStringLiteral("INSERT INTO RES_KORRAS_KUNI (KORRAS_KUNI, RES_OPT) VALUES ('2024-09-30', 2)"));
    // The row with the highest key must be the one inserted last, so keys were given and they
    // rise. Had both stayed null, MAX would be null and no row would be found.
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral("SELECT KORRAS_KUNI FROM RES_KORRAS_KUNI WHERE RES_KORRAS_KUNI_ID = "
                                 "(SELECT MAX(RES_KORRAS_KUNI_ID) FROM RES_KORRAS_KUNI)")),
        QStringList { QStringLiteral("2024-09-30") });
    // PANGAD stands in both databases, so each is tried on its own.
    for (DatabaseKind kind : { DatabaseKind::Common, DatabaseKind::Company }) {
        auto conn = dbs.connect(kind);
        executeSql(
            *conn, QStringLiteral("INSERT INTO PANGAD (PANGA_NIMI, RIIGI_KOOD) VALUES ('Pank', 'EE')"));
        // A null key is not greater than 0, so a row left without one would make the count 0.
        EXPECT_EQ(selectColumn(*conn, QStringLiteral("SELECT COUNT(*) FROM PANGAD WHERE PANK_ID > 0")),
            QStringList { QStringLiteral("1") });
    }
}
