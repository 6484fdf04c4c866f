/*
 * Turns the plain calls for boxes, inputs, choosers and modal dialogs into requests, passes them
 * to the one installed service, and tidies the answers before the caller sees them. Message
 * helpers and error display meet in showBox, the two input helpers in query, and the two file name
 * helpers in chooseFile. The service, the application title and the exception translators are
 * process-wide state without locking. Because the service is looked up anew on each call,
 * replacing it takes effect at once for code that runs later.
 */
#include "platform/ui/uiservice.h"

#include "platform/ui/qtuiservice.h"
#include "platform/ui/windowfit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QRegularExpression>

namespace ui
{

namespace
{

// Empty until service() or setService() fills it, and empty again after setService(nullptr).
// Callers go through service(), which never hands out an empty slot.
std::unique_ptr<UiService> &installed()
{
    static std::unique_ptr<UiService> s;
    return s;
}

std::optional<QString> &appTitle()
{
    // Unset and set to an empty text are different: only an unset title falls back to the
    // program's name.
    static std::optional<QString> s;
    return s;
}

std::vector<ExceptionTranslator> &translators()
{
    // A function-local static is built on first use, so a translator can be registered even while
    // another file's statics are being initialised.
    static std::vector<ExceptionTranslator> s;
    return s;
}

QString unknownError()
{
    return QStringLiteral("Tundmatu viga");
}

int showBox(DialogKind kind, const QString &title, const QString &text, Buttons buttons, Button defaultButton)
{
    MessageRequest r;
    r.kind = kind;
    r.title = title;
    r.text = text;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return service().messageBox(r);
}

} // namespace

QString titleError()
{
    return QStringLiteral("Viga");
}
QString titleConfirm()
{
    return QStringLiteral("Kinnita");
}
QString titleWarning()
{
    return QStringLiteral("Hoiatus");
}
QString titleInformation()
{
    return QStringLiteral("Teade");
}

QString titleOf(DialogKind kind)
{
    // Without a default label, a compiler that checks enum switches can report a newly added kind.
    // A value outside the enum gets the application title too.
    switch (kind) {
    case mtWarning:
        return titleWarning();
    case mtError:
        return titleError();
    case mtInformation:
        return titleInformation();
    case mtConfirmation:
        return titleConfirm();
    case mtCustom:
        break;
    }
    return applicationTitle();
}

QString applicationTitle()
{
    if (appTitle()) return *appTitle();
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

void setApplicationTitle(const QString &title)
{
    appTitle() = title;
}

const std::vector<Button> &buttonOrder()
{
    // This order also settles the fallback in defaultButtonOf, so moving an entry can change which
    // button Enter presses.
    static const std::vector<Button> order
        = { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll };
    return order;
}

// Takes a single button. A combination such as mbYes | mbNo matches no case and gives mrNone,
// which effectiveDefault uses to reject it.
int resultOf(Button button)
{
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbNone:
        break;
    }
    return mrNone;
}

QString buttonText(Button button)
{
    switch (button) {
    case mbYes:
        return QStringLiteral("Jah");
    case mbNo:
        return QStringLiteral("Ei");
    case mbOK:
        return QStringLiteral("OK");
    case mbCancel:
        return QStringLiteral("Loobu");
    case mbAbort:
        return QStringLiteral("Katkesta");
    case mbRetry:
        return QStringLiteral("Proovi uuesti");
    case mbIgnore:
        return QStringLiteral("Ignoreeri");
    case mbAll:
        return QStringLiteral("Kõik");
    case mbNoToAll:
        return QStringLiteral("Ei kõigile");
    case mbYesToAll:
        return QStringLiteral("Jah kõigile");
    case mbNone:
        break;
    }
    return QString();
}

// Abort, Retry and Ignore hold neither OK nor Yes, so the loop picks mbAbort, the first of them in
// buttonOrder. An empty set gives mbNone.
Button defaultButtonOf(Buttons buttons)
{
    if (buttons & mbOK) return mbOK;
    if (buttons & mbYes) return mbYes;
    for (Button b : buttonOrder())
        if (buttons & b) return b;
    return mbNone;
}

Button effectiveDefault(Buttons buttons, Button defaultButton)
{
    // The set must be normalised first: an empty set becomes OK here, whereas defaultButtonOf(0)
    // would give mbNone.
    buttons = shownButtons(buttons);
    // With Yes and No shown, a default of mbOK is not in the set, so Enter falls to mbYes. The
    // resultOf test also turns away a default made of several bits, which the mask alone would let
    // through.
    return (buttons & defaultButton) && resultOf(defaultButton) != mrNone ? defaultButton
                                                                          : defaultButtonOf(buttons);
}

// Yes and No give mbNo; Abort, Retry and Ignore give mbNone.
Button escapeButtonOf(Buttons buttons)
{
    for (Button b : { mbCancel, mbNo, mbOK })
        if (buttons & b) return b;
    return mbNone;
}

UiService &service()
{
    auto &s = installed();
    // The Qt service is built only when something first asks for it, so a test that installs its
    // own beforehand never creates it.
    if (!s) s = std::make_unique<QtUiService>();
    return *s;
}

// The previous service may be null when none was in use yet. Putting that null back is fine, since
// service() then builds the Qt one on demand. The caller owns what is returned, and dropping it
// destroys that service.
std::unique_ptr<UiService> setService(std::unique_ptr<UiService> service)
{
    std::unique_ptr<UiService> previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

// --- message boxes --------------------------------------------------------

int messageBox(
    DialogKind kind, const QString &title, const QString &text, Buttons buttons, Button defaultButton)
{
    return showBox(kind, title, text, buttons, defaultButton);
}

int MessageDlg(const QString &text, DialogKind kind, Buttons buttons, Button defaultButton)
{
    return showBox(kind, titleOf(kind), text, buttons, defaultButton);
}

void ShowMessage(const QString &text)
{
    showBox(mtCustom, applicationTitle(), text, mbOK, mbOK);
}
void ShowError(const QString &text)
{
    showBox(mtError, titleError(), text, mbOK, mbOK);
}
void ShowWarning(const QString &text)
{
    showBox(mtWarning, titleWarning(), text, mbOK, mbOK);
}
void ShowInfo(const QString &text)
{
    showBox(mtInformation, titleInformation(), text, mbOK, mbOK);
}

bool AskYesNo(const QString &text, bool defaultNo)
{
    // Any result other than mrYes counts as a refusal.
    return showBox(mtConfirmation, titleConfirm(), text, mbYesNo, defaultNo ? mbNo : mbYes) == mrYes;
}

bool Confirm(const QString &text)
{
    return showBox(mtConfirmation, titleConfirm(), text, mbOKCancel, mbOK) == mrOk;
}

// --- inputs ---------------------------------------------------------------

namespace
{

bool query(InputRequest r, QString &value)
{
    std::optional<QString> typed = service().input(r);
    if (!typed) return false;
    // The limit is applied again to the answer, so it holds whatever the service returned: with
    // maxLength 4, "abcdef" becomes "abcd". Zero leaves the text whole.
    value = r.maxLength > 0 ? typed->left(r.maxLength) : *typed;
    return true;
}

} // namespace

bool InputQuery(const QString &caption, const QString &prompt, QString &value, int maxLength)
{
    InputRequest r;
    r.caption = caption;
    r.prompt = prompt;
    r.value = value;
    r.maxLength = maxLength;
    return query(r, value);
}

bool PasswordQuery(const QString &caption, const QString &prompt, QString &value)
{
    InputRequest r;
    r.caption = caption;
    r.prompt = prompt;
    r.value = value;
    r.password = true;
    return query(r, value);
}

// --- files and folders ----------------------------------------------------

QString withDefaultExt(const QString &fileName, const QString &defaultExt)
{
    QString ext = defaultExt;
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // Leading dots are already gone, so "txt" and ".txt" work alike, and an extension of dots
    // alone adds nothing.
    if (ext.isEmpty() || fileName.isEmpty()) return fileName;
    // Only the part after the last slash is searched for a dot: with "txt", "v1.2/report" becomes
    // "v1.2/report.txt", while "report.csv" stays. A path ending in a slash has no name to extend.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString base = fileName.mid(slash + 1);
    if (base.isEmpty() || base.contains(QLatin1Char('.'))) return fileName;
    return fileName + QLatin1Char('.') + ext;
}

QStringList toQtFilters(const QString &filter)
{
    QStringList result;
    if (filter.trimmed().isEmpty()) return result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    static const QRegularExpression splitter(QStringLiteral("[;,\\s]+"));
    // Parts are read in pairs: "Tekst|*.txt;*.csv" gives the one entry "Tekst (*.txt *.csv)". A
    // pair with both halves blank is skipped, and a description with a blank mask matches "*".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        // A description without its mask (an odd count) is taken as a mask.
        const QString mask = i + 1 < parts.size() ? parts[i + 1].trimmed() : desc;
        if (desc.isEmpty() && mask.isEmpty()) continue;
        QStringList patterns = mask.split(splitter, Qt::SkipEmptyParts);
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        const QString joined = patterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the last bracket pair of the entry, so a
        // bracket that says something else gets the real patterns after it.
        const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && desc.endsWith(QLatin1Char(')'))) {
            QStringList own = desc.mid(open + 1, desc.size() - open - 2).split(splitter, Qt::SkipEmptyParts);
            // "Tekst (*.txt)|*.txt" is kept as written, but "Pildid (vanad)|*.bmp" becomes "Pildid
            // (vanad) (*.bmp)". The lists must agree in order as well as content.
            if (own == patterns) {
                result << desc;
                continue;
            }
        }
        result << (desc.isEmpty() ? joined : desc + QStringLiteral(" (") + joined + QLatin1Char(')'));
    }
    return result;
}

