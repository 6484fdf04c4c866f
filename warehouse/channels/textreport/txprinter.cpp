#include "warehouse/channels/textreport/txprinter.h"

#include "common/shell/conversions.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "platform/rtl/codepage.h"
#include "warehouse/channels/textreport/cupsspooler.h"

#if __has_include("warehouse/channels/textreport/txreport.h")
#include "warehouse/channels/textreport/txreport.h"
#define TXP_HAVE_REPORT 1
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// --- errors ------------------------------------------------------------------

ETXPrinterError::ETXPrinterError(const QString &message, int code)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_code(code)
{
}

ETXPrinterError ETXPrinterError::FromSystem(const QString &text, int code, const QString &systemText)
{
    if (code == 0) return ETXPrinterError(text, 0);
    return ETXPrinterError(QStringLiteral("%1 %2 (error code: %3)").arg(text, systemText).arg(code), code);
}

namespace
{

ETXPrinterError txpErrnoError(const QString &text, int code)
{
    return ETXPrinterError::FromSystem(text, code, QString::fromLocal8Bit(std::strerror(code)));
}

ITXSpooler *g_txpSpooler = nullptr;

// How long one write may wait for a serial line that holds the bytes back
// (handshake, a printer out of paper) before the printer is called absent.
constexpr int TxpWriteWaitMs = 10000;

// --- the line settings of a serial port -------------------------------------

struct TxpLineSettings {
    std::optional<qint32> baud;
    std::optional<QSerialPort::DataBits> data;
    std::optional<QSerialPort::Parity> parity;
    std::optional<QSerialPort::StopBits> stop;
    std::optional<QSerialPort::FlowControl> flow;
    std::optional<bool> dtr;
    std::optional<bool> rts;
};

// The old two-digit speeds of the mode command stand for the usual rates.
std::optional<qint32> txpBaud(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0) return std::nullopt;
    switch (value) {
    case 11:
        return 110;
    case 15:
        return 150;
    case 30:
        return 300;
    case 60:
        return 600;
    case 12:
        return 1200;
    case 24:
        return 2400;
    case 48:
        return 4800;
    case 96:
        return 9600;
    case 19:
        return 19200;
    default:
        return value;
    }
}

std::optional<QSerialPort::Parity> txpParity(const QString &text)
{
    const QString p = text.toLower();
    if (p == QLatin1String("n")) return QSerialPort::NoParity;
    if (p == QLatin1String("e")) return QSerialPort::EvenParity;
    if (p == QLatin1String("o")) return QSerialPort::OddParity;
    if (p == QLatin1String("m")) return QSerialPort::MarkParity;
    if (p == QLatin1String("s")) return QSerialPort::SpaceParity;
    return std::nullopt;
}

std::optional<QSerialPort::DataBits> txpDataBits(const QString &text)
{
    if (text == QLatin1String("5")) return QSerialPort::Data5;
    if (text == QLatin1String("6")) return QSerialPort::Data6;
    if (text == QLatin1String("7")) return QSerialPort::Data7;
    if (text == QLatin1String("8")) return QSerialPort::Data8;
    return std::nullopt;
}

std::optional<QSerialPort::StopBits> txpStopBits(const QString &text)
{
    if (text == QLatin1String("1")) return QSerialPort::OneStop;
    if (text == QLatin1String("1.5")) return QSerialPort::OneAndHalfStop;
    if (text == QLatin1String("2")) return QSerialPort::TwoStop;
    return std::nullopt;
}

std::optional<bool> txpOnOff(const QString &text)
{
    const QString v = text.toLower();
    if (v == QLatin1String("on")) return true;
    if (v == QLatin1String("off")) return false;
    return std::nullopt;
}

