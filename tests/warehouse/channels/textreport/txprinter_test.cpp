// The raw text printer on its three ways: a recording spooler, a plain file
// and a pseudo-terminal with its line settings; the escape texts, the init
// sequence, trailing lines and transliteration, byte for byte.

#include "tests/warehouse/channels/textreport/recordingspooler.h"
#include "tests/warehouse/channels/textreport/txptestkit.h"
#include "warehouse/channels/textreport/cupsspooler.h"
#include "warehouse/channels/textreport/txprinter.h"
#include "warehouse/channels/textreport/txreport.h"

#include "common/shell/conversions.h"

#include <QFile>
#include <QTemporaryDir>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <termios.h>

namespace
{

using textreporttest::txpBytes;
using textreporttest::txpError;
using textreporttest::TxpPty;

// The spooler takes the printer's jobs without being passed to it. It is declared first, so it
// exists before the printer and outlives it. Setting a printer name, and no port, sends the output
// to the spooler.
class TxpSpoolerPrinter : public ::testing::Test
{
protected:
    textreporttest::RecordingSpooler spooler;
    TTXPrinter printer;
    void SetUp() override { printer.SetPrinterName(QStringLiteral("Kassa")); }
};

} // namespace

TEST(TxpEscape, EscapeTextsGiveTheirBytesAndRefuseWhatIsNoByte)
{
    struct Case {
        const char *text;
        QByteArray bytes;
    };
    // "#" separates decimal numbers and empty pieces are skipped: "#27##64#" splits into "", "27",
    // "", "64" and "", which leaves the bytes 27 and 64. A leading "#" is therefore optional.
    const Case cases[] = {
        { "", QByteArray() },
        { "#27#64", txpBytes({ 27, 64 }) },
        { "27#64", txpBytes({ 27, 64 }) },
        { "#27##64#", txpBytes({ 27, 64 }) },
        { "#0#255", txpBytes({ 0, 255 }) },
        { "##", QByteArray() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TTXPrinter::Unescape(c.text), c.bytes) << c.text;

    // All 256 byte values go through Escape and back, 0 among them, so no value is lost or ends
    // the text early.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    EXPECT_EQ(TTXPrinter::Escape(txpBytes({ 27, 64 })), QByteArray("#27#64"));
    EXPECT_EQ(TTXPrinter::Unescape(TTXPrinter::Escape(all)), all);

    // A piece has to be a plain number from 0 to 255: a word, 256, -1 and a number with a blank
    // after it are each refused.
    for (const char *bad : { "#27#ESC", "#256", "#-1", "#27 " })
        EXPECT_THROW(TTXPrinter::Unescape(bad), EConvertError) << bad;
    try {
        // The loop above has already required the exception; this call is made for its message,
        // which quotes the piece that failed.
        TTXPrinter::Unescape("#27#ESC");
    } catch (const EConvertError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("'ESC'"))) << e.message().toStdString();
    }
}

TEST_F(TxpSpoolerPrinter, AByteTextIsOneJobOfExactlyItsBytes)
{
    printer.SetPrinterDataType(QStringLiteral("RAW"));
    // A byte text is sent as it stands, so the bytes of "š" in this source arrive unchanged. The
    // list of lines in the next test is encoded instead.
    printer.Print(QByteArray("Tšekk\r\n"));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    const auto &job = spooler.jobs[0];
    EXPECT_EQ(job.printer, QStringLiteral("Kassa"));
    EXPECT_EQ(job.document, QStringLiteral("TXT Report"));
    EXPECT_EQ(job.dataType, QStringLiteral("RAW"));
    EXPECT_EQ(job.bytes, QByteArray("Tšekk\r\n"));
    EXPECT_TRUE(job.ended);
    EXPECT_FALSE(printer.IsOpen());

    printer.SetEscCmdBefore("#27#97#1");
    printer.SetEscCmdAfter("#29#86#0");
    printer.Print(QByteArray("X"));
    // The before sequence, the text and the after sequence share one job, in that order.
    EXPECT_EQ(spooler.jobs[1].bytes, txpBytes({ 27, 97, 1, 'X', 29, 86, 0 }));
}

