#include "common/dbcore/passworddialog.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/signin.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QWidget *ownerOf(QWidget *mainWindow)
{
    // A hidden or missing main window would hide the dialog's task-bar
    // button during start-up.
    return mainWindow && mainWindow->isVisible() ? mainWindow : nullptr;
}

bool isPlainEnter(const QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    const Qt::KeyboardModifiers held
        = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return held == Qt::NoModifier;
}

} // namespace

TfPassword::TfPassword(QWidget *mainWindow)
    : QDialog(ownerOf(mainWindow))
{
    setObjectName(QStringLiteral("fPassword"));
    setFormCaption(QStringLiteral("Parool"));

    lbNimi = new QLabel(QStringLiteral("Nimi:"), this);
    lbNimi->setObjectName(QStringLiteral("lbNimi"));
    edNimi = new QLineEdit(this);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    lbParool = new QLabel(QStringLiteral("Parool:"), this);
    lbParool->setObjectName(QStringLiteral("lbParool"));
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    lbAdminParool = new QLabel(QStringLiteral("Admin parool:"), this);
    lbAdminParool->setObjectName(QStringLiteral("lbAdminParool"));
    edAdminParool = new QLineEdit(this);
    edAdminParool->setObjectName(QStringLiteral("edAdminParool"));
    edAdminParool->setEchoMode(QLineEdit::Password);
    lbNimi->setBuddy(edNimi);
    lbParool->setBuddy(edPassword);
    lbAdminParool->setBuddy(edAdminParool);

    BitBtn1 = new QPushButton(ui::buttonText(ui::mbOK), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(ui::buttonText(ui::mbCancel), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter belongs to the edits (next field, then OK), not to a default button.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TfPassword::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &TfPassword::reject);

    auto *fields = new QGridLayout;
    fields->addWidget(lbNimi, 0, 0);
    fields->addWidget(edNimi, 0, 1);
    fields->addWidget(lbParool, 1, 0);
    fields->addWidget(edPassword, 1, 1);
    fields->addWidget(lbAdminParool, 2, 0);
    fields->addWidget(edAdminParool, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    for (QLineEdit *edit : { edNimi, edPassword, edAdminParool })
        edit->installEventFilter(this);
    edNimi->setFocus();
}

void TfPassword::setFormCaption(const QString &caption)
{
    setWindowTitle(caption + QStringLiteral(": ") + ui::applicationTitle());
}

void TfPassword::accept()
{
    // Nothing to sign in with: the dialog stays, no message.
    if (edNimi->text().trimmed().isEmpty() || edPassword->text().trimmed().isEmpty()) return;
    QDialog::accept();
}

bool TfPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isPlainEnter(static_cast<QKeyEvent *>(event)))
        return QDialog::eventFilter(watched, event);
    if (watched == edNimi)
        edPassword->setFocus();
    else if (watched == edPassword && !edAdminParool->isHidden())
        edAdminParool->setFocus();
    else if (watched == edPassword || watched == edAdminParool)
        accept();
    else
        return QDialog::eventFilter(watched, event);
    // Swallowed: the key goes no further (no beep, no default button).
    return true;
}

TfTolvarPasword::TfTolvarPasword(QWidget *mainWindow)
    : TfPassword(mainWindow)
{
    setObjectName(QStringLiteral("fTolvarPasword"));
    setFormCaption(QStringLiteral("Login"));
    lbAdminParool->hide();
    edAdminParool->hide();
}

bool ExecuteSignIn(TdmMainData &dm, QWidget *mainWindow, int tries)
{
    TfTolvarPasword dialog(mainWindow);
    for (int i = 0; i < tries; ++i) {
        if (ui::execModal(&dialog) != ui::mrOk) return false;
        const int result = dm.DoLogin(dialog.edNimi->text(), dialog.edPassword->text(), QString());
        if (result == LoginOk) return true;
        if (result < 1 || result > 3) {
            ui::ShowError(_("Tundmatu logi viga, süsteem peatatakse"));
            return false;
        }
        ui::ShowError(GetLoginErrorMessage(dm, result));
    }
    return false;
}
