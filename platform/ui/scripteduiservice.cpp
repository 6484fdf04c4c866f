/*
 * Plays the user's part in dialogs: answers are queued beforehand, and a call that would ask the
 * user something takes the front one instead of waiting. Such a call first records in m_shown what
 * was asked, then fetches its answer through take() and completes the record. Queue and program
 * must agree on the order, since an answer for another kind of call is reported, not skipped.
 * Trouble goes through fail(), which throws or informs m_onFailure; in the second case the call
 * carries on with a default or cancelled result. Opening a target and changing the cursor are
 * recorded without using an answer.
 */
#include "platform/ui/scripteduiservice.h"

#include <QDialog>
#include <QPointer>

namespace ui
{

namespace
{

QString callName(ScriptedUiService::Call call)
{
    switch (call) {
    case ScriptedUiService::Call::Message:
        return QStringLiteral("message box");
    case ScriptedUiService::Call::Input:
        return QStringLiteral("input box");
    case ScriptedUiService::Call::File:
        return QStringLiteral("file chooser");
    case ScriptedUiService::Call::Folder:
        return QStringLiteral("folder chooser");
    case ScriptedUiService::Call::Modal:
        return QStringLiteral("modal dialog");
    case ScriptedUiService::Call::Open:
        return QStringLiteral("desktop open");
    }
    return QString();
}

// Names a call in failure messages, for example: message box "Save": "Keep changes?". A modal
// dialog is told by its class name, as its record holds no text.
QString describe(const ScriptedUiService::Shown &s)
{
    QString d = callName(s.call) + QStringLiteral(" \"") + s.title + QLatin1Char('"');
    if (s.call == ScriptedUiService::Call::Modal)
        d += QLatin1Char(' ') + s.dialogClass;
    else if (!s.text.isEmpty())
        d += QStringLiteral(": \"") + s.text + QLatin1Char('"');
    return d;
}

// Closes the dialog the way the button of that result would.
void finish(QDialog &dialog, int result)
{
    // accept() and reject() are virtual, so a dialog's own checks and clean-up in them run as they
    // would for a real button; done() takes the other results directly.
    if (result == mrOk)
        dialog.accept();
    else if (result == mrCancel)
        dialog.reject();
    else
        dialog.done(result);
}

} // namespace

// --- the script ------------------------------------------------------------

ScriptedUiService &ScriptedUiService::queue(Answer a)
{
    m_answers.push_back(std::move(a));
    return *this;
}

// The result is not checked here, as the buttons are known only once the box is shown;
// messageBox() does that.
ScriptedUiService &ScriptedUiService::answer(int result)
{
    return queue({ Call::Message, true, result, {}, 0, {} });
}

ScriptedUiService &ScriptedUiService::answerInput(const QString &text)
{
    return queue({ Call::Input, true, mrOk, { text }, 0, {} });
}

// The false marks a cancel, which keeps it apart from an accepted empty text.
ScriptedUiService &ScriptedUiService::cancelInput()
{
    return queue({ Call::Input, false, mrCancel, {}, 0, {} });
}

// A filterIndex of 0 or less keeps the filter the request came with.
ScriptedUiService &ScriptedUiService::answerFile(const QString &file, int filterIndex)
{
    return answerFiles(QStringList { file }, filterIndex);
}

ScriptedUiService &ScriptedUiService::answerFiles(const QStringList &files, int filterIndex)
{
    return queue({ Call::File, true, mrOk, files, filterIndex, {} });
}

ScriptedUiService &ScriptedUiService::cancelFile()
{
    return queue({ Call::File, false, mrCancel, {}, 0, {} });
}

ScriptedUiService &ScriptedUiService::answerFolder(const QString &folder)
{
    return queue({ Call::Folder, true, mrOk, { folder }, 0, {} });
}

ScriptedUiService &ScriptedUiService::cancelFolder()
{
    return queue({ Call::Folder, false, mrCancel, {}, 0, {} });
}

ScriptedUiService &ScriptedUiService::answerModal(int result)
{
    return queue({ Call::Modal, true, result, {}, 0, {} });
}

// The mrNone is a filler: when a script is present, the result comes from how the script closes
// the dialog.
ScriptedUiService &ScriptedUiService::answerModal(DialogScript script)
{
    return queue({ Call::Modal, true, mrNone, {}, 0, std::move(script) });
}

// --- what happened ---------------------------------------------------------

std::vector<ScriptedUiService::Shown> ScriptedUiService::messages() const
{
    std::vector<Shown> boxes;
    for (const Shown &s : m_shown)
        if (s.call == Call::Message) boxes.push_back(s);
    return boxes;
}

QStringList ScriptedUiService::titles() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        if (s.call == Call::Message) list << s.title;
    return list;
}

