/*
 * Exercises the ini classes against real files in a temporary folder, and TMemIniFile against
 * lines in memory. Most tests put exact bytes on disk, go through the class, and then compare
 * either the value read or the bytes left behind, so both the decoding and the care for untouched
 * lines are covered. TIniFile and TUTF8IniFile share one format and read each other's files; they
 * differ in the encoding they write. Tests whose result depends on the legacy code page set it
 * first.
 */
#include "common/shell/inifiles.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"

#include "tests/support/testsupport.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace
{

const QString Estonian = QStringLiteral("Õun, äke, öö ja üle: ÕÄÖÜ šž");

class IniFiles : public ::testing::Test
{
protected:
    // Must stay above file, whose initialiser calls dir.filePath: members are initialised in the
    // order they are declared. Only the folder exists when a test starts; the ini file itself does
    // not.
    testsupport::TempDir dir;
    QString file = dir.filePath(QStringLiteral("test.ini"));
};

} // namespace

TEST_F(IniFiles, Utf8ValuesRoundTripAndAreStoredAsUtf8)
{
    TUTF8IniFile ini(file);
    ini.WriteString(QStringLiteral("Filter"), QStringLiteral("edNimi"), Estonian);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Filter"), QStringLiteral("edNimi"), QString()), Estonian);
    EXPECT_TRUE(testsupport::readAll(file).contains(Estonian.toUtf8()));
    // The plain class reads the same bytes the same way.
    EXPECT_EQ(
        TIniFile(file).ReadString(QStringLiteral("Filter"), QStringLiteral("edNimi"), QString()), Estonian);
}

TEST_F(IniFiles, LegacyCodePageFileReadsCorrectlyAndKeepsItsBytes)
{
    rtl::setAnsiCodePage(1257);
    const QByteArray legacy = "; written by an older version\r\n"
                              "[Main]\r\n"
                              "MainServer=server/3050\r\n"
                              "\r\n"
                              "["
        + rtl::encode(QStringLiteral("Kõrvalkulud"), QStringLiteral("WIN1257")) + "]\r\n"
        + rtl::encode(QStringLiteral("Märkus"), QStringLiteral("WIN1257")) + "="
        + rtl::encode(Estonian, QStringLiteral("WIN1257")) + "\r\n";
    testsupport::writeAll(file, legacy);

    TUTF8IniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Kõrvalkulud"), QStringLiteral("Märkus"), QString()), Estonian);
    QStringList names;
    ini.ReadSections(names);
    EXPECT_EQ(names, (QStringList { QStringLiteral("Main"), QStringLiteral("Kõrvalkulud") }));
    ini.ReadSection(QStringLiteral("Kõrvalkulud"), names);
    EXPECT_EQ(names, QStringList { QStringLiteral("Märkus") });

    // Changing one value rewrites that line only: the comment, the blank
    // line and the legacy bytes of the other section stay byte for byte.
    ini.WriteString(QStringLiteral("main"), QStringLiteral("mainserver"), QStringLiteral("db.local"));
    // The call wrote "mainserver" under "main", yet the file keeps its own spelling: the names are
    // matched without case and only the text after the equals sign is replaced.
    QByteArray expected = legacy;
    expected.replace("MainServer=server/3050", "MainServer=db.local");
    EXPECT_EQ(testsupport::readAll(file), expected);
}

// Each line is UTF-8 or the code page on its own; bytes that UTF-8 would
// make a UTF-16 surrogate are the code page's.
TEST_F(IniFiles, LinesThatAreNoUtf8ReadInTheCodePage)
{
    rtl::setAnsiCodePage(1257);
    // The first and third entries lie on either side of a border: U+D7FF is the last character
    // before the surrogates and stays UTF-8, while three bytes that would give a surrogate are
    // read as three characters of the code page. The second entry shows that one bad sequence
    // sends the whole line to the code page, the plain letter with it.
    const std::pair<QByteArray, QString> lines[] = {
        { QByteArray("\xED\xA0\x80"), QStringLiteral("ķ\u00A0€") },
        { QByteArray("L\xF5\xED\xBF"), QStringLiteral("Lõķæ") },
        { QByteArray("\xED\x9F\xBF"), QString(QChar(0xD7FF)) },
        { QByteArray("\xC3\xB5un"), QStringLiteral("õun") },
    };
    QByteArray text = "[S]\r\n";
    for (int i = 0; i < int(std::size(lines)); ++i)
        text += "K" + QByteArray::number(i) + "=" + lines[i].first + "\r\n";
    testsupport::writeAll(file, text);
    TUTF8IniFile ini(file);
    for (int i = 0; i < int(std::size(lines)); ++i)
        EXPECT_EQ(
            ini.ReadString(QStringLiteral("S"), QStringLiteral("K%1").arg(i), QString()), lines[i].second)
            << lines[i].first.toHex(' ').constData();
}

