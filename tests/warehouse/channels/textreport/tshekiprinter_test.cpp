// The till's receipt printer: which copies go out, in which order, with
// which of the till's command sequences around them, byte for byte.

#include "tests/warehouse/channels/textreport/recordingspooler.h"
#include "tests/warehouse/channels/textreport/txptestkit.h"
#include "warehouse/channels/cardterminal/tshekiprinter.h"
#include "warehouse/channels/textreport/txprinter.h"

#include "common/shell/inifiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using cardterminal::TdmTshekiPrinterLadu;
using textreporttest::txpBytes;

namespace
{

// Each test gets a fresh in-memory spooler, a temporary program directory and two ini files: one
// says where the printer sends its jobs, the other holds the control sequences put around a
// receipt. Tests rewrite either file and then call ReadSettings on a live printer, or build the
// printer afterwards.
class TxpReceipts : public ::testing::Test
{
protected:
    // Constructing the member installs the spooler and destroying it installs null, so it is in
    // place before SetUp and until after TearDown.
    textreporttest::RecordingSpooler spooler;
    QTemporaryDir programDir;
    QString printerIni = GetUserConfigDir() + QStringLiteral("txtprn.ini");

    void SetUp() override
    {
        // Undone in TearDown, because the directory setting outlives the fixture.
        SetExeDir(programDir.path());
        writeFile(printerIni, "[fmKassaMainTXPrinter1]\nDirToPort=false\nPrinterName=Kassa\n");
        writeMain("#27#64", "#27#97#1", "#29#86#0");
    }
    void TearDown() override
    {
        SetExeDir(QString());
        // This file lies in the user's config directory, so the temporary directory's own cleanup
        // does not cover it.
        QFile::remove(printerIni);
    }
    // A failed ASSERT_TRUE returns from this helper only; the calling test records the failure but
    // runs on.
    static void writeFile(const QString &name, const QByteArray &text)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Sequences are written as decimal character codes: "#27#64" stands for the bytes 27 and 64.
    // An empty argument leaves the key present with no value.
    void writeMain(const QByteArray &init, const QByteArray &before, const QByteArray &after)
    {
        writeFile(GetIniFileName(),
            "[Main]\nPosXML_URL=127.0.0.1\nPRINTER_INIT=" + init + "\nPRINTER_BEFORE=" + before
                + "\nPRINTER_AFTER=" + after + "\n");
    }
};

} // namespace

TEST_F(TxpReceipts, TheMerchantsCopyComesFirstAndIdenticalCopiesOnce)
{
    struct Case {
        const char *customer, *merchant;
        QList<QByteArray> texts; // the jobs' texts, in order
    };
    // Texts of whitespace alone count as empty, but the comparison of the two copies is exact:
    // "Sama " with its trailing blank differs from "Sama", so both go out.
    const Case cases[] = {
        { "", "M", { "M" } },
        { "  \r\n", "M", { "M" } },
        { "C", "", { "C" } },
        { "C", "M", { "M", "C" } },
        { "Sama", "Sama", { "Sama" } },
        { "Sama", "Sama ", { "Sama ", "Sama" } },
        { " ", "\r\n", {} },
    };
    // One printer serves all cases, since the init sequence is sent once per printer object. The
    // first job is 27 64 27 97 1 'M' 29 86 0, the second the same without 27 64.
    TdmTshekiPrinterLadu receipts;
    const QByteArray before = txpBytes({ 27, 97, 1 });
    const QByteArray after = txpBytes({ 29, 86, 0 });
    bool first = true;
    for (const Case &c : cases) {
        // Only the recorded jobs are dropped between cases; the printer keeps its state.
        spooler.jobs.clear();
        receipts.PrintReceipts(QString::fromUtf8(c.customer), QString::fromUtf8(c.merchant), true);
        QList<QByteArray> expected;
        for (const QByteArray &text : c.texts) {
            // The init sequence goes out with the very first job only.
            expected << (first ? txpBytes({ 27, 64 }) : QByteArray()) + before + text + after;
            first = false;
        }
        EXPECT_EQ(spooler.jobBytes(), expected) << c.customer << '|' << c.merchant;
        for (const auto &job : spooler.jobs) {
            EXPECT_EQ(job.printer, QStringLiteral("Kassa"));
            EXPECT_EQ(job.dataType, QStringLiteral("TEXT"));
            EXPECT_TRUE(job.ended);
        }
    }
}

