// The check of a private runtime folder: its owner, its parent's and its
// ancestors' owners, links, and who may write there.

#include "platform/rtl/runtimefolder.h"

#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using rtl::FolderFacts;

namespace
{

// The decision works on plain facts, so these users need not exist on the machine. The ids only
// have to differ from each other and from 0, root.
constexpr uint kMe = 1000;
constexpr uint kOther = 1001;

// The mode may carry the sticky bit as well as the permissions, as in 01777.
FolderFacts dir(uint owner, uint mode)
{
    FolderFacts f;
    f.exists = true;
    f.isDir = true;
    f.owner = owner;
    f.mode = mode;
    return f;
}

// Linux reports mode 0777 for any symbolic link, so the bits say nothing about who can change it.
// isDir is not set, as the facts describe the link and not its target.
FolderFacts link(uint owner)
{
    FolderFacts f;
    f.exists = true;
    f.isSymLink = true;
    f.owner = owner;
    f.mode = 0777;
    return f;
}

const FolderFacts kRootFs = dir(0, 0755); // "/"

// One folder with the chain above it, and the answer expected when user kMe asks.
struct DecisionCase {
    const char *name;
    FolderFacts folder;
    QList<FolderFacts> ancestors; // parent first, "/" last
    bool trusted;
};

} // namespace

TEST(RuntimeFolderDecision, TableOfCases)
{
    // The folder must belong to the user, and each folder above it to him or to root. Write
    // permission for group or others refuses a folder: 0770 & 0022 leaves 0020, while 0755 & 0022
    // leaves nothing. A sticky parent is the exception, since there other users cannot rename or
    // remove an entry that is not theirs.
    const DecisionCase cases[] = {
        { "own folder, own parent", dir(kMe, 0700), { dir(kMe, 0755), kRootFs }, true },
        { "own folder, parent of root (as /run/user)", dir(kMe, 0700),
            { dir(0, 0755), dir(0, 0755), kRootFs }, true },
        { "own folder, foreign parent", dir(kMe, 0700), { dir(kOther, 0755), kRootFs }, false },
        { "own folder, foreign grandparent", dir(kMe, 0700), { dir(kMe, 0755), dir(kOther, 0755), kRootFs },
            false },
        { "foreign folder, parent of root", dir(kOther, 0700), { dir(0, 0755), kRootFs }, false },
        { "foreign folder, own parent", dir(kOther, 0700), { dir(kMe, 0755), kRootFs }, false },
        { "a link to an own folder", link(kMe), { dir(kMe, 0755), kRootFs }, false },
        { "own folder that the group may write to", dir(kMe, 0770), { dir(kMe, 0755), kRootFs }, false },
        { "own folder that everybody may write to", dir(kMe, 0777), { dir(kMe, 0755), kRootFs }, false },
        { "own folder that others may read", dir(kMe, 0755), { dir(kMe, 0755), kRootFs }, true },
        { "parent that everybody may write to", dir(kMe, 0700), { dir(0, 0777), kRootFs }, false },
        { "sticky parent that everybody may write to (/tmp)", dir(kMe, 0700), { dir(0, 01777), kRootFs },
            true },
        { "a link among the folders above", dir(kMe, 0700), { link(0), kRootFs }, false },
        { "missing folder", FolderFacts(), { dir(kMe, 0755), kRootFs }, false },
        { "a file, not a folder",
            [] {
                // Owner and mode would pass, so only the cleared isDir can cause the refusal.
                FolderFacts f = dir(kMe, 0600);
                f.isDir = false;
                return f;
            }(),
            { dir(kMe, 0755), kRootFs }, false },
        { "no folders above", dir(kMe, 0700), {}, false },
    };
    for (const DecisionCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtl::IsTrustedRuntimeFolder(c.folder, c.ancestors, kMe), c.trusted);
    }
    // Root is trusted above every user, and root's own folders are checked
    // against root.
    EXPECT_TRUE(rtl::IsTrustedRuntimeFolder(dir(0, 0700), { dir(0, 0755), kRootFs }, 0));
    // Root could write to this folder, but the question is who owns it.
    EXPECT_FALSE(rtl::IsTrustedRuntimeFolder(dir(kMe, 0700), { dir(0, 0755), kRootFs }, 0));
}

namespace
{

// A folder tree of the test's own: <base>/parent/runtime (0700).
class RuntimeFolderOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The function answers with a resolved path, so the expected paths must have no links in
        // them either, even where the temporary folder is reached through one.
        base = QDir(tmp.path()).canonicalPath();
        parent = base + QStringLiteral("/parent");
        runtime = parent + QStringLiteral("/runtime");
        ASSERT_TRUE(QDir().mkpath(runtime));
        // mkpath leaves the modes to the umask; with 002 the folders would be 0775, writable by
        // the group, and be refused.
        ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        // The test's own temporary folder must be a sound place itself.
        ASSERT_EQ(rtl::TrustedRuntimeFolder(runtime), runtime)
            << "the temporary folder " << base.toStdString() << " is not a trusted place";
    }

    static uint me() { return uint(::geteuid()); }

    testsupport::TempDir tmp;
    QString base, parent, runtime;
};

} // namespace

