/*
 * Sends mail through the signed-in user's SMTP server. SendMailWithAttachments builds the message
 * and reads its files; SendSmtpMessage then checks it, connects, logs in through ConnectSmtp,
 * sends and disconnects, also after an error. The login is shared state: one host, user and
 * password for the whole process, filled by ConnectSmtp and emptied by ForgetSmtpLogin when the
 * client is not logged in. Server, sender and copy choice are collected from the main data module
 * by CurrentMailSettings before sending starts.
 */
#include "common/dbcore/smtplogin.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/shell/language.h"
#include "common/shell/smalldialogs.h"
#include "common/shell/smtpclient.h"
#include "platform/ui/uiservice.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace smtplogin
{

// Holds one login at a time: a login for another host or user replaces it.
struct RememberedLogin {
    QString host, user, password;
};

RememberedLogin &remembered()
{
    static RememberedLogin login;
    return login;
}

// The memory of a password is overwritten before it is let go.
void wipe(QString &text)
{
    text.fill(QChar(u'\0'));
    text.clear();
}

// The host stays behind, which does no harm: without a user and password ConnectSmtp asks again.
void forgetUserAndPassword()
{
    wipe(remembered().user);
    wipe(remembered().password);
}

// Blank parts are dropped before joining, so no double blanks arise: "", " Firma " and "AS" give
// "Firma AS".
QString joinedName(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty()) kept << part.trimmed();
    return kept.join(QLatin1Char(' '));
}

} // namespace smtplogin

using namespace smtplogin;

TSmtpServerAddress SplitSmtpServer(const QString &smtpServer)
{
    TSmtpServerAddress result;
    const QString text = smtpServer.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        result.Host = text;
        return result;
    }
    result.Host = text.left(colon).trimmed();
    const QString port = text.mid(colon + 1).trimmed();
    // "host:" keeps the default port 25 and "host:587" sets 587, while "host:0", "host:70000" and
    // "host:x" raise the error below.
    if (port.isEmpty()) return result;
    bool ok = false;
    const int number = port.toInt(&ok);
    if (!ok || number < 1 || number > 65535)
        throw EAppError(_("SMTP-serveri port ei ole arv vahemikus 1 kuni 65535: %1").arg(port));
    result.Port = number;
    return result;
}

// The address decides which name goes with it, so the company's name never stands beside the
// user's own address. Without a main data module, or with neither address set, both come back
// empty.
QString GetMailSender(QString *displayName, QString &address)
{
    QString name;
    address.clear();
    if (dmMainData) {
        QString own;
        if (dmMainData->Params)
            dmMainData->Params->GetParamStr(QStringLiteral("ARVED_E_POSTIGA_SAATJA_E_MAIL"), own, QString());
        own = own.trimmed();
        if (!own.isEmpty()) {
            address = own;
            const TCompanyRecord &company = dmMainData->Company;
            name = joinedName({ company.PREFIKS, company.NIMI, company.OMVORM });
        } else {
            address = dmMainData->UserEmail.trimmed();
            if (!address.isEmpty())
                name = dmMainData->UserFirstName.trimmed() + QLatin1Char(' ')
                    + dmMainData->UserLastName.trimmed();
        }
    }
    if (displayName) *displayName = name;
    return address;
}

bool GetMailCopyToSender()
{
    // 1 is the starting value and the parameter's default, so a copy goes out unless the company
    // has switched it off.
    int copy = 1;
    if (dmMainData && dmMainData->Params)
        dmMainData->Params->GetParamInt(QStringLiteral("ARVED_E_POSTIGA_KOOPIA_SAATJALE"), copy, 1);
    return copy > 0;
}

QString SmtpSettingsProblem(const QString &smtpServer, const QString &senderAddress)
{
    if (smtpServer.trimmed().isEmpty()) return QStringLiteral("Kasutaja: SMTP-serveri nimi puudu !");
    if (senderAddress.trimmed().isEmpty()) return QStringLiteral("Kasutaja e-posti aadress puudu !");
    return QString();
}

bool CheckSmtpSettings()
{
    QString address;
    GetMailSender(nullptr, address);
    const QString problem = SmtpSettingsProblem(dmMainData ? dmMainData->UserSmtpServer : QString(), address);
    if (problem.isEmpty()) return true;
    ui::ShowMessage(problem);
    return false;
}

void ConnectSmtp(TSmtpClient &client, const QString &userName)
{
    ConnectSmtp(client, userName, dmMainData && dmMainData->UserSmtpAuth);
}

void ConnectSmtp(TSmtpClient &client, const QString &userName, bool authenticate)
{
    if (!authenticate) return;
    RememberedLogin &login = remembered();
    constexpr int kAttempts = 3;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // The host must match as well as the user; otherwise a password typed for one server would
        // be sent to another.
        const bool known = !login.user.isEmpty() && !login.password.isEmpty() && login.user == userName
            && login.host == client.Host;
        if (!known) {
            // Done before asking, so that a cancel does not keep the earlier password.
            wipe(login.password);
            QString typed;
            if (!MyPasswordQuery(client.Host,
                    QStringLiteral("Sisestage kasutaja ") + userName + QStringLiteral(" parool:"), typed))
                throw ESmtpAborted();
            // Stored before the server has accepted it; a refusal clears it again below.
            login.host = client.Host;
            login.user = userName;
            login.password = typed;
            wipe(typed);
        }
        client.Username = login.user;
        client.Password = login.password;
        try {
            // The client may come connected already, and after a refused login the connection may
            // be gone.
            if (!client.Connected()) client.Connect();
            client.Authenticate();
            return;
        } catch (const ESmtpError &error) {
            // Only a server's reply to a login not yet accepted leads to another try; a broken
            // connection goes straight to the caller.
            if (!error.replyError() || client.Authenticated()) throw;
            forgetUserAndPassword();
            wipe(client.Password);
            client.Username.clear();
            // After the third refusal the user is not asked again and the function returns
            // normally.
            if (attempt == kAttempts) break;
            // Reply 535 with status 5.7.8 is shown as "535 5.7.8".
            QString code = QString::number(error.replyCode());
            if (!error.enhancedStatus().isEmpty()) code += QLatin1Char(' ') + error.enhancedStatus();
            const QString question = QStringLiteral("VIGA:\r\n") + error.serverText()
                + QStringLiteral(" (veakood ") + code + QStringLiteral(")")
                + QStringLiteral("\r\n\r\nProovime uuesti?");
            if (ui::messageBox(ui::mtError, client.Host, question, ui::mbOKCancel) != ui::mrOk)
                throw ESmtpAborted();
        }
    }
}

