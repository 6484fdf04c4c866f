/*
 * Checks the base language file, which collects the designed texts of forms and the source texts
 * of messages while the program runs. The fixture turns collecting on and points the dispatcher at
 * a file in a temporary folder; run() then opens a form and looks up messages, and the tests
 * compare the bytes on disk. The rules for which values and message names are fit to be written
 * are tested apart, without the dispatcher.
 */
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/langwriter.h"
#include "tests/common/shell/language/testforms.h"

#include "tests/support/testsupport.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

class BaseFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come first: the reset turns collecting off and clears BaseFile, so it would undo
        // the two settings below.
        resetLanguageDispatcher();
        baseFile = dir.filePath(QStringLiteral("tolvar2_baselanguage.lng"));
        LanguageDispatcher()->SetCreateBaseFile(true);
        LanguageDispatcher()->BaseFile = baseFile;
    }
    void TearDown() override { resetLanguageDispatcher(); }

    // One run of the program: a window opened and shown, two messages.
    void run()
    {
        TfmLangChild form;
        form.show();
        _(QStringLiteral("Kas salvestada?"));
        _(QStringLiteral("Rida üks\nrida kaks"));
        // This text and the next are ones for which LangMessageKeyCanBeRead() is false: "=" would
        // end the name early, and the brackets would make the line a section header.
        _(QStringLiteral("Summa=0"));
        _(QStringLiteral("[Tühi]"));
    }

    testsupport::TempDir dir;
    QString baseFile;
};

TEST_F(BaseFile, WritesTheExpectedFile)
{
    run();
    const QByteArray expected
        = testsupport::readAll(testsupport::fixturePath(QStringLiteral("language/base.lng")));
    // Without this check an unreadable fixture and an unwritten base file would both be empty and
    // compare as equal.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(testsupport::readAll(baseFile), expected);
    // A second run leaves one entry per key.
    run();
    EXPECT_EQ(testsupport::readAll(baseFile), expected);
}

TEST_F(BaseFile, GridsWithoutDataWaitForTheWindowToBeShown)
{
    TfmLangChild form;
    // grDocs gets its model in showEvent(), so right after construction it has no column titles to
    // write.
    EXPECT_FALSE(testsupport::readAll(baseFile).contains("grDocs"));
    form.show();
    EXPECT_TRUE(
        testsupport::readAll(baseFile).contains("TfmLangChild.grDocs.Columns[0].Title.Caption=Dokument\r\n"));
}

TEST_F(BaseFile, LaterValuesOverwriteAndOtherEntriesStay)
{
    // Prepares a file with an entry of another form, a known key in different case and an outdated
    // message.
    QFile f(baseFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Translations]\r\n"
            "TfmMuu.btOK.text=J\xC3\xA4\xC3\xA4"
            "b\r\n"
            "tfmlangbase.BTCLOSE.text=Vana nupp\r\n"
            "[Messages]\r\n"
            "Kas salvestada?=Vana\r\n");
    // Puts the bytes on disk before the run reads the file.
    f.close();
    run();
    const QByteArray bytes = testsupport::readAll(baseFile);
    EXPECT_TRUE(bytes.contains("TfmMuu.btOK.text=J\xC3\xA4\xC3\xA4"
                               "b\r\n"));
    // Keys match without regard to case. The old spelling of the key stays and only its value
    // changes, from "Vana nupp" to "Sulge".
    EXPECT_TRUE(bytes.contains("tfmlangbase.BTCLOSE.text=Sulge\r\n"));
    EXPECT_TRUE(bytes.contains("Kas salvestada?=Kas salvestada?\r\n"));
    EXPECT_EQ(bytes.count("BTCLOSE.text"), 1);
    EXPECT_FALSE(bytes.contains("Vana"));
}

TEST_F(BaseFile, UnwritableFile)
{
    // The parent folder does not exist, so the file cannot be opened for writing.
    const QString bad = dir.filePath(QStringLiteral("missing/folder/base.lng"));
    LanguageDispatcher()->BaseFile = bad;
    try {
        _(QStringLiteral("Tekst"));
        // Reached only if the lookup returned normally; a failed write has to surface as
        // EAppError.
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + bad);
    }
    // A window is built all the same.
    TfmLangChild form;
    EXPECT_EQ(form.lbName->text(), QStringLiteral("Kliendi nimi"));
}

TEST(LangWriterRules, WhichValuesAndMessagesAreWritten)
{
    // A value needs at least one letter to be written: digits, punctuation and blanks alone give a
    // translator nothing to do. "Ü" below shows that letters outside ASCII count.
    for (const char *skipped : { "", "   ", "-", "...", "?", "12345", "1.5 %" })
        EXPECT_FALSE(LangValueIsWritten(QString::fromUtf8(skipped))) << skipped;
    for (const char *written : { "Ü", "a", "Summa: 5" })
        EXPECT_TRUE(LangValueIsWritten(QString::fromUtf8(written))) << written;
    // Each of these would come back changed or not at all: outer blanks are trimmed, "=" splits
    // the line, a leading ";" starts a comment and a bracketed text is a section.
    for (const char *unreadable : { "", " Tere", "Tere ", "a=b", "; kommentaar", "[Tühi]" })
        EXPECT_FALSE(LangMessageKeyCanBeRead(QString::fromUtf8(unreadable))) << unreadable;
    // The special characters do no harm in these places: "[" without a closing "]" at the end,
    // brackets after other text, and ";" inside the name.
    for (const char *readable : { "Tere", "[Tühi", "Summa [EUR]", "a;b" })
        EXPECT_TRUE(LangMessageKeyCanBeRead(QString::fromUtf8(readable))) << readable;
}

} // namespace