TEST_F(TxpSpoolerPrinter, LinesAreFollowedByTheTrailingLinesOfTheSettings)
{
    struct Case {
        int linesPerPage;
        bool emptyPageAfter;
        int linesAfter;
        int trailing;
    };
    // With emptyPageAfter the number of trailing lines is linesPerPage, otherwise linesAfter, and
    // a negative number counts as none. In the last case the page length is 0, so nothing follows:
    // the 4 of linesAfter is not used in its place.
    const Case cases[] = {
        { 10, true, 4, 10 },
        { 10, false, 4, 4 },
        { 10, false, -2, 0 },
        { 0, true, 4, 0 },
    };
    for (const Case &c : cases) {
        printer.SetLinesPerPage(c.linesPerPage);
        printer.SetEmptyPageAfter(c.emptyPageAfter);
        printer.SetLinesAfter(c.linesAfter);
        // The jobs are cleared for each case, so index 0 is the job of this case.
        spooler.jobs.clear();
        printer.Print(QStringList { QStringLiteral("Õun"), QString(), QStringLiteral("€ 5") });
        ASSERT_EQ(spooler.jobs.size(), 1u);
        // Unicode lines go out in the ANSI page (Windows-1257).
        QByteArray expected
            = txpBytes({ 0xD5, 'u', 'n', '\r', '\n', '\r', '\n', 0x80, ' ', '5', '\r', '\n' });
        for (int i = 0; i < c.trailing; ++i)
            expected += "\r\n";
        EXPECT_EQ(spooler.jobs[0].bytes, expected)
            << c.linesPerPage << ' ' << c.emptyPageAfter << ' ' << c.linesAfter;
    }
}

TEST_F(TxpSpoolerPrinter, TheInitSequenceGoesOutOnceUntilItOrThePrinterChanges)
{
    printer.SetEscCmdInit("#27#64");
    const QByteArray init = txpBytes({ 27, 64 });
    // Prints one "a" and returns the bytes of its job, so anything in front of the "a" is the init
    // sequence.
    auto printed = [&] {
        printer.Print(QByteArray("a"));
        return spooler.jobs.back().bytes;
    };
    EXPECT_EQ(printed(), init + "a");
    EXPECT_EQ(printed(), QByteArray("a"));
    // Setting the same sequence again is no change, so it is not sent a second time.
    printer.SetEscCmdInit("#27#64");
    EXPECT_EQ(printed(), QByteArray("a"));
    printer.SetEscCmdInit("#27#116#17");
    EXPECT_EQ(printed(), txpBytes({ 27, 116, 17, 'a' }));
    // An empty list still makes a job, and one without bytes, since the init sequence has gone out
    // with the print before.
    printer.Print(QStringList {});
    EXPECT_EQ(spooler.jobs.back().bytes, QByteArray());
    // Another printer has not had the sequence yet, so it goes out again although its text is the
    // same.
    printer.SetPrinterName(QStringLiteral("Kontor"));
    EXPECT_EQ(printed(), txpBytes({ 27, 116, 17, 'a' }));
    EXPECT_EQ(spooler.jobs.back().printer, QStringLiteral("Kontor"));
}

TEST_F(TxpSpoolerPrinter, TransliterationConvertsTheTextButNeverTheCommands)
{
    printer.SetTransLiterate(true);
    // The commands hold the very bytes that the text converts.
    printer.SetEscCmdInit("#213");
    printer.SetEscCmdBefore("#245#27");
    printer.SetEscCmdAfter("#208");
    // "Õõ Šš €" in Windows-1257; the euro has no place in 775.
    printer.Print(txpBytes({ 0xD5, 0xF5, ' ', 0xD0, 0xF0, ' ', 0x80 }));
    EXPECT_EQ(spooler.jobs[0].bytes, txpBytes({ 213, 245, 27, 0xE5, 0xE4, ' ', 0xBE, 0xD5, ' ', '?', 208 }));

    spooler.jobs.clear();
    printer.Print(QStringList { QStringLiteral("Ä") });
    // No 213 in front: the init sequence went out with the first print. "Ä" becomes 0x8E, while
    // the before and after commands stay as they are.
    EXPECT_EQ(spooler.jobs[0].bytes, txpBytes({ 245, 27, 0x8E, '\r', '\n', 208 }));
}

