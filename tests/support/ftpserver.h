#pragma once

// A real FTP server for the tests that send files: Debian's pyftpdlib on a
// free port of 127.0.0.1, over a folder of its own that goes with the object.
// One user (user(), password()) may read and write there. A server made with
// a text refuses the upload of every file whose name holds it, as a full or
// broken server would, and accepts the others.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport
{

class FtpServer
{
public:
    explicit FtpServer(const QString &refuse = QString());
    ~FtpServer();
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    // Whether the server library is installed; a test without it skips.
    static bool available();
    static QString user() { return QStringLiteral("rms"); }
    static QString password() { return QStringLiteral("salasona"); }

    // 0 when the server did not start.
    int port() const { return m_port; }
    // "127.0.0.1:<port>", as a user types the address.
    QString host() const;
    QString root() const { return m_root.path(); }
    // The files in its folder by name, sorted.
    QStringList files() const;
    QByteArray file(const QString &name) const;

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
};

} // namespace testsupport