// The line settings as the Windows device-control string gives them:
// "baud=9600 parity=N data=8 stop=1 [xon=on] [octs=on] [dtr=on] [rts=hs]",
// or the mode command's short "9600,n,8,1", either after an optional "COM1:".
// What the text leaves out stays as the port has it. Nothing when the text
// cannot be read.
std::optional<TxpLineSettings> txpParseMode(const QString &mode)
{
    QString text = mode.trimmed();
    static const QRegularExpression portPrefix(
        QStringLiteral("^COM\\d+:?\\s*"), QRegularExpression::CaseInsensitiveOption);
    text.remove(portPrefix);
    TxpLineSettings s;
    if (text.contains(QLatin1Char('='))) {
        const QStringList items = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        bool xon = false, hardware = false, flowGiven = false;
        for (const QString &item : items) {
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            if (eq <= 0) return std::nullopt;
            const QString key = item.left(eq).toLower();
            const QString value = item.mid(eq + 1);
            if (key == QLatin1String("baud")) {
                if (!(s.baud = txpBaud(value))) return std::nullopt;
            } else if (key == QLatin1String("parity")) {
                if (!(s.parity = txpParity(value))) return std::nullopt;
            } else if (key == QLatin1String("data")) {
                if (!(s.data = txpDataBits(value))) return std::nullopt;
            } else if (key == QLatin1String("stop")) {
                if (!(s.stop = txpStopBits(value))) return std::nullopt;
            } else if (key == QLatin1String("xon") || key == QLatin1String("octs")) {
                const auto on = txpOnOff(value);
                if (!on) return std::nullopt;
                flowGiven = true;
                (key == QLatin1String("xon") ? xon : hardware) |= *on;
            } else if (key == QLatin1String("dtr")) {
                if (value.compare(QLatin1String("hs"), Qt::CaseInsensitive) == 0) continue;
                if (!(s.dtr = txpOnOff(value))) return std::nullopt;
            } else if (key == QLatin1String("rts")) {
                if (value.compare(QLatin1String("hs"), Qt::CaseInsensitive) == 0) {
                    flowGiven = hardware = true;
                } else if (value.compare(QLatin1String("tg"), Qt::CaseInsensitive) != 0) {
                    if (!(s.rts = txpOnOff(value))) return std::nullopt;
                }
            } else if (key == QLatin1String("to") || key == QLatin1String("odsr")
                || key == QLatin1String("idsr")) {
                // Time-out and DSR handshakes have no counterpart here; the
                // value is still checked.
                if (!txpOnOff(value)) return std::nullopt;
            } else {
                return std::nullopt;
            }
        }
        if (flowGiven)
            s.flow = hardware ? QSerialPort::HardwareControl
                : xon         ? QSerialPort::SoftwareControl
                              : QSerialPort::NoFlowControl;
        return s;
    }
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() > 5) return std::nullopt;
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty()) continue;
        switch (i) {
        case 0:
            if (!(s.baud = txpBaud(part))) return std::nullopt;
            break;
        case 1:
            if (!(s.parity = txpParity(part))) return std::nullopt;
            break;
        case 2:
            if (!(s.data = txpDataBits(part))) return std::nullopt;
            break;
        case 3:
            if (!(s.stop = txpStopBits(part))) return std::nullopt;
            break;
        default:
            // The retry letter of the mode command: nothing to retry here.
            if (!QStringLiteral("ebprn").contains(part.toLower()) || part.size() != 1) return std::nullopt;
            break;
        }
    }
    return s;
}

qint32 txpSpeedOf(speed_t speed)
{
    static const std::pair<speed_t, qint32> speeds[]
        = { { B50, 50 }, { B75, 75 }, { B110, 110 }, { B134, 134 }, { B150, 150 }, { B200, 200 },
              { B300, 300 }, { B600, 600 }, { B1200, 1200 }, { B1800, 1800 }, { B2400, 2400 },
              { B4800, 4800 }, { B9600, 9600 }, { B19200, 19200 }, { B38400, 38400 }, { B57600, 57600 },
              { B115200, 115200 }, { B230400, 230400 }, { B460800, 460800 }, { B921600, 921600 } };
    for (const auto &[code, rate] : speeds)
        if (code == speed) return rate;
    return 0;
}

// The port object opens the line with the settings it holds; it is given
// the line's present ones, so that a port without a mode of its own keeps
// what the line had (as the old port did), raw mode aside.
void txpTakeLineState(QSerialPort &port, const termios &tio)
{
    if (const qint32 rate = txpSpeedOf(cfgetospeed(&tio))) port.setBaudRate(rate);
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        port.setDataBits(QSerialPort::Data5);
        break;
    case CS6:
        port.setDataBits(QSerialPort::Data6);
        break;
    case CS7:
        port.setDataBits(QSerialPort::Data7);
        break;
    default:
        port.setDataBits(QSerialPort::Data8);
        break;
    }
    if (!(tio.c_cflag & PARENB)) port.setParity(QSerialPort::NoParity);
