/*
 * Asks for the current password and a new one typed twice, and hands both back only when the new
 * one passes the checks. Execute is the usual way in: it runs the dialog modally with strings of
 * its own, which bOKClick fills just before accepting. Enter is caught by an event filter on the
 * edits and moves from field to field, ending in the same check as the OK button. Minimising the
 * dialog takes the program's other windows down too.
 */
#include "common/dbcore/changepassword.h"

#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Points to the dialog constructed last and is null once that one is destroyed.
TdlgChangePassw *dlgChangePassw = nullptr;

// --- the password change dialog ---------------------------------------------------

TdlgChangePassw::TdlgChangePassw(QWidget *owner, const QString &userName, QString *oldPassword,
    QString *newPassword, int minLength, bool needsLettersAndDigits)
    : QDialog(owner)
    , m_userName(userName)
    , m_oldPassword(oldPassword)
    , m_newPassword(newPassword)
    , m_minLength(minLength)
    , m_needsLettersAndDigits(needsLettersAndDigits)
{
    // The two password pointers are stored as given, so the strings behind them must live as long
    // as the dialog can still be accepted.
    dlgChangePassw = this;
    setObjectName(QStringLiteral("dlgChangePassw"));
    // Closing deletes the object, which is why Execute watches it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(_(QStringLiteral("Kasutaja parooli muutmine")));
    setProperty("HelpContext", HelpContext);
    // Only the system menu: no minimise, maximise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);

    auto makeEdit = [this](const char *name, bool masked) {
        auto *ed = new QLineEdit(this);
        ed->setObjectName(QLatin1String(name));
        if (masked) ed->setEchoMode(QLineEdit::Password);
        // Without the filter an edit's key presses would not reach eventFilter, and Enter would
        // not move on.
        ed->installEventFilter(this);
        return ed;
    };
    auto makeLabel = [this](const char *name, const QString &text, QWidget *buddy) {
        auto *lb = new QLabel(_(text), this);
        lb->setObjectName(QLatin1String(name));
        lb->setBuddy(buddy);
        return lb;
    };

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    edVanaParool = makeEdit("edVanaParool", true);
    lbVanaParool = makeLabel("lbVanaParool", QStringLiteral("Praegune parool:"), edVanaParool);
    edKasTunnus = makeEdit("edKasTunnus", false);
    edKasTunnus->setReadOnly(true);
    // Together with read-only this keeps the user name out of both tab and mouse focus.
    edKasTunnus->setFocusPolicy(Qt::NoFocus);
    lbKasTunnus = makeLabel("lbKasTunnus", QStringLiteral("Kasutajatunnus:"), edKasTunnus);
    bCancel = new QPushButton(_(QStringLiteral("&Loobu")), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    panMuudaParooli = new QWidget(this);
    panMuudaParooli->setObjectName(QStringLiteral("panMuudaParooli"));
    edUusParool1 = makeEdit("edUusParool1", true);
    lbUusParool1 = makeLabel("lbUusParool1", QStringLiteral("Uus parool:"), edUusParool1);
    edUusParool2 = makeEdit("edUusParool2", true);
    lbUusParool2 = makeLabel("lbUusParool2", QStringLiteral("Korda parooli:"), edUusParool2);
    bOK = new QPushButton(_(QStringLiteral("&OK")), this);
    bOK->setObjectName(QStringLiteral("bOK"));

    // Enter belongs to the edits (it moves on); no button takes it by itself.
    bOK->setAutoDefault(false);
    bCancel->setAutoDefault(false);

    // Adding a widget to a panel's layout also makes the panel its parent, so the dialog given as
    // parent above is only temporary for these widgets.
    auto *top = new QGridLayout(Panel1);
    top->addWidget(lbVanaParool, 0, 0);
    top->addWidget(edVanaParool, 0, 1);
    top->addWidget(lbKasTunnus, 1, 0);
    top->addWidget(edKasTunnus, 1, 1);
    top->addWidget(bCancel, 0, 2);
    auto *lower = new QGridLayout(panMuudaParooli);
    lower->addWidget(lbUusParool1, 0, 0);
    lower->addWidget(edUusParool1, 0, 1);
    lower->addWidget(lbUusParool2, 1, 0);
    lower->addWidget(edUusParool2, 1, 1);
    lower->addWidget(bOK, 0, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(panMuudaParooli);

    // The order is set explicitly because by default it follows creation, and bCancel is created
    // before the new-password edits.
    setTabOrder(edVanaParool, edUusParool1);
    setTabOrder(edUusParool1, edUusParool2);
    setTabOrder(edUusParool2, bOK);
    setTabOrder(bOK, bCancel);

    connect(bOK, &QPushButton::clicked, this, &TdlgChangePassw::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &TdlgChangePassw::bCancelClick);
}

// The check matters when a second dialog was constructed meanwhile: destroying the older one must
// not clear the pointer to the newer.
TdlgChangePassw::~TdlgChangePassw()
{
    // FormDestroy
    if (dlgChangePassw == this) dlgChangePassw = nullptr;
}

// Returns true only for OK. On any other result the caller's two strings keep their former
// contents, because the typed values go to locals first.
bool TdlgChangePassw::Execute(QWidget *owner, const QString &userName, int minLength,
    bool needsLettersAndDigits, QString &oldPassword, QString &newPassword)
{
    QString oldText, newText;
    auto *dialog = new TdlgChangePassw(owner, userName, &oldText, &newText, minLength, needsLettersAndDigits);
    QPointer<TdlgChangePassw> alive(dialog);
    const int result = ui::execModal(dialog);
    // A dialog that was never closed (a service that only hides it) goes now.
    if (alive && alive->isVisible()) alive->close();
    // close() may already have scheduled the deletion; a repeated deleteLater has no further
    // effect.
    if (alive) alive->deleteLater();
    if (result != ui::mrOk) return false;
    oldPassword = oldText;
    newPassword = newText;
    return true;
}

void TdlgChangePassw::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TdlgChangePassw::FormShow()
{
    edKasTunnus->setText(m_userName);
    edVanaParool->setFocus();
}

// Reached from the OK button and from Enter in the repeat field. With a minimum of 6, "abc" brings
// the length message, and six or more characters go on to the comparison and the content checks.
// Each failed check leaves the dialog open with the typed text in place.
void TdlgChangePassw::bOKClick()
{
    const QString password = edUusParool1->text();
    const int length = int(password.length());
    if (length >= m_minLength) {
        if (edUusParool2->text() != password) {
            ui::ShowError(_(QStringLiteral("Parool ja kordusparool erinevad!")));
            edUusParool2->setFocus();
            return;
        }
        bool hasLetter = false, hasDigit = false, forbidden = false;
        for (const QChar c : password) {
            // Only ASCII is let through: "õ" has code 245 and makes the whole password forbidden.
            if (c.unicode() > 127)
                forbidden = true;
            else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                hasDigit = true;
            else
                hasLetter = true;
        }
        if (forbidden) {
            ui::ShowError(_(QStringLiteral("Täpitähed ja erisümbolid ei ole paroolis lubatud")));
            return;
        }
        if (m_needsLettersAndDigits && !(hasLetter && hasDigit)) {
            ui::ShowError(_(QStringLiteral("Parool peab sisaldama nii tähti kui ka numbreid")));
            return;
        }
        // Written before accept(), so the strings are complete when the modal call returns. The
        // current password is passed on as typed; checking it is up to the caller.
        if (m_oldPassword) *m_oldPassword = edVanaParool->text();
        if (m_newPassword) *m_newPassword = password;
        accept();
    } else if (length > 0) {
        ui::ShowError(_(QStringLiteral("Parooli minimaalne pikkus on ")) + QString::number(m_minLength)
            + _(QStringLiteral(" sümbolit")));
    }
    // An empty new password: nothing to check, nothing to say.
}

void TdlgChangePassw::bCancelClick()
{
    reject();
}

namespace
{

// Qt reports the main Enter key and the keypad one under different codes.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// For this and the next two handlers, true means the key is used up and goes no further, while
// false lets the edit treat it normally.
bool TdlgChangePassw::edVanaParoolKeyDown(int key)
{
    if (!isEnter(key)) return false;
    edUusParool1->setFocus();
    return true;
}

bool TdlgChangePassw::edUusParool1KeyDown(int key)
{
    if (!isEnter(key)) return false;
    edUusParool2->setFocus();
    return true;
}

bool TdlgChangePassw::edUusParool2KeyDown(int key)
{
    if (!isEnter(key)) return false;
    bOKClick();
    return true;
}

bool TdlgChangePassw::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The keypad's Enter carries KeypadModifier, so that flag is masked out; otherwise the key
        // would count as modified and be ignored here.
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Enter moves on; with a modifier it is left to the edit.
        if (key->modifiers() & ~Qt::KeypadModifier) return QDialog::eventFilter(watched, event);
        if (watched == edVanaParool) return edVanaParoolKeyDown(key->key());
        if (watched == edUusParool1) return edUusParool1KeyDown(key->key());
        if (watched == edUusParool2) return edUusParool2KeyDown(key->key());
    }
    return QDialog::eventFilter(watched, event);
}

void TdlgChangePassw::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Covers restoring and maximising as well, so FormResize itself tests for the minimised state.
    if (event->type() == QEvent::WindowStateChange) FormResize();
}

void TdlgChangePassw::FormResize()
{
    // A minimised modal dialog would leave the rest of the program standing
    // and unusable: the whole program goes down with it.
    if (!isMinimized()) return;
    const auto windows = QApplication::topLevelWidgets();
    // Hidden windows and those already minimised are skipped. Restoring this dialog does not bring
    // the others back from here.
    for (QWidget *w : windows)
        if (w != this && w->isVisible() && !w->isMinimized()) w->showMinimized();
}
