/*
 * Runs a mail server in a separate Python process and reads back the mails it has taken in. The
 * constructor hands the script a folder and learns the port from the first line it prints, which
 * host() then gives to the client. For each mail mails() expects a JSON file and an .eml file of
 * the same number in that folder. available() tells beforehand whether the server's library can be
 * loaded.
 */
#include "tests/support/smtpserver.h"

#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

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

QString ReceivedMail::header(const QString &name) const
{
    // Header names are compared without regard to case, so "subject" finds "Subject"; a missing
    // header gives a null string.
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return QString();
}

SmtpServer::SmtpServer()
{
    // The server's log is read by nobody while the client holds the thread,
    // and a full pipe would stall it in the middle of a mail.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(
        python(), { sourceDir() + QStringLiteral("/tests/support/smtpserver.py"), m_folder.path() });
    // Blocks for up to 20 seconds until the script prints. A line that is no number gives port 0.
    if (m_process.waitForReadyRead(20000)) m_port = m_process.readLine().trimmed().toInt();
}

SmtpServer::~SmtpServer()
{
    m_process.kill();
    // Waits for the process to end, so that it no longer writes to the folder while the members
    // are being destroyed.
    m_process.waitForFinished(5000);
}

bool SmtpServer::available()
{
    // Probed once per process with the interpreter the server itself uses, and the answer is kept.
    static const bool installed = [] {
        QProcess probe;
        probe.start(python(), { QStringLiteral("-c"), QStringLiteral("import aiosmtpd") });
        return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0;
    }();
    return installed;
}

QString SmtpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

// Reads the folder afresh on each call, so later calls include mails that came in between.
QList<ReceivedMail> SmtpServer::mails() const
{
    const QDir dir(m_folder.path());
    QStringList names = dir.entryList({ QStringLiteral("*.json") }, QDir::Files);
    // Sorts by the number before the first dot; by name, "10.json" would come before "2.json".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.section(u'.', 0, 0).toInt() < b.section(u'.', 0, 0).toInt();
    });
    QList<ReceivedMail> result;
    for (const QString &name : names) {
        const QJsonObject o = QJsonDocument::fromJson(readAll(dir.filePath(name))).object();
        ReceivedMail mail;
        mail.mailFrom = o.value(u"mail_from").toString();
        for (const QJsonValue v : o.value(u"rcpt_tos").toArray())
            mail.recipients << v.toString();
        mail.authenticated = o.value(u"authenticated").toBool();
        const QJsonObject headers = o.value(u"headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            mail.headers.insert(it.key(), it.value().toString());
        mail.contentType = o.value(u"content_type").toString();
        mail.body = o.value(u"body").toString();
        for (const QJsonValue v : o.value(u"attachments").toArray()) {
            const QJsonObject a = v.toObject();
            ReceivedAttachment attachment;
            attachment.fileName = a.value(u"filename").toString();
            attachment.contentType = a.value(u"content_type").toString();
            attachment.path = a.value(u"path").toString();
            attachment.data = readAll(attachment.path);
            mail.attachments << attachment;
        }
        // The raw mail shares the number: "3.json" goes with "3.eml".
        mail.raw = readAll(dir.filePath(name.section(u'.', 0, 0) + QStringLiteral(".eml")));
        result << mail;
    }
    return result;
}

} // namespace testsupport