FileChoice chooseFile(const FileRequest &request)
{
    FileChoice choice = service().chooseFile(request);
    QStringList files;
    for (const QString &f : std::as_const(choice.files))
        if (!f.isEmpty()) files << withDefaultExt(f, request.defaultExt);
    choice.files = files;
    // Keeps the rule the callers lean on: accepted means at least one non-empty name, so
    // files.first() is valid for them.
    if (files.isEmpty()) choice.accepted = false;
    // A single choice keeps the first name even when the service answered with several.
    if (!request.multiSelect && choice.files.size() > 1) choice.files = choice.files.mid(0, 1);
    return choice;
}

QString GetOpenFileName(const QString &caption, const QString &folder, const QString &filter)
{
    FileRequest r;
    r.mode = FileRequest::Open;
    r.caption = caption;
    r.folder = folder;
    r.filter = filter;
    FileChoice c = chooseFile(r);
    return c.accepted ? c.files.first() : QString();
}

QString GetSaveFileName(const QString &caption, const QString &folder, const QString &filter,
    const QString &defaultExt, const QString &fileName)
{
    FileRequest r;
    r.mode = FileRequest::Save;
    r.caption = caption;
    r.folder = folder;
    r.filter = filter;
    r.defaultExt = defaultExt;
    r.fileName = fileName;
    FileChoice c = chooseFile(r);
    return c.accepted ? c.files.first() : QString();
}

