#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace testsupport {

QString sourceDir()
{
    QString s = qEnvironmentVariable("TOLVAR_SOURCE_DIR");
    return s.isEmpty() ? QDir::currentPath() : s;
}

QString fixturePath(const QString &name)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/") + name;
}

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/tolvar-test-XXXXXX")) {}
QString TempDir::path() const { return m_dir.path(); }
QString TempDir::filePath(const QString &name) const { return m_dir.filePath(name); }

bool TestServer::available()
{
    return !qEnvironmentVariable("TOLVAR_TEST_SERVER").isEmpty() && !sysdbaPassword().isEmpty();
}

QString TestServer::address() { return qEnvironmentVariable("TOLVAR_TEST_SERVER"); }

QString TestServer::sysdbaPassword()
{
    QFile f(qEnvironmentVariable("TOLVAR_TEST_SYSDBA_PASSWORD_FILE"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString TestServer::dataDir() { return qEnvironmentVariable("TOLVAR_TEST_SERVER_DATA"); }

QString TestServer::databaseName(const QString &file)
{
    return address() + QLatin1Char(':') + dataDir() + QLatin1Char('/') + file;
}

} // namespace testsupport