#ifdef CMSPAR
    else if (tio.c_cflag & CMSPAR)
        port.setParity(tio.c_cflag & PARODD ? QSerialPort::MarkParity : QSerialPort::SpaceParity);
#endif
    else
        port.setParity(tio.c_cflag & PARODD ? QSerialPort::OddParity : QSerialPort::EvenParity);
    port.setStopBits(tio.c_cflag & CSTOPB ? QSerialPort::TwoStop : QSerialPort::OneStop);
    if (tio.c_cflag & CRTSCTS)
        port.setFlowControl(QSerialPort::HardwareControl);
    else if (tio.c_iflag & IXON)
        port.setFlowControl(QSerialPort::SoftwareControl);
    else
        port.setFlowControl(QSerialPort::NoFlowControl);
}

bool txpApplyLine(QSerialPort &port, const TxpLineSettings &s)
{
    if (s.baud && !port.setBaudRate(*s.baud)) return false;
    if (s.data && !port.setDataBits(*s.data)) return false;
    if (s.parity && !port.setParity(*s.parity)) return false;
    if (s.stop && !port.setStopBits(*s.stop)) return false;
    if (s.flow && !port.setFlowControl(*s.flow)) return false;
    if (s.dtr && !port.setDataTerminalReady(*s.dtr)) return false;
    if (s.rts && !port.setRequestToSend(*s.rts)) return false;
    return true;
}

// A port named without its folder ("ttyS0", "usb/lp0") is the device of
// that name when no file of the name lies in the working folder.
QString txpDevicePath(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || QFileInfo::exists(name)) return name;
    const QString device = QStringLiteral("/dev/") + name;
    return QFileInfo::exists(device) ? device : name;
}

struct TxpEscapeItem {
    static char byteOf(const QString &item)
    {
        const int value = TXStrToInt(item);
        if (value < 0 || value > 255)
            throw EConvertError(_(QStringLiteral("'%s' ei ole sobiv baidi väärtus (0..255)"))
                                    .replace(QLatin1String("%s"), item));
        return char(value);
    }
};

} // namespace

ITXSpooler &TXSpooler()
{
    return g_txpSpooler ? *g_txpSpooler : CupsTXSpooler();
}

void InstallTXSpooler(ITXSpooler *spooler)
{
    g_txpSpooler = spooler;
}

int TXStrToInt(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
        && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    qint64 value = 0;
    bool ok = i < n;
    for (; ok && i < n; ++i) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(text.at(i).toLower());
        if (digit < 0 || digit >= base || value > 0xFFFFFFFFLL) {
            ok = false;
            break;
        }
        value = value * base + digit;
    }
    if (negative) value = -value;
    if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        throw EConvertError(
            _(QStringLiteral("'%s' ei ole sobiv täisarv")).replace(QLatin1String("%s"), text));
    return int(value);
}

QString LoadFromIniFile(
    const QString &Default, const QString &FileName, const QString &Section, const QString &Key)
{
    // The old readers had room for 1,023 characters; longer values were cut
    // there, and files written for them rely on it.
    return TIniFile(FileName).ReadString(Section, Key, Default).left(1023);
}

// --- the open device ---------------------------------------------------------

struct TTXPrinter::TPort {
    QString name; // as the user gave it: the errors name it so
    QString path; // the device
    std::unique_ptr<QSerialPort> serial; // a serial line
    int fd = -1; // any other device or file

