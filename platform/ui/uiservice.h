#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QDialog;

// Every message box, question, input box, file or folder chooser and modal
// dialog of the suite is shown through the one service installed here. The
// programs run the Qt one; tests install a scripted one, so that a window
// under test never waits for a person and the test can read what was shown.
// The service lives on the main (GUI) thread only.
namespace ui
{

// Modal results, numbered as the old forms and message boxes numbered them:
// code that stores or compares these numbers keeps working unchanged.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// The buttons of a message box, as a set.
enum Button : unsigned {
    mbNone = 0,
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
};
using Buttons = unsigned;
constexpr Buttons mbYesNo = mbYes | mbNo;
constexpr Buttons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr Buttons mbOKCancel = mbOK | mbCancel;
constexpr Buttons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;
constexpr Buttons mbAllButtons = (1u << 10) - 1;

// The kind of a box decides its icon and, for MessageDlg, its title.
enum DialogKind {
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom, // no icon; MessageDlg titles it with the application title
};

// The standard titles, exactly as the users know them.
QString titleError(); // "Viga"
QString titleConfirm(); // "Kinnita"
QString titleWarning(); // "Hoiatus"
QString titleInformation(); // "Teade"
QString titleOf(DialogKind kind); // mtCustom: the application title

// The application's title (the caption of plain message boxes). Set by the
// main window when the active company changes; by default the program's name.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// Buttons in the order the boxes lay them out; each button's modal result
// and its Estonian caption ("OK", "Loobu", "Jah", "Ei", ...).
const std::vector<Button> &buttonOrder();
int resultOf(Button button);
QString buttonText(Button button);
// The button that Enter presses when the caller names none: OK, else Yes,
// else the first of the set; and the button that Esc and closing the box
// press: Cancel, else No, else OK; mbNone when there is none (the box then
// cannot be closed without a choice).
Button defaultButtonOf(Buttons buttons);
Button escapeButtonOf(Buttons buttons);
// The buttons a box really gets: unknown bits dropped, an empty set is OK.
inline Buttons shownButtons(Buttons buttons)
{
    const Buttons known = buttons & mbAllButtons;
    return known ? known : Buttons(mbOK);
}
// The button Enter presses for a request: the named one when the box has it.
Button effectiveDefault(Buttons buttons, Button defaultButton);

struct MessageRequest {
    DialogKind kind = mtCustom;
    QString title;
    QString text;
    Buttons buttons = mbOK;
    Button defaultButton = mbNone; // mbNone: defaultButtonOf(buttons)
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString value; // proposed value, shown selected
    bool password = false; // typed characters hidden
    int maxLength = 0; // 0: no limit
};

// Filters are written in the old "Description|*.a;*.b|All files|*.*" form.
struct FileRequest {
    enum Mode { Open, Save };
    Mode mode = Open;
    QString caption;
    QString folder; // initial folder
    QString fileName; // proposed name
    QString filter;
    int filterIndex = 1; // 1-based, as the old dialogs count
    QString defaultExt; // without the dot; added to a name that has no extension
    bool multiSelect = false;
    bool overwritePrompt = true; // Save: ask before replacing a file
};

struct FileChoice {
    bool accepted = false;
    QStringList files;
    int filterIndex = 1; // the filter in use when the user accepted
};

class UiService
{
public:
    virtual ~UiService() = default;

    // Returns the modal result of the pressed button.
    virtual int messageBox(const MessageRequest &request) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const InputRequest &request) = 0;
    virtual FileChoice chooseFile(const FileRequest &request) = 0;
    // The chosen folder, or nothing when cancelled.
    virtual std::optional<QString> chooseFolder(const QString &caption, const QString &folder) = 0;
    // Shows the dialog modally and returns its modal result: accept() gives
    // mrOk, reject() and closing the window give mrCancel, done(r) gives r.
    virtual int execModal(QDialog &dialog) = 0;

    virtual void setOverrideCursor(Qt::CursorShape shape) = 0;
    virtual void restoreOverrideCursor() = 0;

    // Hands a file or a web address to the program the desktop opens it
    // with (the shell's "open"); false when the desktop could not. A
    // service that cannot open anything answers false.
    virtual bool openExternal(const QString &target);
};

// The installed service; the Qt one unless something else was installed.
UiService &service();
// Installs a service (nullptr: the Qt one again) and hands back the previous.
std::unique_ptr<UiService> setService(std::unique_ptr<UiService> service);

