#include "tests/common/dbcore/updates/updatesfixture.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/updatecheck.h"

#include "tolvarversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace updatestest;

namespace
{

const Version V100 { 1, 0, 0, 0 };
const Version V110 { 1, 1, 0, 0 };
const Version V200 { 2, 0, 0, 0 };

using UpdateCheck = UpdatesTest;

// The running program and the updater as they are installed now, and
// newer versions of both in the update database.
struct Installed {
    QByteArray newProgram = programScript(V110, "program");
    QByteArray newUpdater = programScript(V110, "updater");
};

} // namespace

TEST(FileVersions, ReadFromTheFileAndCompared)
{
    testsupport::TempDir dir;
    const QString script = dir.filePath(QStringLiteral("prog"));
    writeFile(script, programScript({ 3, 12, 0, 65535 }), true);
    int a = -1, b = -1, c = -1, d = -1;
    ASSERT_TRUE(GetFileVersion(a, b, c, d, script));
    EXPECT_EQ(QList<int>({ a, b, c, d }), QList<int>({ 3, 12, 0, 65535 }));
    EXPECT_EQ(GetFileVersionText(script), QStringLiteral("3.12.0.65535"));

    // A marker that does not read as four numbers is passed over; the next counts.
    const QString mixed = dir.filePath(QStringLiteral("mixed"));
    // Put together at run time: a whole marker in this program's own bytes
    // would be read as its version.
    const QByteArray marker = QByteArrayLiteral("TolvarFile") + QByteArrayLiteral("Version=");
    writeFile(mixed, marker + "1.2\n" + marker + "x " + marker + "4.3.2.1;", false);
    EXPECT_EQ(GetFileVersionText(mixed), QStringLiteral("4.3.2.1"));

    const QString plain = dir.filePath(QStringLiteral("plain"));
    writeFile(plain, "no version here", false);
    EXPECT_EQ(GetFileVersionText(plain), QString());
    EXPECT_EQ(CompareFileVersion(1, 0, 0, 0, plain), -2);
    EXPECT_EQ(CompareFileVersion(1, 0, 0, 0, dir.filePath(QStringLiteral("missing"))), -2);

    EXPECT_EQ(CompareFileVersion(3, 12, 0, 65535, script), 0);
    EXPECT_EQ(CompareFileVersion(3, 12, 1, 0, script), -1); // the given one is higher
    EXPECT_EQ(CompareFileVersion(3, 11, 9, 9, script), 1); // the file's is higher
    EXPECT_EQ(CompareVersions(1, 0, 0, 0, 0, 9, 9, 9), -1);
    EXPECT_EQ(CompareVersions(1, 0, 0, 1, 1, 0, 0, 2), 1);
}

TEST(FileVersions, EveryProgramCarriesTheSuiteVersion)
{
    // This test program links the update check and so carries the version.
    EXPECT_EQ(
        GetFileVersionText(QCoreApplication::applicationFilePath()), QStringLiteral(TOLVAR_VERSION_TEXT));
    EXPECT_EQ(GetFileVersionText(testsupport::builtFile("TOLVAR_UPDATER_PATH")),
        QStringLiteral(TOLVAR_VERSION_TEXT));
}

TEST(FileVersions, AccessState)
{
    testsupport::TempDir dir;
    EXPECT_EQ(GetFileAccessState(dir.filePath(QStringLiteral("missing"))), 0);
    const QString file = dir.filePath(QStringLiteral("f"));
    writeFile(file, "x", false);
    EXPECT_EQ(GetFileAccessState(file), 0);
    EXPECT_EQ(GetFileAccessState(dir.path()), -2); // a folder is no file to replace
}

