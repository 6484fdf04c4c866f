/*
 * Reads and posts web addresses through one reused curl handle. The public functions hand the
 * address to transfer, which checks it, runs one request per hop and follows redirects itself, so
 * that each new address passes checkRedirect before a connection is made. The answer gathers in a
 * Sink in memory and reaches the caller only when the whole transfer has succeeded; failures leave
 * as EUrlReadError. The handle and the time-outs are shared state in reader(), and a curl handle
 * serves one request at a time, so calls must not overlap.
 */
#include "common/shell/urlreader.h"

#include "common/shell/curlloopback.h"
#include "common/shell/language.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QUrl>

#include <curl/curl.h>

namespace
{

constexpr qint64 kReplyLimit = qint64(64) * 1024 * 1024;
// Hops 0 to 9 may each follow a redirect and one at hop 10 raises, so a call makes at most 11
// requests.
constexpr int kMaxRedirects = 10;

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

struct Sink {
    QByteArray body;
    bool tooLarge = false;
};

// curl calls this for each piece of the answer and aborts the transfer when the result differs
// from the piece's size. That abort looks like any write error, so tooLarge records the real cause
// for transfer.
size_t collect(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<Sink *>(target);
    const size_t n = size * count;
    // Tested before appending, so the body never grows past the limit; exactly 67108864 bytes
    // still pass.
    if (sink->body.size() + qint64(n) > kReplyLimit) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body.append(data, qsizetype(n));
    return n;
}

CURL *openHandle()
{
    Reader &r = reader();
    // Stays set after WinInetHelper_CloseHandle, so a later request makes a new handle without
    // initialising the library again.
    if (!r.globalReady) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw EUrlReadError(CURLE_FAILED_INIT, 0, _("Internetiühenduse avamine ebaõnnestus"));
        r.globalReady = true;
    }
    if (!r.handle) r.handle = curl_easy_init();
    if (!r.handle) throw EUrlReadError(CURLE_FAILED_INIT, 0, _("Internetiühenduse avamine ebaõnnestus"));
    return r.handle;
}

// Leaves out the user name and password, because the result goes into error messages.
QString shownAddress(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

[[noreturn]] void raise(CURLcode code, long httpStatus, const QString &detail, const QString &shown,
    QByteArray body = QByteArray())
{
    // curl does not fill its error buffer for every failure, and our own calls may pass no detail;
    // the code's general text stands in then.
    const QString text = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    throw EUrlReadError(int(code), int(httpStatus),
        _("Aadressi %1 lugemine ebaõnnestus (kood %2): %3").arg(shown).arg(int(code)).arg(text),
        std::move(body));
}

[[noreturn]] void refuse(const QString &message)
{
    throw EUrlReadError(EUrlReadError::kRefused, 0, message);
}

// What may be read at all: the scheme, plain http only here, and under
// TOLVAR_LOOPBACK_ONLY only this machine.
void checkAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    const QString host = url.host();
    if (scheme == u"http" && !IsLoopbackAddress(host))
        refuse(_("Aadressi %1 ei loeta: ühendus peab olema krüpteeritud (https), http on lubatud ainult "
                 "selle arvuti aadressil 127.0.0.1 või ::1")
                   .arg(shownAddress(url)));
    if (LoopbackOnly() && !IsLoopbackAddress(host) && host != u"localhost")
        refuse(_("Aadressi %1 ei loeta: lubatud on ainult selle arvuti aadressid (TOLVAR_LOOPBACK_ONLY)")
                   .arg(shownAddress(url)));
}

