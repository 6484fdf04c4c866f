#include "tests/support/ftpserver.h"

#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport
{

namespace
{

// The system's interpreter, for which the distribution packages the server
// library; another python3 earlier on the path may lack it.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

} // namespace

FtpServer::FtpServer(const QString &refuse)
{
    // The server logs every command. Nobody reads those lines while the
    // client under test holds the thread, and a full pipe would stall the
    // server in the middle of a transfer.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(
        python(), { sourceDir() + QStringLiteral("/tests/support/ftpserver.py"), m_root.path(), refuse });
    if (m_process.waitForReadyRead(20000)) m_port = m_process.readLine().trimmed().toInt();
}

FtpServer::~FtpServer()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

bool FtpServer::available()
{
    static const bool installed = [] {
        QProcess probe;
        probe.start(python(), { QStringLiteral("-c"), QStringLiteral("import pyftpdlib") });
        return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0;
    }();
    return installed;
}

QString FtpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QStringList FtpServer::files() const
{
    QStringList names = QDir(m_root.path()).entryList(QDir::Files);
    names.sort();
    return names;
}

QByteArray FtpServer::file(const QString &name) const
{
    return readAll(QDir(m_root.path()).filePath(name));
}

} // namespace testsupport