TEST_F(RuntimeFolderOnDisk, OwnFolderInOwnParent)
{
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, me()), runtime);
    // A slash at the end is accepted, and the answer comes without it.
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime + QStringLiteral("/"), me()), runtime);
}

TEST_F(RuntimeFolderOnDisk, FolderOfAnotherUser)
{
    // Seen by another user, the folder and its parent are a stranger's.
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, me() + 1), QString());
}

TEST_F(RuntimeFolderOnDisk, LinkToTheFolder)
{
    // The target would pass by itself, so the refusal comes from the last part of the path being a
    // link.
    const QString alias = parent + QStringLiteral("/alias");
    ASSERT_TRUE(QFile::link(runtime, alias));
    EXPECT_EQ(rtl::TrustedRuntimeFolder(alias, me()), QString());
}

TEST_F(RuntimeFolderOnDisk, LinkAboveTheFolderGivesTheResolvedPath)
{
    const QString alias = base + QStringLiteral("/alias");
    ASSERT_TRUE(QFile::link(parent, alias));
    // A link higher up is followed instead, and the caller gets the real path, which no longer
    // depends on the link.
    EXPECT_EQ(rtl::TrustedRuntimeFolder(alias + QStringLiteral("/runtime"), me()), runtime);
}

TEST_F(RuntimeFolderOnDisk, FolderOthersMayWriteTo)
{
    // Group only, others only, then both. The trace prints the mode in decimal, so 0770 shows as
    // 504.
    for (const mode_t mode : { mode_t(0770), mode_t(0707), mode_t(0777) }) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), mode), 0);
        EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, me()), QString());
    }
}

TEST_F(RuntimeFolderOnDisk, ParentOthersMayWriteTo)
{
    // The folder itself stays 0700, but whoever may write to its parent could rename it and put
    // another in its place.
    ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), 0777), 0);
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, me()), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), 01777), 0); // sticky, as /tmp
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, me()), runtime);
}

TEST_F(RuntimeFolderOnDisk, MissingRelativeOrEmpty)
{
    EXPECT_EQ(rtl::TrustedRuntimeFolder(parent + QStringLiteral("/none"), me()), QString());
    EXPECT_EQ(rtl::TrustedRuntimeFolder(QStringLiteral("parent/runtime"), me()), QString());
    EXPECT_EQ(rtl::TrustedRuntimeFolder(QString(), me()), QString());
    // The root folder has nothing above it, like the case "no folders above" in the table.
    EXPECT_EQ(rtl::TrustedRuntimeFolder(QStringLiteral("/"), me()), QString());
}

// Owners other than the test's own user can only be given by root; `make
// test` runs as root (it installs packages), so these cases run there.
TEST_F(RuntimeFolderOnDisk, ForeignOwnersAsRoot)
{
    if (::geteuid() != 0) GTEST_SKIP() << "giving folders to another user needs root";
    // Any id other than 0 would do, as chown takes a number and needs no account behind it.
    const uid_t nobody = 65534;
    // Own folder, parent of another user: he could swap the folder.
    ASSERT_EQ(::chown(QFile::encodeName(parent).constData(), nobody, nobody), 0);
    // The effective user is root here, so leaving the user out and giving 0 must come to the same
    // answer.
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime), QString());
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, 0), QString());
    // ... as that user: the folder is root's, not his.
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, nobody), QString());
    // His folder in his parent is his, never root's.
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), nobody, nobody), 0);
    // The folders above the parent still belong to root, which is accepted for any user.
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, nobody), runtime);
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime), QString());
    // His folder in root's parent (as /run/user/<uid>): his, not root's.
    ASSERT_EQ(::chown(QFile::encodeName(parent).constData(), 0, 0), 0);
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime, nobody), runtime);
    EXPECT_EQ(rtl::TrustedRuntimeFolder(runtime), QString());
}

namespace
{

// Sets an environment variable for the scope.
class EnvironmentValue
{
public:
    // The members are initialised before the body runs, so the old value is read before qputenv
    // replaces it.
    EnvironmentValue(const char *name, const QByteArray &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    // A variable that was not there is removed again, since leaving it empty would not be the
    // same.
    ~EnvironmentValue()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

TEST_F(RuntimeFolderOnDisk, UserRuntimeFolderTakesOnlyATrustedVariable)
{
    // Worked out by the same check and not written as a fixed path, because the folder may be
    // absent where the test runs; the expected answer is then an empty string.
    const QString fallback = rtl::TrustedRuntimeFolder(QStringLiteral("/run/user/%1").arg(me()));
    {
        EnvironmentValue env("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        EXPECT_EQ(rtl::UserRuntimeFolder(), runtime);
        // The variable stays the same and only the mode changes, so the second call must look at
        // the disk again and not repeat its first answer.
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0777), 0);
        EXPECT_EQ(rtl::UserRuntimeFolder(), fallback);
    }
    {
        // The first value has been put back at the end of the block above, so the two cases do not
        // mix.
        EnvironmentValue env("XDG_RUNTIME_DIR", "relative/path");
        EXPECT_EQ(rtl::UserRuntimeFolder(), fallback);
    }
}