TEST_F(IniFiles, NamesCompareWithoutCaseAndNewKeysJoinTheirSection)
{
    testsupport::writeAll(file, "[Main]\nMainServer=a\n; keep me\n\n[Other]\nx=1\n");
    TIniFile ini(file);
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("mainSERVER"), QString()), QStringLiteral("a"));
    ini.WriteString(QStringLiteral("main"), QStringLiteral("DataDir"), QStringLiteral("/data"));
    ini.WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
    // DataDir goes behind the last line of [Main] that is not blank, here the comment, so the
    // blank line still separates the sections. A section that does not exist yet is added at the
    // end of the file.
    EXPECT_EQ(testsupport::readAll(file),
        QByteArray("[Main]\nMainServer=a\n; keep me\nDataDir=/data\n\n[Other]\nx=1\n[New]\nk=v\n"));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("OTHER"), QStringLiteral("X")));
    // The line "; keep me" belongs to [Main] and is a comment, so its text is no key in any
    // spelling.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Other"), QStringLiteral("keep me")));
}

TEST_F(IniFiles, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    TUTF8IniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("MainCS"), QStringLiteral("UTF8")),
        QStringLiteral("UTF8"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("EncodedDbNames"), 1), 1);
    // Reading must leave no trace on disk; the file appears with the first write below.
    EXPECT_FALSE(QFile::exists(file));
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("CheckUpdates"), 0);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("CheckUpdates"), 1), 0);
}

TEST_F(IniFiles, ValuesThatWindowsWouldTrimOrUnquoteReadBackUnchanged)
{
    TUTF8IniFile ini(file);
    // Each value has its own trap: outer blanks get trimmed, a pair of quotes gets stripped, and
    // "a=b;c" must split at the first equals sign only and not end at the semicolon. The empty
    // value has to come back empty and not as "default", because its key exists. The last value is
    // a lone quote, which has no partner to be stripped with.
    const QStringList values = { QStringLiteral("  padded  "), QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"), QStringLiteral("a=b;c"), QString(), QStringLiteral("\"") };
    for (int i = 0; i < values.size(); ++i)
        ini.WriteString(QStringLiteral("S"), QStringLiteral("k%1").arg(i), values[i]);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(
            ini.ReadString(QStringLiteral("S"), QStringLiteral("k%1").arg(i), QStringLiteral("default")),
            values[i])
            << i;
    // Old files with quoted values read as Windows reads them.
    testsupport::writeAll(file, "[S]\nPath = \"C:\\Program Files\\x\" \n");
    // The quotes come off here because they are a pair around the whole value; the blanks around
    // the equals sign and after the closing quote do not count.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Path"), QString()),
        QStringLiteral("C:\\Program Files\\x"));
}

TEST_F(IniFiles, LineBreakInAValueCannotStartAnotherSection)
{
    TUTF8IniFile ini(file);
    ini.WriteString(
        QStringLiteral("Filter"), QStringLiteral("memo"), QStringLiteral("a\r\n[Main]\nMainServer=evil"));
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, QStringList { QStringLiteral("Filter") });
    // The text is kept but flattened to one line: CR LF becomes a single blank, and so does the
    // lone LF. "[Main]" is then harmless text in the middle of a value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Filter"), QStringLiteral("memo"), QString()),
        QStringLiteral("a [Main] MainServer=evil"));
}

TEST_F(IniFiles, LongValuesAreCutTo2047BytesNeverInsideACharacter)
{
    TUTF8IniFile ini(file);
    // At one byte a character, 3,000 bytes come back as the first 2,047; neither the write nor the
    // read reports the loss.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("ascii"), QString(3000, QLatin1Char('x')));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("ascii"), QString()),
        QString(2047, QLatin1Char('x')));
    // "õ" takes two bytes: 1,023 of them fill 2,046 bytes, half of the next
    // one is dropped instead of turning the value into another code page.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("wide"), QString(1500, QChar(0x00F5)));
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("S"), QStringLiteral("wide"), QString()), QString(1023, QChar(0x00F5)));
}

