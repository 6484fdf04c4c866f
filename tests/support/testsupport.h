#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace db { class Database; }

namespace testsupport {

// The source tree (for db/ scripts and fixtures).
QString sourceDir();
QString fixturePath(const QString &name);   // tests/fixtures/<name>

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

// The Firebird server that the test run started on 127.0.0.1.
struct TestServer
{
    static bool available();
    static QString address();          // "127.0.0.1/3057"
    static QString sysdbaPassword();
    static QString dataDir();          // a folder the server may create files in
    // "127.0.0.1/3057:<dataDir>/<file>"
    static QString databaseName(const QString &file);
};

} // namespace testsupport
