#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

struct TMailMessage;

// Hands a mail with recipients and attached files to the user's mail
// program, normally showing its own send window so the user can edit and
// send. The hand-over itself goes through the installed TMailer.
//
// Recipient and attachment lists hold "key=value" entries (address and
// display name, or path and display name), sorted case-insensitively.
class THSimpleMapi : public QObject
{
    Q_OBJECT
public:
    explicit THSimpleMapi(QObject *owner = nullptr);

    // The desktop mail program always shows its send window and keeps its
    // own session and logon, so the three switches below change nothing on
    // Linux; windows that set them keep working unchanged.
    bool ShowDialog = true;
    bool LogonUI = true;
    bool NewSession = true;
    // The address kind of the mail system ("SMTP:" before every address).
    // The desktop mail program takes bare addresses only, so the kind is kept
    // for the windows that set it and changes nothing here.
    QString AddressType = QStringLiteral("SMTP");
    QString SenderAddress;
    QString SenderName;
    QString Subject;
    QString Body;

    // Without a window the application's window would parent the mail
    // program's windows; the desktop mail program has windows of its own.
    static inline bool bSimpleMapi_UIParam_Use_Application_Handle = true;

    void AddRecipient(const QString &address, const QString &name = QString());
    void AddCC(const QString &address, const QString &name = QString());
    void AddBCC(const QString &address, const QString &name = QString());
    void AddAttachment(const QString &path, const QString &name = QString());

    void ClearRecipients() { m_recipients.clear(); }
    void ClearCC() { m_cc.clear(); }
    void ClearBCC() { m_bcc.clear(); }
    void ClearAttachments() { m_attachments.clear(); }
    // Empties the lists and texts; the address kind and switches stay.
    void Clear();

    const QStringList &Recipients() const { return m_recipients; }
    const QStringList &CC() const { return m_cc; }
    const QStringList &BCC() const { return m_bcc; }
    const QStringList &Attachments() const { return m_attachments; }

    // True when the mail program took the mail, false when the user
    // cancelled there; any other outcome raises EAppError "MAPI Error: "
    // and its name. An attachment that is not a readable file is refused
    // (EAppError naming it) before the mail program is started.
    bool Send(quintptr window = 0);

    // The message as it is handed over: one recipient per address
    // (case-insensitively; To before Cc before Bcc), lists in sorted order.
    TMailMessage BuildMessage() const;

    // The error text of a mail result code: "MAPI Error: " and its name, or
    // the number when it has none.
    static QString ErrorText(int result);

private:
    QStringList m_recipients;
    QStringList m_cc;
    QStringList m_bcc;
    QStringList m_attachments;
};
