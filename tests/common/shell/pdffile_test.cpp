/*
 * Runs WritePdfFile with writers that succeed, fail, stop half way or lie, and compares its
 * answer, the file left on disk and the error text. A last step makes the old file impossible to
 * remove and checks that the writer is then not called.
 */
#include "common/shell/pdfexport.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace pdffiletest
{
namespace
{

TEST(PdfFile, CountsAsWrittenOnlyWhenTheWriterSaysSoAndTheFileIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("kaart.pdf"));
    // Writes a few bytes and says whether they were accepted; it serves both as a writer and as
    // the maker of the old file.
    const auto put = [](const QString &name) {
        QFile f(name);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 osa") > 0;
    };
    const struct {
        const char *what;
        bool oldFile;
        std::function<bool(const QString &)> writer;
        bool written, fileAfter;
    } cases[] = {
        { "written", true, [&](const QString &n) { return put(n); }, true, true },
        { "the writer failed, the old file must not pass for it", true, [](const QString &) { return false; },
            false, false },
        { "the writer failed half way", false, [&](const QString &n) { return put(n) && false; }, false,
            false },
        { "the writer said yes and wrote nothing", false, [](const QString &) { return true; }, false,
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so a file found afterwards is either this case's old
        // one or the writer's.
        QFile::remove(file);
        if (c.oldFile) {
            ASSERT_TRUE(put(file));
        }
        QString error;
        EXPECT_EQ(WritePdfFile(file, c.writer, &error), c.written);
        EXPECT_EQ(QFile::exists(file), c.fileAfter);
        if (!c.written)
            EXPECT_EQ(error, QStringLiteral("PDF faili '%1' kirjutamine ebaõnnestus!").arg(file));
        else
            EXPECT_TRUE(error.isEmpty());
    }

    // An old file that cannot go stops the export before the writer runs.
    ASSERT_TRUE(put(file));
    // On POSIX systems removing a file needs write permission on its folder, so the folder is
    // locked and not the file.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    bool ran = false;
    QString error;
    const bool written = WritePdfFile(
        file, [&](const QString &) { return ran = true; }, &error);
    // Restored before the checks, so the temporary folder can be removed whatever their outcome.
    QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Some users, such as root, are not held back by permissions. The old file is then gone, and
    // these checks do not apply.
    if (QFile::exists(file) && !written) {
        EXPECT_FALSE(ran);
        EXPECT_EQ(error, QStringLiteral("Faili '%1' ei saa üle kirjutada").arg(file));
    }
}

} // namespace
} // namespace pdffiletest