TEST_F(UpdateCheck, InstallsTheNewerProgramBesideItAndStartsTheUpdatedUpdater)
{
    Installed db;
    writeFile(programPath(QStringLiteral("tvprog")), programScript(V100, "program"), true);
    writeFile(programPath(UpdaterProgramName), programScript(V100, "updater"), true);
    addFile({ 1, QStringLiteral("TVPROG"), V110, db.newProgram, {}, false, QStringLiteral("Testprogramm") });
    addFile({ 2, UpdaterProgramName, V110, db.newUpdater });
    addIniUpdate(1, QStringLiteral("tolvarini.ini"), QStringLiteral("Uus"), QStringLiteral("Voti"),
        QStringLiteral("väärtus"));
    writeIni(IniKeyMainCS, QStringLiteral("ISO8859_1"));

    EXPECT_TRUE(CheckForUpdates(true, true));

    EXPECT_TRUE((*boxes)->messages().empty()) << (*boxes)->texts().join(QLatin1Char('|')).toStdString();
    // The updater was brought up to date and then started with the
    // program's file name, as a list of arguments.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, programPath(UpdaterProgramName));
    EXPECT_EQ(starts[0].arguments, QStringList { QStringLiteral("tvprog") });
    EXPECT_EQ(testsupport::readAll(programPath(UpdaterProgramName)), db.newUpdater);
    EXPECT_TRUE(QFileInfo(programPath(UpdaterProgramName)).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(programPath(UpdaterProgramName + DownloadSuffix)));
    // The running program stays; its new file waits beside it, checked and
    // executable, for the updater to rename.
    EXPECT_EQ(GetFileVersionText(programPath(QStringLiteral("tvprog"))), QStringLiteral("1.0.0.0"));
    const QString staged = programPath(QStringLiteral("tvprog") + DownloadSuffix);
    EXPECT_EQ(testsupport::readAll(staged), db.newProgram);
    EXPECT_TRUE(QFileInfo(staged).isExecutable());
    // The ini values that come with it, and the character set after an update.
    EXPECT_EQ(readIni(QStringLiteral("Uus"), QStringLiteral("Voti")), QStringLiteral("väärtus"));
    EXPECT_EQ(readIni(IniSectionMain, IniKeyMainCS), QStringLiteral("UTF8"));
    EXPECT_EQ(dmUpdater, nullptr);
}

TEST_F(UpdateCheck, AFileWhoseDigestDoesNotMatchIsRefused)
{
    const QByteArray oldProgram = programScript(V100, "program");
    const QByteArray oldUpdater = programScript(V100, "updater");
    const struct {
        const char *name;
        FileRow program;
        FileRow updater;
        const char *message;
    } cases[] = {
        { "program digest wrong",
            { 1, QStringLiteral("tvprog"), V110, programScript(V110), sha256("something else") },
            { 2, UpdaterProgramName, V110, programScript(V110, "u") },
            "Viga: faili 'tvprog' SHA-256 kontrollsumma ei vasta uuenduste andmebaasis olevale, uuendust ei "
            "paigaldatud!" },
        { "program without digest", { 1, QStringLiteral("tvprog"), V110, programScript(V110), {}, true },
            { 2, UpdaterProgramName, V110, programScript(V110, "u") },
            "Viga: faili 'tvprog' SHA-256 kontrollsumma puudub uuenduste andmebaasist, uuendust ei "
            "paigaldatud!" },
        { "updater digest wrong", { 1, QStringLiteral("tvprog"), V110, programScript(V110) },
            { 2, UpdaterProgramName, V110, programScript(V110, "u"), sha256("tampered") },
            "Viga: faili 'TolvarUpdater' SHA-256 kontrollsumma ei vasta uuenduste andmebaasis olevale, "
            "uuendust "
            "ei paigaldatud!" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::executeSql(ownerConnection(), QStringLiteral("DELETE FROM FILES"));
        (*boxes)->clearShown();
        starts.clear();
        writeFile(programPath(QStringLiteral("tvprog")), oldProgram, true);
        writeFile(programPath(UpdaterProgramName), oldUpdater, true);
        addFile(c.program);
        addFile(c.updater);

        // The program starts as it is.
        EXPECT_FALSE(CheckForUpdates(true, true));

        ASSERT_EQ((*boxes)->messages().size(), 1u) << (*boxes)->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ((*boxes)->messages()[0].title, UpdateCaption);
        EXPECT_EQ((*boxes)->messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(testsupport::readAll(programPath(QStringLiteral("tvprog"))), oldProgram);
        EXPECT_EQ(testsupport::readAll(programPath(UpdaterProgramName)), oldUpdater);
        // Nothing unchecked is left for anyone to run.
        EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("tvprog") + DownloadSuffix)));
        EXPECT_FALSE(QFileInfo::exists(programPath(UpdaterProgramName + DownloadSuffix)));
    }
}

