#pragma once

// The raw text printer: plain text and printer command bytes sent to a
// printer without any page rendering, either straight to a device (a serial
// port, a parallel or USB printer device, or any existing file) or as a raw
// job through the print spooler (CUPS). Its settings live in "txtprn.ini"
// in the user's configuration folder, one section per printer object.
//
// The printer's own texts (dialog captions, error messages) are English;
// "TXRepTrans.ini" in the working folder may replace the dialog's.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class TTXReport;

// A failure of the printer: the operation's text, and for a failure of the
// system the system's text and its error code, "%s %s (error code: %d)".
class ETXPrinterError : public std::runtime_error
{
public:
    explicit ETXPrinterError(const QString &message, int code = 0);
    // The system's failure of an operation: "%s %s (error code: %d)", or
    // the operation's text alone when the system gave code 0.
    static ETXPrinterError FromSystem(const QString &text, int code, const QString &systemText);
    const QString &message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// The spooler as the printer meets it. The program's own is CUPS; a test
// (or an installation without a spooler) may put another in its place.
class ITXSpooler
{
public:
    virtual ~ITXSpooler() = default;
    // The queue names, in the spooler's order.
    virtual QStringList PrinterNames() = 0;
    // One job: opened, written to in pieces, ended. Each raises
    // ETXPrinterError with the texts the printer gives.
    virtual void StartJob(const QString &printer, const QString &documentName, const QString &dataType) = 0;
    virtual void Write(const QByteArray &bytes) = 0;
    virtual void EndJob() = 0;
    // Drops a job that was started and not ended; never raises.
    virtual void AbortJob() = 0;
    // The queue's status word (0 when idle and ready).
    virtual int Status(const QString &printer) = 0;
};
// The spooler in use; the CUPS one until another is installed. Not owned;
// null puts CUPS back.
ITXSpooler &TXSpooler();
void InstallTXSpooler(ITXSpooler *spooler);

class TTXPrinter : public QObject
{
    Q_OBJECT
public:
    explicit TTXPrinter(QObject *owner = nullptr);
    ~TTXPrinter() override;

    // --- properties
    int ColsPerPage() const { return FColsPerPage; }
    void SetColsPerPage(int value); // reaches the attached reports
    int LinesPerPage() const { return FLinesPerPage; }
    void SetLinesPerPage(int value); // reaches the attached reports
    bool DirToPort() const { return FDirToPort; }
    void SetDirToPort(bool value);
    QString PrinterName() const { return FPrinterName; }
    void SetPrinterName(const QString &value);
    QString PortName() const { return FPortName; }
    void SetPortName(const QString &value);
    QString PortMode() const { return FPortMode; }
    void SetPortMode(const QString &value);
    QString PrinterDataType() const { return FPrinterDataType; }
    void SetPrinterDataType(const QString &value) { FPrinterDataType = value; }
    int LinesAfter() const { return FLinesAfter; }
    void SetLinesAfter(int value) { FLinesAfter = value; }
    bool EmptyPageAfter() const { return FEmptyPageAfter; }
    void SetEmptyPageAfter(bool value) { FEmptyPageAfter = value; }
    bool TransLiterate() const { return FTransLiterate; }
    void SetTransLiterate(bool value) { FTransLiterate = value; }
    // Escape texts: decimal byte codes separated by "#".
    QByteArray EscCmdInit() const { return FEscCmdInit; }
    void SetEscCmdInit(const QByteArray &value);
    QByteArray EscCmdBefore() const { return FEscCmdBefore; }
    void SetEscCmdBefore(const QByteArray &value) { FEscCmdBefore = value; }
    QByteArray EscCmdAfter() const { return FEscCmdAfter; }
    void SetEscCmdAfter(const QByteArray &value) { FEscCmdAfter = value; }
    QString CustomIniEntryName() const { return FCustomIniEntryName; }
    void SetCustomIniEntryName(const QString &value) { FCustomIniEntryName = value; }

    // --- operations
    bool Open(bool bCheckKeepOpen);
    void Close();
    void WriteBuff(const QByteArray &data, bool transliterate);
    void Write(const QByteArray &text);
    void WriteLn(const QByteArray &text);
    void WriteCmd(const QByteArray &bytes);
    void WriteEscCmd(const QByteArray &escapeText);
    // One job of lines (report pages, the preview's lines).
    void Print(const QStringList &lines);
    // One job of a byte text, written unchanged.
    void Print(const QByteArray &text);
    int ReadBuff(QByteArray &buffer);
    int GetPrinterStatus();
    static QByteArray Escape(const QByteArray &bytes);
    static QByteArray Unescape(const QByteArray &escapeText);
    bool Setup(const QString &caption = QString());
    void GetPrinterNamesList(QStringList &list);
    void GetPortNamesList(QStringList &list);
    QString GetIniFileName() const;
    QString GetIniEntryName() const;
    void ReadIni();
    void WriteIni();
    void ReadSettings() { ReadIni(); }

    void AddReport(TTXReport *report);
    void RemoveReport(TTXReport *report);
    const QList<TTXReport *> &Reports() const { return FReports; }

    bool IsOpen() const;

private:
    void OpenPort();
    void CloseQuietly();

    int FColsPerPage = 0;
    int FLinesPerPage = 0;
    bool FDirToPort = false;
    QString FPrinterName;
    QString FPortName;
    QString FPortMode;
    QString FPrinterDataType = QStringLiteral("TEXT");
    int FLinesAfter = 0;
    bool FEmptyPageAfter = false;
    bool FTransLiterate = false;
    QByteArray FEscCmdInit;
    QByteArray FEscCmdBefore;
    QByteArray FEscCmdAfter;
    QString FCustomIniEntryName;
    bool FPortInitDone = false;
    bool FEscCmdInitDone = false;
    bool FLoadingIni = false;
    QList<TTXReport *> FReports;
    struct TPort;
    std::unique_ptr<TPort> FPort; // the open device, when one is
    bool FJobOpen = false; // a spooler job is open
};

// The integer conversion of the settings file, the setup dialog and the
// escape items: leading blanks, a sign, decimal digits or "$"/"0x" and hex
// digits, nothing else. Anything else raises EConvertError (conversions.h).
int TXStrToInt(const QString &text);

// One value of an ini file, with a default (at most 1023 characters count).
QString LoadFromIniFile(
    const QString &Default, const QString &FileName, const QString &Section, const QString &Key);
