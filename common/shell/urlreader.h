#pragma once

#include "common/shell/helperfun.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// A web address that could not be read: the transfer library's error code
// (or the HTTP status when the server answered with an error) and its text.
class EUrlReadError : public EAppError
{
public:
    EUrlReadError(int code, int httpStatus, const QString &message)
        : EAppError(message)
        , m_code(code)
        , m_httpStatus(httpStatus)
    {
    }
    int code() const { return m_code; }
    int httpStatus() const { return m_httpStatus; } // 0 when there was no answer
    bool timedOut() const;

private:
    int m_code;
    int m_httpStatus;
};

// Appends the body of the address's response (a plain GET, redirects
// followed, the proxy of the environment) to the stream. Only http, https,
// ftp and ftps addresses are read. An answer with an HTTP error status, a
// connection that is not made within the connect time-out, a transfer that
// does not end within the total time-out and every other failure raise
// EUrlReadError and leave the stream as it was.
void WinInetHelper_GetURLData(const QString &address, QIODevice &stream);
void WinInetHelper_GetURLData(const QString &address, QByteArray &stream);

// Closes the program's one connection handle (at program end); the next
// request opens a new one.
void WinInetHelper_CloseHandle();

// Time-outs of every request in milliseconds: connecting (5000 by default)
// and the whole transfer (120000 by default; 0 is no limit).
void WinInetHelper_SetTimeouts(int connectMs, int totalMs);
int WinInetHelper_ConnectTimeout();
int WinInetHelper_TotalTimeout();
