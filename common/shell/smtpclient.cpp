/*
 * Sends a mail, or only tries the connection or the login, as one libcurl transfer per call.
 * Connect, Authenticate and Send all go through run, which settles the security, refuses unusable
 * settings or messages before libcurl is touched, then sets up a fresh handle and performs it.
 * During the transfer onDebug keeps the server's last reply, and after a failure raise turns it
 * into an ESmtpError. The client carries only its settings and two flags between calls, so Send
 * needs no Connect or Authenticate before it.
 */
#include "common/shell/smtpclient.h"

#include "common/shell/curlloopback.h"
#include "common/shell/language.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <curl/curl.h>

#include <memory>

namespace smtpwire
{

void initLibrary()
{
    // Computed once, on the first call. A failure is remembered as well: later calls throw again
    // without another try.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) throw ESmtpError(CURLE_FAILED_INIT, 0, QString(), _("Internetiühenduse avamine ebaõnnestus"));
}

TSmtpSecurity effectiveSecurity(const TSmtpClient &client)
{
    if (client.Security != TSmtpSecurity::Auto) return client.Security;
    if (client.Port == 465) return TSmtpSecurity::Tls;
    return IsLoopbackAddress(client.Host) ? TSmtpSecurity::Plain : TSmtpSecurity::StartTls;
}

// Owns a libcurl string list. Appending copies the line, so add may be given a temporary.
struct Slist {
    curl_slist *list = nullptr;
    ~Slist() { curl_slist_free_all(list); }
    void add(const QByteArray &line) { list = curl_slist_append(list, line.constData()); }
};

// Frees the handle and the mail body on every way out of run, exceptions included. The body is set
// only when a mail is sent.
struct Easy {
    CURL *curl = nullptr;
    curl_mime *mime = nullptr;
    ~Easy()
    {
        if (mime) curl_mime_free(mime);
        if (curl) curl_easy_cleanup(curl);
    }
};

// The server's last reply line, for the error: the library keeps only its
// own words about it. Only what the server sent is kept, never what the
// client sent (the login).
struct Replies {
    QByteArray last;
};

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *target)
{
    if (type == CURLINFO_HEADER_IN) {
        // The data has no terminating zero, so its size must be passed on.
        QByteArray line(data, qsizetype(size));
        line = line.trimmed();
        // Each reply line replaces the one before; a line too short to hold a reply code leaves
        // the last one in place.
        if (line.size() >= 3) static_cast<Replies *>(target)->last = line;
    }
    return 0;
}

// An IPv6 address needs brackets in a URL, or its colons would run into the port: "::1" becomes
// "[::1]".
QString hostForUrl(const QString &host)
{
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

[[noreturn]] void raise(CURLcode code, long replyCode, const Replies &replies, const char *detail,
    const QString &what, const QString &host)
{
    QString enhanced;
    QString serverText;
    // The kept line is used only if it carries the very code libcurl reports; otherwise the text
    // comes from libcurl below.
    if (replyCode >= 400 && replies.last.startsWith(QByteArray::number(replyCode))) {
        // Skips the three digits and the blank or hyphen after them. "535 5.7.8 Authentication
        // credentials invalid" leaves "5.7.8 Authentication credentials invalid", which is then
        // split into the enhanced code "5.7.8" and the words after it.
        QByteArray rest = replies.last.mid(4).trimmed();
        // "5.7.8 Authentication credentials invalid"
        const qsizetype blank = rest.indexOf(' ');
        const QByteArray first = blank < 0 ? rest : rest.left(blank);
        if (first.count('.') == 2 && !first.isEmpty()
            && (first[0] == '2' || first[0] == '4' || first[0] == '5')) {
            enhanced = QString::fromLatin1(first);
            rest = blank < 0 ? QByteArray() : rest.mid(blank + 1).trimmed();
        }
        serverText = QString::fromUtf8(rest);
    }
    QString text = serverText;
    // Without words from the server, libcurl's detailed message is taken, and its general text for
    // the code when the detail is empty.
    if (text.isEmpty())
        text = detail && *detail ? QString::fromUtf8(detail) : QString::fromUtf8(curl_easy_strerror(code));
    // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside the host or the
    // server's words is not expanded again.
    ESmtpError error(int(code), int(replyCode), enhanced, what.arg(host, text));
    error.setServerText(text);
    throw error;
}

// Finds characters that could end the address or begin another one in a header or an SMTP command.
// An empty address also counts as unsafe, for it has no "@".
bool unsafeAddress(const QString &address)
{
    for (const QChar c : address)
        if (c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u',' || c == u' ' || c == u'\x7f')
            return true;
    return !address.contains(QLatin1Char('@'));
}

QByteArray addressHeader(const TSmtpAddress &a)
{
    const QByteArray address = '<' + a.Address.trimmed().toUtf8() + '>';
    const QString name = a.Name.trimmed();
    if (name.isEmpty()) return address;
    bool plain = true;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'"' || c == u'\\') plain = false;
    // The quotes keep a comma inside the name from splitting the address list: "Sales, North"
    // stays one name.
    if (plain) return '"' + name.toLatin1() + "\" " + address;
    return SmtpHeaderText(name) + ' ' + address;
}