QStringList ScriptedUiService::texts() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        if (s.call == Call::Message) list << s.text;
    return list;
}

// The reference points into m_shown, so copy the record if it must outlive clearShown() or further
// calls.
const ScriptedUiService::Shown &ScriptedUiService::last() const
{
    if (m_shown.empty()) throw std::out_of_range("ScriptedUiService: nothing was shown");
    return m_shown.back();
}

// Answers still queued and the cursor state stay as they are.
void ScriptedUiService::clearShown()
{
    m_shown.clear();
    m_problems.clear();
}

// --- bookkeeping -----------------------------------------------------------

size_t ScriptedUiService::record(Shown shown)
{
    m_shown.push_back(std::move(shown));
    return m_shown.size() - 1;
}

// Returns normally when m_onFailure is set, so callers need a sensible result ready for after the
// call.
void ScriptedUiService::fail(const QString &message)
{
    m_problems << message;
    if (m_onFailure)
        m_onFailure(message);
    else
        throw UnexpectedDialog(message);
}

std::optional<ScriptedUiService::Answer> ScriptedUiService::take(Call call, const QString &what)
{
    if (m_answers.empty()) {
        // Without strict mode an empty queue is no failure, and the caller falls back to its
        // default or to cancel. A wrong kind of answer, below, is reported in either mode.
        if (m_strict) fail(QStringLiteral("unexpected ") + what);
        return std::nullopt;
    }
    if (m_answers.front().call != call) {
        // Left in the queue: the call it was meant for may still come.
        fail(QStringLiteral("the script has an answer for a %1, but the code showed %2")
                 .arg(callName(m_answers.front().call), what));
        return std::nullopt;
    }
    // Taken off the queue before use, so a dialog opened from within a modal script finds the next
    // answer at the front.
    Answer a = std::move(m_answers.front());
    m_answers.pop_front();
    return a;
}

// --- the service -----------------------------------------------------------

int ScriptedUiService::messageBox(const MessageRequest &request)
{
    Shown s;
    s.call = Call::Message;
    s.kind = request.kind;
    s.title = request.title;
    s.text = request.text;
    s.buttons = shownButtons(request.buttons);
    s.defaultButton = effectiveDefault(request.buttons, request.defaultButton);
    // The description, buttons and default are copied out first because record() takes the
    // contents of s. Recording before take() keeps the box in the list even if take() throws.
    const QString what = describe(s);
    const Buttons buttons = s.buttons;
    const int byDefault = resultOf(s.defaultButton);
    const size_t at = record(std::move(s));

    int result = byDefault;
    if (std::optional<Answer> a = take(Call::Message, what)) {
        bool offered = false;
        // An answer counts only if a button that the box shows yields it. With Yes and No shown, a
        // scripted mrCancel is reported, and the box returns its default result; the answer is
        // used up all the same.
        for (Button b : buttonOrder())
            offered = offered || ((buttons & b) && resultOf(b) == a->result);
        if (offered) {
            result = a->result;
            m_shown[at].scripted = true;
        } else {
            fail(QStringLiteral("the script answers %1, which %2 does not offer").arg(a->result).arg(what));
        }
    }
    m_shown[at].result = result;
    return result;
}

std::optional<QString> ScriptedUiService::input(const InputRequest &request)
{
    Shown s;
    s.call = Call::Input;
    s.title = request.caption;
    s.text = request.prompt;
    s.value = request.value;
    s.password = request.password;
    const QString what = describe(s);
    const size_t at = record(std::move(s));

    std::optional<Answer> a = take(Call::Input, what);
    m_shown[at].scripted = a.has_value();
    if (!a || !a->ok) {
        m_shown[at].result = mrCancel;
        return std::nullopt;
    }
    m_shown[at].result = mrOk;
    m_shown[at].answer = a->texts;
    // An accepted empty text returns an empty string, while a cancel returns nullopt, so callers
    // can tell them apart.
    return a->texts.value(0);
}

