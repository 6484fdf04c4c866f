#pragma once

// What the text printer's tests share: bytes by their codes, the text of a
// failure, and a pseudo-terminal that stands in for a serial printer.

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace textreporttest
{

inline QByteArray txpBytes(std::initializer_list<int> codes)
{
    QByteArray bytes;
    for (int c : codes)
        bytes += char(c);
    return bytes;
}

// A pseudo-terminal: the printer writes to its slave side, the test reads
// what arrived on the master side. The test holds the slave open as well,
// so the line keeps its settings between the printer's jobs, as a real
// serial port does.
struct TxpPty {
    int master = -1;
    int slaveHold = -1;
    QString slave;
    TxpPty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        slave = QString::fromLocal8Bit(::ptsname(master));
        slaveHold = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~TxpPty()
    {
        if (slaveHold >= 0) ::close(slaveHold);
        if (master >= 0) ::close(master);
    }
    bool ok() const { return master >= 0 && slaveHold >= 0; }
    // Whatever arrives within the time, at least `expected` bytes if they come.
    QByteArray read(int expected, int waitMs = 2000)
    {
        QByteArray got;
        while (got.size() < expected) {
            pollfd p { master, POLLIN, 0 };
            if (::poll(&p, 1, waitMs) <= 0) break;
            char chunk[256];
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n <= 0) break;
            got.append(chunk, n);
        }
        return got;
    }
    termios line() const
    {
        termios tio {};
        ::tcgetattr(slaveHold, &tio);
        return tio;
    }
};

// The text of what the call throws, empty when it throws nothing.
inline QString txpError(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace textreporttest
