#pragma once

// Mail through the signed-in user's own SMTP server: where it is, who
// sends, and the login, whose password is asked once per run and kept in
// this process's memory only (never in a file, the database or a log).

#include "common/shell/helperfun.h"

#include <QString>
#include <QStringList>

class TSmtpClient;
struct TSmtpMessage;

// The user refused to go on (cancelled the password or the retry): the
// caller's operation ends without a further message.
class ESmtpAborted : public EAppError
{
public:
    ESmtpAborted()
        : EAppError(QString())
    {
    }
};

struct TSmtpServerAddress {
    QString Host;
    int Port = 25;
};

// The user's server text: a host, optionally ":" and a port. The text after
// the first colon is the port (empty: the standard port); one that is not a
// whole number from 1 to 65535 raises EAppError.
TSmtpServerAddress SplitSmtpServer(const QString &smtpServer);

// The sender of the company's mail: the company's sender address with the
// company's name, or else the user's own address with the user's name.
// Returns the address.
QString GetMailSender(QString *displayName, QString &address);
// Whether every mail goes with a blind copy to the sender.
bool GetMailCopyToSender();

// What keeps mail from going with these settings, or empty.
QString SmtpSettingsProblem(const QString &smtpServer, const QString &senderAddress);
// True when the user's server and a sender are known; else shows what is
// missing and returns false.
bool CheckSmtpSettings();

// Logs the client in as the user when the user's server wants a login
// (SMTP_AUTH). The password is asked (titled with the host) unless the same
// user's password for the same host is remembered from this run. A refused
// login asks whether to try again, three attempts at most; a cancel raises
// ESmtpAborted. Other errors, and a refusal once logged in, raise
// ESmtpError. After three refusals it returns without a login: the server's
// refusal of the mail then tells the caller.
void ConnectSmtp(TSmtpClient &client, const QString &userName);
void ConnectSmtp(TSmtpClient &client, const QString &userName, bool authenticate);

// Forgets the remembered user name and password unless the client is
// logged in with them (nullptr: forgets them always).
void ForgetSmtpLogin(const TSmtpClient *client);

// The remembered login, for the checks that it is kept and forgotten.
bool SmtpLoginRemembered();
QString RememberedSmtpUser();

// What a mail of the signed-in user goes with: the user's server and login
// switch, the sender and the company's blind-copy choice.
struct TMailSettings {
    QString SmtpServer; // "host" or "host:port"
    bool SmtpAuth = false;
    QString SenderName, SenderAddress;
    bool CopyToSender = true;
};
TMailSettings CurrentMailSettings();

enum class TMailPriority { Normal = 0, Highest = 1, High = 2 };

// One session with the user's server for a message the caller has made:
// connect, log in as the sender (asking the password once per run) and
// send. Errors raise; the login is forgotten unless it succeeded.
void SendSmtpMessage(const TSmtpMessage &message, const TMailSettings &settings);

// Sends a mail built by the caller through the user's server: the main
// attachment under its shown name, and each extra "file path=shown name".
// The recipients text is one address (shown with the recipient name) or a
// comma-separated list of addresses. Errors raise (ESmtpAborted when the
// user declined to log in); the login is forgotten unless it succeeded.
void SendMailWithAttachments(const TMailSettings &settings, const QString &recipients,
    const QString &recipientName, const QString &mainAttachmentPath, TMailPriority priority, bool readReceipt,
    const QStringList &extraAttachments, const QString &body, const QString &subject,
    const QString &mainAttachmentName);
