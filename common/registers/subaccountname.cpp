/*
 * Asks for one name in a modal dialog. OK goes through a check and closes the dialog only when the
 * trimmed text is not empty, Cancel rejects at once, and the caller then reads the text from the
 * line edit.
 */
#include "common/registers/subaccountname.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmAllkontoNimi::TfmAllkontoNimi(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmAllkontoNimi"));
    setWindowTitle(_(QStringLiteral("Allkonto nimi")));
    SetDesktopFont(this);

    auto *label = new QLabel(_(QStringLiteral("Nimi:")), this);
    edNimi = new QLineEdit(this);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    edNimi->setMaxLength(100);
    edNimi->setMinimumWidth(320);
    label->setBuddy(edNimi);

    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    // Enter in the line edit presses this button, so the keyboard route passes the same check in
    // btOkClick.
    btOk->setDefault(true);
    btCancel = new QPushButton(ui::buttonText(ui::mbCancel), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOk, &QPushButton::clicked, this, &TfmAllkontoNimi::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edNimi);
    layout->addLayout(buttons);

    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    edNimi->setFocus();
}

void TfmAllkontoNimi::btOkClick()
{
    // Trimming is for the test only: "  " is refused, while " Kassa " is accepted and stays in
    // edNimi with its spaces.
    if (!edNimi->text().trimmed().isEmpty()) {
        accept();
        return;
    }
    ui::ShowError(
        EmptyNameMessage.isEmpty() ? _(QStringLiteral("Allkontol peab olema nimi!")) : EmptyNameMessage);
}