TEST_F(UpdateCheck, AnIniFileOutsideTheProgramFolderIsRefused)
{
    testsupport::TempDir outside;
    const QByteArray data = QByteArrayLiteral("andmed\n");
    addFile({ 7, QStringLiteral("data.txt"), V110, data });
    const QString outsideName
        = QStringLiteral("../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/x.ini");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QStringList refused = { outsideName, outside.filePath(QStringLiteral("abs.ini")),
        QStringLiteral("sub/../../y.ini"), QStringLiteral("..\\z.ini") };
    for (const QString &name : refused)
        addIniUpdate(7, name, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    addIniUpdate(7, QStringLiteral("sub/inside.ini"), QStringLiteral("S"), QStringLiteral("K"),
        QStringLiteral("sees"));

    TdmUpdater updater;
    bool needs = false;
    ASSERT_TRUE(updater.UpdateFile(QStringLiteral("data.txt"), true, &needs, true));
    EXPECT_TRUE(needs); // no such file yet
    EXPECT_TRUE(updater.UpdateFile(QStringLiteral("data.txt"), false, nullptr, true));

    // A plain data file is installed, not executable.
    EXPECT_EQ(testsupport::readAll(programPath(QStringLiteral("data.txt"))), data);
    EXPECT_FALSE(QFileInfo(programPath(QStringLiteral("data.txt"))).isExecutable());
    // Each refused row says so and the next one goes on.
    QStringList expected;
    for (const QString &name : refused)
        expected << QStringLiteral("Viga: ini-fail '%1' ei asu programmi kataloogis, muudatust ei tehtud!")
                        .arg(name);
    EXPECT_EQ((*boxes)->texts(), expected);
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path()).absolutePath() + QStringLiteral("/y.ini")));
    EXPECT_EQ(TIniFile(programPath(QStringLiteral("sub/inside.ini")))
                  .ReadString(QStringLiteral("S"), QStringLiteral("K"), {}),
        QStringLiteral("sees"));
}

TEST_F(UpdateCheck, SwitchesAndTheSettingSkipTheCheck)
{
    writeFile(programPath(QStringLiteral("tvprog")), programScript(V100), true);
    writeFile(programPath(UpdaterProgramName), programScript(V100, "u"), true);
    addFile({ 1, QStringLiteral("tvprog"), V110, programScript(V110) });
    addFile({ 2, UpdaterProgramName, V110, programScript(V110, "u") });

    const struct {
        const char *name;
        QStringList arguments;
        const char *checkUpdates;
    } cases[] = {
        { "update_err", { QStringLiteral("update_err") }, "1" },
        { "update_done, no history", { QStringLiteral("x"), QStringLiteral("UPDATE_DONE") }, "1" },
        { "CheckUpdates 0", {}, "0" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        updateEnvironment().Arguments = c.arguments;
        writeIni(IniKeyCheckUpdates, QString::fromLatin1(c.checkUpdates));
        EXPECT_FALSE(CheckForUpdates(true, true));
        EXPECT_TRUE(starts.empty());
        EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("tvprog") + DownloadSuffix)));
        EXPECT_EQ(GetFileVersionText(programPath(UpdaterProgramName)), QStringLiteral("1.0.0.0"));
    }
    // The history after update_done has nothing for this version: nothing is shown.
    EXPECT_TRUE((*boxes)->shown().empty());
}

