#include "tests/common/dbcore/updates/updatesfixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

using namespace updatestest;

namespace
{

// The updater copied into a folder of its own, beside the "program" it
// updates: a script that writes its arguments into started.txt.
class TolvarUpdaterProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(
            testsupport::builtFile("TOLVAR_UPDATER_PATH"), dir.filePath(QStringLiteral("TolvarUpdater"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("TolvarUpdater")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Runs the updater and returns its exit code.
    int runUpdater(const QStringList &arguments)
    {
        QProcess process;
        process.start(dir.filePath(QStringLiteral("TolvarUpdater")), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        errors = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // What the restarted program was given; empty when it did not run
    // within a few seconds.
    QString startedWith(int waitMs = 10000)
    {
        const QString file = dir.filePath(QStringLiteral("started.txt"));
        QDeadlineTimer deadline(waitMs);
        while (!deadline.hasExpired()) {
            const QByteArray text = testsupport::readAll(file);
            if (text.endsWith('\n')) return QString::fromUtf8(text).trimmed();
            QThread::msleep(20);
        }
        return QString();
    }

    testsupport::TempDir dir;
    QString errors;
};

} // namespace

TEST_F(TolvarUpdaterProgram, ReplacesTheProgramByRenameAndStartsItWithUpdateDone)
{
    const QByteArray newer = programScript({ 1, 1, 0, 0 }, "new");
    writeFile(dir.filePath(QStringLiteral("prog")), programScript({ 1, 0, 0, 0 }, "old"), true);
    writeFile(dir.filePath(QStringLiteral("prog.upd")), newer, true);

    EXPECT_EQ(runUpdater({ QStringLiteral("prog") }), 0) << errors.toStdString();
    EXPECT_EQ(startedWith(), QStringLiteral("update_done"));
    EXPECT_EQ(testsupport::readAll(dir.filePath(QStringLiteral("prog"))), newer);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("prog.upd"))));
}

TEST_F(TolvarUpdaterProgram, WithoutACheckedNewFileTheProgramStartsWithUpdateErr)
{
    const QByteArray old = programScript({ 1, 0, 0, 0 }, "old");
    const struct {
        const char *name;
        bool staged;
        bool executable;
    } cases[] = {
        { "nothing downloaded", false, false },
        { "download never made executable", true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath(QStringLiteral("started.txt")));
        writeFile(dir.filePath(QStringLiteral("prog")), old, true);
        if (c.staged)
            writeFile(dir.filePath(QStringLiteral("prog.upd")), programScript({ 9, 0, 0, 0 }), c.executable);

        EXPECT_EQ(runUpdater({ QStringLiteral("prog") }), 1);
        EXPECT_EQ(startedWith(), QStringLiteral("update_err"));
        EXPECT_EQ(testsupport::readAll(dir.filePath(QStringLiteral("prog"))), old);
    }
}

TEST_F(TolvarUpdaterProgram, ATargetOutsideItsFolderIsRefused)
{
    testsupport::TempDir other;
    writeFile(other.filePath(QStringLiteral("prog")), programScript({ 1, 0, 0, 0 }), true);
    writeFile(other.filePath(QStringLiteral("prog.upd")), programScript({ 2, 0, 0, 0 }), true);
    const QString otherName = QFileInfo(other.path()).fileName();
    // A link inside the folder that leads to the other one.
    QFile::link(other.filePath(QStringLiteral("prog")), dir.filePath(QStringLiteral("linked")));

    const QStringList refused = { QStringLiteral("../") + otherName + QStringLiteral("/prog"),
        other.filePath(QStringLiteral("prog")), QStringLiteral(".."), QStringLiteral("linked"), QString() };
    for (const QString &target : refused) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(runUpdater({ target }), 2);
        EXPECT_FALSE(errors.isEmpty());
    }
    EXPECT_EQ(runUpdater({}), 2);
    EXPECT_EQ(runUpdater({ QStringLiteral("a"), QStringLiteral("b") }), 2);

    EXPECT_EQ(startedWith(300), QString());
    EXPECT_EQ(testsupport::readAll(other.filePath(QStringLiteral("prog"))), programScript({ 1, 0, 0, 0 }));
    EXPECT_TRUE(QFileInfo::exists(other.filePath(QStringLiteral("prog.upd"))));
    EXPECT_FALSE(QFileInfo::exists(other.filePath(QStringLiteral("started.txt"))));
}
