#pragma once

#include "common/shell/helperfun.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A mail sent by SMTP: UTF-8 text, attachments as bytes, blind copies that
// reach their recipients without showing in the headers.
struct TSmtpAddress {
    QString Name; // shown beside the address; may be empty
    QString Address;
};

struct TSmtpAttachment {
    QString FileName; // as the recipient sees it
    QByteArray Data;
    QByteArray MimeType; // empty: application/octet-stream
};

enum class TSmtpPriority { Normal, High, Highest };

struct TSmtpMessage {
    TSmtpAddress From;
    QList<TSmtpAddress> To, Cc, Bcc;
    QString Subject;
    QString Body;
    QList<TSmtpAttachment> Attachments;
    // Where the read receipt goes; empty asks for none.
    QString ReadReceiptTo;
    TSmtpPriority Priority = TSmtpPriority::Normal;

    void Clear() { *this = TSmtpMessage(); }
};

// Why a mail did not go: the transfer library's code, and the server's reply
// code and enhanced status code when the server refused (0 and empty when
// it never answered so).
class ESmtpError : public EAppError
{
public:
    static constexpr int kRefused = -1; // refused before connecting

    ESmtpError(int code, int replyCode, QString enhancedStatus, const QString &message)
        : EAppError(message)
        , m_code(code)
        , m_replyCode(replyCode)
        , m_enhancedStatus(std::move(enhancedStatus))
    {
    }
    int code() const { return m_code; }
    int replyCode() const { return m_replyCode; }
    const QString &enhancedStatus() const { return m_enhancedStatus; }
    bool refused() const { return m_code == kRefused; }
    // The server answered with an error reply (4xx or 5xx).
    bool replyError() const { return m_replyCode >= 400; }
    // The server's own words, without the codes ("Authentication failed").
    const QString &serverText() const { return m_serverText; }
    void setServerText(const QString &text) { m_serverText = text; }

private:
    int m_code;
    int m_replyCode;
    QString m_enhancedStatus;
    QString m_serverText;
};

enum class TSmtpSecurity {
    // TLS from the start on port 465, else STARTTLS; plain only on 127.0.0.1
    // and ::1.
    Auto,
    StartTls,
    Tls,
    Plain, // refused for every host but 127.0.0.1 and ::1
};

// An SMTP client over the transfer library. No connection stays open
// between the calls: Connect and Authenticate make sure the server takes
// the client (and its login), Send then makes the whole session. A password
// lives only in the object; it is never written anywhere.
class TSmtpClient
{
public:
    QString Host;
    int Port = 25;
    TSmtpSecurity Security = TSmtpSecurity::Auto;
    QString Username, Password; // no login while the user name is empty
    int ConnectTimeoutMs = 15000;
    int TimeoutMs = 120000; // the whole session; 0 is no limit

    // Reaches the server and exchanges greetings. Raises ESmtpError.
    void Connect();
    bool Connected() const { return m_connected; }
    // Logs in with the user name and password. Raises ESmtpError; a
    // refused login leaves the client not authenticated.
    void Authenticate();
    bool Authenticated() const { return m_authenticated; }
    // Sends the mail to every recipient (To, Cc and Bcc). Raises ESmtpError
    // and EAppError for a message that cannot be sent as it is.
    void Send(const TSmtpMessage &message);
    void Disconnect();

    // Refuses with EAppError a message that cannot go: no sender, no
    // recipient, or an address that could smuggle in a header or a command.
    static void CheckMessage(const TSmtpMessage &message);

private:
    bool m_connected = false;
    bool m_authenticated = false;
};

// The RFC 2047 form of a header text: ASCII stays as it is, anything else
// becomes UTF-8 encoded words; line breaks never reach the header.
QByteArray SmtpHeaderText(const QString &text);
