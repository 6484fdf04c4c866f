/*
 * Checks the shared helpers for text, paths, locales, temporary files, fonts and settings files.
 * Many tests run a table of inputs and expected results through one function and stream the input
 * into the failure message, so that a failing row can be recognised. Helpers with side effects are
 * judged by what they leave behind: output arguments, files on disk, recorded message boxes,
 * widget fonts. Two tests depend on state outside themselves: the locale test needs Estonian as
 * the user's default locale, and the font test needs the program-wide font setting to be on,
 * switches it off and puts it back.
 */
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "platform/ui/scripteduiservice.h"

#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

// The weights 7, 3, 1 repeat from the rightmost digit, and the check digit lifts the sum to the
// next multiple of ten. For 123 that is 3*7 + 2*3 + 1*1 = 28, so 2 is appended.
TEST(ReferenceCheckDigit, SevenThreeOneWeights)
{
    struct Case {
        const char *text;
        bool skipZeros;
        const char *result;
    };
    // Leading zeros add nothing to the sum, so 00123 and 123 share the check digit 2; skipZeros
    // only decides whether the zeros stay in the result. Nineteen digits still work and twenty
    // give an empty string, as does input with no digits left, such as 000 with skipZeros on.
    const Case cases[] = {
        { "123", false, "1232" },
        { "1234567", false, "12345672" },
        { "00123", false, "001232" },
        { "00123", true, "1232" },
        { "12-3 a", false, "1232" }, // only the digits count
        { "7", false, "71" },
        { "1234567890123456789", false, "12345678901234567894" },
        { "12345678901234567890", false, "" }, // 20 digits
        { "", false, "" },
        { "abc", false, "" },
        { "000", true, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            ReferenceCheckDigit(QString::fromLatin1(c.text), c.skipZeros), QString::fromLatin1(c.result))
            << c.text << " skip=" << c.skipZeros;
}

TEST(HelperText, DigitsJoinAndSpaces)
{
    // Empty text passes, so a caller that needs at least one digit has to test for emptiness
    // itself.
    EXPECT_TRUE(IsDigitsOnly(QString()));
    EXPECT_TRUE(IsDigitsOnly(QStringLiteral("0123")));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("12 3")));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("١٢"))); // other scripts' digits are not 0-9

    EXPECT_EQ(
        JoinNonEmpty(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(", ")), QStringLiteral("a, b"));
    // The separator appears only when both parts have text, so an empty part leaves no stray
    // comma.
    EXPECT_EQ(JoinNonEmpty(QStringLiteral("a"), QString(), QStringLiteral(", ")), QStringLiteral("a"));
    EXPECT_EQ(JoinNonEmpty(QString(), QStringLiteral("b"), QStringLiteral(", ")), QStringLiteral("b"));

    EXPECT_EQ(RemoveSpaces(QStringLiteral(" 1 234\u00A0567\t")), QStringLiteral("1234567\t"));
}

TEST(PadText, FillsOrCutsToTheWidth)
{
    struct Case {
        const char *text;
        int width;
        // True puts the fill in front of the text, false behind it.
        bool left;
        const char *result;
    };
    const Case cases[] = {
        { "ABC", 5, false, "ABC  " },
        { "ABC", 5, true, "  ABC" },
        { "ABCDEFG", 5, false, "ABCDE" },
        { "ABCDEFG", 5, true, "ABCDE" }, // cut at the right also when padding left
        { "ABC", 3, true, "ABC" },
        { "", 2, false, "  " },
        { "ABC", 0, false, "" },
    };
    // With an empty error text, overlong input is cut silently to the width.
    for (const Case &c : cases)
        EXPECT_EQ(
            PadText(QString::fromLatin1(c.text), c.width, c.left, QString()), QString::fromLatin1(c.result))
            << c.text << " " << c.width;

    // A non-empty last argument turns the cut into an EAppError carrying that text. FAIL is
    // reached only if nothing was thrown.
    try {
        PadText(QStringLiteral("ABCDEFG"), 5, false, QStringLiteral("Liiga pikk"));
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Liiga pikk"));
    }
    // Text of exactly the given width is not too long, so the error text has no effect here.
    EXPECT_EQ(
        PadText(QStringLiteral("ABCDE"), 5, false, QStringLiteral("Liiga pikk")), QStringLiteral("ABCDE"));
}