TEST_F(TxpReceipts, TheSequencesComeFromTheSharedFileAndAreReadAgainOnRequest)
{
    // Replaces SetUp's sequences before the printer exists, as no ReadSettings call precedes the
    // first print.
    writeMain("", "", "");
    TdmTshekiPrinterLadu receipts;
    EXPECT_EQ(receipts.TXPrinter1->GetIniEntryName(), QStringLiteral("fmKassaMainTXPrinter1"));
    receipts.PrintReceipts(QStringLiteral("Õnne!"), QString(), false);
    // Without PRINTER_AFTER the job ends with the text, in Windows-1257.
    EXPECT_EQ(spooler.jobBytes(), (QList<QByteArray> { txpBytes({ 0xD5, 'n', 'n', 'e', '!' }) }));

    writeMain("#27#64", "", "#12");
    receipts.ReadSettings();
    receipts.PrintReceipts(QStringLiteral("a"), QString(), false);
    receipts.PrintReceipts(QStringLiteral("b"), QString(), false);
    // Jobs are not cleared in this test, so the index follows the PrintReceipts calls. The first
    // print had an empty init sequence, which did not use up the single sending.
    EXPECT_EQ(spooler.jobs[1].bytes, txpBytes({ 27, 64, 'a', 12 }));
    EXPECT_EQ(spooler.jobs[2].bytes, txpBytes({ 'b', 12 }));
    // The same init sequence read again is not sent again.
    receipts.ReadSettings();
    receipts.PrintReceipts(QStringLiteral("c"), QString(), false);
    EXPECT_EQ(spooler.jobs[3].bytes, txpBytes({ 'c', 12 }));

    // A missing file gives no sequences at all.
    QFile::remove(GetIniFileName());
    receipts.ReadSettings();
    receipts.PrintReceipts(QStringLiteral("d"), QString(), false);
    EXPECT_EQ(spooler.jobs[4].bytes, QByteArray("d"));
}

TEST_F(TxpReceipts, APrinterFailureReachesTheCaller)
{
    // StartJob throws before it records a job, which is why the list stays empty below.
    spooler.missing << QStringLiteral("Kassa");
    TdmTshekiPrinterLadu receipts;
    EXPECT_EQ(textreporttest::txpError(
                  [&] { receipts.PrintReceipts(QStringLiteral("C"), QStringLiteral("M"), true); }),
        QStringLiteral("Failed to open printer Kassa."));
    EXPECT_TRUE(spooler.jobs.empty());

    // A port printer: both copies, each write with its closing zero.
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("lp0"));
    writeFile(port, QByteArray());
    // "Kassa" is still listed as missing, so a job started on it through the spooler would throw
    // again.
    writeFile(printerIni, "[fmKassaMainTXPrinter1]\nDirToPort=true\nPortName=" + port.toUtf8() + "\n");
    writeMain("", "", "#12");
    receipts.ReadSettings();
    receipts.PrintReceipts(QStringLiteral("C"), QStringLiteral("M"), true);
    // Text and closing sequence are separate writes, giving 'C' 0 and then 12 0.
    QFile file(port);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the last job: the customer's copy.
    EXPECT_EQ(file.readAll(), txpBytes({ 'C', 0, 12, 0 }));
}

TEST(TxpReceiptPrinter, TheProgramHasOneMadeOnFirstUse)
{
    // The printer is shared by the whole process and may already exist, so its state is noted
    // first and restored at the end.
    const bool existed = cardterminal::TshekiPrinterExists();
    TdmTshekiPrinterLadu &printer = cardterminal::GetTshekiPrinter();
    EXPECT_TRUE(cardterminal::TshekiPrinterExists());
    EXPECT_EQ(&cardterminal::GetTshekiPrinter(), &printer);
    EXPECT_EQ(printer.parent(), QCoreApplication::instance());
    // Deleting the object also makes TshekiPrinterExists report false again, so a later
    // GetTshekiPrinter does not return a dangling reference.
    if (!existed) delete &printer;
    EXPECT_EQ(cardterminal::TshekiPrinterExists(), existed);
}