bool GetFolder(const QString &caption, QString &folder)
{
    std::optional<QString> chosen = service().chooseFolder(caption, folder);
    // An empty folder counts as cancelled, and the caller's folder then stays unchanged.
    if (!chosen || chosen->isEmpty()) return false;
    folder = *chosen;
    return true;
}

// --- opening with the desktop ---------------------------------------------

bool UiService::openExternal(const QString &)
{
    return false;
}

bool openExternal(const QString &target)
{
    return service().openExternal(target);
}

// --- modal dialogs --------------------------------------------------------

int execModal(QDialog *dialog)
{
    // Checked before the dereference below. Fitting happens here rather than in a service, so it
    // applies whichever one is installed.
    if (!dialog) throw std::invalid_argument("ui::execModal: no dialog");
    fitWindow(*dialog);
    return service().execModal(*dialog);
}

// --- busy cursor ----------------------------------------------------------

CursorGuard::CursorGuard(Qt::CursorShape shape)
{
    // If this throws, the guard was never constructed and its destructor will not run, so nothing
    // is restored that was not set.
    service().setOverrideCursor(shape);
}
CursorGuard::~CursorGuard()
{
    // A destructor may run while an error unwinds; a complaint about the
    // cursor must not end the program.
    try {
        // Goes to the service installed now, so a service swapped in during the guard's life would
        // get the restore without the matching set.
        service().restoreOverrideCursor();
    } catch (...) {
    }
}

// --- errors at the window boundary ----------------------------------------

void addExceptionTranslator(ExceptionTranslator translator)
{
    if (translator) translators().push_back(std::move(translator));
}

ErrorText exceptionText(const std::exception &e)
{
    const auto &all = translators();
    // Walks from newest to oldest and stops at the first answer, so a later translator can
    // override an earlier one. One that throws is passed over and the next older one is asked.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // A translator that fails must not hide the error it was asked about.
        try {
            if (std::optional<ErrorText> t = (*it)(e)) return *t;
        } catch (...) {
        }
    }
    return ErrorText { QString::fromUtf8(e.what()), false };
}

void showException(const std::exception &e)
{
    // A test's script failure must reach the test, not a box.
    if (auto *unexpected = dynamic_cast<const UnexpectedDialog *>(&e)) throw UnexpectedDialog(*unexpected);
    const ErrorText t = exceptionText(e);
    if (t.silent) return;
    showBox(mtError, titleError(), t.text.isEmpty() ? unknownError() : t.text, mbOK, mbOK);
}

void showCurrentException()
{
    // Null outside a catch block, where rethrowing it would be undefined; the call then does
    // nothing.
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        // Throwing it again here lets the handlers below sort it by type. UnexpectedDialog is
        // itself a std::exception, so its handler has to come first.
        std::rethrow_exception(current);
    } catch (const UnexpectedDialog &) {
        throw;
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        ShowError(unknownError());
    }
}

UnexpectedDialog::UnexpectedDialog(const QString &message)
    : std::logic_error(message.toStdString())
{
}

} // namespace ui