TEST(NormalizeWhiteSpace, TrimsAndCollapsesAsAsked)
{
    const QString nbsp(QChar(0x00A0));
    struct Case {
        QString text;
        bool collapse, right, left;
        QString result;
    };
    // A collapsed run becomes a plain space unless it begins with a no-break space, which is then
    // kept: no-break space plus space gives a no-break space, while space, line break and no-break
    // space give a plain one. Collapsing and trimming are independent, so with right trimming off
    // the final line feed survives as one space.
    const Case cases[] = {
        { QStringLiteral("  a\t\tb\n"), true, true, true, QStringLiteral("a b") },
        { QStringLiteral("  a\t\tb\n"), false, true, true, QStringLiteral("a\t\tb") },
        { QStringLiteral("  a\t\tb\n"), true, false, true, QStringLiteral("a b ") },
        { QStringLiteral("  a\t\tb\n"), true, true, false, QStringLiteral(" a b") },
        { QStringLiteral("  a\t\tb\n"), false, false, false, QStringLiteral("  a\t\tb\n") },
        { QStringLiteral("a") + nbsp + QStringLiteral(" b"), true, true, true,
            QStringLiteral("a") + nbsp + QStringLiteral("b") },
        { QStringLiteral("a \r\n") + nbsp + QStringLiteral("b"), true, true, true, QStringLiteral("a b") },
        { nbsp + QStringLiteral(" \r\n"), true, true, true, QString() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormalizeWhiteSpace(c.text, c.collapse, c.right, c.left), c.result) << c.text.toStdString();
}

TEST(SplitAtLastSpace, FirstNamesAndLastName)
{
    struct Case {
        QString text, first, second;
    };
    // The last space splits the text, and a no-break space counts too. A space at the very start
    // does not split, so " Tamm" comes back whole with its space, while a trailing one does and
    // leaves the second part empty.
    const Case cases[] = {
        { QStringLiteral("Mari Liis Tamm"), QStringLiteral("Mari Liis"), QStringLiteral("Tamm") },
        { QStringLiteral("Mari\u00A0Tamm"), QStringLiteral("Mari"), QStringLiteral("Tamm") },
        { QStringLiteral("Tamm"), QStringLiteral("Tamm"), QString() },
        { QStringLiteral(" Tamm"), QStringLiteral(" Tamm"), QString() },
        { QStringLiteral("Tamm "), QStringLiteral("Tamm"), QString() },
        { QString(), QString(), QString() },
    };
    for (const Case &c : cases) {
        // Both outputs start with old text, so a call that leaves either one unset fails, also in
        // the rows that expect an empty string.
        QString first = QStringLiteral("old"), second = QStringLiteral("old");
        SplitAtLastSpace(c.text, first, second);
        EXPECT_EQ(first, c.first) << c.text.toStdString();
        EXPECT_EQ(second, c.second) << c.text.toStdString();
    }
}

TEST(BuildFilePath, ExactlyOneSeparator)
{
    struct Case {
        const char *folder, *name, *result;
    };
    // A separator the folder already ends with is kept, even a forward slash after a backslash
    // path, and one at the start of the name is dropped. When one has to be added, C:\Data gets a
    // backslash and data a forward slash. Surrounding blanks are trimmed, and if either part is
    // then empty the other is returned without a separator.
    const Case cases[] = {
        { "C:\\Data\\", "\\x.txt", "C:\\Data\\x.txt" },
        { "C:\\Data", "x.txt", "C:\\Data\\x.txt" },
        { "C:\\Data/", "x.txt", "C:\\Data/x.txt" },
        { "C:\\Data", "\\x.txt", "C:\\Data\\x.txt" },
        { " C:\\Data ", " x.txt ", "C:\\Data\\x.txt" },
        { "/home/mari", "x.txt", "/home/mari/x.txt" },
        { "/home/mari/", "/x.txt", "/home/mari/x.txt" },
        { "data", "x.txt", "data/x.txt" },
        { "", "x.txt", "x.txt" },
        { "C:\\Data", "  ", "C:\\Data" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildFilePath(QString::fromLatin1(c.folder), QString::fromLatin1(c.name)),
            QString::fromLatin1(c.result))
            << c.folder << " + " << c.name;
}

TEST(IsRelativePath, DrivesNetworkAndRootAreAbsolute)
{
    struct Case {
        const char *name;
        bool relative;
    };
    // A single leading backslash still counts as relative, unlike a leading forward slash or the
    // double backslash of a network path. The empty name is relative too.
    const Case cases[] = {
        { "C:\\a\\b.txt", false },
        { "\\\\server\\share\\b.txt", false },
        { "/home/b.txt", false },
        { "b.txt", true },
        { "a\\b.txt", true },
        { "\\a\\b.txt", true },
        { "a/b.txt", true },
        { "", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsRelativePath(QString::fromLatin1(c.name)), c.relative) << c.name;
}

TEST(ListContainsWord, DistinctWordsWithoutCase)
{
    // Despite the name, the result is a text: the words split at blanks, commas and semicolons,
    // rejoined with a comma and a space. The first spelling of a word wins, so AB after ab is
    // dropped.
    EXPECT_EQ(ListContainsWord(QStringLiteral("ab; cd,AB")), QStringLiteral("ab, cd"));
    // A word is also dropped when it is only part of an earlier one, as ab is of abc.
    EXPECT_EQ(ListContainsWord(QStringLiteral("abc ab")), QStringLiteral("abc"));
    EXPECT_EQ(ListContainsWord(QStringLiteral(";, mari@x.ee;;juri@y.ee, MARI@X.EE ")),
        QStringLiteral("mari@x.ee, juri@y.ee"));
    EXPECT_EQ(ListContainsWord(QStringLiteral(" ;, ")), QString());
}

TEST(Locale, CodePagesCharsetsAndLanguages)
{
    const std::pair<int, int> charsets[] = { { 874, 222 }, { 932, 128 }, { 936, 134 }, { 949, 129 },
        { 950, 136 }, { 1250, 238 }, { 1251, 204 }, { 1252, 0 }, { 1253, 161 }, { 1254, 162 }, { 1255, 177 },
        { 1256, 178 }, { 1257, 186 }, { 1258, 163 }, { 1361, 130 }, { 65001, 1 }, { 0, 1 } };
    for (auto [cp, cs] : charsets)
        EXPECT_EQ(CodePageToCharset(cp), cs) << cp;

    EXPECT_EQ(GetAnsiCodePage(1061), 1257);
    EXPECT_EQ(GetAnsiCodePage(1049), 1251);
    // An unknown language gives -1 here, whereas FindLanguageByLcid falls back to the default
    // locale's code page.
    EXPECT_EQ(GetAnsiCodePage(99999), -1);

    int codePage = 0;
    QString name = QStringLiteral("old");
    EXPECT_TRUE(FindLanguageByLcid(1061, codePage, name));
    EXPECT_EQ(codePage, 1257);
    EXPECT_EQ(name, QStringLiteral("Estonian"));
    EXPECT_TRUE(FindLanguageByLcid(1033, codePage, name));
    EXPECT_EQ(codePage, 1252);

    // Unknown or below 1: the user's default locale (Estonian) decides.
    for (int lcid : { 99999, 0, -5 }) {
        // Reset on each round, so that the 1257 expected below cannot be left over from the round
        // before.
        codePage = 0;
        name = QStringLiteral("old");
        EXPECT_FALSE(FindLanguageByLcid(lcid, codePage, name)) << lcid;
        EXPECT_EQ(codePage, 1257);
        EXPECT_TRUE(name.isEmpty());
    }
}

TEST(MakeTempFileName, CreatesANewFileInTheFolder)
{
    testsupport::TempDir dir;
    QString first, second;
    ASSERT_TRUE(MakeTempFileName(dir.path(), first));
    // The first file still exists at this point, so the second call has to find another name.
    ASSERT_TRUE(MakeTempFileName(dir.path(), second));
    EXPECT_NE(first, second);
    for (const QString &name : { first, second }) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists()) << name.toStdString();
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("_to"))) << name.toStdString();
    }
}

