#pragma once

#include "programs/tolvar-admin/admin.h"

#include <QEvent>
#include <QIODevice>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}

namespace db
{
class Database;
}

class QMimeData;
class QWidget;

namespace testsupport
{

// The text of what the call throws, empty when it throws nothing.
inline QString ErrorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// A device that cannot tell its size or where it stands, like a socket or a
// pipe: what is read of it is gone.
class SequentialDevice : public QIODevice
{
public:
    explicit SequentialDevice(const QByteArray &data)
        : m_data(data)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_data.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_data.size());
        std::copy_n(m_data.constData(), n, data);
        m_data.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
};

// The source tree (for db/ scripts and fixtures).
QString sourceDir();
QString fixturePath(const QString &name); // tests/fixtures/<name>
// A file that the build made for the tests (a helper program or library),
// from the environment variable of that name that CTest sets; run by hand
// without it, says so on stderr and gives an empty path.
QString builtFile(const char *variable);
// A whole file's bytes (empty when it cannot be read); writing one fails the
// running test when the file cannot be made.
QByteArray readAll(const QString &path);
// Bytes as an SQL blob literal (x'...'), for seed statements.
QString hexLiteral(const QByteArray &bytes);
void writeAll(const QString &path, const QByteArray &bytes);

// A run of tolvar-admin's command line in this process: its exit code and
// what it wrote to each stream, a line each.
struct CliRun {
    int code = 0;
    QString out;
    QString err;
};
CliRun runCli(const QStringList &args);

// The demo installation as `tolvar-admin demo --dir dir --ini ini` makes it.
// Under CTest the demo is made once before the tests that use it (the
// fixture demo_template, named in TOLVAR_TEST_DEMO_TEMPLATE) and each test
// program works on a copy of its own: made anew in every program, it took
// ten seconds of a core each, a third of all the tests' time. The command
// still runs on the copy, which finds its databases made from the same
// scripts and writes only the settings that name the folder. Without the
// template (a test program started by hand) the demo is made here.
CliRun makeDemo(const QString &dir, const QString &ini);
// The run's demo (the fixture's) copied into `dir`, which must not exist
// yet, for a suite that then runs the demo command its own way; false
// without that demo, and an exception when the copy fails.
bool copyRunDemo(const QString &dir);

// One drag event of the given kind (enter, move or drop) sent to a widget at
// its point, as the window system hands over a drag from another program,
// with the copy and move effects offered; whether the widget took it.
struct DragAnswer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};
DragAnswer sendDrag(QWidget *to, QEvent::Type type, const QPoint &at, const QMimeData &data,
    Qt::KeyboardModifiers keys = Qt::NoModifier, Qt::MouseButtons buttons = Qt::LeftButton);

// A folder of its own for one test or suite, removed afterwards.
class TempDir
{
public:
    TempDir();
    QString path() const;
    QString filePath(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// The Firebird server that the test run started on 127.0.0.1
// (tests/fbserver.sh, on a free port). Its address is read from the file the
// server wrote (TOLVAR_TEST_SERVER_ADDRESS_FILE); TOLVAR_TEST_SERVER, when
// set, names another server for a run by hand.
struct TestServer {
    // True when the server's address and SYSDBA password are known. A test
    // program that CTest runs as a server test (TOLVAR_TEST_SERVER_REQUIRED)
    // fails the running test when they are not, rather than letting it skip.
    static bool available();
    static QString address(); // "127.0.0.1/<port>"
    static QString sysdbaPassword();
    static QString dataDir(); // a folder the server may create files in
    // "127.0.0.1/<port>:<dataDir>/<file>"
    static QString databaseName(const QString &file);
};

// The db/ folder of the source tree: tests build databases from the
// scripts they are testing, not from an installed copy.
QString schemaDir();
// A database of the kind made from db/ as `tolvar-admin create` makes it,
// owned by the login's user. Making one runs every script; so that a test
// run does that once per kind, owner and schema, the first is kept in
// TOLVAR_TEST_DB_TEMPLATES (set by CTest) and later ones are copies of it.
// Without that folder each is made from the scripts.
void createSchemaDatabase(admin::DatabaseKind kind, const QString &path, const admin::Login &login);
// The same on the test server (`name` is "host/port:path"): making one
// through the server ran every script there, five seconds of the server's
// processor for a company, so a server on this machine gets a copy of the
// template in its folder (the server CTest started: see the .cpp).
void createServerSchemaDatabase(admin::DatabaseKind kind, const QString &name, const admin::Login &login);

// The statements of an optional company script (db/company/optional/<name>.sql),
// which a company database gets only where its part is installed.
QStringList optionalCompanyScript(const QString &name);

// Fresh embedded databases made from db/ by the admin library (exactly as
// `tolvar-admin create` makes them), in a folder of their own that goes
// with the object.
class FreshDatabases
{
public:
    using Kind = admin::DatabaseKind;
    explicit FreshDatabases(
        std::initializer_list<Kind> kinds = { Kind::Common, Kind::Company, Kind::Updates });
    ~FreshDatabases();
    FreshDatabases(const FreshDatabases &) = delete;
    FreshDatabases &operator=(const FreshDatabases &) = delete;

    // The file of a kind (common.fdb, company.fdb, FinUpdates.fdb); empty
    // when that kind was not made.
    QString path(Kind kind) const;
    QString dir() const;

    // A new attachment, connected: the owner SYSDBA unless a user is named
    // (the embedded engine checks no password), under the role when given.
    std::unique_ptr<db::Database> connect(
        Kind kind, const QString &user = QStringLiteral("SYSDBA"), const QString &role = QString()) const;

private:
    TempDir m_dir;
    std::map<Kind, QString> m_paths;
};

// Rows of a select, read in a transaction of its own (values as the layer
// gives them; NULL as an invalid QVariant).
QList<QVariantList> selectRows(db::Database &database, const QString &sql);
// The first column of a select as trimmed texts.
QStringList selectColumn(db::Database &database, const QString &sql);
// Runs one statement in a transaction of its own and commits it.
void executeSql(db::Database &database, const QString &sql);
// Many statements (without their ";"), a few dozen to an EXECUTE BLOCK: a
// few hundred go much faster so than one by one.
QStringList executeBlocks(const QStringList &statements, int perBlock = 50);

// Base of a test suite that shares one set of fresh databases among its
// tests: made before the first test of the suite, removed after the last.
class DatabaseSuite : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static FreshDatabases &databases();

private:
    static std::unique_ptr<FreshDatabases> s_databases;
};

} // namespace testsupport
