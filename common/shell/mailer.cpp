#include "common/shell/mailer.h"

#include "common/shell/helperfun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

void TMailMessage::Clear()
{
    Subject.clear();
    Body.clear();
    To.clear();
    Attachments.clear();
}

TMailer::~TMailer() = default;

bool TXdgEmailMailer::Send(const TMailMessage &message)
{
    QStringList args;
    args << QStringLiteral("--utf8");
    if (!message.Subject.isEmpty()) args << QStringLiteral("--subject") << message.Subject;
    if (!message.Body.isEmpty()) args << QStringLiteral("--body") << message.Body;

    if (!message.Attachments.isEmpty()) {
        // Kept after we return: the mail program opens the files later.
        QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tolvar-mail-XXXXXX")));
        if (!dir.isValid()) throw EAppError(QStringLiteral("Manuste kataloogi ei saa luua: ") + dir.errorString());
        dir.setAutoRemove(false);
        for (const TMailAttachment &a : message.Attachments) {
            const QString name = a.Name.isEmpty() ? QFileInfo(a.Path).fileName() : QFileInfo(a.Name).fileName();
            const QString copy = QDir(dir.path()).filePath(name);
            QFile::remove(copy);
            if (!QFile::copy(a.Path, copy))
                throw EAppError(QStringLiteral("Manust '%1' ei saa kopeerida").arg(a.Path));
            args << QStringLiteral("--attach") << copy;
        }
    }
    for (const TMailRecipient &r : message.To) {
        // A leading "-" would be read as an option by xdg-email.
        const QString address = r.Address.trimmed();
        if (address.isEmpty() || address.startsWith(QLatin1Char('-'))) continue;
        args << address;
    }

    QProcess p;
    p.start(Program, args);
    if (!p.waitForStarted())
        throw EAppError(QStringLiteral("E-posti programmi ei saa käivitada (%1): %2").arg(Program, p.errorString()));
    if (!p.waitForFinished(TimeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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