// Looks at the client's present state, so it has to be called before the client is disconnected.
void ForgetSmtpLogin(const TSmtpClient *client)
{
    if (client && client->Authenticated()) return;
    forgetUserAndPassword();
}

bool SmtpLoginRemembered()
{
    return !remembered().user.isEmpty() || !remembered().password.isEmpty();
}

QString RememberedSmtpUser()
{
    return remembered().user;
}

TMailSettings CurrentMailSettings()
{
    TMailSettings settings;
    GetMailSender(&settings.SenderName, settings.SenderAddress);
    settings.CopyToSender = GetMailCopyToSender();
    if (dmMainData) {
        settings.SmtpServer = dmMainData->UserSmtpServer.trimmed();
        settings.SmtpAuth = dmMainData->UserSmtpAuth;
    }
    return settings;
}

namespace smtplogin
{

TSmtpAttachment readAttachment(const QString &path, const QString &shownName, bool pdfByName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EAppError(_("Manust ei saa lugeda: %1").arg(path));
    TSmtpAttachment attachment;
    attachment.FileName = shownName.isEmpty() ? QFileInfo(path).fileName() : shownName;
    attachment.Data = file.readAll();
    // The type follows from the shown name, not from the file's contents: a file stored as "x.tmp"
    // and shown as "Arve.PDF" goes as a PDF.
    if (pdfByName && attachment.FileName.toUpper().endsWith(QLatin1String(".PDF")))
        attachment.MimeType = "application/pdf";
    else
        attachment.MimeType = QMimeDatabase()
                                  .mimeTypeForFile(attachment.FileName, QMimeDatabase::MatchExtension)
                                  .name()
                                  .toLatin1();
    return attachment;
}

} // namespace smtplogin

void SendMailWithAttachments(const TMailSettings &settings, const QString &recipients,
    const QString &recipientName, const QString &mainAttachmentPath, TMailPriority priority, bool readReceipt,
    const QStringList &extraAttachments, const QString &body, const QString &subject,
    const QString &mainAttachmentName)
{
    TSmtpMessage message;
    message.From = { settings.SenderName, settings.SenderAddress };
    message.Priority = priority == TMailPriority::Highest ? TSmtpPriority::Highest
        : priority == TMailPriority::High                 ? TSmtpPriority::High
                                                          : TSmtpPriority::Normal;
    if (readReceipt) message.ReadReceiptTo = settings.SenderAddress;
    message.Subject = subject;
    message.Body = body;
    // Every file is read before the server is asked anything: a missing one
    // sends nothing.
    message.Attachments << readAttachment(mainAttachmentPath, mainAttachmentName, false);
    for (const QString &entry : extraAttachments) {
        // The first "=" divides the entry: "a.pdf=Arve=7.pdf" reads file "a.pdf" and shows
        // "Arve=7.pdf". Without one the file keeps its own name.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString path = eq < 0 ? entry : entry.left(eq);
        const QString shown = eq < 0 ? QString() : entry.mid(eq + 1);
        message.Attachments << readAttachment(path, shown, true);
    }
    // In a list there is no telling whom the recipient name belongs to, so its addresses go
    // without one. Empty places are dropped: "a, ,b" makes two recipients.
    if (!recipients.contains(QLatin1Char(','))) {
        message.To << TSmtpAddress { recipientName, recipients.trimmed() };
    } else {
        for (const QString &address : recipients.split(QLatin1Char(',')))
            if (!address.trimmed().isEmpty()) message.To << TSmtpAddress { QString(), address.trimmed() };
    }
    if (settings.CopyToSender) message.Bcc << TSmtpAddress { QString(), settings.SenderAddress };
    SendSmtpMessage(message, settings);
}

void SendSmtpMessage(const TSmtpMessage &message, const TMailSettings &settings)
{
    // The message check and the splitting of the server text can both throw, so they come before
    // any connection is made.
    TSmtpClient::CheckMessage(message);
    const TSmtpServerAddress server = SplitSmtpServer(settings.SmtpServer);
    TSmtpClient client;
    client.Host = server.Host;
    client.Port = server.Port;
    // The destructor runs on every way out, exceptions included. It judges the login before
    // Disconnect, while the client's session still stands.
    struct Forget {
        TSmtpClient &client;
        ~Forget()
        {
            ForgetSmtpLogin(&client);
            client.Disconnect();
        }
    } forget { client };
    // Connects here because ConnectSmtp returns at once, without connecting, when no login is
    // wanted.
    client.Connect();
    ConnectSmtp(client, settings.SenderAddress, settings.SmtpAuth);
    client.Send(message);
}
