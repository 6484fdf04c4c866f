// The text printer's settings file: where it lies, which section, what a
// missing or "DEFAULT" key leaves alone, and where a bad number stops.

#include "warehouse/channels/textreport/txprinter.h"

#include "common/shell/conversions.h"
#include "common/shell/inifiles.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The tests work on the settings file in the user's configuration directory and not on a temporary
// one. It is removed before and after each test, so no test reads keys that another one wrote.
class TxpIni : public ::testing::Test
{
protected:
    QString file = GetUserConfigDir() + QStringLiteral("txtprn.ini");
    void SetUp() override { QFile::remove(file); }
    void TearDown() override { QFile::remove(file); }
    void writeFile(const QByteArray &text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A missing file and an empty one both give no bytes here.
    QByteArray readFile()
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(TxpIni, TheFileIsTheUsersAndTheSectionIsNamedAfterTheOwners)
{
    // The expected path is built from XDG_CONFIG_HOME, so the test needs that variable to be set.
    EXPECT_EQ(TTXPrinter().GetIniFileName(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/tolvar/txtprn.ini");
    QObject form;
    form.setObjectName(QStringLiteral("fmKassa"));
    TTXPrinter printer(&form);
    printer.setObjectName(QStringLiteral("TXPrinter1"));
    // The section is the owner's name followed by the printer's own: "fmKassa" and "TXPrinter1"
    // give "fmKassaTXPrinter1". A custom name replaces both, and without an owner the printer's
    // name stands alone.
    EXPECT_EQ(printer.GetIniEntryName(), QStringLiteral("fmKassaTXPrinter1"));
    printer.SetCustomIniEntryName(QStringLiteral("fmKassaMainTXPrinter1"));
    EXPECT_EQ(printer.GetIniEntryName(), QStringLiteral("fmKassaMainTXPrinter1"));
    TTXPrinter orphan;
    orphan.setObjectName(QStringLiteral("TXPrinter1"));
    EXPECT_EQ(orphan.GetIniEntryName(), QStringLiteral("TXPrinter1"));
}

TEST_F(TxpIni, WrittenSettingsReadBackInTheirOrderAndBothNamesStay)
{
    TTXPrinter printer;
    printer.SetCustomIniEntryName(QStringLiteral("Kassa"));
    printer.SetPortName(QStringLiteral("/dev/ttyS0"));
    printer.SetPortMode(QStringLiteral("9600,n,8,1"));
    printer.SetColsPerPage(42);
    printer.SetLinesPerPage(66);
    printer.SetEmptyPageAfter(true);
    printer.SetLinesAfter(3);
    printer.SetTransLiterate(true);
    printer.SetPrinterDataType(QStringLiteral("RAW"));
    printer.WriteIni();
    // DirToPort=true was not set by hand: SetPortName turned it on. The keys stand in a fixed
    // order and an empty PrinterName is written too.
    EXPECT_EQ(readFile(),
        QByteArray(
            "[Kassa]\nColsPerPage=42\nLinesPerPage=66\nEmptyPageAfter=true\nDirToPort=true\nPrinterName=\n"
            "PrinterDataType=RAW\nPortName=/dev/ttyS0\nPortMode=9600,n,8,1\nLinesAfter=3\n"
            "TransLiterate=true\n"));

    // Names read without their setters: a file may hold both, and the
    // flag chooses.
    writeFile("[Kassa]\nDirToPort=false\nPrinterName=Kontor\nPortName=/dev/ttyS1\nColsPerPage=40\n");
    TTXPrinter reader;
    reader.SetCustomIniEntryName(QStringLiteral("Kassa"));
    reader.ReadSettings();
    EXPECT_FALSE(reader.DirToPort());
    EXPECT_EQ(reader.PrinterName(), QStringLiteral("Kontor"));
    EXPECT_EQ(reader.PortName(), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(reader.ColsPerPage(), 40);
}

TEST_F(TxpIni, MissingKeysAndDefaultLeaveTheValuesOfTheObject)
{
    writeFile("[Kassa]\nColsPerPage=DEFAULT\nEmptyPageAfter=True\nTransLiterate=1\nPortMode=DEFAULT\n"
              "PrinterDataType=\n[Muu]\nLinesPerPage=7\n");
    TTXPrinter printer;
    printer.SetCustomIniEntryName(QStringLiteral("Kassa"));
    // The object gets values of its own first, so a key that is missing or says DEFAULT can be
    // seen to leave them. LinesPerPage=7 stands under [Muu], so 12 stays.
    printer.SetColsPerPage(32);
    printer.SetLinesPerPage(12);
    printer.SetEmptyPageAfter(true);
    printer.SetTransLiterate(true);
    printer.SetPortMode(QStringLiteral("9600,n,8,1"));
    printer.SetLinesAfter(5);
    printer.ReadIni();
    EXPECT_EQ(printer.ColsPerPage(), 32);
    EXPECT_EQ(printer.LinesPerPage(), 12);
    EXPECT_EQ(printer.LinesAfter(), 5);
    EXPECT_EQ(printer.PortMode(), QStringLiteral("9600,n,8,1"));
    // A flag is on only for exactly "true"; an empty value is a value.
    EXPECT_FALSE(printer.EmptyPageAfter());
    EXPECT_FALSE(printer.TransLiterate());
    EXPECT_EQ(printer.PrinterDataType(), QString());
}

TEST_F(TxpIni, ABadNumberStopsTheReadingWhereItStands)
{
    // ColsPerPage is read first and keeps its 48. "palju" then throws, and the keys read after it,
    // PrinterName and LinesAfter, stay as they were in the object.
    writeFile("[Kassa]\nColsPerPage=48\nLinesPerPage=palju\nPrinterName=Kontor\nLinesAfter=2\n");
    TTXPrinter printer;
    printer.SetCustomIniEntryName(QStringLiteral("Kassa"));
    EXPECT_THROW(printer.ReadIni(), EConvertError);
    EXPECT_EQ(printer.ColsPerPage(), 48);
    EXPECT_EQ(printer.LinesPerPage(), 0);
    EXPECT_EQ(printer.PrinterName(), QString());
    EXPECT_EQ(printer.LinesAfter(), 0);
    // The reading is over: writing works again.
    printer.WriteIni();
    // The write replaces "palju" with the object's 0.
    EXPECT_TRUE(readFile().contains("LinesPerPage=0"));
}

TEST_F(TxpIni, AValueCountsUpToItsThousandTwentyThirdCharacter)
{
    // Of the 1500 characters the first 1023 come back; the rest is cut without an error.
    writeFile("[S]\nPortMode=" + QByteArray(1500, 'x') + "\n");
    EXPECT_EQ(
        LoadFromIniFile(QStringLiteral("DEFAULT"), file, QStringLiteral("S"), QStringLiteral("PortMode")),
        QString(1023, QLatin1Char('x')));
    // The first argument is what comes back when the key is missing, and also when the file itself
    // is missing, as the last check shows.
    EXPECT_EQ(LoadFromIniFile(QStringLiteral("DEFAULT"), file, QStringLiteral("S"), QStringLiteral("Puudub")),
        QStringLiteral("DEFAULT"));
    EXPECT_EQ(LoadFromIniFile(QStringLiteral("x"), file + QStringLiteral(".puudub"), QStringLiteral("S"),
                  QStringLiteral("PortMode")),
        QStringLiteral("x"));
}