TEST_F(TxpSpoolerPrinter, AnOpenJobIsLeftToWhoeverOpenedIt)
{
    // Open answers whether this very call opened the job. The second call gets false, which tells
    // its caller that closing is not its business.
    EXPECT_TRUE(printer.Open(true));
    EXPECT_FALSE(printer.Open(true));
    printer.WriteLn("rida");
    printer.WriteEscCmd("#12");
    // An empty command neither writes nor opens anything.
    printer.WriteEscCmd("");
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_TRUE(spooler.jobOpen());
    // WriteLn adds "\r\n" and WriteEscCmd turns "#12" into the byte 0x0C; both go into the job
    // that is open.
    EXPECT_EQ(spooler.jobs[0].bytes, QByteArray("rida\r\n\x0c"));
    EXPECT_EQ(printer.GetPrinterStatus(), 0);
    // The status is what the spooler reports, passed on unchanged.
    spooler.status = 0x80;
    EXPECT_EQ(printer.GetPrinterStatus(), 0x80);
    QByteArray buffer(4, '\0');
    // Reading belongs to the port way, so it is refused here although a job is open.
    EXPECT_EQ(txpError([&] { printer.ReadBuff(buffer); }), QStringLiteral("Port is not opened"));
    printer.Close();
    EXPECT_TRUE(spooler.jobs[0].ended);
    EXPECT_THROW(printer.GetPrinterStatus(), ETXPrinterError);

    // A write without a job is a job of its own.
    printer.WriteCmd("\x1b");
    ASSERT_EQ(spooler.jobs.size(), 2u);
    EXPECT_TRUE(spooler.jobs[1].ended);
    EXPECT_FALSE(printer.IsOpen());
}

TEST_F(TxpSpoolerPrinter, AFailedJobIsClosedAndTheErrorReachesTheCaller)
{
    // A printer the spooler does not know fails at the opening, so no job is recorded.
    spooler.missing << QStringLiteral("Kassa");
    EXPECT_EQ(
        txpError([&] { printer.Print(QByteArray("a")); }), QStringLiteral("Failed to open printer Kassa."));
    EXPECT_FALSE(printer.IsOpen());
    EXPECT_TRUE(spooler.jobs.empty());
    spooler.missing.clear();

    // The second write fails: what went before has gone to the spooler, and
    // the job is ended all the same.
    spooler.failWrite = 2;
    printer.SetEscCmdBefore("#27");
    EXPECT_EQ(txpError([&] {
        printer.Print(QStringList { QStringLiteral("1"), QStringLiteral("2") });
    }),
        QStringLiteral("Failed to write printer."));
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].bytes, QByteArray("\x1b"));
    EXPECT_TRUE(spooler.jobs[0].ended);
    EXPECT_FALSE(printer.IsOpen());

    // A bad after sequence sends none of itself; the text has gone.
    printer.SetEscCmdAfter("#29#ESC");
    EXPECT_THROW(printer.Print(QByteArray("b")), EConvertError);
    // The literal is in two parts because "\x1bb" would be read as one hexadecimal escape.
    EXPECT_EQ(spooler.jobs.back().bytes,
        QByteArray("\x1b"
                   "b"));
    EXPECT_TRUE(spooler.jobs.back().ended);

    // An end the spooler refuses still leaves the printer closed.
    printer.SetEscCmdAfter(QByteArray());
    spooler.failEnd = true;
    EXPECT_EQ(txpError([&] { printer.Print(QByteArray("c")); }), QStringLiteral("Failed to end document."));
    EXPECT_FALSE(printer.IsOpen());
}