TEST_F(IniFiles, ListsEverySectionOfALargeFile)
{
    QByteArray bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += "[Remembered_window_" + QByteArray::number(i) + "]\nk=1\n";
    // Makes sure the test data is large enough to mean something. Each entry takes 25 bytes plus
    // the digits of its number, which adds up to 56,890 bytes against the 32,768 asked for here.
    ASSERT_GT(bytes.size(), 16384 * 2);
    testsupport::writeAll(file, bytes);
    QStringList sections;
    TUTF8IniFile(file).ReadSections(sections);
    ASSERT_EQ(sections.size(), 2000);
    EXPECT_EQ(sections.last(), QStringLiteral("Remembered_window_1999"));
}

TEST_F(IniFiles, EraseSectionAndDeleteKey)
{
    testsupport::writeAll(file, "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n");
    TUTF8IniFile ini(file);
    // [A] and [a] are one section in two pieces, and the key "y" is found in the first of them
    // although both names are given in the other case.
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("Y"));
    ini.EraseSection(QStringLiteral("B"));
    EXPECT_EQ(testsupport::readAll(file), QByteArray("[A]\nx=1\n[a]\nw=4\n"));
    // A section written twice goes away whole.
    ini.EraseSection(QStringLiteral("A"));
    EXPECT_EQ(testsupport::readAll(file), QByteArray());
    ini.DeleteKey(QStringLiteral("none"), QStringLiteral("none")); // nothing there: no error
}

// A file left alone for a while is answered from its last reading; every
// change after that is seen at the next read, whoever made it and however:
// in place with the same size, through a new file with the old times set
// back, or through the class itself.
TEST_F(IniFiles, ASettledFileStillShowsEveryLaterChange)
{
    testsupport::writeAll(file, "[Eelistused]\nhind=true\n");
    // Lets the file grow old enough to be answered from its last reading. With a fresh file the
    // test could pass without ever taking that path.
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    TUTF8IniFile ini(file);
    const auto read
        = [&] { return ini.ReadString(QStringLiteral("Eelistused"), QStringLiteral("hind"), QString()); };
    ASSERT_EQ(read(), QStringLiteral("true"));
    // The second read finds the file unchanged, so this is the one that can be answered from the
    // reading before it.
    ASSERT_EQ(read(), QStringLiteral("true"));

    {
        // The block closes the QFile, which writes out its buffer, before the next read looks at
        // the file.
        QFile inPlace(file);
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
        inPlace.seek(18); // past "[Eelistused]\nhind="
        // Four bytes replace four bytes, so the size stays the same and cannot give the change
        // away.
        inPlace.write("TRUE");
    }
    EXPECT_EQ(read(), QStringLiteral("TRUE"));

    // Taken before the file is replaced, because its times are put on the new file below.
    const struct stat before = [&] {
        struct stat st {
        };
        ::stat(QFile::encodeName(file).constData(), &st);
        return st;
    }();
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    testsupport::writeAll(other, "[Eelistused]\nhind=fals\n");
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    // The new file now has the size of the old one, 23 bytes, and the same access and modification
    // times. What still tells them apart is the inode and the change time, which utimensat cannot
    // set to a chosen value.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(other, file));
    EXPECT_EQ(read(), QStringLiteral("fals"));

    ini.WriteString(QStringLiteral("Eelistused"), QStringLiteral("hind"), QStringLiteral("true"));
    EXPECT_EQ(read(), QStringLiteral("true"));
    ASSERT_TRUE(QFile::remove(file));
    // Once the file is gone the default is returned; the remembered reading must not outlive it.
    EXPECT_EQ(read(), QString());
}

