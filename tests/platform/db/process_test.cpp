#include "dbfixture.h"

#include "platform/db/fbenv.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <iostream>

using namespace db;

namespace
{
const char kChildEnv[] = "TOLVAR_DB_TEST_CHILD_DATABASE";
}

// Runs only inside the child process that the test below starts (disabled
// otherwise): it reads what the parent committed and adds a row of its own
// while the parent keeps the file open.
TEST(DISABLED_ChildProcess, ReadsAndWritesTheParentsDatabase)
{
    const QString path = qEnvironmentVariable(kChildEnv);
    ASSERT_FALSE(path.isEmpty()) << "only as the child of SecondProcess";
    Database d;
    d.DatabaseName = path;
    d.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
    d.Connect();
    Transaction t(&d);
    SqlStatement s(&t);
    s.setSQL(QStringLiteral("select NAME from MASTER where ID = 700"));
    s.ExecQuery();
    ASSERT_FALSE(s.Eof());
    ASSERT_EQ(s.AsString(0), QStringLiteral("vanem"));
    s.setSQL(QStringLiteral("insert into MASTER (ID, NAME) values (701, 'laps')"));
    s.ExecQuery();
    t.Commit();
    std::cout << "CHILD FIREBIRD_LOCK=" << qgetenv("FIREBIRD_LOCK").constData() << std::endl;
}

TEST(SecondProcess, OpensTheSameEmbeddedDatabase)
{
    dbtest::TempDatabase tdb;
    auto d = tdb.connect();
    Transaction t(d.get());
    SqlStatement s(&t);
    s.setSQL(QStringLiteral("insert into MASTER (ID, NAME) values (700, 'vanem')"));
    s.ExecQuery();
    t.Commit();

    // The parent keeps its attachment and a transaction open meanwhile.
    Transaction reader(d.get());
    reader.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version") };
    reader.StartTransaction();

    // The child finds its Firebird folders itself, as a program started
    // apart would, unless they came from outside the test: two engines
    // share one file safely only with one lock folder.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), tdb.path());
    const db::ClientFolders own = db::clientFolders();
    if (qEnvironmentVariable("FIREBIRD") == own.root && qEnvironmentVariable("FIREBIRD_LOCK") == own.lock) {
        env.remove(QStringLiteral("FIREBIRD"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=DISABLED_ChildProcess.*") });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("CHILD FIREBIRD_LOCK=" + qgetenv("FIREBIRD_LOCK") + '\n'))
        << output.toStdString();

    SqlStatement r(&reader);
    r.setSQL(QStringLiteral("select NAME from MASTER where ID = 701"));
    r.ExecQuery();
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r.AsString(0), QStringLiteral("laps"));
    reader.Commit();
}
