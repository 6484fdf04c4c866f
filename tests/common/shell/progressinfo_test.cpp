/*
 * Drives the progress window and the memo dialog as a user would, with scripted answers standing
 * in for message boxes and modal input. The progress tests step a window by hand and compare its
 * counter, its button and the global fProgressInfo, which follows the window's lifetime. The memo
 * tests run the dialog against a one-row table and read the dataset state afterwards, because a
 * write shows up there as Edit and an untouched field leaves Browse. Answers have to be queued
 * before the click or the Execute call that uses them up.
 */
#include "common/shell/dbmemoedit.h"
#include "common/shell/progressinfo.h"

#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Runs the deletions that closed windows asked for.
void flushDeletes()
{
    // A closing window only posts its own deletion. No event loop runs in a test body, so the
    // DeferredDelete events are sent by hand here; without this call the QPointer checks would
    // still see the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ProgressInfo, StepsShowTheCountAndFinishAtTheTotal)
{
    // The QPointer turns null when the window is deleted, so it can tell a deleted window from a
    // merely hidden one.
    QPointer<TfProgressInfo> window = new TfProgressInfo(true, false, 120, QStringLiteral("Kassadokumendid"));
    EXPECT_EQ(fProgressInfo, window.data());
    EXPECT_EQ(window->lbCount->text(), QStringLiteral("0/120"));
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(fProgressInfo->Step(), i);
    EXPECT_EQ(window->lbCount->text(), QStringLiteral("7/120"));
    EXPECT_EQ(window->pbProgress->value(), 5); // 700 / 120, whole numbers
    // Stops at 119 so that the next Step is the one that reaches the total of 120; Finished must
    // change on exactly that step.
    while (window->Count() < 119)
        window->Step();
    EXPECT_FALSE(window->Finished());
    EXPECT_EQ(window->Step(), 120);
    EXPECT_TRUE(window->Finished());
    EXPECT_EQ(window->btStop->text(), QStringLiteral("Sulge"));

    // Finished: the button closes the window without asking.
    ui::ScriptedScope boxes;
    window->show();
    window->btStop->click();
    flushDeletes();
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(fProgressInfo, nullptr);
}

TEST(ProgressInfo, StoppingEndsTheRunUnlessTheLastStepIsReached)
{
    // One scope serves both blocks, so its list of messages keeps growing through the test.
    ui::ScriptedScope boxes;
    {
        QPointer<TfProgressInfo> window = new TfProgressInfo(true, true, 100, QStringLiteral("Kandmine"));
        window->show();
        for (int i = 0; i < 5; ++i)
            window->Step();
        // The answer is queued first because the click asks its question and needs the reply at
        // once. A No leaves the run going.
        boxes->answer(ui::mrNo);
        window->btStop->click();
        EXPECT_FALSE(window->Stopped());
        boxes->answer(ui::mrYes);
        window->btStop->click();
        // Two clicks, two questions: the one answered No is counted as well.
        ASSERT_EQ(boxes->messages().size(), 2u);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Kandmine"));
        EXPECT_EQ(boxes->last().text, QStringLiteral("Kas soovite protsessi katkestada ?"));
        EXPECT_EQ(boxes->last().buttons, ui::Buttons(ui::mbYes | ui::mbNo));
        EXPECT_EQ(window->btStop->text(), QStringLiteral("Sulge"));
        // After the Yes, Step returns 0 instead of 6. A caller's loop can take that as the sign to
        // end, and this window then closes itself.
        EXPECT_EQ(window->Step(), 0);
        flushDeletes();
        EXPECT_TRUE(window.isNull()); // closes itself
    }
    {
        // With a total of 2, the stop comes after step 1. The next step reaches the total, so it
        // returns 2 and not 0, and the run counts as finished despite the stop.
        QPointer<TfProgressInfo> window = new TfProgressInfo(true, false, 2, QStringLiteral("Kandmine"));
        window->Step();
        boxes->answer(ui::mrYes);
        window->btStop->click();
        EXPECT_EQ(window->Step(), 2);
        EXPECT_TRUE(window->Finished());
        // Stopped but not self-closing: still there until the user closes it.
        EXPECT_EQ(window->Step(), 3);
        flushDeletes();
        ASSERT_FALSE(window.isNull());
        // This window does not close itself, so the test has to delete it.
        delete window.data();
    }
}

TEST(ProgressInfo, WithoutStoppingTheButtonIsHiddenAndTheWindowShorter)
{
    // Stays alive next to the second window to give the full height for comparison.
    TfProgressInfo stoppable(true, false, 10, QString());
    const int fullHeight = stoppable.height();
    {
        TfProgressInfo plain(false, false, 10, QString());
        EXPECT_FALSE(plain.btStop->isVisibleTo(&plain));
        EXPECT_FALSE(plain.btStop->isEnabled());
        // The window is cut off at the top edge of the hidden button.
        EXPECT_EQ(plain.height(), plain.btStop->y());
        EXPECT_LT(plain.height(), fullHeight);
        EXPECT_EQ(fProgressInfo, &plain);
    }
    // The global is cleared when the newer window goes; it does not return to the older one, which
    // still exists here.
    EXPECT_EQ(fProgressInfo, nullptr);
}

// One table with a single memo field and one posted row, built anew for each test. The stored text
// has a CR LF line end on purpose, since the editor works with a bare LF.
class MemoEdit : public testing::Test
{
protected:
    void SetUp() override
    {
        table.addField(QStringLiteral("VAARTUS"), db::FieldType::Memo);
        table.CreateDataSet();
        table.Append();
        field()->setAsString(QStringLiteral("esimene\r\nteine"));
        table.Post();
        field()->DisplayLabel = QStringLiteral("Lisaomaduse väärtus");
    }
    db::Field *field() { return table.FieldByName(QStringLiteral("VAARTUS")); }

    // Opens the dialog, lets edit change the memo and presses OK.
    int runWith(const std::function<void(TdlgDbMemoEdit &)> &edit)
    {
        // Registered before Execute, which blocks while the dialog is open; the handler runs
        // inside that call. The cast relies on the memo dialog being the only one opened here.
        boxes->answerModal([&edit](QDialog &dialog) {
            auto &memo = static_cast<TdlgDbMemoEdit &>(dialog);
            edit(memo);
            memo.btOK->click();
        });
        return TdlgDbMemoEdit::Execute(false, QString(), field());
    }

    db::MemTable table;
    ui::ScriptedScope boxes;
};

// Three cases in a row on the same record: untouched, cleared, and replaced text.
TEST_F(MemoEdit, OkWritesOnlyAChangedText)
{
    EXPECT_EQ(runWith([](TdlgDbMemoEdit &memo) {
        EXPECT_EQ(memo.windowTitle(), QStringLiteral("Lisaomaduse väärtus"));
        // The field holds CR LF and the editor shows LF. That difference alone must not count as a
        // change, or pressing OK on an untouched memo would put the record into edit state.
        EXPECT_EQ(memo.mmText->toPlainText(), QStringLiteral("esimene\nteine"));
    }),
        ui::mrOk);
    EXPECT_EQ(table.State(), db::DataSetState::Browse);

    EXPECT_EQ(runWith([](TdlgDbMemoEdit &memo) { memo.mmText->clear(); }), ui::mrOk);
    EXPECT_EQ(table.State(), db::DataSetState::Edit);
    // A cleared memo is stored as an empty string, not as null.
    EXPECT_FALSE(field()->IsNull());
    EXPECT_EQ(field()->AsString(), QString());
    table.Post();

    // An empty field and an empty memo are the same.
    EXPECT_EQ(runWith([](TdlgDbMemoEdit &) {}), ui::mrOk);
    EXPECT_EQ(table.State(), db::DataSetState::Browse);

    EXPECT_EQ(
        runWith([](TdlgDbMemoEdit &memo) { memo.mmText->setPlainText(QStringLiteral("uus")); }), ui::mrOk);
    EXPECT_EQ(field()->AsString(), QStringLiteral("uus"));
}

TEST_F(MemoEdit, ReadOnlyDatasetOrRequestDisablesOkAndEscapeCancels)
{
    // Each pass has exactly one reason to be read-only: first the request with a writable dataset,
    // then the dataset with no request.
    for (bool datasetReadOnly : { false, true }) {
        table.ReadOnly = datasetReadOnly;
        TdlgDbMemoEdit dialog(!datasetReadOnly, QStringLiteral("Pikk tekst"), field());
        EXPECT_TRUE(dialog.IsReadOnly());
        EXPECT_FALSE(dialog.btOK->isEnabled());
        EXPECT_TRUE(dialog.mmText->isReadOnly());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pikk tekst"));
    }
    table.ReadOnly = false;

    boxes->answerModal([](QDialog &dialog) {
        auto &memo = static_cast<TdlgDbMemoEdit &>(dialog);
        memo.mmText->setPlainText(QStringLiteral("muudetud"));
        // Escape with Shift held must leave the dialog open. Both keys go to the text editor,
        // which has the focus in real use, so the dialog has to notice them there.
        QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
        QApplication::sendEvent(memo.mmText, &shifted);
        EXPECT_TRUE(memo.isVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(memo.mmText, &escape);
    });
    EXPECT_EQ(TdlgDbMemoEdit::Execute(false, QString(), field()), ui::mrCancel);
    // The typed text is dropped: the field keeps its old value, CR LF included, and the record
    // never enters edit state.
    EXPECT_EQ(field()->AsString(), QStringLiteral("esimene\r\nteine"));
    EXPECT_EQ(table.State(), db::DataSetState::Browse);
}

} // namespace