void checkRedirect(const QUrl &from, const QUrl &to)
{
    const QString scheme = to.scheme();
    if (!to.isValid() || to.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        refuse(_("Aadress %1 suunab aadressile %2, mida ei loeta").arg(shownAddress(from), shownAddress(to)));
    if (from.scheme() == u"https" && scheme == u"http")
        refuse(_("Aadress %1 suunab aadressile %2: krüpteeritud ühenduselt (https) ei minda krüpteerimata "
                 "ühendusele")
                   .arg(shownAddress(from), shownAddress(to)));
    checkAddress(to);
}

// Holds references only: the caller's arguments must outlive the transfer, which they do because
// it runs to its end inside WinInetHelper_PostData.
struct Post {
    const QByteArray &body;
    const QByteArray &contentType;
    const QList<QByteArray> &headers;
};

// Owns the curl list. curl does not copy it, so it has to live until the request has been
// performed.
struct HeaderList {
    curl_slist *list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void add(const QByteArray &line) { list = curl_slist_append(list, line.constData()); }
};

QByteArray transfer(const QString &address, const Post *post)
{
    QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString firstScheme = url.scheme().toLower();
    if (address.trimmed().isEmpty() || !url.isValid()
        || !(firstScheme == u"http" || firstScheme == u"https" || firstScheme == u"ftp"
            || firstScheme == u"ftps")
        || (post && firstScheme != u"http" && firstScheme != u"https"))
        throw EUrlReadError(CURLE_UNSUPPORTED_PROTOCOL, 0, _("Vigane veebiaadress: %1").arg(address));
    checkAddress(url);

    CURL *curl = openHandle();
    const Reader &r = reader();
    const bool onlyHere = LoopbackOnly();
    QElapsedTimer clock;
    clock.start();
    bool posting = post != nullptr;
    for (int hop = 0;; ++hop) {
        // The handle keeps its connections and caches between requests;
        // every request sets its own options afresh. Redirects are followed
        // here, each new address checked before it is connected to.
        curl_easy_reset(curl);
        const QByteArray encoded = url.toEncoded();
        Sink sink;
        HeaderList headers;
        char detail[CURL_ERROR_SIZE] = {};
        long totalMs = r.totalMs;
        // The total limit spans all hops: with 120000 ms set and 30000 used, the next hop gets
        // 90000. The floor of 1 matters because curl reads 0 as no limit.
        if (totalMs > 0) totalMs = qMax<long>(1, totalMs - long(clock.elapsed()));
        curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,::1,localhost");
        if (onlyHere) {
            // An empty proxy string makes curl ignore the proxy variables of the environment as
            // well.
            curl_easy_setopt(curl, CURLOPT_PROXY, "");
            curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenLoopbackSocket);
        }
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A POST's error answer is read: a SOAP service puts its fault there.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, posting ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectMs));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
        // Stops an answer whose announced size is too large; collect catches one that announces no
        // size.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kReplyLimit));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
        if (posting) {
            headers.add("Content-Type: " + post->contentType);
            // No 100-continue round before the body.
            headers.add("Expect:");
            for (const QByteArray &line : post->headers)
                headers.add(line);
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post->body.constData());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(post->body.size()));
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
        }
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        const char *location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        // The pointer belongs to the handle and may be null, which gives an empty string here; the
        // copy stays valid after the handle's next reset.
        const QString next = QString::fromUtf8(location);
        // detail ends with this pass of the loop while the handle lives on, so the handle must not
        // keep its address.
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, static_cast<char *>(nullptr));
        const QString shown = shownAddress(url);
        // Comes before the general test, since an abort by collect would otherwise be reported as
        // a write error.
        if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            throw EUrlReadError(CURLE_FILESIZE_EXCEEDED, int(status),
                _("Aadressi %1 vastus on liiga suur (üle %2 MiB)")
                    .arg(shown)
                    .arg(kReplyLimit / (1024 * 1024)));
        if (code != CURLE_OK) raise(code, status, QString::fromUtf8(detail), shown);
        const bool redirect
            = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        // A redirect status without a target address is not followed; its body is returned as the
        // answer.
        if (redirect && !next.isEmpty()) {
            const QUrl target(next);
            if (hop >= kMaxRedirects) raise(CURLE_TOO_MANY_REDIRECTS, status, QString(), shown);
            checkRedirect(url, target);
            // From here on the request is a GET, so a later error status fails inside curl and
            // carries no body.
            if (status != 307 && status != 308) posting = false;
            url = target;
            continue;
        }
        // Only a POST gets here with an error status, because for a GET curl has already failed on
        // it.
        if (posting && status >= 400)
            raise(CURLE_HTTP_RETURNED_ERROR, status,
                QStringLiteral("The requested URL returned error: %1").arg(status), shown,
                std::move(sink.body));
        return sink.body;
    }
}

} // namespace

bool EUrlReadError::timedOut() const
{
    // curl gives this one code for the connect limit and the total limit alike.
    return m_code == CURLE_OPERATION_TIMEDOUT;
}

bool EUrlReadError::tooLarge() const
{
    return m_code == CURLE_FILESIZE_EXCEEDED;
}

void WinInetHelper_GetURLData(const QString &address, QByteArray &stream)
{
    stream.append(transfer(address, nullptr));
}

void WinInetHelper_GetURLData(const QString &address, QIODevice &stream)
{
    const QByteArray body = transfer(address, nullptr);
    // Returns early so that an empty answer never touches the device.
    if (body.isEmpty()) return;
    if (stream.write(body) != body.size())
        throw EAppError(_("Andmete kirjutamine ebaõnnestus: %1").arg(stream.errorString()));
}

QByteArray WinInetHelper_PostData(const QString &address, const QByteArray &body,
    const QByteArray &contentType, const QList<QByteArray> &headers)
{
    const Post post { body, contentType, headers };
    return transfer(address, &post);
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
    // At least 1, because curl takes 0 as its own default connect time-out; a negative total
    // becomes 0, no limit.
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

qint64 WinInetHelper_ReplyLimit()
{
    return kReplyLimit;
}
