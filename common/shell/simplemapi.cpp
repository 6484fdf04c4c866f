#include "common/shell/simplemapi.h"

#include "common/shell/helperfun.h"
#include "common/shell/mailer.h"
#include "platform/rtl/scopeguard.h"

#include <QDir>
#include <QFileInfo>

namespace
{

QString keyOf(const QString &entry)
{
    const int eq = entry.indexOf(QLatin1Char('='));
    return eq < 0 ? entry : entry.left(eq);
}

QString valueOf(const QString &entry)
{
    const int eq = entry.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : entry.mid(eq + 1);
}

// Keeps the list sorted case-insensitively; an entry whose key the list
// already holds (compared as keyCase says) is dropped.
void addSorted(QStringList &list, const QString &key, const QString &value, Qt::CaseSensitivity keyCase)
{
    for (const QString &e : std::as_const(list))
        if (keyOf(e).compare(key, keyCase) == 0) return;
    const QString entry = key + QLatin1Char('=') + value;
    auto at = std::upper_bound(list.begin(), list.end(), entry,
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    list.insert(at, entry);
}

// One copy per address: a mail program sends a copy per listed address.
void appendRecipients(QList<TMailRecipient> &out, const QStringList &entries, QStringList &seen)
{
    for (const QString &e : entries) {
        const QString address = keyOf(e);
        if (seen.contains(address, Qt::CaseInsensitive)) continue;
        seen << address;
        const QString name = valueOf(e);
        // The mail program shows the address when it is given no name.
        out << TMailRecipient { name.isEmpty() ? address : name, address };
    }
}

int resultOf(TMailOutcome outcome)
{
    switch (outcome) {
    case TMailOutcome::Sent:
        return 0;
    case TMailOutcome::Cancelled:
        return 1;
    case TMailOutcome::Failed:
        return 2;
    case TMailOutcome::AttachmentMissing:
        return 11;
    case TMailOutcome::AttachmentUnreadable:
        return 12;
    case TMailOutcome::ProgramMissing:
        return 26;
    }
    return 2;
}

} // namespace

THSimpleMapi::THSimpleMapi(QObject *owner)
    : QObject(owner)
{
}

void THSimpleMapi::AddRecipient(const QString &address, const QString &name)
{
    if (!address.isEmpty()) addSorted(m_recipients, address, name, Qt::CaseInsensitive);
}

void THSimpleMapi::AddCC(const QString &address, const QString &name)
{
    if (!address.isEmpty()) addSorted(m_cc, address, name, Qt::CaseInsensitive);
}

void THSimpleMapi::AddBCC(const QString &address, const QString &name)
{
    if (!address.isEmpty()) addSorted(m_bcc, address, name, Qt::CaseInsensitive);
}

void THSimpleMapi::AddAttachment(const QString &path, const QString &name)
{
    // File names differ by case here, so two such paths are two files.
    if (!path.isEmpty()) addSorted(m_attachments, path, name, Qt::CaseSensitive);
}

void THSimpleMapi::Clear()
{
    m_recipients.clear();
    m_cc.clear();
    m_bcc.clear();
    m_attachments.clear();
    Subject.clear();
    Body.clear();
    SenderName.clear();
    SenderAddress.clear();
}

TMailMessage THSimpleMapi::BuildMessage() const
{
    TMailMessage m;
    m.Subject = Subject;
    m.Body = Body;
    if (!SenderAddress.isEmpty())
        m.Sender = TMailRecipient { SenderName.isEmpty() ? SenderAddress : SenderName, SenderAddress };
    QStringList seen;
    appendRecipients(m.To, m_recipients, seen);
    appendRecipients(m.Cc, m_cc, seen);
    appendRecipients(m.Bcc, m_bcc, seen);
    for (const QString &e : m_attachments)
        m.Attachments << TMailAttachment { keyOf(e), valueOf(e) };
    return m;
}

QString THSimpleMapi::ErrorText(int result)
{
    static const char *const names[] = { nullptr, "USER_ABORT", "FAILURE", "LOGON_FAILURE", "DISK_FULL",
        "INSUFFICIENT_MEMORY", "ACCESS_DENIED", nullptr, "TOO_MANY_SESSIONS", "TOO_MANY_FILES",
        "TOO_MANY_RECIPIENTS", "ATTACHMENT_NOT_FOUND", "ATTACHMENT_OPEN_FAILURE", "ATTACHMENT_WRITE_FAILURE",
        "UNKNOWN_RECIPIENT", "BAD_RECIPTYPE", "NO_MESSAGES", "INVALID_MESSAGE", "TEXT_TOO_LARGE",
        "INVALID_SESSION", "TYPE_NOT_SUPPORTED", "AMBIGUOUS_RECIPIENT", "MESSAGE_IN_USE", "NETWORK_FAILURE",
        "INVALID_EDITFIELDS", "INVALID_RECIPS", "NOT_SUPPORTED" };
    const bool named = result >= 0 && result < int(std::size(names)) && names[result];
    return QStringLiteral("MAPI Error: ")
        + (named ? QString::fromLatin1(names[result]) : QString::number(result));
}

bool THSimpleMapi::Send(quintptr window)
{
    Q_UNUSED(window); // the desktop mail program opens windows of its own
    const QString directory = QDir::currentPath();
    // Mail programs may change the current directory; file dialogs and
    // relative paths of the program expect the one it had.
    const auto restore = rtl::onScopeExit([&] {
        if (QDir::currentPath() != directory) QDir::setCurrent(directory);
    });

    const TMailMessage message = BuildMessage();
    // A mail program started with a file that is not there leaves the user
    // with a send window without it, or with its own error after the fact.
    for (const TMailAttachment &a : message.Attachments) {
        const QFileInfo file(a.Path);
        if (!file.exists()) throw EAppError(QStringLiteral("Manuse faili '%1' ei ole olemas.").arg(a.Path));
        if (!file.isFile() || !file.isReadable())
            throw EAppError(QStringLiteral("Manuse faili '%1' ei saa lugeda.").arg(a.Path));
    }

    const int result = resultOf(Mailer().Hand(message));
    if (result == 0) return true;
    if (result == 1) return false;
    throw EAppError(ErrorText(result));
}
