/*
 * Shows the progress of a card payment in a modal dialog and turns its buttons, keys and window
 * closing into modal results. One file-wide pointer holds the current dialog, which is made on
 * demand and reused until it is deleted or dropped. Execute decides after each run whether the
 * dialog is kept hidden or destroyed.
 */
#include "warehouse/channels/cardterminal/kaardimakse.h"

#include "common/shell/helperfun.h"
#include "platform/ui/uiservice.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cardterminal
{

namespace
{
TfdlgKaardiMakse *ktCurrentDialog = nullptr;
} // namespace

TfdlgKaardiMakse::TfdlgKaardiMakse(QWidget *owner)
    // No border icons: while the terminal works the user may only leave
    // through the buttons, and only once they are enabled.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fdlgKaardiMakse"));
    setWindowTitle(QStringLiteral("Kaardimakse"));
    SetDesktopFont(this);

    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    btCancelClose = new QPushButton(QStringLiteral("Katkesta [Esc]"), this);
    btCancelClose->setObjectName(QStringLiteral("btCancelClose"));
    btRetry = new QPushButton(QStringLiteral("Proovi uuesti [F11]"), this);
    btRetry->setObjectName(QStringLiteral("btRetry"));
    for (QPushButton *b : { btCancelClose, btRetry }) {
        // Both start disabled, so Esc, F11 and closing the window do nothing until
        // EnableButtons(true).
        b->setEnabled(false);
        b->setAutoDefault(false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btRetry);
    buttons->addWidget(btCancelClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memInfo);
    layout->addLayout(buttons);
    resize(440, 260);

    connect(btCancelClose, &QPushButton::clicked, this, [this] {
        if (btCancelClose->isEnabled()) done(ui::mrCancel);
    });
    connect(btRetry, &QPushButton::clicked, this, [this] {
        if (btRetry->isEnabled()) done(ui::mrRetry);
    });

    // Key preview: the form sees Esc and F11 before the memo or a button.
    for (QWidget *w : { static_cast<QWidget *>(memInfo), static_cast<QWidget *>(btCancelClose),
             static_cast<QWidget *>(btRetry) })
        w->installEventFilter(this);
}

TfdlgKaardiMakse::~TfdlgKaardiMakse()
{
    // After DropCurrent another dialog may have become current; destroying the old one must not
    // clear that pointer.
    if (ktCurrentDialog == this) ktCurrentDialog = nullptr;
}

TfdlgKaardiMakse *TfdlgKaardiMakse::Current()
{
    return ktCurrentDialog;
}

TfdlgKaardiMakse *TfdlgKaardiMakse::Obtain()
{
    if (!ktCurrentDialog) ktCurrentDialog = new TfdlgKaardiMakse;
    return ktCurrentDialog;
}

void TfdlgKaardiMakse::DropCurrent()
{
    // Only forgets the dialog without deleting it; the next Obtain makes a new one.
    ktCurrentDialog = nullptr;
}

void TfdlgKaardiMakse::AddLine(const QString &line)
{
    memInfo->appendPlainText(line);
}

void TfdlgKaardiMakse::EnableButtons(bool enabled)
{
    btCancelClose->setEnabled(enabled);
    btRetry->setEnabled(enabled);
}

void TfdlgKaardiMakse::SetModalResult(int result)
{
    // done() closes a visible dialog and ends its modal loop; a hidden one only has its result
    // stored.
    if (isVisible())
        done(result);
    else
        setResult(result);
}

// Takes the pointer by reference because the dialog may be deleted here. With mrOk and a final
// message the memo is replaced by that message and the dialog is kept hidden; mrRetry and mrYes
// keep it with its lines. The rest, such as mrCancel or mrOk with an empty message, delete it and
// set the caller's pointer to null.
int TfdlgKaardiMakse::Execute(TfdlgKaardiMakse *&dialog)
{
    const int result = ui::execModal(dialog);
    if (result == ui::mrOk && !dialog->FinalMessage.isEmpty()) {
        dialog->memInfo->setPlainText(dialog->FinalMessage);
        dialog->hide();
    } else if (result == ui::mrRetry || result == ui::mrYes) {
        dialog->hide();
    } else {
        delete dialog;
        dialog = nullptr;
    }
    return result;
}

bool TfdlgKaardiMakse::PreviewKey(QKeyEvent *event)
{
    // Esc counts as handled even while the button is off; otherwise QDialog would reject and close
    // the dialog during the payment.
    if (event->key() == Qt::Key_Escape) {
        // The cancel button's key; it does nothing while the button is off.
        btCancelClose->click();
        return true;
    }
    // F11 with Shift, Ctrl or Alt is not taken and goes on to the normal key handling.
    if (event->key() == Qt::Key_F11
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        btRetry->click();
        return true;
    }
    return false;
}

bool TfdlgKaardiMakse::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && PreviewKey(static_cast<QKeyEvent *>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void TfdlgKaardiMakse::keyPressEvent(QKeyEvent *event)
{
    if (!PreviewKey(event)) QDialog::keyPressEvent(event);
}

void TfdlgKaardiMakse::closeEvent(QCloseEvent *event)
{
    // Closing the window is the cancel button.
    event->ignore();
    // While the button is off the click has no effect and the window stays open; when it is on,
    // done() closes it with mrCancel.
    btCancelClose->click();
}

} // namespace cardterminal
