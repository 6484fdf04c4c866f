#include "common/dbcore/firlink.h"
#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"

#include "tests/support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{

// The program folder is a folder of the test's own, holding the link
// libraries the test puts there.
class LinkLibrary : public ::testing::Test
{
protected:
    void SetUp() override { SetExeDir(dir.path()); }
    void TearDown() override { SetExeDir(QString()); }

    // Copies a built test library into the program folder under the name
    // of a company's library; returns its full path.
    QString install(const char *builtLibrary, const QString &companyCode)
    {
        const QString target = dir.filePath(FirLinkLibraryName(companyCode));
        EXPECT_TRUE(QFile::copy(testsupport::builtFile(builtLibrary), target)) << target.toStdString();
        return target;
    }

    testsupport::TempDir dir;
};

struct Counters {
    std::int32_t startups = 0, cleanups = 0, lastFlag = -1;
};

// Holds the loaded library (by its full path, without loading anything new)
// so that its counters can be read after the wrapper unloaded it.
class LoadedLibrary
{
public:
    explicit LoadedLibrary(const QString &path)
        : m_handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD))
    {
    }
    ~LoadedLibrary()
    {
        if (m_handle) dlclose(m_handle);
    }
    bool loaded() const { return m_handle != nullptr; }
    Counters counters() const
    {
        Counters c;
        auto read = reinterpret_cast<void (*)(std::int32_t *, std::int32_t *, std::int32_t *)>(
            dlsym(m_handle, "TestFirLinkCounters"));
        if (read) read(&c.startups, &c.cleanups, &c.lastFlag);
        return c;
    }

private:
    void *m_handle;
};

} // namespace

TEST(LinkLibraryName, TrimmedCodeAndSuffix)
{
    EXPECT_EQ(FirLinkLibraryName(QStringLiteral("AB   ")), QStringLiteral("AB_firlink.so"));
    EXPECT_EQ(FirLinkLibraryName(QStringLiteral(" DEMO1")), QStringLiteral("DEMO1_firlink.so"));
}

TEST_F(LinkLibrary, LoadedFromProgramFolderByFullPathAndCalledWithItsContext)
{
    const QString path = install("TEST_FIRLINK_FULL", QStringLiteral("TST"));
    auto owned = std::make_unique<TFirLink>(nullptr, FirLinkLibraryName(QStringLiteral("TST  ")));
    TFirLink &link = *owned;
    {
        EXPECT_EQ(link.LibraryPath(), path);
        ASSERT_TRUE(link.IsLoaded()) << link.LoadError().toStdString();
        EXPECT_TRUE(link.IsActive());
        EXPECT_TRUE(link.IsUsable());
        LoadedLibrary library(path);
        ASSERT_TRUE(library.loaded());

        EXPECT_TRUE(link.Start(false));
        EXPECT_TRUE(link.Started());
        EXPECT_TRUE(link.StartTried());
        EXPECT_EQ(library.counters().lastFlag, 0);

        // The library serves report kind 5 and says so only when it got back
        // the context that Startup gave out.
        std::int32_t callerValue = 0;
        bool serves = false;
        EXPECT_TRUE(link.CheckReportKind(5, &callerValue, serves));
        EXPECT_TRUE(serves);
        EXPECT_EQ(callerValue, 5);
        EXPECT_TRUE(link.CheckReportKind(4, &callerValue, serves));
        EXPECT_FALSE(serves);

        link.CurrentReportKind = 7;
        ASSERT_TRUE(link.FindData(QStringLiteral("IMP-1"), 1001, QStringLiteral("Õun & Pirn OÜ"), true));
        EXPECT_EQ(link.GetLastText(), QStringLiteral("IMP-1"));
        EXPECT_EQ(link.GetText2(), QStringLiteral("Õun & Pirn OÜ"));
        EXPECT_EQ(link.GetText3(), QStringLiteral("interactive"));
        // A field filled to the brim gives its 50 units and nothing of the next.
        EXPECT_EQ(link.GetText5(), QString(TFirLink::FieldLength, QLatin1Char('x')));
        EXPECT_EQ(link.field(5), QStringLiteral("next field"));
        EXPECT_EQ(link.GetText6(), QStringLiteral("kind 7"));

        // Missing texts go as empty ones; the library refuses sub-account 0.
        EXPECT_TRUE(link.FindData(QString(), 5, QString(), false));
        EXPECT_EQ(link.GetLastText(), QString());
        EXPECT_EQ(link.GetText3(), QStringLiteral("quiet"));
        EXPECT_FALSE(link.FindData(QStringLiteral("X"), 0, QStringLiteral("Y"), false));

        EXPECT_EQ(library.counters().cleanups, 0);
        // Cleanup runs once, when the started wrapper goes.
        owned.reset();
        EXPECT_EQ(library.counters().startups, 1);
        EXPECT_EQ(library.counters().cleanups, 1);
    }
}

TEST_F(LinkLibrary, CleanupOnlyAfterStartup)
{
    const QString path = install("TEST_FIRLINK_FULL", QStringLiteral("NOST"));
    auto link = std::make_unique<TFirLink>(nullptr, FirLinkLibraryName(QStringLiteral("NOST")));
    ASSERT_TRUE(link->IsLoaded());
    LoadedLibrary library(path);
    link.reset();
    EXPECT_EQ(library.counters().startups, 0);
    EXPECT_EQ(library.counters().cleanups, 0);
}

