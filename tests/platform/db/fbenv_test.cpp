// The client's own Firebird setup: the private root and, beside it, the
// embedded engine's private lock folder (design.md, "Database").

#include "dbfixture.h"

#include "platform/db/fbenv.h"
#include "platform/rtl/runtimefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Set by a parent test to have the child make and open a database as well. The child asks only
// whether the variable is set, not for its value.
const char kConnectEnv[] = "TOLVAR_FBENV_CHILD_CONNECT";

// The defaults are what a path that cannot be examined gives: no directory, mode 0.
struct Folder {
    bool isDir = false;
    uint owner = 0;
    uint mode = 0;
};

Folder folderAt(const QString &path)
{
    Folder f;
    struct stat st;
    // lstat does not follow a symbolic link, so a link put in the folder's place is reported as
    // itself and does not count as a directory.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        f.isDir = S_ISDIR(st.st_mode);
        f.owner = uint(st.st_uid);
        // The mask drops the file type but keeps setuid, setgid and sticky beside the permissions,
        // so a comparison with 0700 is exact.
        f.mode = uint(st.st_mode & 07777);
    }
    return f;
}

// What a fresh process of this test program chose: the values of FIREBIRD
// and FIREBIRD_LOCK once its client was loaded, from its output.
struct ChildReport {
    // Stays -1 when the child has not finished within the 60 seconds runChild waits, so a test
    // that asserts 0 stops there.
    int exitCode = -1;
    QString output;
    QString root, lock;
    // Tells an unset FIREBIRD_LOCK from an empty one; both leave lock empty.
    bool lockSet = false;
};

// The folders show in a process's environment once its client is loaded, so each starting
// condition is tried in a process of its own.
ChildReport runChild(const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    // Error output is merged in, so a warning ends up in the text that the tests search, whichever
    // stream it was written to.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same program, narrowed by the filter to one test. Its DISABLED_ prefix
    // keeps that test out of ordinary runs, so the first flag is needed to run it here.
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=DISABLED_ClientFoldersChild.*") });
    ChildReport r;
    if (!child.waitForFinished(60000)) return r;
    r.exitCode = child.exitCode();
    r.output = QString::fromLocal8Bit(child.readAll());
    for (const QString &line : r.output.split(QLatin1Char('\n'))) {
        // The prefix ends with the equals sign, so the FIREBIRD_LOCK line does not match it. 15
        // and 20 are the lengths of the two prefixes, which leaves just the path.
        if (line.startsWith(QLatin1String("CHILD FIREBIRD=")))
            r.root = line.mid(15);
        else if (line.startsWith(QLatin1String("CHILD FIREBIRD_LOCK="))) {
            r.lock = line.mid(20);
            r.lockSet = true;
        }
    }
    return r;
}

// The environment of a process that starts afresh: no Firebird folders
// inherited, the given runtime folder.
QProcessEnvironment freshEnvironment(const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This process may have set both variables itself when it loaded its client; a child that
    // inherited them would not choose afresh.
    env.remove(QStringLiteral("FIREBIRD"));
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return env;
}

} // namespace

// Runs only as the child of the tests below: loads the client (and with
// TOLVAR_FBENV_CHILD_CONNECT makes and opens a database) and says which
// folders it took.
TEST(DISABLED_ClientFoldersChild, Report)
{
    // Loading the client sets the variables, so this comes before they are printed.
    db::master();
    std::cout << "CHILD FIREBIRD=" << qgetenv("FIREBIRD").constData() << std::endl;
    // Printed only when the variable is set; a missing line is how the parent learns that no lock
    // folder was taken.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        std::cout << "CHILD FIREBIRD_LOCK=" << qgetenv("FIREBIRD_LOCK").constData() << std::endl;
    if (qEnvironmentVariableIsSet(kConnectEnv)) {
        dbtest::TempDatabase tdb;
        auto d = tdb.connect();
        EXPECT_TRUE(d->Connected());
    }
}

