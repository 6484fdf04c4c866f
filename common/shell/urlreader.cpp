#include "common/shell/urlreader.h"

#include "common/shell/language.h"

#include <QIODevice>
#include <QUrl>

#include <curl/curl.h>

namespace
{

struct Reader {
    CURL *handle = nullptr;
    bool globalReady = false;
    int connectMs = 5000;
    int totalMs = 120000;
};

Reader &reader()
{
    static Reader r;
    return r;
}

size_t collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

CURL *openHandle()
{
    Reader &r = reader();
    if (!r.globalReady) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw EUrlReadError(CURLE_FAILED_INIT, 0, _("Internetiühenduse avamine ebaõnnestus"));
        r.globalReady = true;
    }
    if (!r.handle) r.handle = curl_easy_init();
    if (!r.handle) throw EUrlReadError(CURLE_FAILED_INIT, 0, _("Internetiühenduse avamine ebaõnnestus"));
    return r.handle;
}

[[noreturn]] void raise(CURLcode code, long httpStatus, const char *detail, const QString &address)
{
    QString text = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    throw EUrlReadError(int(code), int(httpStatus),
        _("Aadressi %1 lugemine ebaõnnestus (kood %2): %3").arg(address).arg(int(code)).arg(text));
}

QByteArray fetch(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString scheme = url.scheme().toLower();
    if (address.trimmed().isEmpty() || !url.isValid()
        || !(scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"ftps"))
        throw EUrlReadError(CURLE_UNSUPPORTED_PROTOCOL, 0, _("Vigane veebiaadress: %1").arg(address));

    CURL *curl = openHandle();
    // The handle keeps its connections and caches between requests; every
    // request sets its own options afresh.
    curl_easy_reset(curl);
    const QByteArray encoded = url.toEncoded();
    QByteArray body;
    char detail[CURL_ERROR_SIZE] = {};
    const Reader &r = reader();
    curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(r.totalMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, static_cast<char *>(nullptr));
    if (code != CURLE_OK) raise(code, status, detail, address);
    return body;
}

} // namespace

bool EUrlReadError::timedOut() const
{
    return m_code == CURLE_OPERATION_TIMEDOUT;
}

void WinInetHelper_GetURLData(const QString &address, QByteArray &stream)
{
    stream.append(fetch(address));
}

void WinInetHelper_GetURLData(const QString &address, QIODevice &stream)
{
    const QByteArray body = fetch(address);
    if (body.isEmpty()) return;
    if (stream.write(body) != body.size())
        throw EAppError(_("Andmete kirjutamine ebaõnnestus: %1").arg(stream.errorString()));
}

void WinInetHelper_CloseHandle()
{
    Reader &r = reader();
    if (r.handle) {
        curl_easy_cleanup(r.handle);
        r.handle = nullptr;
    }
}

void WinInetHelper_SetTimeouts(int connectMs, int totalMs)
{
    reader().connectMs = qMax(1, connectMs);
    reader().totalMs = qMax(0, totalMs);
}

int WinInetHelper_ConnectTimeout()
{
    return reader().connectMs;
}

int WinInetHelper_TotalTimeout()
{
    return reader().totalMs;
}