TEST(MakeTempFileName, FailureIsReportedAndFalse)
{
    // Records the message boxes shown while it is in scope, so the error text can be read back
    // below.
    ui::ScriptedScope boxes;
    QString name = QStringLiteral("unchanged");
    testsupport::TempDir dir;
    EXPECT_FALSE(MakeTempFileName(dir.filePath(QStringLiteral("no/such/folder")), name));
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    // Has to stop the test on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("VIGA: Ei saanud ajutise faili nime."));
}

TEST(SetDesktopFont, FollowsTheProgramWideSetting)
{
    ASSERT_TRUE(DesktopFontSetting()); // on at start
    QFont designed = QApplication::font();
    // Seven points away from the application font, so the two comparisons below cannot both hold
    // by accident.
    designed.setPointSize(designed.pointSize() + 7);

    QWidget on;
    on.setFont(designed);
    SetDesktopFont(&on);
    EXPECT_EQ(on.font(), QApplication::font());
    EXPECT_TRUE(on.property("DesktopFont").toBool());

    SetDesktopFontSetting(false);
    QWidget off;
    off.setFont(designed);
    SetDesktopFont(&off);
    // Restored before the checks, because the setting is shared by the whole process and later
    // tests would otherwise run with it off.
    SetDesktopFontSetting(true);
    EXPECT_EQ(off.font(), designed);
    // A property that was never set reads as false, so this holds when the widget is left
    // untouched.
    EXPECT_FALSE(off.property("DesktopFont").toBool());

    SetDesktopFont(nullptr); // no form, nothing to do
}

