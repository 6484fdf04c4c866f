#pragma once

#include "platform/ui/uiservice.h"

#include <deque>
#include <vector>

namespace ui
{

// The service of widget tests. It shows nothing and never waits: it writes
// down every box, input, chooser and modal dialog the code under test asks
// for, and answers from a script the test queued, in the order the calls
// come. With nothing queued it answers as Enter would (the default button)
// and cancels inputs, choosers and dialogs; in strict mode an unscripted call
// is a fault. A scripted answer that does not fit the call (an answer for an
// input when a box came, a button the box does not have, a dialog left open)
// is always a fault. Faults go to the failure handler, by default raised as
// UnexpectedDialog.
//
//   ui::ScriptedScope boxes;
//   boxes->answer(ui::mrYes).answerInput("01.02.2024");
//   window.deleteRows();
//   EXPECT_EQ(boxes->last().title, "Kinnita");
class ScriptedUiService : public UiService
{
public:
    enum class Call { Message, Input, File, Folder, Modal, Open };

    // One call as the code made it, and how it was answered.
    struct Shown {
        Call call = Call::Message;
        DialogKind kind = mtCustom;
        QString title; // box title; input, chooser caption; dialog window title
        QString text; // box text; input prompt; chooser filter
        Buttons buttons = mbNone;
        Button defaultButton = mbNone; // the one Enter would press
        QString value; // proposed input value, file name, folder; what was opened
        bool password = false;
        bool save = false; // file chooser for saving
        QString dialogClass; // modal dialog: its class name
        int result = mrNone; // box or dialog: the modal result given
        QStringList answer; // typed text, chosen files or folder; empty when cancelled
        bool scripted = false; // answered from the script, not by default
    };

    // Works on the dialog as a user would (fill edits, press buttons) and
    // closes it with accept(), reject() or done().
    using DialogScript = std::function<void(QDialog &)>;

    // --- the script --------------------------------------------------------
    ScriptedUiService &answer(int result); // the next message box: this button
    ScriptedUiService &answerInput(const QString &text);
    ScriptedUiService &cancelInput();
    // The next file chooser; filterIndex 0 leaves the filter the code proposed.
    ScriptedUiService &answerFile(const QString &file, int filterIndex = 0);
    ScriptedUiService &answerFiles(const QStringList &files, int filterIndex = 0);
    ScriptedUiService &cancelFile();
    ScriptedUiService &answerFolder(const QString &folder);
    ScriptedUiService &cancelFolder();
    // The next modal dialog: closed with this result (mrOk through accept(),
    // mrCancel through reject(), so the dialog's own checks run), or driven
    // by a script.
    ScriptedUiService &answerModal(int result);
    ScriptedUiService &answerModal(DialogScript script);

    void setStrict(bool strict) { m_strict = strict; }
    bool strict() const { return m_strict; }
    // Tests hand in their framework's failure call here (ADD_FAILURE).
    void setFailureHandler(std::function<void(const QString &)> handler) { m_onFailure = std::move(handler); }

    // --- what happened -----------------------------------------------------
    const std::vector<Shown> &shown() const { return m_shown; }
    // Only the message boxes, and their titles and texts.
    std::vector<Shown> messages() const;
    QStringList titles() const;
    QStringList texts() const;
    // The last call; raises std::out_of_range when nothing was shown.
    const Shown &last() const;
    size_t pendingAnswers() const { return m_answers.size(); }
    const QStringList &problems() const { return m_problems; }
    // Forgets what was shown and the problems; the queued script stays.
    void clearShown();

    int cursorDepth() const { return int(m_cursors.size()); }
    const std::vector<Qt::CursorShape> &cursorHistory() const { return m_cursorHistory; }

    // --- the service -------------------------------------------------------
    int messageBox(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    FileChoice chooseFile(const FileRequest &request) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &folder) override;
    int execModal(QDialog &dialog) override;
    void setOverrideCursor(Qt::CursorShape shape) override;
    void restoreOverrideCursor() override;
    // Opens nothing: writes the target down and answers true, or false after
    // failOpening().
    bool openExternal(const QString &target) override;
    void failOpening(bool fail) { m_failOpening = fail; }
    // What was handed to the desktop to open, in order.
    QStringList opened() const;

private:
    struct Answer {
        Call call;
        bool ok = true; // false: cancelled
        int result = mrNone;
        QStringList texts;
        int filterIndex = 0;
        DialogScript script;
    };

    ScriptedUiService &queue(Answer a);
    std::optional<Answer> take(Call call, const QString &what);
    size_t record(Shown shown);
    void fail(const QString &message);

    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
    QStringList m_problems;
    std::function<void(const QString &)> m_onFailure;
    bool m_strict = false;
    bool m_failOpening = false;
    std::vector<Qt::CursorShape> m_cursors;
    std::vector<Qt::CursorShape> m_cursorHistory;
};

using ScriptedScope = ScopedService<ScriptedUiService>;

} // namespace ui