FileChoice ScriptedUiService::chooseFile(const FileRequest &request)
{
    Shown s;
    s.call = Call::File;
    s.title = request.caption;
    s.text = request.filter;
    // The record keeps the proposed file name, or the start folder when no name was proposed.
    s.value = request.fileName.isEmpty() ? request.folder : request.fileName;
    s.save = request.mode == FileRequest::Save;
    const QString what = describe(s);
    const size_t at = record(std::move(s));

    FileChoice choice;
    choice.filterIndex = request.filterIndex;
    std::optional<Answer> a = take(Call::File, what);
    m_shown[at].scripted = a.has_value();
    // Set ahead of the checks, so that each early return, or a throw from fail(), leaves the
    // record as cancelled.
    m_shown[at].result = mrCancel;
    if (!a || !a->ok) return choice;
    // Several files are accepted only when opening with multiSelect; a save takes one at most,
    // whatever multiSelect says.
    if (a->texts.size() > 1 && (request.multiSelect == false || request.mode == FileRequest::Save)) {
        fail(QStringLiteral("the script chooses %1 files in %2, which takes one")
                 .arg(a->texts.size())
                 .arg(what));
        return choice;
    }
    choice.accepted = true;
    choice.files = a->texts;
    // With filter 2 requested, an answer of 0 leaves 2 and an answer of 3 gives 3.
    if (a->filterIndex > 0) choice.filterIndex = a->filterIndex;
    m_shown[at].result = mrOk;
    m_shown[at].answer = a->texts;
    return choice;
}

std::optional<QString> ScriptedUiService::chooseFolder(const QString &caption, const QString &folder)
{
    Shown s;
    s.call = Call::Folder;
    s.title = caption;
    s.value = folder;
    const QString what = describe(s);
    const size_t at = record(std::move(s));

    std::optional<Answer> a = take(Call::Folder, what);
    m_shown[at].scripted = a.has_value();
    if (!a || !a->ok) {
        m_shown[at].result = mrCancel;
        return std::nullopt;
    }
    m_shown[at].result = mrOk;
    m_shown[at].answer = a->texts;
    return a->texts.value(0);
}

// Takes nothing from the queue; m_failOpening alone decides the outcome.
bool ScriptedUiService::openExternal(const QString &target)
{
    Shown s;
    s.call = Call::Open;
    s.value = target;
    s.result = m_failOpening ? mrCancel : mrOk;
    record(std::move(s));
    return !m_failOpening;
}

QStringList ScriptedUiService::opened() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        if (s.call == Call::Open) list << s.value;
    return list;
}

int ScriptedUiService::execModal(QDialog &dialog)
{
    Shown s;
    s.call = Call::Modal;
    s.title = dialog.windowTitle();
    s.dialogClass = QString::fromLatin1(dialog.metaObject()->className());
    const QString what = describe(s);
    const size_t at = record(std::move(s));

    std::optional<Answer> a = take(Call::Modal, what);
    m_shown[at].scripted = a.has_value();

    // The dialog is really shown (off screen in tests), so its show-time
    // set-up runs and the script can work its widgets, but nothing waits.
    QPointer<QDialog> alive(&dialog);
    // -1 means that the dialog has not finished yet.
    int finished = -1;
    // Declared after finished and so destroyed before it: the lambda writes to that local variable
    // and must not stay connected once it is gone.
    struct Watch {
        QMetaObject::Connection conn;
        ~Watch() { QObject::disconnect(conn); } // also when the script throws
    } watch { QObject::connect(&dialog, &QDialog::finished, [&finished](int r) { finished = r; }) };
    dialog.show();
    // The script runs inside this call. In answerModal(script).answer(mrOk), a message box that
    // the script brings up gets the mrOk.
    if (a && a->script)
        a->script(dialog);
    else
        finish(dialog, a ? a->result : int(mrCancel));

    bool leftOpen = false;
    // The script may have deleted the dialog, which clears alive; it is then neither closed nor
    // hidden here.
    if (alive && finished < 0) {
        // A user could not leave it open and go on; close it as Esc would.
        leftOpen = true;
        alive->reject();
    }
    // Disconnected before hiding, so that hiding cannot change the result already reached.
    QObject::disconnect(watch.conn);
    if (alive) alive->hide();
    // Qt's Rejected and a dialog that never reported a finish both become mrCancel; other codes
    // pass through unchanged.
    const int result = finished < 0 || finished == QDialog::Rejected ? int(mrCancel) : finished;
    m_shown[at].result = result;
    // Reported last, because fail() may throw: by now the dialog is closed and its result
    // recorded.
    if (leftOpen) fail(QStringLiteral("%1 was left open").arg(what));
    return result;
}

// m_cursors holds the overrides in force, while m_cursorHistory keeps each shape after it is
// restored. Setting two and restoring one leaves one in the first and two in the second.
void ScriptedUiService::setOverrideCursor(Qt::CursorShape shape)
{
    m_cursors.push_back(shape);
    m_cursorHistory.push_back(shape);
}

void ScriptedUiService::restoreOverrideCursor()
{
    if (m_cursors.empty()) {
        fail(QStringLiteral("the cursor is restored more often than it was set"));
        return;
    }
    m_cursors.pop_back();
}

} // namespace ui
