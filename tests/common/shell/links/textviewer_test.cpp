/*
 * Runs the text viewer dialog with scripted answers and checks what it shows, writes and reports.
 * A queued handler acts as the user while the call that shows the viewer is blocked, so handlers
 * and answers are queued before that call and results are checked after it. The bytes written to a
 * file are also tested directly, without a dialog.
 */
#include "common/shell/textviewer.h"

#include "platform/rtl/codepage.h"
#include "platform/ui/scripteduiservice.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Copied out of the form while it is open, because the checks run after the viewer has returned.
struct Seen {
    QString text;
    bool readOnly = false;
    bool canSave = false;
};

TEST(TextViewer, ShowsTheTextModallyAndCloses)
{
    struct Case {
        bool editable, canSave;
        int closeKey; // 0: the "Sulge" button
    };
    for (const Case c : { Case { false, true, 0 }, Case { true, false, Qt::Key_Escape } }) {
        ui::ScriptedScope boxes;
        Seen seen;
        boxes->answerModal([&](QDialog &dialog) {
            auto &form = dynamic_cast<TfmTekstiVaataja &>(dialog);
            seen = { form.Memo1->toPlainText(), form.Memo1->isReadOnly(), form.btSalvestaFaili->isEnabled() };
            EXPECT_EQ(form.btSalvestaFaili->text(), "Salvesta");
            EXPECT_EQ(form.btClose->text(), "Sulge");
            if (c.closeKey)
                QTest::keyClick(&form, Qt::Key(c.closeKey));
            else
                form.btClose->click();
        });
        ShowTextViewerWithCaption("Rida 1\nRida 2", "Arve tekst", c.editable, c.canSave);
        EXPECT_EQ(seen.text, "Rida 1\nRida 2");
        EXPECT_EQ(seen.readOnly, !c.editable);
        EXPECT_EQ(seen.canSave, c.canSave);
        ASSERT_EQ(boxes->shown().size(), 1u);
        EXPECT_EQ(boxes->last().title, "Arve tekst");
        EXPECT_EQ(boxes->last().dialogClass, "TfmTekstiVaataja");
        // The button and the Escape key must end the dialog with the same result.
        EXPECT_EQ(boxes->last().result, ui::mrCancel);
    }
}

TEST(TextViewer, SavesTheEditedTextThroughTheFileChooser)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tekst.txt");
    ui::ScriptedScope boxes;
    boxes->answerModal([](QDialog &dialog) {
        auto &form = dynamic_cast<TfmTekstiVaataja &>(dialog);
        form.Memo1->appendPlainText("Lisatud õhtul");
        form.btSalvestaFaili->click();
        form.btClose->click();
    });
    // The chooser opens during the handler's click on the save button, so its answer must be
    // waiting by then.
    boxes->answerFile(file);
    ui::setApplicationTitle("Rastel");
    ShowTextViewer("Šokolaad 5 €", true, true);

    // The viewer comes first and the chooser second, in the order they opened.
    ASSERT_EQ(boxes->shown().size(), 2u);
    const auto &chooser = boxes->shown()[1];
    EXPECT_TRUE(chooser.save);
    EXPECT_EQ(chooser.title, "Salvestame faili");
    EXPECT_EQ(chooser.text, "Tekstifailid|*.txt|Kõik failid|*.*");
    EXPECT_EQ(boxes->shown()[0].title, "Rastel");

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), rtl::ansiEncode("Šokolaad 5 €\nLisatud õhtul\n"));
}

TEST(TextViewer, FileBytesAreAnsiWhenEveryCharacterFitsElseUtf8)
{
    // Line ends become single line feeds and the last line gets one too; an empty text stays
    // empty.
    EXPECT_EQ(TextViewerFileBytes("Õun\r\nPirn"), rtl::ansiEncode("Õun\nPirn\n"));
    EXPECT_EQ(TextViewerFileBytes(""), QByteArray());
    // The Cyrillic letters decide for the whole file: "Õun" would fit in ANSI but is written as
    // UTF-8 with the rest.
    const QString russian = QStringLiteral("Счёт 5\nÕun");
    EXPECT_EQ(TextViewerFileBytes(russian), (russian + "\n").toUtf8());
}

TEST(TextViewer, AFileThatCannotBeWrittenEndsInTheErrorBox)
{
    ui::ScriptedScope boxes;
    boxes->answerModal([](QDialog &dialog) {
        auto &form = dynamic_cast<TfmTekstiVaataja &>(dialog);
        form.btSalvestaFaili->click();
        form.btClose->click();
    });
    // The folder doesn't exist, so opening the file fails. The error box that follows takes the
    // answer queued next.
    boxes->answerFile("/nonexistent-folder/tekst.txt");
    boxes->answer(ui::mrOk);
    ShowTextViewerWithCaption("tekst", "Pealkiri", false, true);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].title, "Viga");
    EXPECT_TRUE(boxes->messages()[0].text.contains("/nonexistent-folder/tekst.txt"))
        << qPrintable(boxes->messages()[0].text);
}

} // namespace
