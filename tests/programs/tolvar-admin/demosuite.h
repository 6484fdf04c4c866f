#pragma once

// The demo that the demo tests share, made once for all of them: its
// suite `Demo` stands in a header of its own so that the tests of another
// file of the folder run on the same demo.

#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace demosuite
{

class Demo : public ::testing::Test
{
public:
    // One demo for the suite, on a copy of the schema scripts, which the
    // suite's last test changes. Under CTest it starts as a copy of the
    // run's demo, made by the same command from the same scripts: making
    // it here again took ten seconds of a core. The demo command still
    // runs on it and writes the suite's settings, as on a user's folder.
    static void SetUpTestSuite()
    {
        tmp = std::make_unique<testsupport::TempDir>();
        for (const QString &kind : { QStringLiteral("common"), QStringLiteral("company"),
                 QStringLiteral("company/optional"), QStringLiteral("updates") }) {
            QDir().mkpath(schema() + QLatin1Char('/') + kind);
            const QDir src(testsupport::schemaDir() + QLatin1Char('/') + kind);
            for (const QString &f : src.entryList({ QStringLiteral("*.sql") }, QDir::Files))
                ASSERT_TRUE(
                    QFile::copy(src.filePath(f), schema() + QLatin1Char('/') + kind + QLatin1Char('/') + f));
        }
        ASSERT_NO_THROW(testsupport::copyRunDemo(dir()));
        first = admin::makeDemo(dir(), ini(), schema());
    }
    static void TearDownTestSuite() { tmp.reset(); }
    static QString schema() { return tmp->filePath(QStringLiteral("db")); }
    static QString dir() { return tmp->filePath(QStringLiteral("demo")); }
    static QString ini() { return tmp->filePath(QStringLiteral("bin/tolvarini.ini")); }
    static QString file(const char *name) { return dir() + QLatin1Char('/') + QString::fromLatin1(name); }

    inline static std::unique_ptr<testsupport::TempDir> tmp;
    inline static admin::DemoResult first;
};

} // namespace demosuite
