#include "platform/rtl/fileerrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The reasons the system gives for a file that cannot be written reach the
// user in Estonian; one it has no words for stays as it came.
TEST(FileErrors, TheSystemsReasonsReadInEstonian)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QString path;
        const char *reason;
    } cases[] = {
        { "a name too long", dir.filePath(QString(300, QLatin1Char('o'))), "faili nimi on liiga pikk" },
        { "a folder that is not there", dir.filePath(QStringLiteral("puudub/fail.pdf")),
            "faili või kausta ei ole" },
        { "a folder in the file's place", dir.path(), "see on kaust" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(c.path);
        ASSERT_FALSE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(rtl::FileErrorText(file), QString::fromUtf8(c.reason)) << file.errorString().toStdString();
    }
    EXPECT_EQ(rtl::FileErrorText(QStringLiteral("Something new")), QStringLiteral("Something new"));
}