    ~TPort() { close(); }
    void close()
    {
        if (serial) {
            // The port object puts back the line settings it found when it
            // closes. A line keeps what it was given, though: the next job
            // (which sends no mode again) must find the speed of this one.
            termios keep {};
            const bool have = serial->isOpen() && ::tcgetattr(int(serial->handle()), &keep) == 0;
            serial->close();
            if (have) {
                const int line
                    = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
                if (line >= 0) {
                    ::tcsetattr(line, TCSANOW, &keep);
                    ::close(line);
                }
            }
        }
        serial.reset();
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    void write(const QByteArray &bytes)
    {
        // The old port writer sent the text's closing zero as well; printers
        // set up for it take it as a no-op, and some expect it.
        const QByteArray out = bytes + '\0';
        if (serial) {
            errno = 0;
            const qint64 taken = serial->write(out);
            if (taken < 0) throw txpSerialError(QStringLiteral("Failed to write."));
            while (serial->bytesToWrite() > 0) {
                if (serial->waitForBytesWritten(TxpWriteWaitMs)) continue;
                if (serial->error() != QSerialPort::TimeoutError && serial->error() != QSerialPort::NoError)
                    throw txpSerialError(QStringLiteral("Failed to write."));
                serial->clear(QSerialPort::Output);
                throw ETXPrinterError(QStringLiteral("Failed to write. Check your device."));
            }
            if (taken < out.size())
                throw ETXPrinterError(QStringLiteral("Failed to write. Check your device."));
            return;
        }
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fd, out.constData() + done, size_t(out.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw txpErrnoError(QStringLiteral("Failed to write."), errno);
            if (n == 0) throw ETXPrinterError(QStringLiteral("Failed to write. Check your device."));
            done += n;
        }
    }

    // Up to `want` bytes: at most 100 ms between bytes and 100 ms per byte
    // asked for, plus 10 ms, in all.
    QByteArray read(int want)
    {
        QByteArray got;
        if (want <= 0) return got;
        QElapsedTimer clock;
        clock.start();
        const qint64 total = 100LL * want + 10;
        while (got.size() < want) {
            const qint64 left = total - clock.elapsed();
            const int wait = int(got.isEmpty() ? left : qMin<qint64>(100, left));
            if (wait <= 0) break;
            if (serial) {
                if (serial->bytesAvailable() == 0 && !serial->waitForReadyRead(wait)) {
                    if (serial->error() != QSerialPort::TimeoutError
                        && serial->error() != QSerialPort::NoError)
                        throw txpSerialError(QStringLiteral("Failed to read."));
                    serial->clearError();
                    break;
                }
                got += serial->read(want - got.size());
                continue;
            }
            pollfd p { fd, POLLIN, 0 };
            const int ready = ::poll(&p, 1, wait);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) throw txpErrnoError(QStringLiteral("Failed to read."), errno);
            if (ready == 0) break;
            char chunk[512];
            const ssize_t n = ::read(fd, chunk, size_t(qMin<qsizetype>(sizeof chunk, want - got.size())));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw txpErrnoError(QStringLiteral("Failed to read."), errno);
            if (n == 0) break; // the end of a file
            got.append(chunk, n);
        }
        return got;
    }

    ETXPrinterError txpSerialError(const QString &text) const
    {
        const int code = errno ? errno : int(serial->error());
        return ETXPrinterError::FromSystem(text, code, serial->errorString());
    }
};

// --- the printer -------------------------------------------------------------

TTXPrinter::TTXPrinter(QObject *owner)
    : QObject(owner)
{
}

TTXPrinter::~TTXPrinter()
{
    try {
        Close();
    } catch (...) {
        // The object goes either way; what the device or spooler said about
        // the last job has nobody left to hear it.
    }
    const QList<TTXReport *> reports = FReports;
    for (TTXReport *report : reports)
        RemoveReport(report);
}

void TTXPrinter::SetColsPerPage(int value)
{
    FColsPerPage = value;
#ifdef TXP_HAVE_REPORT
    for (TTXReport *report : std::as_const(FReports))
        report->SetColsPerPage(value);
#endif
}

void TTXPrinter::SetLinesPerPage(int value)
{
    FLinesPerPage = value;
#ifdef TXP_HAVE_REPORT
    for (TTXReport *report : std::as_const(FReports))
        report->SetLinesPerPage(value);
#endif
}

void TTXPrinter::SetDirToPort(bool value)
{
    FDirToPort = value;
    if (value)
        SetPrinterName(QString());
    else
        SetPortName(QString());
}