TEST(SafeFileName, UnsafeCharactersBecomeUnderscores)
{
    struct Case {
        const char *text;
        bool strict, replaceBlanks;
        const char *safe;
    };
    // Path and wildcard characters, quotes and control characters are replaced in every mode, one
    // underscore for each. Strict adds punctuation such as ! ; [ ] { }, so "!;[" becomes three
    // underscores. The names "." and ".." are replaced whole, but three dots pass.
    const Case cases[] = {
        { "arve 1/2?.pdf", false, false, "arve 1_2_.pdf" },
        { "arve 1/2?.pdf", true, true, "arve_1_2_.pdf" },
        { "a\\b:c*d<e>f|g\"h.txt", false, false, "a_b_c_d_e_f_g_h.txt" },
        { "Tere!;[x]{y}.txt", false, false, "Tere!;[x]{y}.txt" },
        { "Tere!;[x]{y}.txt", true, false, "Tere___x__y_.txt" },
        { "rida\tteine\nkolmas\x7f.txt", false, false, "rida_teine_kolmas_.txt" },
        { ".", false, false, "_" },
        { "..", true, true, "__" },
        { "...", false, false, "..." },
        { "Õun ja Šokolaad", false, false, "Õun ja Šokolaad" },
    };
    for (const Case &c : cases) {
        // Decoded as UTF-8 because one row holds Estonian letters; the text is then changed in
        // place.
        QString text = QString::fromUtf8(c.text);
        MakeSafeFileName(text, c.strict, c.replaceBlanks, false);
        EXPECT_EQ(text, QString::fromUtf8(c.safe)) << c.text;
    }

    // Through the code page: what it cannot write comes back as its substitute.
    QString text = QStringLiteral("Õun \u4e2d/x");
    MakeSafeFileName(text, false, false, true);
    // The substitute itself is not pinned down: only the Estonian start, the absence of the
    // Chinese character and the replaced slash are checked.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Õun "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x4e2d)));
    EXPECT_TRUE(text.endsWith(QStringLiteral("_x")));
}

// A settings file the programs make is readable by its owner only; one that
// exists keeps the rights its owner gave it.
TEST(SettingsFiles, ANewFileIsItsOwnersAloneAndAnOldOneKeepsItsRights)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString made = dir.filePath(QStringLiteral("tolvarini.ini"));
    // The temporary object is gone at the end of this statement, so the checks below see the file
    // as it was left on disk.
    TUTF8IniFile(made).WriteString(
        QStringLiteral("Main"), QStringLiteral("Database"), QStringLiteral("x.fdb"));
    ASSERT_TRUE(QFileInfo::exists(made));
    // Covers read and write for group and others; the owner's own rights are masked out of both
    // comparisons.
    const auto everyone
        = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(made).permissions() & everyone, QFileDevice::Permissions());

    const QString shared = dir.filePath(QStringLiteral("shared.ini"));
    testsupport::writeAll(shared, QByteArray("[Main]\n"));
    const auto given
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Group and others may read here, which differs from what a newly made file gets. Without
    // these rights in place the last check would prove nothing, so a failure stops the test.
    ASSERT_TRUE(QFile::setPermissions(shared, given));
    TUTF8IniFile(shared).WriteString(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(QFileInfo(shared).permissions() & everyone, QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