TEST_F(IniFiles, WriteErrorsNameTheFile)
{
    const QString unreachable = dir.filePath(QStringLiteral("no/such/folder/x.ini"));
    TUTF8IniFile ini(unreachable);
    try {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        FAIL() << "no error";
    } catch (const EIniFileException &e) {
        EXPECT_TRUE(e.message().contains(unreachable)) << e.message().toStdString();
    }
    // Here the path exists but is a folder, so the write fails for another reason than the missing
    // folder above and must still end in the same exception type.
    EXPECT_THROW(
        TUTF8IniFile(dir.path()).WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")),
        EIniFileException);
    // Names that would break the file are refused before anything is written.
    TUTF8IniFile good(file);
    // Written out, this would be the line "a=b=v", which reads back as key "a" with the value
    // "b=v". In the next case the bracket inside the name would end the heading too early.
    EXPECT_THROW(
        good.WriteString(QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("v")), EIniFileException);
    EXPECT_THROW(
        good.WriteString(QStringLiteral("S]x"), QStringLiteral("k"), QStringLiteral("v")), EIniFileException);
    EXPECT_THROW(good.WriteString(QStringLiteral("S"), QString(), QStringLiteral("v")), EIniFileException);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(IniFiles, PlainClassWritesTheLegacyCodePageWhenNothingIsLost)
{
    rtl::setAnsiCodePage(1257);
    TIniFile ini(file);
    ini.WriteString(QStringLiteral("P"), QStringLiteral("est"), QStringLiteral("õun"));
    // Code page 1257 has no Cyrillic letters, so this line is stored as UTF-8 while the one before
    // it stays in the code page. The encoding is chosen for each line, not for the file.
    ini.WriteString(QStringLiteral("P"), QStringLiteral("cyr"), QStringLiteral("Жук"));
    // "Ćµ" is C3 B5 in the legacy code page, which UTF-8 would read as "õ".
    ini.WriteString(QStringLiteral("P"), QStringLiteral("amb"), QStringLiteral("Ćµ"));
    const QByteArray bytes = testsupport::readAll(file);
    EXPECT_TRUE(bytes.contains("est=" + rtl::encode(QStringLiteral("õun"), QStringLiteral("WIN1257"))));
    EXPECT_TRUE(bytes.contains("cyr=" + QStringLiteral("Жук").toUtf8()));
    for (const char *key : { "est", "cyr", "amb" })
        EXPECT_EQ(TUTF8IniFile(file).ReadString(QStringLiteral("P"), QString::fromLatin1(key), QString()),
            ini.ReadString(QStringLiteral("P"), QString::fromLatin1(key), QString()));
    // The loop compares the two classes with each other, and they could agree on a wrong text.
    // These checks compare with the text that was written.
    EXPECT_EQ(ini.ReadString(QStringLiteral("P"), QStringLiteral("amb"), QString()), QStringLiteral("Ćµ"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("P"), QStringLiteral("cyr"), QString()), QStringLiteral("Жук"));
}

TEST_F(IniFiles, TypedValues)
{
    rtl::FormatSettingsGuard guard;
    TUTF8IniFile ini(file);
    testsupport::writeAll(file, "[T]\nhex=0x1F\ndollar=$10\njunk=12a\nneg=-7\nyes=5\n");
    // Both prefixes mean base 16: 0x1F is 16 + 15 = 31 and $10 is 16. "12a" is not cut to 12; text
    // that is not a number as a whole gives the default, here 42.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("T"), QStringLiteral("hex"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("T"), QStringLiteral("dollar"), 0), 16);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("T"), QStringLiteral("junk"), 42), 42);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("T"), QStringLiteral("neg"), 0), -7);
    // The stored 5 counts as true, so a value does not have to be 1. The default is false here,
    // which shows that the answer comes from the file.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("T"), QStringLiteral("yes"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("T"), QStringLiteral("missing"), true));

    ini.WriteFloat(QStringLiteral("T"), QStringLiteral("rate"), 12.5);
    // The stored text has a decimal comma, as the format settings ask, so reading and writing must
    // go by the same settings.
    EXPECT_EQ(ini.ReadString(QStringLiteral("T"), QStringLiteral("rate"), QString()), QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("T"), QStringLiteral("rate"), 0), 12.5);

    ini.WriteDate(QStringLiteral("T"), QStringLiteral("day"), QDate(2024, 2, 29));
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("T"), QStringLiteral("day"), QString()), QStringLiteral("29.02.2024"));
    EXPECT_EQ(ini.ReadDate(QStringLiteral("T"), QStringLiteral("day"), QDate()), QDate(2024, 2, 29));
    // The key exists, but "12a" is no date; unreadable text is treated like a missing key and
    // gives the default.
    EXPECT_EQ(
        ini.ReadDate(QStringLiteral("T"), QStringLiteral("junk"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    QStringList values;
    ini.ReadSectionValues(QStringLiteral("T"), values);
    EXPECT_TRUE(values.contains(QStringLiteral("day=29.02.2024")));
}

TEST(MemIniFile, KeepsLinesAndUpdatesInPlace)
{
    TMemIniFile ini;
    ini.SetStrings({ QStringLiteral("[Params]"), QStringLiteral("old=1"), QStringLiteral("edA=x") });
    ini.WriteString(QStringLiteral("params"), QStringLiteral("EDA"), QStringLiteral("y"));
    ini.WriteString(QStringLiteral("Params"), QStringLiteral("new"), QStringLiteral(" z"));
    QStringList lines;
    ini.GetStrings(lines);
    // The update lands in the existing line and keeps the spelling "edA", while the new key goes
    // to the end of its section. " z" is stored in quotes, since its leading blank would be lost
    // on reading otherwise.
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("[Params]"), QStringLiteral("old=1"), QStringLiteral("edA=y"),
            QStringLiteral("new=\" z\"") }));
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("Params"), QStringLiteral("new"), QString()), QStringLiteral(" z"));
}
