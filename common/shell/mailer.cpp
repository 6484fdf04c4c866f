#include "common/shell/mailer.h"

#include "common/shell/helperfun.h"
#include "platform/rtl/scopeguard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

void TMailMessage::Clear()
{
    Subject.clear();
    Body.clear();
    To.clear();
    Cc.clear();
    Bcc.clear();
    Sender = TMailRecipient();
    Attachments.clear();
}

TMailer::~TMailer() = default;

TMailOutcome TMailer::Hand(const TMailMessage &message)
{
    return Send(message) ? TMailOutcome::Sent : TMailOutcome::Cancelled;
}

int RemoveStaleMailFolders(qint64 olderThanSeconds)
{
    static const QRegularExpression ours(QStringLiteral("^tolvar-mail-[A-Za-z0-9]{6}$"));
    const QDir temp(QDir::tempPath());
    const qint64 limit = QDateTime::currentSecsSinceEpoch() - olderThanSeconds;
    int removed = 0;
    const QStringList names
        = temp.entryList({ QStringLiteral("tolvar-mail-*") }, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch()) continue;
        const QString path = temp.filePath(name);
        struct stat st {
        };
        // lstat: a link named like ours is not one of our folders.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || qint64(st.st_mtime) >= limit) continue;
        if (QDir(path).removeRecursively()) ++removed;
    }
    return removed;
}

bool TXdgEmailMailer::Send(const TMailMessage &message)
{
    if (Hand(message) == TMailOutcome::Sent) return true;
    if (!m_error.isEmpty()) throw EAppError(m_error);
    return false;
}

namespace
{
// Addresses go last on the command line as plain arguments, Cc and Bcc after
// their options.
void addAddresses(QStringList &args, const QList<TMailRecipient> &list, const QString &option)
{
    for (const TMailRecipient &r : list) {
        // A leading "-" would be read as an option by xdg-email.
        const QString address = r.Address.trimmed();
        if (address.isEmpty() || address.startsWith(QLatin1Char('-'))) continue;
        if (!option.isEmpty()) args << option;
        args << address;
    }
}
} // namespace

TMailOutcome TXdgEmailMailer::Hand(const TMailMessage &message)
{
    m_error.clear();
    RemoveStaleMailFolders(AttachmentsKeptSeconds);

    QString folder;
    // The copies stay for a mail program that may read them; for a mail that
    // was not handed over they go now.
    bool mayBeRead = false;
    const auto cleanUp = rtl::onScopeExit([&] {
        if (!folder.isEmpty() && !mayBeRead) QDir(folder).removeRecursively();
    });

    QStringList args;
    args << QStringLiteral("--utf8");
    if (!message.Subject.isEmpty()) args << QStringLiteral("--subject") << message.Subject;
    if (!message.Body.isEmpty()) args << QStringLiteral("--body") << message.Body;
    addAddresses(args, message.Cc, QStringLiteral("--cc"));
    addAddresses(args, message.Bcc, QStringLiteral("--bcc"));

    if (!message.Attachments.isEmpty()) {
        // Kept after we return: the mail program opens the files later.
        QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tolvar-mail-XXXXXX")));
        if (!dir.isValid()) {
            m_error = QStringLiteral("Manuste kataloogi ei saa luua: ") + dir.errorString();
            return TMailOutcome::Failed;
        }
        dir.setAutoRemove(false);
        folder = dir.path();
        for (const TMailAttachment &a : message.Attachments) {
            const QString name
                = a.Name.isEmpty() ? QFileInfo(a.Path).fileName() : QFileInfo(a.Name).fileName();
            const QString copy = QDir(dir.path()).filePath(name);
            QFile::remove(copy);
            if (!QFile::copy(a.Path, copy)) {
                m_error = QStringLiteral("Manust '%1' ei saa kopeerida").arg(a.Path);
                return QFileInfo::exists(a.Path) ? TMailOutcome::AttachmentUnreadable
                                                 : TMailOutcome::AttachmentMissing;
            }
            args << QStringLiteral("--attach") << copy;
        }
    }
    addAddresses(args, message.To, QString());

    QProcess p;
    p.start(Program, args);
    if (!p.waitForStarted()) {
        m_error = QStringLiteral("E-posti programmi ei saa käivitada (%1): %2").arg(Program, p.errorString());
        return p.error() == QProcess::FailedToStart ? TMailOutcome::ProgramMissing : TMailOutcome::Failed;
    }
    if (!p.waitForFinished(TimeoutMs)) {
        // It may have reached the mail program before it hung.
        mayBeRead = true;
        p.kill();
        p.waitForFinished(1000);
        return TMailOutcome::Failed;
    }
    if (p.exitStatus() != QProcess::NormalExit) return TMailOutcome::Failed;
    // xdg-email's own exit codes: 2 a file that does not exist, 3 no mail
    // program to run, 5 a file it may not read.
    switch (p.exitCode()) {
    case 0:
        mayBeRead = true;
        return TMailOutcome::Sent;
    case 2:
        return TMailOutcome::AttachmentMissing;
    case 3:
        return TMailOutcome::ProgramMissing;
    case 5:
        return TMailOutcome::AttachmentUnreadable;
    default:
        return TMailOutcome::Failed;
    }
}

namespace
{
std::unique_ptr<TMailer> &installed()
{
    static std::unique_ptr<TMailer> mailer;
    return mailer;
}
} // namespace

TMailer &Mailer()
{
    auto &m = installed();
    if (!m) m = std::make_unique<TXdgEmailMailer>();
    return *m;
}

std::unique_ptr<TMailer> SetMailer(std::unique_ptr<TMailer> mailer)
{
    auto previous = std::move(installed());
    installed() = std::move(mailer);
    return previous;
}
