/*
 * Sets up what the update tests run in: one Updates database for the suite, and for each test a
 * program folder, an ini file and an update environment. The database and its owner connection
 * live in two file-level pointers that SetUpTestSuite fills and TearDownTestSuite empties, so the
 * row helpers work only between those two calls. SetUp clears FILES, writes the ini and replaces
 * parts of the global environment with hooks that record program starts. TearDown puts the saved
 * environment back.
 */
#include "tests/common/dbcore/updates/updatesfixture.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/versionhistory.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCryptographicHash>
#include <QFile>

namespace updatestest
{

QByteArray programScript(const Version &version, const QByteArray &tag)
{
    // Another tag gives other bytes, and so another digest, for the same version. The script finds
    // its folder through $0, so started.txt lands beside it whatever the working directory is.
    return QByteArrayLiteral("#!/bin/sh\n# ")
        + FileVersionResource(version.major, version.minor, version.release, version.build) + ' ' + tag
        + QByteArrayLiteral("\necho \"$@\" > \"$(dirname \"$0\")/started.txt\"\n");
}

QString sha256(const QByteArray &bytes)
{
    // Lower-case hex, 64 characters for input of any length, empty included.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    file.close();
    // The permissions are replaced, not added to: rewriting an executable file with executable
    // false takes its execute right away.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable) permissions |= QFileDevice::ExeOwner;
    QFile::setPermissions(path, permissions);
}

namespace
{
// Declared before the connection, so at program exit too the connection is destroyed first.
std::unique_ptr<testsupport::FreshDatabases> s_databases;
std::unique_ptr<db::Database> s_owner;
} // namespace

testsupport::FreshDatabases &updateDatabases()
{
    return *s_databases;
}

db::Database &ownerConnection()
{
    return *s_owner;
}

void UpdatesTest::SetUpTestSuite()
{
    s_databases = std::make_unique<testsupport::FreshDatabases>(
        std::initializer_list<testsupport::FreshDatabases::Kind> {
            testsupport::FreshDatabases::Kind::Updates });
    s_owner = s_databases->connect(testsupport::FreshDatabases::Kind::Updates);
}

void UpdatesTest::TearDownTestSuite()
{
    // The connection goes before the database it is open on.
    s_owner.reset();
    s_databases.reset();
}

void addFile(const FileRow &row)
{
    // The row is committed before returning, since other connections see only committed rows.
    db::Transaction t(&ownerConnection());
    db::TransactionScope scope(t);
    db::Query q(&ownerConnection(), &t);
    q.setSQL(QStringLiteral(
        "INSERT INTO FILES (FILE_ID, FILE_NAME, FILE_TITLE, MAJORVERSION, MINORVERSION, RELEASEVERSION,\n"
        "  BUILDVERSION, FILE_BIN, FILE_SHA256)\n"
        "VALUES (:ID, :NAME, :TITLE, :MA, :MI, :RE, :BU, :BIN, :SHA)"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(row.id);
    q.ParamByName(QStringLiteral("NAME")).setAsString(row.name);
    // A null and an empty title both end up as NULL.
    if (row.title.isEmpty())
        q.ParamByName(QStringLiteral("TITLE")).Clear();
    else
        q.ParamByName(QStringLiteral("TITLE")).setAsString(row.title);
    q.ParamByName(QStringLiteral("MA")).setAsInteger(row.version.major);
    q.ParamByName(QStringLiteral("MI")).setAsInteger(row.version.minor);
    q.ParamByName(QStringLiteral("RE")).setAsInteger(row.version.release);
    q.ParamByName(QStringLiteral("BU")).setAsInteger(row.version.build);
    q.ParamByName(QStringLiteral("BIN")).setAsBytes(row.bytes);
    // noDigest wins over a digest given in the row. Otherwise an empty digest becomes the hash of
    // the bytes, and any other text is stored as it stands, so a test can store one that doesn't
    // match the file.
    if (row.noDigest)
        q.ParamByName(QStringLiteral("SHA")).Clear();
    else
        q.ParamByName(QStringLiteral("SHA"))
            .setAsString(row.digest.isEmpty() ? sha256(row.bytes) : row.digest);
    q.ExecSQL();
    scope.commit();
}

void addIniUpdate(
    int fileId, const QString &iniFile, const QString &section, const QString &key, const QString &value)
{
    // The four strings go in through one arg call, so a value that itself contains %5 is not
    // filled in again.
    testsupport::executeSql(ownerConnection(),
        QStringLiteral("INSERT INTO INIUPDATES (FILE_ID, INIFILE_NAME, SECTION_NAME, KEY_NAME, KEY_VALUE) "
                       "VALUES (%1, '%2', '%3', '%4', '%5')")
            .arg(fileId)
            .arg(iniFile, section, key, value));
}

// The order is stored as given, not taken from the order of calls: a test may add change 2 before
// change 1.
void addChange(int fileId, const Version &version, int order, const QString &when, const QString &text)
{
    db::Transaction t(&ownerConnection());
    db::TransactionScope scope(t);
    db::Query q(&ownerConnection(), &t);
    q.setSQL(QStringLiteral(
        "INSERT INTO FILE_CHANGES (FILE_ID, MAJORVERSION, MINORVERSION, RELEASEVERSION, BUILDVERSION,\n"
        "  DISPLAY_ORDER, VERSION_DATETIME, CHANGE_DESCR)\n"
        "VALUES (:ID, :MA, :MI, :RE, :BU, :ORD, :WHEN, :TEXT)"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(fileId);
    q.ParamByName(QStringLiteral("MA")).setAsInteger(version.major);
    q.ParamByName(QStringLiteral("MI")).setAsInteger(version.minor);
    q.ParamByName(QStringLiteral("RE")).setAsInteger(version.release);
    q.ParamByName(QStringLiteral("BU")).setAsInteger(version.build);
    q.ParamByName(QStringLiteral("ORD")).setAsInteger(order);
    // The text is ISO, such as 2024-03-02T09:30:00; without an offset it is read as local time.
    q.ParamByName(QStringLiteral("WHEN")).setAsDateTime(QDateTime::fromString(when, Qt::ISODate));
    q.ParamByName(QStringLiteral("TEXT")).setAsString(text);
    q.ExecSQL();
    scope.commit();
}

// A derived fixture calls this before it adds rows or files of its own, because the rows of FILES
// are deleted here.
void UpdatesTest::SetUp()
{
    // As the programs do at start.
    SetVersionHistoryShower(&ShowVersionHistory);
    testsupport::executeSql(ownerConnection(), QStringLiteral("DELETE FROM FILES"));
    // Set before the first writeIni, so that the settings go to this test's folder.
    SetExeDir(dir.path());
    writeIni(IniKeyMainServer, QStringLiteral("localhost"));
    // Only the folder counts: FinUpdates.fdb beside the common database.
    writeIni(IniKeyMainDatabase, updateDatabases().dir() + QStringLiteral("/tolvar.fdb"));
    writeIni(IniKeyMainCS, QStringLiteral("UTF8"));
    writeIni(IniKeyEncodedDbNames, QStringLiteral("0"));

    // A full copy, taken before the first field changes; the reference below edits the global one.
    m_savedEnvironment = updateEnvironment();
    TUpdateEnvironment &env = updateEnvironment();
    env.ProgramName = QStringLiteral("tvprog");
    env.Arguments = QStringList();
    // The hook reports success without running anything. It captures this fixture, so it must not
    // stay in the global environment after the test.
    env.StartProgram = [this](const QString &program, const QStringList &arguments, QString &) {
        starts.push_back({ program, arguments });
        return true;
    };
    // The embedded engine opens the bare path; a server name would need a server.
    env.DatabaseName = [](const QString &, const QString &path) { return path; };
    env.EncodeDbName = nullptr;

    boxes = std::make_unique<ui::ScriptedScope>();
}

void UpdatesTest::TearDown()
{
    boxes.reset();
    // Also drops the StartProgram hook, which points into this fixture.
    updateEnvironment() = m_savedEnvironment;
    SetExeDir(QString());
}

QString UpdatesTest::programPath(const QString &name) const
{
    return dir.filePath(name);
}

void UpdatesTest::writeIni(const QString &key, const QString &value)
{
    // The file is opened anew for each call, so no ini object is held between a write and the code
    // that reads it.
    TIniFile(GetIniFileName()).WriteString(IniSectionMain, key, value);
}

QString UpdatesTest::readIni(const QString &section, const QString &key)
{
    // A missing key reads as an empty string, the same as a key with an empty value.
    return TIniFile(GetIniFileName()).ReadString(section, key, QString());
}

} // namespace updatestest