TEST(TxpPortPrinter, AFileTakesEachWriteWithItsZeroByteAndIsNeverMade)
{
    // Nothing should reach this spooler: it is here so that a job sent the wrong way would be
    // seen.
    textreporttest::RecordingSpooler spooler;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lp0"));
    TTXPrinter printer;
    printer.SetPortName(path);
    EXPECT_TRUE(printer.DirToPort());

    // The port is opened without being created: a missing path gives ENOENT and is still missing
    // afterwards.
    const QString error = txpError([&] { printer.Print(QByteArray("a")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Failed to open %1. ").arg(path))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("(error code: %1)").arg(ENOENT))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(printer.IsOpen());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The older content is longer than the new job, so bytes left over from it would show at the
    // end of the file.
    file.write("an older job, longer than the new one");
    file.close();
    printer.SetEscCmdBefore("#27#64");
    printer.SetEscCmdAfter("#12");
    printer.Print(QByteArray("Arve"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each of the three writes carries a zero byte after it: 27 64 0, then "Arve" 0, then 12 0.
    EXPECT_EQ(file.readAll(), txpBytes({ 27, 64, 0, 'A', 'r', 'v', 'e', 0, 12, 0 }));
    file.close();
    EXPECT_TRUE(spooler.jobs.empty());

    // While one printer holds the device, another cannot mix its job in.
    ASSERT_TRUE(printer.Open(false));
    TTXPrinter other;
    other.SetPortName(path);
    const QString busy = txpError([&] { other.Print(QByteArray("x")); });
    EXPECT_TRUE(busy.startsWith(QStringLiteral("Failed to open %1. ").arg(path))) << busy.toStdString();
    EXPECT_FALSE(other.IsOpen());
    printer.Close();
    other.Print(QByteArray("x"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The length 2 takes in the zero that ends the literal, which matches the zero byte after the
    // write.
    EXPECT_EQ(file.readAll(), QByteArray("x", 2));
    file.close();

    // The port way reads only from the port it has open.
    QByteArray buffer(2, '\0');
    EXPECT_EQ(txpError([&] { printer.ReadBuff(buffer); }), QStringLiteral("Port is not opened"));
    EXPECT_EQ(txpError([&] { printer.GetPrinterStatus(); }), QStringLiteral("Printer is not opened"));
}

TEST(TxpPortPrinter, ASerialLineGetsItsModeOnceAndKeepsIt)
{
    TxpPty pty;
    ASSERT_TRUE(pty.ok());
    TTXPrinter printer;
    printer.SetPortName(pty.slave);
    // A pseudo-terminal keeps eight bits without parity whatever it is
    // told: the speed and the stop bits show that the mode was applied.
    printer.SetPortMode(QStringLiteral("COM1: baud=4800 parity=N data=8 stop=2 xon=off"));
    printer.SetEscCmdInit("#27#64");
    printer.Print(QByteArray("a\nb"));
    // Raw: the line end is not made "\r\n" on the way.
    EXPECT_EQ(pty.read(7), txpBytes({ 27, 64, 0, 'a', '\n', 'b', 0 }));
    termios line = pty.line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B4800));
    EXPECT_TRUE(line.c_cflag & CSTOPB);
    EXPECT_FALSE(line.c_oflag & OPOST);

    // Once applied the mode is not sent again: what the line has, it keeps.
    cfsetospeed(&line, B2400);
    cfsetispeed(&line, B2400);
    ASSERT_EQ(::tcsetattr(pty.slaveHold, TCSANOW, &line), 0);
    printer.Print(QStringList { QStringLiteral("x") });
    // Four bytes: the line "x", its "\r\n" and the zero byte of the write.
    EXPECT_EQ(pty.read(4), QByteArray("x\r\n", 4));
    line = pty.line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B2400));
    EXPECT_TRUE(line.c_cflag & CSTOPB);

    // A new mode, in the short form, is applied on the next opening.
    printer.SetPortMode(QStringLiteral("96,n,8,1"));
    printer.Print(QByteArray("y"));
    EXPECT_EQ(pty.read(2), QByteArray("y", 2));
    line = pty.line();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    EXPECT_FALSE(line.c_cflag & CSTOPB);
}

TEST(TxpPortPrinter, ABadModeLeavesThePortOpenUntilClose)
{
    TxpPty pty;
    ASSERT_TRUE(pty.ok());
    TTXPrinter printer;
    printer.SetPortName(pty.slave);
    // Four ways to be wrong: a speed that is no number, an unknown parity, an unknown key and a
    // stop value out of range.
    for (const char *mode : { "baud=fast", "9600,x,8,1", "speed=9600", "baud=9600 stop=3" }) {
        printer.SetPortMode(QString::fromLatin1(mode));
        EXPECT_EQ(
            txpError([&] { printer.Open(false); }), QStringLiteral("Failed to initialize %1.").arg(pty.slave))
            << mode;
        // Open throws but keeps the port, so whoever calls it directly has to call Close() after a
        // failure as well. Print closes for itself.
        EXPECT_TRUE(printer.IsOpen()) << mode;
        printer.Close();
        EXPECT_FALSE(printer.IsOpen());
        // A print does not leave it open.
        EXPECT_THROW(printer.Print(QByteArray("a")), ETXPrinterError);
        EXPECT_FALSE(printer.IsOpen());
    }
    // No byte came through in any round: the mode is applied before anything is written.
    EXPECT_EQ(pty.read(1, 100), QByteArray());
}

TEST(TxpPortPrinter, ReadingTakesWhatTheDeviceSentWithinItsTime)
{
    TxpPty pty;
    ASSERT_TRUE(pty.ok());
    TTXPrinter printer;
    printer.SetPortName(pty.slave);
    ASSERT_TRUE(printer.Open(false));
    // What is written to the master side is what the printer reads on the slave side.
    ASSERT_EQ(::write(pty.master, "\x12\x34\x56", 3), 3);
    // The size of the buffer is the most that is read. Of three bytes the first call takes two and
    // the next finds one, shrinking its buffer from 8 to 1; with nothing left the count is 0 and
    // the buffer becomes empty.
    QByteArray buffer(2, '\0');
    EXPECT_EQ(printer.ReadBuff(buffer), 2);
    EXPECT_EQ(buffer, QByteArray("\x12\x34"));
    buffer = QByteArray(8, '\0');
    EXPECT_EQ(printer.ReadBuff(buffer), 1);
    EXPECT_EQ(buffer, QByteArray("\x56"));
    buffer = QByteArray(1, '\0');
    EXPECT_EQ(printer.ReadBuff(buffer), 0);
    EXPECT_TRUE(buffer.isEmpty());
    printer.Close();
}

TEST(TxpReports, AttachedReportsFollowThePageSizeAndAreLetGo)
{
    // Held by pointer so that the printer can be destroyed while the reports are still alive.
    auto printer = std::make_unique<TTXPrinter>();
    printer->SetColsPerPage(40);
    printer->SetLinesPerPage(20);
    TTXReport first, second;
    printer->AddReport(&first);
    printer->AddReport(&first);
    second.SetPrinter(printer.get());
    // Adding the first report twice lists it once, and SetPrinter from the report's side enters it
    // in the same list as AddReport.
    EXPECT_EQ(printer->Reports(), (QList<TTXReport *> { &first, &second }));
    EXPECT_EQ(first.Printer(), printer.get());
    EXPECT_EQ(first.ColsPerPage(), 40);
    EXPECT_EQ(first.LinesPerPage(), 20);
    // A later change reaches the reports already attached, and a page length of 0 is passed on
    // like any other.
    printer->SetColsPerPage(32);
    printer->SetLinesPerPage(0);
    for (const TTXReport *report : { &first, &second }) {
        EXPECT_EQ(report->ColsPerPage(), 32);
        EXPECT_EQ(report->LinesPerPage(), 0);
    }
    {
        // This report ends with the block and takes itself off the printer's list, so the count
        // below is 2 again.
        TTXReport passing;
        printer->AddReport(&passing);
    }
    EXPECT_EQ(printer->Reports().size(), 2);
    printer->RemoveReport(&first);
    EXPECT_EQ(first.Printer(), nullptr);
    printer.reset();
    // The printer let go of its report when it was destroyed, so the report holds no pointer to a
    // printer that is gone.
    EXPECT_EQ(second.Printer(), nullptr);
}

TEST(TxpCups, AServerThatDoesNotAnswerFailsTheOpeningWithItsText)
{
    // A port on this machine where nothing listens: the real spooler's own
    // path, without a print server.
    cupsSetServer("127.0.0.1:9");
    TCupsTXSpooler cups;
    // Listing the printers gives an empty list when the server does not answer; it is the start of
    // a job that throws.
    EXPECT_TRUE(cups.PrinterNames().isEmpty());
    const QString error = txpError(
        [&] { cups.StartJob(QStringLiteral("Kassa"), QStringLiteral("TXT Report"), QStringLiteral("RAW")); });
    cupsSetServer(nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Failed to open printer Kassa."))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("(error code: "))) << error.toStdString();
    // The failed start left no job open, so a write is refused.
    EXPECT_EQ(txpError([&] { cups.Write("a"); }), QStringLiteral("Printer is not opened"));
}