TEST(ClientFolders, EngineWorksInTheUsersOwnRootAndLockFolder)
{
    // A database is opened first, so the client is loaded and the engine has made its files before
    // the folders are examined.
    dbtest::TempDatabase tdb;
    auto d = tdb.connect();
    const db::ClientFolders folders = db::clientFolders();
    // With values from outside, the path checks below would say nothing about the client's own
    // choice, so the test stops here.
    ASSERT_EQ(qEnvironmentVariable("FIREBIRD"), folders.root) << "FIREBIRD was set from outside the test";
    ASSERT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), folders.lock);

    const QString runtime = rtl::UserRuntimeFolder();
    if (!runtime.isEmpty())
        EXPECT_EQ(folders.root, runtime + QStringLiteral("/tolvar-firebird"));
    else
        EXPECT_EQ(folders.root, QDir::tempPath() + QStringLiteral("/tolvar-firebird-%1").arg(::geteuid()));
    EXPECT_EQ(folders.lock, folders.root + QStringLiteral("-lock"));

    const Folder root = folderAt(folders.root);
    EXPECT_TRUE(root.isDir);
    EXPECT_EQ(root.owner, uint(::geteuid()));
    // 022 picks the write bits of the group and of others: 0755 passes, 0775 does not.
    EXPECT_EQ(root.mode & 022, 0u);
    QFile conf(folders.root + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("ServerMode = SuperClassic"));

    const Folder lock = folderAt(folders.lock);
    EXPECT_TRUE(lock.isDir);
    EXPECT_EQ(lock.owner, uint(::geteuid()));
    // Stricter than for the root, which others may read: here the mode has to be exactly 0700.
    EXPECT_EQ(lock.mode, 0700u);
    // The engine keeps its lock and shared-memory files there.
    EXPECT_FALSE(QDir(folders.lock).entryList(QDir::Files).isEmpty());
}

TEST(ClientFolders, ProcessWithAnotherRuntimeFolderMakesItsOwn)
{
    testsupport::TempDir tmp;
    // Symbolic links in the temporary path are resolved first, so the paths the child reports can
    // be compared as text.
    const QString runtime = QDir(tmp.path()).canonicalPath() + QStringLiteral("/run");
    ASSERT_TRUE(QDir().mkdir(runtime));
    // The mode mkdir gives depends on the umask, so it is set outright.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    QProcessEnvironment env = freshEnvironment(runtime);
    // Has the child open a database too, so the engine must be able to work in the new folders.
    env.insert(QString::fromLatin1(kConnectEnv), QStringLiteral("1"));

    const ChildReport r = runChild(env);
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(r.root, runtime + QStringLiteral("/tolvar-firebird")) << r.output.toStdString();
    EXPECT_EQ(r.lock, runtime + QStringLiteral("/tolvar-firebird-lock")) << r.output.toStdString();
    EXPECT_EQ(folderAt(r.lock).mode, 0700u);
    EXPECT_NE(r.root, db::clientFolders().root);
}

TEST(ClientFolders, ProcessesOfOneUserAgreeOnTheLockFolder)
{
    testsupport::TempDir tmp;
    const QString runtime = QDir(tmp.path()).canonicalPath() + QStringLiteral("/run");
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const ChildReport first = runChild(freshEnvironment(runtime));
    // The second child meets the folders the first one made and must accept them again.
    const ChildReport second = runChild(freshEnvironment(runtime));
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
    // Two unset values would both be empty and compare equal, so the first child must be known to
    // have set one.
    EXPECT_TRUE(first.lockSet);
    EXPECT_EQ(first.lock, second.lock);
    EXPECT_EQ(first.root, second.root);
}

TEST(ClientFolders, LockFolderThatOthersMayEnterIsNotUsed)
{
    testsupport::TempDir tmp;
    const QString runtime = QDir(tmp.path()).canonicalPath() + QStringLiteral("/run");
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const QString lock = runtime + QStringLiteral("/tolvar-firebird-lock");
    ASSERT_TRUE(QDir().mkdir(lock));
    // Made beforehand, so the child meets a folder that exists and has to judge its mode. The
    // runtime folder itself is 0700, which leaves the lock folder as the only thing to refuse.
    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0777), 0);

    const ChildReport r = runChild(freshEnvironment(runtime));
    // Refusing the folder is no failure: the client still loads and the child ends normally, with
    // a message in its output.
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_FALSE(r.lockSet) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("the folder is open to other users")))
        << r.output.toStdString();
}

TEST(ClientFolders, UntrustedRuntimeFolderIsPassedOver)
{
    // A runtime folder that others may write to is not used: the root and
    // the lock folder go where the user's trusted folder or the temporary
    // folder puts them.
    testsupport::TempDir tmp;
    const QString runtime = QDir(tmp.path()).canonicalPath() + QStringLiteral("/run");
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0777), 0);

    const ChildReport r = runChild(freshEnvironment(runtime));
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_FALSE(r.root.startsWith(runtime)) << r.output.toStdString();
    EXPECT_FALSE(r.lock.startsWith(runtime)) << r.output.toStdString();
    // Passing the runtime folder over also means that nothing is created in it along the way.
    EXPECT_FALSE(QFileInfo::exists(runtime + QStringLiteral("/tolvar-firebird")));
}