TEST_F(LinkLibrary, LibraryOnTheLibraryPathIsNotLoaded)
{
    const QByteArray bare = FirLinkLibraryName(QStringLiteral("ELSEW")).toLocal8Bit();
    {
        TFirLink link(nullptr, QString::fromLocal8Bit(bare));
        EXPECT_FALSE(link.IsLoaded());
        EXPECT_EQ(link.LibraryPath(), dir.filePath(QString::fromLocal8Bit(bare)));
        EXPECT_EQ(dlopen(bare.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
    // The folder is on the library path, so a search by the bare name
    // would have found it.
    void *found = dlopen(bare.constData(), RTLD_NOW);
    if (!found)
        GTEST_SKIP() << "run through ctest: LD_LIBRARY_PATH must name "
                     << qPrintable(qEnvironmentVariable("TEST_FIRLINK_ELSEWHERE_DIR"));
    dlclose(found);
}

TEST_F(LinkLibrary, NamesOutsideTheProgramFolderAreRefused)
{
    // A library of that name one folder up must stay where it is.
    const QString outside = QFileInfo(dir.path()).absolutePath() + QStringLiteral("/UP_firlink.so");
    QFile::remove(outside);
    ASSERT_TRUE(QFile::copy(testsupport::builtFile("TEST_FIRLINK_FULL"), outside));
    for (const QString &name : { QStringLiteral("../UP_firlink.so"), QStringLiteral("..\\UP_firlink.so"),
             outside, QString(), QStringLiteral(".."), FirLinkLibraryName(QStringLiteral("../UP")) }) {
        TFirLink link(nullptr, name);
        EXPECT_FALSE(link.IsLoaded()) << name.toStdString();
        EXPECT_TRUE(link.LibraryPath().isEmpty()) << name.toStdString();
    }
    QFile::remove(outside);
}

TEST_F(LinkLibrary, FileThatIsNoLibraryIsNotLoaded)
{
    QFile junk(dir.filePath(FirLinkLibraryName(QStringLiteral("JUNK"))));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a shared object");
    junk.close();
    TFirLink link(nullptr, FirLinkLibraryName(QStringLiteral("JUNK")));
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_FALSE(link.LoadError().isEmpty());
    EXPECT_TRUE(link.Start(true));
    EXPECT_FALSE(link.Started());
}

TEST_F(LinkLibrary, MissingExports)
{
    install("TEST_FIRLINK_NOFIND", QStringLiteral("NOFND"));
    install("TEST_FIRLINK_NOCHECK", QStringLiteral("NOCHK"));
    TdmTolvarMainData owner;

    // Without FindFirData the library is not usable, whatever else it has.
    {
        TFirLink link(nullptr, FirLinkLibraryName(QStringLiteral("NOFND")));
        EXPECT_FALSE(link.IsLoaded());
        EXPECT_FALSE(link.IsActive());
        EXPECT_FALSE(link.IsUsable());
        EXPECT_NE(link.Startup, nullptr);
        EXPECT_FALSE(link.FindData(QStringLiteral("A"), 1, QStringLiteral("B"), false));
    }
    {
        TFirLink link(&owner, FirLinkLibraryName(QStringLiteral("NOFND")));
        EXPECT_FALSE(link.IsLoaded());
        EXPECT_TRUE(link.IsActive());
        EXPECT_FALSE(link.IsUsable());
        owner.HasContracts = true;
        EXPECT_TRUE(link.IsUsable());
        owner.HasContracts = false;
        // The owner answers instead of the library, into the same record.
        int asked = 0;
        link.OwnerAnswer = [&asked](const QString &, int subAccount, const QString &, char16_t *record,
                               int length, bool, int) {
            ++asked;
            record[0] = u'P';
            record[1] = u'\0';
            return subAccount == 3 && length == TFirLink::FieldLength;
        };
        EXPECT_TRUE(link.FindData(QString(), 3, QString(), false));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(link.GetLastText(), QStringLiteral("P"));
    }
    // Without KontrolliAruTyyp: no report kind is served, data still come
    // from the library.
    {
        TFirLink alone(nullptr, FirLinkLibraryName(QStringLiteral("NOCHK")));
        std::int32_t value = 0;
        bool serves = true;
        EXPECT_FALSE(alone.CheckReportKind(5, &value, serves));

        TFirLink link(&owner, FirLinkLibraryName(QStringLiteral("NOCHK")));
        ASSERT_TRUE(link.IsLoaded());
        ASSERT_TRUE(link.Start(false));
        EXPECT_TRUE(link.CheckReportKind(5, &value, serves));
        EXPECT_FALSE(serves);
        EXPECT_TRUE(link.FindData(QStringLiteral("K"), 2, QStringLiteral("N"), false));
        EXPECT_EQ(link.GetLastText(), QStringLiteral("K"));
    }
}

TEST_F(LinkLibrary, NoLibrary)
{
    TdmTolvarMainData owner;
    TFirLink link(&owner, FirLinkLibraryName(QStringLiteral("NONE")));
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_TRUE(link.IsActive());
    EXPECT_TRUE(link.LoadError().isEmpty());
    EXPECT_TRUE(link.Start(false));
    EXPECT_FALSE(link.Started());
    EXPECT_TRUE(link.StartTried());
    for (int i = 1; i <= TFirLink::FieldCount; ++i)
        EXPECT_TRUE(link.field(i - 1).isEmpty());
}