void TTXPrinter::SetPrinterName(const QString &value)
{
    FPrinterName = value;
    if (value.isEmpty()) return;
    FDirToPort = false;
    // Through the setter: the new queue has had neither line settings nor
    // the init sequence.
    SetPortName(QString());
}

void TTXPrinter::SetPortName(const QString &value)
{
    FPortName = value;
    if (!value.isEmpty()) {
        FDirToPort = true;
        FPrinterName.clear();
    }
    FPortInitDone = false;
    FEscCmdInitDone = false;
}

void TTXPrinter::SetPortMode(const QString &value)
{
    if (value == FPortMode) return;
    FPortMode = value;
    FPortInitDone = false;
}

void TTXPrinter::SetEscCmdInit(const QByteArray &value)
{
    if (value == FEscCmdInit) return;
    FEscCmdInit = value;
    FEscCmdInitDone = false;
}

bool TTXPrinter::IsOpen() const
{
    return FPort != nullptr || FJobOpen;
}

bool TTXPrinter::Open(bool bCheckKeepOpen)
{
    if (bCheckKeepOpen && IsOpen()) return false;
    Close();
    if (FDirToPort)
        OpenPort();
    else {
        TXSpooler().StartJob(FPrinterName, QStringLiteral("TXT Report"), FPrinterDataType);
        FJobOpen = true;
    }
    if (!FEscCmdInitDone && !FEscCmdInit.isEmpty()) {
        WriteEscCmd(FEscCmdInit);
        FEscCmdInitDone = true;
    }
    return true;
}

void TTXPrinter::OpenPort()
{
    auto port = std::make_unique<TPort>();
    port->name = FPortName;
    port->path = txpDevicePath(FPortName);
    const QString &path = port->path;
    const QByteArray local = QFile::encodeName(path);
    const QString openFailed = QStringLiteral("Failed to open %1.").arg(FPortName);
    struct stat st {
    };
    // Only what exists is opened: a missing name must not leave a new file
    // behind for the next job to fill.
    if (path.isEmpty() || ::stat(local.constData(), &st) != 0)
        throw txpErrnoError(openFailed, path.isEmpty() ? ENOENT : errno);
    std::optional<termios> line;
    int fd = -1;
    if (S_ISCHR(st.st_mode)) {
        // A device that is not there (an unplugged serial adapter) would
        // block the opening; it is asked without waiting.
        fd = ::open(local.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) throw txpErrnoError(openFailed, errno);
        termios tio {};
        if (::isatty(fd) && ::tcgetattr(fd, &tio) == 0) {
            line = tio;
            ::close(fd);
            fd = -1;
        } else {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        }
    } else {
        fd = ::open(local.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) throw txpErrnoError(openFailed, errno);
    }
    if (line) {
        port->serial = std::make_unique<QSerialPort>();
        port->serial->setPortName(path);
        txpTakeLineState(*port->serial, *line);
        errno = 0;
        if (!port->serial->open(QIODevice::ReadWrite)) throw port->txpSerialError(openFailed);
    } else {
        port->fd = fd;
        // Two programs writing to one printer would mix their jobs: the
        // device is ours alone while it is open.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) throw txpErrnoError(openFailed, errno);
        // A file stands in for a printer: each opening replaces what it
        // held, so that it shows the last job as the printer had it.
        if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) throw txpErrnoError(openFailed, errno);
    }
    FPort = std::move(port);
    if (FPortInitDone || FPortMode.isEmpty()) return;
    const QString initFailed = QStringLiteral("Failed to initialize %1.").arg(FPortName);
    if (!FPort->serial) {
        // A mode for a device without a line (a file, a USB printer) is
        // accepted as long as it reads; there is nothing to set.
        if (!txpParseMode(FPortMode)) throw ETXPrinterError(initFailed);
        FPortInitDone = true;
        return;
    }
    const auto settings = txpParseMode(FPortMode);
    if (!settings) throw ETXPrinterError(initFailed);
    errno = 0;
    if (!txpApplyLine(*FPort->serial, *settings)) throw FPort->txpSerialError(initFailed);
    FPortInitDone = true;
}

