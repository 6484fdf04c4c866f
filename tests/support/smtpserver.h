#pragma once

// A real SMTP server for the tests that send mail: Debian's aiosmtpd on a
// free port of 127.0.0.1, writing what it receives into a folder of its own
// that goes with the object. One user (user(), password()) may log in; mail
// is taken with or without a login. Each received mail is read back as
// Python's mail parser understood it, so a test sees what a recipient would.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport
{

struct ReceivedAttachment {
    QString fileName;
    QString contentType;
    QString path; // the decoded bytes, as a file
    QByteArray data;
};

struct ReceivedMail {
    QString mailFrom; // the envelope
    QStringList recipients; // the envelope: everyone it went to
    bool authenticated = false;
    QMap<QString, QString> headers; // decoded; by the name as sent
    QString contentType;
    QString body; // the text part
    QList<ReceivedAttachment> attachments;
    QByteArray raw; // the message as received

    QString header(const QString &name) const;
};

class SmtpServer
{
public:
    SmtpServer();
    ~SmtpServer();
    SmtpServer(const SmtpServer &) = delete;
    SmtpServer &operator=(const SmtpServer &) = delete;

    // Whether the server library is installed; a test without it skips.
    static bool available();
    static QString user() { return QStringLiteral("rms"); }
    static QString password() { return QStringLiteral("salasona"); }

    // 0 when the server did not start.
    int port() const { return m_port; }
    // "127.0.0.1:<port>", as a user types the server.
    QString host() const;
    // The mails received so far, in the order they came.
    QList<ReceivedMail> mails() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

} // namespace testsupport