TEST_F(UpdateCheck, WhatCountsAsNeedingAnUpdate)
{
    addFile({ 1, QStringLiteral("tvprog"), V110, programScript(V110) });
    const struct {
        const char *name;
        QByteArray local; // empty: no local file
        bool needs;
    } cases[] = {
        { "equal", programScript(V110), false },
        { "older on disk", programScript(V100), true },
        { "newer on disk", programScript(V200), true },
        { "no version on disk", "#!/bin/sh\n", true },
        { "missing", {}, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(programPath(QStringLiteral("tvprog")));
        if (!c.local.isEmpty()) writeFile(programPath(QStringLiteral("tvprog")), c.local, true);
        EXPECT_EQ(NeedsUpdate(QStringLiteral("tvprog"), true), c.needs);
        delete dmUpdater;
    }
    EXPECT_FALSE(NeedsUpdate(QStringLiteral("no-row"), true));
    delete dmUpdater;

    // An equal version starts the program with nothing done.
    writeFile(programPath(QStringLiteral("tvprog")), programScript(V110), true);
    EXPECT_FALSE(CheckForUpdates(true, true));
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("tvprog") + DownloadSuffix)));
    EXPECT_TRUE((*boxes)->shown().empty());
}

TEST_F(UpdateCheck, ReplacesAReadOnlyFileAndAsksBeforeStartingWithoutUpdate)
{
    const QByteArray newer = programScript(V110, "tool");
    writeFile(programPath(QStringLiteral("tool")), programScript(V100, "tool"), true);
    QFile::setPermissions(
        programPath(QStringLiteral("tool")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    addFile({ 3, QStringLiteral("tool"), V110, newer });

    EXPECT_TRUE(
        UpdateAndRun(QStringLiteral("tool"), { QStringLiteral(" a "), QStringLiteral("b c") }, false));
    EXPECT_EQ(testsupport::readAll(programPath(QStringLiteral("tool"))), newer);
    EXPECT_TRUE(QFileInfo(programPath(QStringLiteral("tool"))).isExecutable());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments, (QStringList { QStringLiteral("a"), QStringLiteral("b c") }));

    // A failed update of another program asks; No starts nothing.
    testsupport::executeSql(ownerConnection(),
        QStringLiteral("UPDATE FILES SET MAJORVERSION = 2, FILE_SHA256 = '%1' WHERE FILE_ID = 3")
            .arg(sha256("x")));
    (*boxes)->answer(ui::mrOk).answer(ui::mrNo);
    EXPECT_FALSE(UpdateAndRun(QStringLiteral("tool"), {}, false));
    ASSERT_EQ((*boxes)->messages().size(), 2u);
    EXPECT_EQ((*boxes)->messages()[1].text,
        QStringLiteral("Versiooniuuendus ei õnnestunud.\nKäivitame programmi ilma uuendamata?"));
    EXPECT_EQ((*boxes)->messages()[1].defaultButton, ui::mbNo);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(testsupport::readAll(programPath(QStringLiteral("tool"))), newer);
}

TEST_F(UpdateCheck, NoConnectionSettingsShowTheErrorAndTheProgramStarts)
{
    writeIni(IniKeyMainServer, QString());
    EXPECT_FALSE(CheckForUpdates(true, true));
    ASSERT_FALSE((*boxes)->messages().empty());
    EXPECT_EQ(
        (*boxes)->messages()[0].text, QStringLiteral("Viga: fail 'tolvarini.ini' puudub või on tühi !"));
    EXPECT_EQ((*boxes)->messages()[0].title, UpdateCaption);
    EXPECT_TRUE(starts.empty());
}

TEST_F(UpdateCheck, TheUpdateUserAndPasswordAreSettings)
{
    TdmUpdater updater;
    ASSERT_TRUE(updater.ConnectUpdateDb());
    EXPECT_EQ(updater.IBDatabase1.param(QStringLiteral("user_name")), QStringLiteral("VERSIONUPDATER"));
    EXPECT_EQ(updater.IBDatabase1.param(QStringLiteral("password")), QString());
    EXPECT_EQ(updater.IBDatabase1.currentUser().trimmed(), QStringLiteral("VERSIONUPDATER"));
    updater.IBDatabase1.Disconnect();

    writeIni(IniKeyUpdateUser, QStringLiteral("UPDREADER"));
    writeIni(IniKeyUpdatePassword, QStringLiteral("salajane"));
    ASSERT_TRUE(updater.ConnectUpdateDb());
    EXPECT_EQ(updater.IBDatabase1.param(QStringLiteral("user_name")), QStringLiteral("UPDREADER"));
    EXPECT_EQ(updater.IBDatabase1.param(QStringLiteral("password")), QStringLiteral("salajane"));
    // Only VERSIONUPDATER may read the update database: the check fails
    // quietly and the program starts.
    addFile({ 1, QStringLiteral("tvprog"), V110, programScript(V110) });
    EXPECT_FALSE(NeedsUpdate(QStringLiteral("tvprog"), false));
    EXPECT_TRUE((*boxes)->messages().empty());
}

TEST_F(UpdateCheck, TheUpdateDatabaseLiesBesideTheCommonOneBehindTheRedirector)
{
    QStringList encoded;
    updateEnvironment().EncodeDbName = [&](const QString &path, const QString &server) {
        encoded << server + QLatin1Char('|') + path;
        return path;
    };
    writeIni(IniKeyEncodedDbNames, QStringLiteral("1"));
    writeIni(IniKeyMainServer, QStringLiteral("dbhost/3051"));
    TdmUpdater updater;
    ASSERT_TRUE(updater.ConnectUpdateDb());
    EXPECT_EQ(encoded,
        QStringList {
            QStringLiteral("dbhost/3051|") + updateDatabases().dir() + QStringLiteral("/FinUpdates.fdb") });

    // A server path written the Windows way keeps its separators.
    updater.IBDatabase1.Disconnect();
    encoded.clear();
    writeIni(IniKeyMainDatabase, QStringLiteral("D:\\andmed\\tolvar.fdb"));
    updateEnvironment().DatabaseName = [](const QString &, const QString &) { return QString(); };
    EXPECT_ANY_THROW(updater.ConnectUpdateDb());
    EXPECT_EQ(encoded, QStringList { QStringLiteral("dbhost/3051|D:\\andmed\\FinUpdates.fdb") });
}

TEST_F(UpdateCheck, AnUpdateDatabaseWithoutDigestsReportsEachFileAndInstallsNothing)
{
    // An update database made before FILES had its digest column.
    testsupport::FreshDatabases old({ testsupport::FreshDatabases::Kind::Updates });
    {
        auto owner = old.connect(testsupport::FreshDatabases::Kind::Updates);
        testsupport::executeSql(*owner, QStringLiteral("ALTER TABLE FILES DROP CONSTRAINT CHK_FILES_SHA256"));
        testsupport::executeSql(*owner, QStringLiteral("ALTER TABLE FILES DROP FILE_SHA256"));
        const struct {
            int id;
            const char *name;
            QByteArray bytes;
        } rows[] = { { 1, "tvprog", programScript(V110, "program") },
            { 2, "TolvarUpdater", programScript(V110, "updater") }, { 3, "data.txt", "andmed\n" } };
        for (const auto &row : rows) {
            db::Transaction t(owner.get());
            db::TransactionScope scope(t);
            db::Query q(owner.get(), &t);
            q.setSQL(QStringLiteral("INSERT INTO FILES (FILE_ID, FILE_NAME, MAJORVERSION, MINORVERSION, "
                                    "RELEASEVERSION, BUILDVERSION, FILE_BIN)\n"
                                    "VALUES (:ID, :NAME, 1, 1, 0, 0, :BIN)"));
            q.ParamByName(QStringLiteral("ID")).setAsInteger(row.id);
            q.ParamByName(QStringLiteral("NAME")).setAsString(QString::fromLatin1(row.name));
            q.ParamByName(QStringLiteral("BIN")).setAsBytes(row.bytes);
            q.ExecSQL();
            scope.commit();
        }
        testsupport::executeSql(*owner,
            QStringLiteral(
                "INSERT INTO INIUPDATES (FILE_ID, INIFILE_NAME, SECTION_NAME, KEY_NAME, KEY_VALUE) "
                "VALUES (3, 'tolvarini.ini', 'Uus', 'Voti', 'v')"));
    }
    writeIni(IniKeyMainDatabase, old.dir() + QStringLiteral("/tolvar.fdb"));
    const QByteArray oldProgram = programScript(V100, "program");
    const QByteArray oldUpdater = programScript(V100, "updater");
    writeFile(programPath(QStringLiteral("tvprog")), oldProgram, true);
    writeFile(programPath(UpdaterProgramName), oldUpdater, true);

    // The check itself goes through ...
    EXPECT_TRUE(NeedsUpdate(QStringLiteral("tvprog"), true));
    delete dmUpdater;
    EXPECT_TRUE((*boxes)->shown().empty()) << (*boxes)->texts().join(QLatin1Char('|')).toStdString();

    // ... and the program starts as it is, after the missing digest is said.
    EXPECT_FALSE(CheckForUpdates(true, true));
    EXPECT_EQ((*boxes)->texts(),
        QStringList { QStringLiteral("Viga: faili 'tvprog' SHA-256 kontrollsumma puudub uuenduste "
                                     "andmebaasist, uuendust ei paigaldatud!") });
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(testsupport::readAll(programPath(QStringLiteral("tvprog"))), oldProgram);
    EXPECT_EQ(testsupport::readAll(programPath(UpdaterProgramName)), oldUpdater);
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("tvprog") + DownloadSuffix)));

    // Any other file alike: not installed, and its ini values not applied.
    (*boxes)->clearShown();
    TdmUpdater updater;
    EXPECT_FALSE(updater.UpdateFile(QStringLiteral("data.txt"), false, nullptr, true));
    EXPECT_EQ((*boxes)->texts(),
        QStringList { QStringLiteral("Viga: faili 'data.txt' SHA-256 kontrollsumma puudub uuenduste "
                                     "andmebaasist, uuendust ei paigaldatud!") });
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("data.txt"))));
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("data.txt") + DownloadSuffix)));
    EXPECT_EQ(readIni(QStringLiteral("Uus"), QStringLiteral("Voti")), QString());
    updater.IBDatabase1.Disconnect();
}