void TTXPrinter::Close()
{
    if (FPort) {
        FPort.reset();
        return;
    }
    if (!FJobOpen) return;
    FJobOpen = false;
    TXSpooler().EndJob();
}

void TTXPrinter::CloseQuietly()
{
    try {
        Close();
    } catch (...) {
        // The error that made us close is the one the caller hears.
    }
}

void TTXPrinter::WriteBuff(const QByteArray &data, bool transliterate)
{
    const bool wasOpen = IsOpen();
    bool opened = false;
    try {
        opened = Open(true);
        const QByteArray bytes = transliterate ? rtl::ansiToOem(data) : data;
        if (FPort)
            FPort->write(bytes);
        else if (FJobOpen)
            TXSpooler().Write(bytes);
        else
            throw ETXPrinterError(QStringLiteral("Printer is not opened"));
    } catch (...) {
        // What was open before is the caller's to close; what this opened,
        // even halfway, is ours.
        if (!wasOpen) CloseQuietly();
        throw;
    }
    if (opened) Close();
}

void TTXPrinter::Write(const QByteArray &text)
{
    WriteBuff(text, FTransLiterate);
}

void TTXPrinter::WriteLn(const QByteArray &text)
{
    Write(text + "\r\n");
}

void TTXPrinter::WriteCmd(const QByteArray &bytes)
{
    WriteBuff(bytes, false);
}

void TTXPrinter::WriteEscCmd(const QByteArray &escapeText)
{
    // The whole text is read before anything goes out: a bad item sends
    // none of the command.
    const QByteArray bytes = Unescape(escapeText);
    // An empty command is no command; the port would get a lone zero byte.
    if (bytes.isEmpty()) return;
    WriteCmd(bytes);
}

void TTXPrinter::Print(const QStringList &lines)
{
    try {
        Open(false);
    } catch (...) {
        CloseQuietly();
        throw;
    }
    try {
        if (!FEscCmdBefore.isEmpty()) WriteEscCmd(FEscCmdBefore);
        const int trailing = FEmptyPageAfter ? FLinesPerPage : FLinesAfter > 0 ? FLinesAfter : 0;
        for (const QString &line : lines)
            WriteLn(rtl::ansiEncode(line));
        for (int i = 0; i < trailing; ++i)
            WriteLn(QByteArray());
        if (!FEscCmdAfter.isEmpty()) WriteEscCmd(FEscCmdAfter);
    } catch (...) {
        CloseQuietly();
        throw;
    }
    Close();
}

void TTXPrinter::Print(const QByteArray &text)
{
    try {
        Open(false);
    } catch (...) {
        CloseQuietly();
        throw;
    }
    try {
        if (!FEscCmdBefore.isEmpty()) WriteEscCmd(FEscCmdBefore);
        Write(text);
        if (!FEscCmdAfter.isEmpty()) WriteEscCmd(FEscCmdAfter);
    } catch (...) {
        CloseQuietly();
        throw;
    }
    Close();
}

int TTXPrinter::ReadBuff(QByteArray &buffer)
{
    if (!FPort) throw ETXPrinterError(QStringLiteral("Port is not opened"));
    buffer = FPort->read(int(buffer.size()));
    return int(buffer.size());
}

int TTXPrinter::GetPrinterStatus()
{
    if (!FJobOpen) throw ETXPrinterError(QStringLiteral("Printer is not opened"));
    return TXSpooler().Status(FPrinterName);
}

QByteArray TTXPrinter::Escape(const QByteArray &bytes)
{
    QByteArray text;
    for (char c : bytes)
        text += '#' + QByteArray::number(uchar(c));
    return text;
}

QByteArray TTXPrinter::Unescape(const QByteArray &escapeText)
{
    QByteArray bytes;
    QString item;
    for (char c : escapeText) {
        if (c != '#') {
            item += QChar(uchar(c));
            continue;
        }
        if (!item.isEmpty()) bytes += TxpEscapeItem::byteOf(item);
        item.clear();
    }
    if (!item.isEmpty()) bytes += TxpEscapeItem::byteOf(item);
    return bytes;
}

void TTXPrinter::GetPrinterNamesList(QStringList &list)
{
    list.clear();
    list = TXSpooler().PrinterNames();
}

