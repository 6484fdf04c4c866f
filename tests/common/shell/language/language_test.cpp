/*
 * Checks how source texts are turned into translated ones and how the language module chooses the
 * file they come from. A test fills the process-wide dispatcher, by file name or through loadText,
 * and reads the result back with _(), which gives the source text when nothing matches. The module
 * tests build a small program folder with an ini and a lang folder, then watch which file the
 * module hands to the dispatcher. Since the dispatcher is shared, both fixtures reset it before
 * and after each test.
 */
#include "common/shell/language.h"
#include "common/shell/languagemodule.h"
#include "common/shell/munlanguage.h"
#include "tests/common/shell/language/testforms.h"

#include "tests/support/testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Feeds the dispatcher from memory, without a file name. The buffer and its bytes are gone when
// this returns, so the lookups that follow rely on the text having been read in full by then.
void loadText(const QByteArray &bytes)
{
    // QBuffer takes a pointer to a modifiable array, hence the copy of the const argument.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    LanguageDispatcher()->LoadFromStream(buffer);
}

// Replaces the whole file, since WriteOnly truncates. The file is closed when f goes out of scope,
// so a read after the call sees the bytes. A failed ASSERT_TRUE leaves just this helper; the
// calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

class Messages : public ::testing::Test
{
protected:
    void SetUp() override { resetLanguageDispatcher(); }
    void TearDown() override { resetLanguageDispatcher(); }
};

TEST_F(Messages, WithoutLanguageFileTextsComeBackUnchanged)
{
    EXPECT_EQ(_(QStringLiteral("Kas salvestada?")), QStringLiteral("Kas salvestada?"));
    // Naming a file that does not exist is no error: CanLoadTranslations() turns false and lookups
    // fall back to the source text.
    LanguageDispatcher()->SetLanguageFile(QStringLiteral("/nonexistent/english.lng"));
    EXPECT_FALSE(LanguageDispatcher()->CanLoadTranslations());
    EXPECT_EQ(_(QStringLiteral("Kas salvestada?")), QStringLiteral("Kas salvestada?"));
}