TEST_F(UpdateCheck, IniValuesGoOnlyIntoIniFiles)
{
    const QByteArray program = programScript(V100, "tool");
    writeFile(programPath(QStringLiteral("tool")), program, true);
    writeFile(programPath(QStringLiteral("seaded.conf")), "[S]\nK=vana\n", false);
    addFile({ 8, QStringLiteral("data.txt"), V110, QByteArrayLiteral("andmed\n") });
    const QStringList refused = { QStringLiteral("tool"), QStringLiteral("seaded.conf"),
        QStringLiteral("tolvarini.ini.sh"), QStringLiteral("data.txt"), QStringLiteral("sub/") };
    addIniUpdate(8, QStringLiteral("tolvarini.ini"), QStringLiteral("S"), QStringLiteral("K"),
        QStringLiteral("esimene"));
    for (const QString &name : refused)
        addIniUpdate(8, name, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    addIniUpdate(
        8, QStringLiteral("Muu.INI"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("suur"));

    TdmUpdater updater;
    EXPECT_TRUE(updater.UpdateFile(QStringLiteral("data.txt"), false, nullptr, true));

    // Each refused row says so; the rows around them are applied.
    QStringList expected;
    for (const QString &name : refused)
        expected << QStringLiteral("Viga: fail '%1' ei ole ini-fail (*.ini), muudatust ei tehtud!").arg(name);
    EXPECT_EQ((*boxes)->texts(), expected);
    EXPECT_EQ(readIni(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("esimene"));
    EXPECT_EQ(TIniFile(programPath(QStringLiteral("Muu.INI")))
                  .ReadString(QStringLiteral("S"), QStringLiteral("K"), {}),
        QStringLiteral("suur"));
    EXPECT_EQ(testsupport::readAll(programPath(QStringLiteral("tool"))), program);
    EXPECT_EQ(
        testsupport::readAll(programPath(QStringLiteral("seaded.conf"))), QByteArrayLiteral("[S]\nK=vana\n"));
    EXPECT_EQ(testsupport::readAll(programPath(QStringLiteral("data.txt"))), QByteArrayLiteral("andmed\n"));
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("tolvarini.ini.sh"))));
}