void TTXPrinter::GetPortNamesList(QStringList &list)
{
    list.clear();
    auto add = [&list](const QString &name) {
        if (!name.isEmpty() && !list.contains(name)) list << name;
    };
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        add(info.systemLocation());
    // Printers on the parallel and USB ports are devices without a line.
    for (const QString &folder : { QStringLiteral("/dev/usb"), QStringLiteral("/dev") }) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(
                 { QStringLiteral("lp*") }, QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            add(dir.filePath(name));
    }
}

QString TTXPrinter::GetIniFileName() const
{
    return GetUserConfigDir() + QStringLiteral("txtprn.ini");
}

QString TTXPrinter::GetIniEntryName() const
{
    if (!FCustomIniEntryName.isEmpty()) return FCustomIniEntryName;
    return (parent() ? parent()->objectName() : QString()) + objectName();
}

void TTXPrinter::ReadIni()
{
    struct Loading {
        bool &flag;
        explicit Loading(bool &f)
            : flag(f)
        {
            flag = true;
        }
        ~Loading() { flag = false; }
    } loading(FLoadingIni);
    const QString file = GetIniFileName();
    const QString section = GetIniEntryName();
    const QString missing = QStringLiteral("DEFAULT");
    // Key by key, in this order: a value that is no number stops the
    // reading there, and what was read before it stays.
    auto read = [&](const char *key, auto apply) {
        const QString value = LoadFromIniFile(missing, file, section, QLatin1String(key));
        if (value != missing) apply(value);
    };
    auto flag = [](const QString &v) { return v == QLatin1String("true"); };
    read("ColsPerPage", [&](const QString &v) { SetColsPerPage(TXStrToInt(v)); });
    read("LinesPerPage", [&](const QString &v) { SetLinesPerPage(TXStrToInt(v)); });
    read("EmptyPageAfter", [&](const QString &v) { FEmptyPageAfter = flag(v); });
    read("DirToPort", [&](const QString &v) { FDirToPort = flag(v); });
    read("TransLiterate", [&](const QString &v) { FTransLiterate = flag(v); });
    read("PrinterName", [&](const QString &v) { FPrinterName = v; });
    read("PrinterDataType", [&](const QString &v) { FPrinterDataType = v; });
    read("PortName", [&](const QString &v) { FPortName = v; });
    read("PortMode", [&](const QString &v) { FPortMode = v; });
    read("LinesAfter", [&](const QString &v) { FLinesAfter = TXStrToInt(v); });
}

void TTXPrinter::WriteIni()
{
    if (FLoadingIni) return;
    TIniFile ini(GetIniFileName());
    const QString section = GetIniEntryName();
    auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    ini.WriteString(section, QStringLiteral("ColsPerPage"), QString::number(FColsPerPage));
    ini.WriteString(section, QStringLiteral("LinesPerPage"), QString::number(FLinesPerPage));
    ini.WriteString(section, QStringLiteral("EmptyPageAfter"), flag(FEmptyPageAfter));
    ini.WriteString(section, QStringLiteral("DirToPort"), flag(FDirToPort));
    ini.WriteString(section, QStringLiteral("PrinterName"), FPrinterName);
    ini.WriteString(section, QStringLiteral("PrinterDataType"), FPrinterDataType);
    ini.WriteString(section, QStringLiteral("PortName"), FPortName);
    ini.WriteString(section, QStringLiteral("PortMode"), FPortMode);
    ini.WriteString(section, QStringLiteral("LinesAfter"), QString::number(FLinesAfter));
    ini.WriteString(section, QStringLiteral("TransLiterate"), flag(FTransLiterate));
}

void TTXPrinter::AddReport(TTXReport *report)
{
    if (!report || FReports.contains(report)) return;
    FReports.append(report);
#ifdef TXP_HAVE_REPORT
    report->SetColsPerPage(FColsPerPage);
    report->SetLinesPerPage(FLinesPerPage);
    report->SetPrinterRef(this);
#endif
}

void TTXPrinter::RemoveReport(TTXReport *report)
{
    if (!FReports.removeOne(report)) return;
#ifdef TXP_HAVE_REPORT
    report->SetPrinterRef(nullptr);
#endif
}