QByteArray addressList(const QList<TSmtpAddress> &list)
{
    QByteArrayList parts;
    for (const TSmtpAddress &a : list)
        parts << addressHeader(a);
    return parts.join(", ");
}

} // namespace smtpwire

using namespace smtpwire;

QByteArray SmtpHeaderText(const QString &text)
{
    QString flat = text;
    // The pair goes first, so a CRLF becomes one blank and not two.
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    for (const QChar c : flat)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) ascii = false;
    // Plain text holding "=?" is encoded too, since a mail reader could take it for an encoded
    // word.
    if (ascii && !flat.contains(QLatin1String("=?"))) return flat.toLatin1();
    // Encoded words of at most 75 characters, each holding whole characters:
    // 45 bytes of UTF-8 give 60 characters of base64.
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < flat.size(); ++i) {
        QString one(flat[i]);
        // Both halves of a surrogate pair are converted together; a half alone is no valid
        // character in UTF-8.
        if (flat[i].isHighSurrogate() && i + 1 < flat.size()) one += flat[++i];
        const QByteArray bytes = one.toUtf8();
        // Tested before adding, so a character is never split: with 44 bytes collected, a two-byte
        // "õ" would make 46 and therefore opens the next word.
        if (chunk.size() + bytes.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty()) words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // Each word goes on a folded line of its own. Readers drop the white space between
    // neighbouring encoded words, so the text joins up again.
    return words.join("\r\n ");
}

// Blind copies alone are enough as recipients. Problems of the message raise a plain EAppError,
// while those of the server settings or the transfer raise ESmtpError.
void TSmtpClient::CheckMessage(const TSmtpMessage &message)
{
    if (message.From.Address.trimmed().isEmpty()) throw EAppError(_("E-kirja saatja aadress puudu"));
    if (message.To.isEmpty() && message.Cc.isEmpty() && message.Bcc.isEmpty())
        throw EAppError(_("E-kirja saaja aadress puudu"));
    auto check = [](const TSmtpAddress &a) {
        if (unsafeAddress(a.Address.trimmed()))
            throw EAppError(_("Vigane e-posti aadress: %1").arg(a.Address.trimmed()));
    };
    check(message.From);
    for (const auto *list : { &message.To, &message.Cc, &message.Bcc })
        for (const TSmtpAddress &a : *list)
            check(a);
    if (!message.ReadReceiptTo.isEmpty()) check(TSmtpAddress { QString(), message.ReadReceiptTo });
}