// Installs a service for a scope and puts the previous one back afterwards.
//   ui::ScopedService<ui::ScriptedUiService> boxes;  boxes->answer(ui::mrYes);
template <class S> class ScopedService
{
public:
    template <class... Args> explicit ScopedService(Args &&...args)
    {
        auto owned = std::make_unique<S>(std::forward<Args>(args)...);
        m_service = owned.get();
        m_previous = setService(std::move(owned));
    }
    ~ScopedService() { setService(std::move(m_previous)); }
    ScopedService(const ScopedService &) = delete;
    ScopedService &operator=(const ScopedService &) = delete;

    S *operator->() const { return m_service; }
    S &operator*() const { return *m_service; }
    S *get() const { return m_service; }

private:
    S *m_service = nullptr;
    std::unique_ptr<UiService> m_previous;
};

// --- message boxes --------------------------------------------------------

int messageBox(DialogKind kind, const QString &title, const QString &text, Buttons buttons = mbOK,
    Button defaultButton = mbNone);
// Titled after its kind ("Hoiatus", "Viga", "Teade", "Kinnita"; mtCustom:
// the application title).
int MessageDlg(const QString &text, DialogKind kind, Buttons buttons, Button defaultButton = mbNone);
// The plain box: no icon, OK, the application title.
void ShowMessage(const QString &text);
void ShowError(const QString &text); // "Viga", error icon, OK
void ShowWarning(const QString &text); // "Hoiatus", warning icon, OK
void ShowInfo(const QString &text); // "Teade", information icon, OK
// "Kinnita", Yes and No; true on Yes. defaultNo puts Enter on No, for steps
// that destroy something.
bool AskYesNo(const QString &text, bool defaultNo = false);
// "Kinnita", OK and Cancel; true on OK.
bool Confirm(const QString &text);

// --- inputs ---------------------------------------------------------------

// True on OK, value then holding the typed text; on Cancel value is untouched.
bool InputQuery(const QString &caption, const QString &prompt, QString &value, int maxLength = 0);
bool PasswordQuery(const QString &caption, const QString &prompt, QString &value);

// --- files and folders ----------------------------------------------------

// The full request; the default extension is added here, after the service
// answered, so every service treats it alike.
FileChoice chooseFile(const FileRequest &request);
// The chosen file, or an empty text when cancelled.
QString GetOpenFileName(const QString &caption, const QString &folder, const QString &filter);
QString GetSaveFileName(const QString &caption, const QString &folder, const QString &filter,
    const QString &defaultExt = QString(), const QString &fileName = QString());
// True when a folder was chosen, folder then holding it.
bool GetFolder(const QString &caption, QString &folder);

// "Tekst (*.txt)|*.txt|Kõik|*.*" as Qt's "Tekst (*.txt);;Kõik (*.*)". A
// description that already ends with its own patterns in brackets is kept.
QStringList toQtFilters(const QString &filter);
// name + "." + ext when the name has no extension of its own.
QString withDefaultExt(const QString &fileName, const QString &defaultExt);

// --- modal dialogs --------------------------------------------------------

// The one place where the suite shows a dialog modally, sized and placed by
// fitWindow as it first shows. A null dialog is a programming error and
// raises std::invalid_argument.
int execModal(QDialog *dialog);

// --- opening with the desktop ---------------------------------------------

// A local file (an absolute path) or an address with its scheme, opened by
// the desktop's program for it; false when that failed.
bool openExternal(const QString &target);

// --- busy cursor ----------------------------------------------------------

// Sets the cursor for its scope and restores it on every exit, errors
// included. Nests.
class CursorGuard
{
public:
    explicit CursorGuard(Qt::CursorShape shape = Qt::WaitCursor);
    ~CursorGuard();
    CursorGuard(const CursorGuard &) = delete;
    CursorGuard &operator=(const CursorGuard &) = delete;
};
using WaitCursor = CursorGuard;

// --- errors at the window boundary ----------------------------------------

// How a layer words its own errors. A translator answers nothing for an
// exception it does not know; silent marks an abandoned operation that is not
// an error and shows no box.
struct ErrorText {
    QString text;
    bool silent = false;
};
using ExceptionTranslator = std::function<std::optional<ErrorText>(const std::exception &)>;
// Translators registered later are asked first.
void addExceptionTranslator(ExceptionTranslator translator);

// The text a box would show for the exception: a translator's, else what()
// read as UTF-8.
ErrorText exceptionText(const std::exception &e);
// Shows the error in a "Viga" box with the error icon; empty messages read
// "Tundmatu viga"; silent ones show nothing.
void showException(const std::exception &e);
// The same for the exception being handled; call it inside a catch block.
// Anything that is not a std::exception reads "Tundmatu viga".
void showCurrentException();

// Raised by the scripted service when a test's script and the boxes the code
// showed disagree, unless the test set a handler of its own.
class UnexpectedDialog : public std::logic_error
{
public:
    explicit UnexpectedDialog(const QString &message);
};

} // namespace ui