TEST_F(Messages, LookupFromTheLanguageFile)
{
    LanguageDispatcher()->SetLanguageFile(testsupport::fixturePath(QStringLiteral("language/english.lng")));
    struct Case {
        const char *source;
        const char *expected;
    };
    // The first "=" of a line ends the name. That is why "Summa" yields "0=Sum", and why the
    // source text "Summa=0" can never be found as a name.
    const Case cases[] = {
        { "Kas salvestada?", "Save?" },
        { "KAS SALVESTADA?", "Save?" }, // names ignore case; the first entry wins
        { "Rida üks\nrida kaks", "Line one\nline two" }, // "~~" stands for the line break
        { "Rida üks\r\nrida kaks", "Line one\nline two" },
        { "Tühi", "Tühi" }, // an empty translation gives the source
        { "Puudub", "Puudub" }, { "Summa=0", "Summa=0" }, // a text with "=" never matches
        { "Summa", "0=Sum" }, { "", "" }, // "=a value without a name" is no entry
    };
    for (const Case &c : cases)
        EXPECT_EQ(_(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.source;
    EXPECT_EQ(LanguageDispatcher()->GetLanguageParam(QStringLiteral("NAME")), QStringLiteral("English"));
    // Unlike _(), an unknown parameter gives an empty string and not its own name.
    EXPECT_EQ(LanguageDispatcher()->GetLanguageParam(QStringLiteral("Puudub")), QString());
}

TEST_F(Messages, ChangingTheFileDropsTheTables)
{
    testsupport::TempDir dir;
    const QString one = dir.filePath(QStringLiteral("one.lng"));
    const QString two = dir.filePath(QStringLiteral("two.lng"));
    writeFile(one, "[Messages]\nTere=Hello\n");
    writeFile(two, "[Messages]\nTere=Hallo\n");
    LanguageDispatcher()->SetLanguageFile(one);
    EXPECT_EQ(_(QStringLiteral("Tere")), QStringLiteral("Hello"));
    LanguageDispatcher()->SetLanguageFile(two);
    // Both files translate the same name, so a table kept from one.lng would still answer "Hello"
    // here.
    EXPECT_EQ(_(QStringLiteral("Tere")), QStringLiteral("Hallo"));
    // Read once per language: a change on disk is not seen until then.
    writeFile(two, "[Messages]\nTere=Servus\n");
    EXPECT_EQ(_(QStringLiteral("Tere")), QStringLiteral("Hallo"));
}

TEST_F(Messages, EncodingsByByteOrderMark)
{
    const QString source = QStringLiteral("Sõna");
    const QString expected = QStringLiteral("Žõdis");
    const QString body = QStringLiteral("[Messages]\r\nSõna=Žõdis\r\n");
    QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    // Writes each UTF-16 code unit by hand in both byte orders. For "Ž" (U+017D) the little-endian
    // array gets 7D 01 and the big-endian one 01 7D.
    for (QChar c : body) {
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    // The "ansi" case holds as long as the code page in force is Windows-1257, which this test
    // does not set itself. Its literal is split before "dis" because a hex escape takes in all hex
    // digits that follow, and "d" is one.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "utf-8", QByteArray("\xEF\xBB\xBF") + body.toUtf8() },
        { "utf-16le", utf16le },
        { "utf-16be", utf16be },
        { "utf-8 without mark", body.toUtf8() },
        // Otherwise the ANSI code page (Windows-1257: 0xF5 õ, 0xDE Ž).
        { "ansi",
            QByteArray("[Messages]\r\nS\xF5na=\xDE\xF5"
                       "dis\r\n") },
    };
    for (const auto &c : cases) {
        loadText(c.bytes);
        EXPECT_EQ(_(source), expected) << c.name;
    }
}

TEST_F(Messages, MalformedLinesAreNoEntries)
{
    // The first "Tere" stands before any section and is ignored. "[messages]" opens the section in
    // spite of its case. "[Unclosed" is no header, so "Tere = Hello " still belongs to that
    // section, and the blanks around name and value are dropped.
    loadText("Tere=before any section\n"
             "[messages]\n"
             "  ; a comment=Kommentaar\n"
             "just some words\n"
             "=orphan value\n"
             "[Unclosed\n"
             "Tere = Hello \n"
             "[Messages]\n"
             "Head aega=Goodbye\n");
    EXPECT_EQ(_(QStringLiteral("Tere")), QStringLiteral("Hello"));
    EXPECT_EQ(_(QStringLiteral("just some words")), QStringLiteral("just some words"));
    // The empty text must not pick up "orphan value", whose line has nothing before the "=".
    EXPECT_EQ(_(QString()), QString());
    EXPECT_EQ(_(QStringLiteral("; a comment")), QStringLiteral("; a comment"));
    // A section named twice keeps the entries of both places.
    EXPECT_EQ(_(QStringLiteral("Head aega")), QStringLiteral("Goodbye"));
    // The two entries are "Tere" and "Head aega"; a higher count means that one of the malformed
    // lines got in.
    EXPECT_EQ(LanguageDispatcher()->GetStrTranslations().count(), 2);
}

TEST_F(Messages, InstalledTranslatorComesFirst)
{
    loadText("[Messages]\nTere=Hello\n");
    // The hook gets the source text, not the table's translation: the result is "<Tere>" and not
    // "<Hello>".
    setTranslator([](const QString &t) { return QStringLiteral("<") + t + QStringLiteral(">"); });
    const QString seen = _(QStringLiteral("Tere"));
    // resetLanguageDispatcher() does not touch the hook, so it has to be removed here or later
    // tests would go through it.
    setTranslator({});
    EXPECT_EQ(seen, QStringLiteral("<Tere>"));
    EXPECT_EQ(_(QStringLiteral("Tere")), QStringLiteral("Hello"));
}

// --- the language module -----------------------------------------------------------

class LanguageModule : public ::testing::Test
{
protected:
    // Lays out the program folder. The two language files translate "Kas salvestada?" differently
    // ("Save?" and "Salvestan?"), so a lookup tells which one is in use.
    void SetUp() override
    {
        resetLanguageDispatcher();
        // Just a path: no program file is created, as the module works from the name.
        program = dir.filePath(QStringLiteral("rastel"));
        QDir(dir.path()).mkpath(QStringLiteral("lang"));
        QFile::copy(testsupport::fixturePath(QStringLiteral("language/english.lng")),
            dir.filePath(QStringLiteral("lang/english.lng")));
        writeFile(dir.filePath(QStringLiteral("lang/eesti.lng")), "[Messages]\nKas salvestada?=Salvestan?\n");
    }
    void TearDown() override { resetLanguageDispatcher(); }

    testsupport::TempDir dir;
    QString program;
};

TEST_F(LanguageModule, ReadsTheLanguageFromTheProgramsOwnIni)
{
    writeFile(dir.filePath(QStringLiteral("rastel.ini")), "[Language]\r\nCurrentLanguage=english.lng\r\n");
    // The constructor reads the ini and sets the dispatcher's language file, so the ini has to be
    // on disk before this line.
    TLangModuleTolvar2 module(program, {});
    EXPECT_EQ(module.IniFileName(), dir.filePath(QStringLiteral("rastel.ini")));
    EXPECT_EQ(module.LangDir(), dir.path() + QStringLiteral("/lang/"));
    EXPECT_EQ(module.CurrentLanguage(), QStringLiteral("english.lng"));
    EXPECT_EQ(LanguageDispatcher()->LanguageFile(), dir.filePath(QStringLiteral("lang/english.lng")));
    EXPECT_EQ(_(QStringLiteral("Kas salvestada?")), QStringLiteral("Save?"));
    // Built after the module, so the form finds the language file in place and is translated while
    // it is constructed.
    TfmLangBase form;
    EXPECT_EQ(form.btClose->text(), QStringLiteral("Close window"));
}

TEST_F(LanguageModule, SetLanguageSwitchesOrKeepsTheLanguage)
{
    TLangModuleTolvar2 module(dir.filePath(QStringLiteral("rastel.exe")), {});
    // The extension is replaced, not added to: "rastel.exe" gives "rastel.ini", just as "rastel"
    // does in the test above.
    EXPECT_EQ(module.IniFileName(), dir.filePath(QStringLiteral("rastel.ini")));
    EXPECT_EQ(LanguageDispatcher()->LanguageFile(), QString()); // no ini: designed language

    module.SetLanguage(QStringLiteral("english.lng"));
    TfmLangBase form;
    EXPECT_EQ(form.btClose->text(), QStringLiteral("Close window"));

    module.SetLanguage(QStringLiteral("eesti.lng"));
    EXPECT_EQ(_(QStringLiteral("Kas salvestada?")), QStringLiteral("Salvestan?"));

    // Nothing is appended to the name, and a missing file changes nothing.
    for (const char *name : { "english", "puudub.lng", "" }) {
        module.SetLanguage(QString::fromLatin1(name));
        // The requested name is remembered even when no such file exists. After a failed switch
        // CurrentLanguage() and the dispatcher's LanguageFile() therefore differ.
        EXPECT_EQ(module.CurrentLanguage(), QString::fromLatin1(name));
        EXPECT_EQ(LanguageDispatcher()->LanguageFile(), dir.filePath(QStringLiteral("lang/eesti.lng")))
            << name;
    }
}

TEST_F(LanguageModule, SaveLangAsFirstArgumentOnly)
{
    // Moves the lang folder away, so that its existence further down shows that the module created
    // it.
    QDir(dir.path()).rename(QStringLiteral("lang"), QStringLiteral("old"));
    writeFile(dir.filePath(QStringLiteral("rastel.ini")), "[Language]\nCurrentLanguage=english.lng\n");
    {
        TLangModuleTolvar2 module(program, { QStringLiteral("-SaveLang") });
        EXPECT_TRUE(LanguageDispatcher()->CreateBaseFile());
        EXPECT_EQ(
            LanguageDispatcher()->BaseFile, dir.filePath(QStringLiteral("lang/tolvar2_baselanguage.lng")));
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("lang"))).exists());
        // In this mode no language file is set, although the ini names english.lng.
        EXPECT_EQ(LanguageDispatcher()->LanguageFile(), QString());
    }
    resetLanguageDispatcher();
    // The target folder is the one the first module made, so this move depends on the block above
    // having run.
    QDir(dir.path()).rename(QStringLiteral("old/english.lng"), QStringLiteral("lang/english.lng"));
    // The switch is now the second argument and does not count: the module starts normally and
    // loads english.lng.
    TLangModuleTolvar2 module(program, { QStringLiteral("x"), QStringLiteral("-savelang") });
    EXPECT_FALSE(LanguageDispatcher()->CreateBaseFile());
    EXPECT_EQ(_(QStringLiteral("Kas salvestada?")), QStringLiteral("Save?"));
}

} // namespace
