#pragma once

#include "common/dbcore/updatecheck.h"
#include "platform/ui/scripteduiservice.h"

#include "tests/support/testsupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace updatestest
{

struct Version {
    int major = 0, minor = 0, release = 0, build = 0;
};

// A small "program": a shell script that carries its version and writes its
// arguments into started.txt of its folder when it runs.
QByteArray programScript(const Version &version, const QByteArray &tag = QByteArray());
QString sha256(const QByteArray &bytes);
void writeFile(const QString &path, const QByteArray &bytes, bool executable);

// The fresh update database of the running suite, and a connection to it as
// its owner to put rows in.
testsupport::FreshDatabases &updateDatabases();
db::Database &ownerConnection();

// A row of FILES; a null digest is stored as NULL.
struct FileRow {
    FileRow(int id, const QString &name, const Version &version, const QByteArray &bytes,
        const QString &digest = QString(), bool noDigest = false, const QString &title = QString())
        : id(id)
        , name(name)
        , version(version)
        , bytes(bytes)
        , digest(digest)
        , noDigest(noDigest)
        , title(title)
    {
    }
    int id = 0;
    QString name;
    Version version;
    QByteArray bytes;
    QString digest; // empty: the bytes' own digest
    bool noDigest = false;
    QString title;
};
void addFile(const FileRow &row);
void addIniUpdate(
    int fileId, const QString &iniFile, const QString &section, const QString &key, const QString &value);
void addChange(int fileId, const Version &version, int order, const QString &when, const QString &text);

// A program folder of its own with tolvarini.ini pointing at the update
// database, the running program named "tvprog", no arguments, and program
// starts recorded instead of made. The update database starts empty.
class UpdatesTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    QString programPath(const QString &name) const;
    void writeIni(const QString &key, const QString &value);
    QString readIni(const QString &section, const QString &key);

    struct Start {
        QString program;
        QStringList arguments;
    };
    std::vector<Start> starts;
    testsupport::TempDir dir;
    std::unique_ptr<ui::ScriptedScope> boxes;

private:
    TUpdateEnvironment m_savedEnvironment;
};

} // namespace updatestest