namespace smtpwire
{

// How far run takes the session; it also chooses the wording of the error.
enum class Stage { Connect, Authenticate, Send };

// The message must be given for Stage::Send, where it is used without a null test; the other
// stages pass null.
void run(const TSmtpClient &client, Stage stage, const TSmtpMessage *message)
{
    const TSmtpSecurity security = effectiveSecurity(client);
    const QString host = client.Host.trimmed();
    if (host.isEmpty()) throw ESmtpError(ESmtpError::kRefused, 0, QString(), _("SMTP-serveri nimi puudu"));
    if (client.Port <= 0 || client.Port > 65535)
        throw ESmtpError(
            ESmtpError::kRefused, 0, QString(), _("Vigane SMTP-serveri port: %1").arg(client.Port));
    // Plain SMTP carries the password and the mail readable for everyone on
    // the way; only this machine's own address is spared the encryption.
    if (security == TSmtpSecurity::Plain && !IsLoopbackAddress(host))
        throw ESmtpError(ESmtpError::kRefused, 0, QString(),
            _("SMTP-serveriga %1 ei ühenduta krüpteerimata: vaja on STARTTLS-i või TLS-i, krüpteerimata "
              "ühendus on lubatud ainult selle arvuti aadressil 127.0.0.1 või ::1")
                .arg(host));
    if (message) TSmtpClient::CheckMessage(*message);

    initLibrary();
    Easy easy;
    easy.curl = curl_easy_init();
    if (!easy.curl)
        throw ESmtpError(CURLE_FAILED_INIT, 0, QString(), _("Internetiühenduse avamine ebaõnnestus"));
    CURL *curl = easy.curl;

    QByteArray address = security == TSmtpSecurity::Tls ? "smtps://" : "smtp://";
    address += hostForUrl(host).toUtf8() + ':' + QByteArray::number(client.Port);
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (LoopbackOnly()) curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenLoopbackSocket);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate name the host connected to.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, instead of going
    // on unencrypted.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
        security == TSmtpSecurity::Plain ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(client.ConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(client.TimeoutMs));
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    Replies replies;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &replies);
    // libcurl calls the debug function only in verbose mode; without this, replies would stay
    // empty.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);

    const QByteArray user = client.Username.toUtf8();
    const QByteArray password = client.Password.toUtf8();
    // Stage::Connect leaves the login out, so a wrong password cannot make a mere connection test
    // fail.
    if (stage != Stage::Connect && !client.Username.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }

    // libcurl keeps only the pointers to these two lists, so they must outlive the perform call
    // and cannot be moved into the branch that fills them.
    Slist recipients;
    Slist headers;
    QByteArray from, body;
    if (stage != Stage::Send) {
        // Stops after the connection is set up, which includes the login when a user name was
        // given; no mail is started.
        curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    } else {
        from = '<' + message->From.Address.trimmed().toUtf8() + '>';
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        // All three kinds become envelope recipients, but only To and Cc get a header below; that
        // is what hides the blind copies.
        for (const auto *list : { &message->To, &message->Cc, &message->Bcc })
            for (const TSmtpAddress &a : *list)
                recipients.add('<' + a.Address.trimmed().toUtf8() + '>');
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.list);

        headers.add("Date: "
            + QLocale::c()
                  .toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t"))
                  .toLatin1());
        const QByteArray domain = message->From.Address.section(QLatin1Char('@'), -1).trimmed().toUtf8();
        headers.add(
            "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain + '>');
        headers.add("From: " + addressHeader(message->From));
        if (!message->To.isEmpty()) headers.add("To: " + addressList(message->To));
        if (!message->Cc.isEmpty()) headers.add("Cc: " + addressList(message->Cc));
        headers.add("Subject: " + SmtpHeaderText(message->Subject));
        if (!message->ReadReceiptTo.isEmpty())
            headers.add("Disposition-Notification-To: <" + message->ReadReceiptTo.trimmed().toUtf8() + '>');
        switch (message->Priority) {
        case TSmtpPriority::Highest:
            headers.add("X-Priority: 1 (Highest)");
            headers.add("Importance: high");
            break;
        case TSmtpPriority::High:
            headers.add("X-Priority: 2 (High)");
            headers.add("Importance: high");
            break;
        case TSmtpPriority::Normal:
            headers.add("X-Priority: 3 (Normal)");
            break;
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

        easy.mime = curl_mime_init(curl);
        curl_mimepart *text = curl_mime_addpart(easy.mime);
        body = message->Body.toUtf8();
        curl_mime_data(text, body.constData(), size_t(body.size()));
        curl_mime_type(text, "text/plain; charset=utf-8");
        curl_mime_encoder(text, "quoted-printable");
        for (const TSmtpAttachment &a : message->Attachments) {
            curl_mimepart *part = curl_mime_addpart(easy.mime);
            // The library copies the data and the texts at once.
            curl_mime_data(part, a.Data.constData(), size_t(a.Data.size()));
            QString name = a.FileName;
            // A quote or a line break would end the quoted file name in the part's header.
            name.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            curl_mime_filename(part, name.toUtf8().constData());
            curl_mime_type(part, a.MimeType.isEmpty() ? "application/octet-stream" : a.MimeType.constData());
            curl_mime_encoder(part, "base64");
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, easy.mime);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    }

    const CURLcode code = curl_easy_perform(curl);
    long replyCode = 0;
    // Stays 0 when no reply came, and raise then does not look for server words.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &replyCode);
    if (code != CURLE_OK) {
        const QString what = stage == Stage::Connect ? _("SMTP-serveriga %1 ühendumine ebaõnnestus: %2")
            : stage == Stage::Authenticate           ? _("SMTP-serverisse %1 sisselogimine ebaõnnestus: %2")
                                           : _("E-kirja saatmine SMTP-serveri %1 kaudu ebaõnnestus: %2");
        raise(code, replyCode, replies, detail, what, host);
    }
}

} // namespace smtpwire

void TSmtpClient::Connect()
{
    // Cleared first, so a throw from run leaves the client not connected.
    m_connected = false;
    run(*this, Stage::Connect, nullptr);
    m_connected = true;
}

void TSmtpClient::Authenticate()
{
    m_authenticated = false;
    run(*this, Stage::Authenticate, nullptr);
    m_connected = true;
    // Without a user name run makes no login, so the call can succeed and still leave this false.
    m_authenticated = !Username.isEmpty();
}

// Makes a whole session of its own, login included, and leaves both flags as they were.
void TSmtpClient::Send(const TSmtpMessage &message)
{
    run(*this, Stage::Send, &message);
}

// Only resets the flags; there is no open connection to close.
void TSmtpClient::Disconnect()
{
    m_connected = false;
    m_authenticated = false;
}
