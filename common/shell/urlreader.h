#pragma once

#include "common/shell/helperfun.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// A web address that could not be read: the transfer library's error code
// (or the HTTP status when the server answered with an error) and its text.
class EUrlReadError : public EAppError
{
public:
    // The code of an address the reader refuses before connecting (not one
    // of the transfer library's codes).
    static constexpr int kRefused = -1;

    EUrlReadError(int code, int httpStatus, const QString &message, QByteArray body = QByteArray())
        : EAppError(message)
        , m_code(code)
        , m_httpStatus(httpStatus)
        , m_body(std::move(body))
    {
    }
    int code() const { return m_code; }
    int httpStatus() const { return m_httpStatus; } // 0 when there was no answer
    bool timedOut() const;
    bool refused() const { return m_code == kRefused; }
    // The answer was larger than the reader takes (WinInetHelper_ReplyLimit).
    bool tooLarge() const;
    // What the server sent with its error status, for a POST (a SOAP
    // service puts its fault there); empty for a GET.
    const QByteArray &body() const { return m_body; }

private:
    int m_code;
    int m_httpStatus;
    QByteArray m_body;
};

// Appends the body of the address's response (a plain GET, redirects
// followed, the proxy of the environment) to the stream. Only http, https,
// ftp and ftps addresses are read. An answer with an HTTP error status, a
// connection that is not made within the connect time-out, a transfer that
// does not end within the total time-out and every other failure raise
// EUrlReadError and leave the stream as it was.
//
// What the reader refuses, before connecting (EUrlReadError::refused):
// - plain http to any host but this machine's 127.0.0.1 or ::1; https
//   always checks the server's certificate and its name;
// - a redirect to anything but http or https, from https to http, or to
//   plain http off this machine;
// - with the environment's TOLVAR_LOOPBACK_ONLY=1 (the tests run so) every
//   host but 127.0.0.1, ::1 and localhost, whatever the scheme.
// An answer larger than WinInetHelper_ReplyLimit() ends the transfer with
// an error (EUrlReadError::tooLarge) instead of filling the memory.
void WinInetHelper_GetURLData(const QString &address, QIODevice &stream);
void WinInetHelper_GetURLData(const QString &address, QByteArray &stream);

// Posts the body with the given content type (and further header lines,
// "Name: value") and returns the answer's body, under the rules of the GET.
// A redirect with 307 or 308 posts again; 301, 302 and 303 go on with a GET.
// An HTTP error status raises EUrlReadError holding the answer's body.
QByteArray WinInetHelper_PostData(const QString &address, const QByteArray &body,
    const QByteArray &contentType, const QList<QByteArray> &headers = {});

// Closes the program's one connection handle (at program end); the next
// request opens a new one.
void WinInetHelper_CloseHandle();

// Time-outs of every request in milliseconds: connecting (5000 by default)
// and the whole transfer (120000 by default; 0 is no limit).
void WinInetHelper_SetTimeouts(int connectMs, int totalMs);
int WinInetHelper_ConnectTimeout();
int WinInetHelper_TotalTimeout();

// The largest answer the reader takes, in bytes (64 MiB).
qint64 WinInetHelper_ReplyLimit();
