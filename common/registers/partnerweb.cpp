/*
 * A modal dialog that sets, changes and clears the web user id and password of one partner record.
 * Execute decides whether it may open, then the dialog works straight on the caller's dataset: the
 * handlers write WEB_UID and WEB_PW through setField, which puts the record into edit state and
 * leaves it there for the caller to post. The dialog is in one of two modes, and SetPasswordMode
 * alone switches between them: looking at the current account, or typing a new password. An id has
 * to exist before a password can be set, because the stored password value is computed from both.
 */
#include "common/registers/partnerweb.h"

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/registerdata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Auto-default is switched off because a push button in a QDialog has it on by default, and Enter
// in a password field would then click one of the buttons.
QPushButton *webButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The dataset is borrowed, not owned, so it must outlive the dialog. The widgets have Qt parents
// and go with the dialog.
TdlgPartWebUidPw::TdlgPartWebUidPw(QWidget *owner, db::DataSet *partner)
    : QDialog(owner)
    , dsPartner(partner)
{
    setObjectName(QStringLiteral("dlgPartWebUidPw"));
    setWindowTitle(QStringLiteral("Veebilehe kasutajatunnus"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    auto *layout = new QVBoxLayout(this);

    auto *upper = new QWidget(this);
    auto *upperGrid = new QGridLayout(upper);
    lblWEB_UID = new QLabel(QStringLiteral("Kasutajatunnus"), upper);
    lblWEB_UID->setObjectName(QStringLiteral("lblWEB_UID"));
    dbedWEB_UID = new TDBEdit(upper);
    dbedWEB_UID->setObjectName(QStringLiteral("dbedWEB_UID"));
    dbedWEB_UID->setReadOnlyLink(true);
    dbedWEB_UID->setDataSource(partner);
    dbedWEB_UID->setDataField(QStringLiteral("WEB_UID"));
    lblWEB_UID->setBuddy(dbedWEB_UID);
    btGenereeriWebUid = webButton(
        upper, "btGenereeriWebUid", QStringLiteral("Genereeri"), QStringLiteral("Genereeri kasutajatunnus"));
    btDelWebUid = webButton(
        upper, "btDelWebUid", QStringLiteral("Kustuta"), QStringLiteral("Kustuta kasutajatunnus"));
    lblWEB_PW = new QLabel(QStringLiteral("Parool"), upper);
    lblWEB_PW->setObjectName(QStringLiteral("lblWEB_PW"));
    // WEB_PW holds the result of MakeWebPasswordHash, not the typed password, so this masked field
    // only tells whether a password is set. A new one is entered in the panel below.
    dbedWEB_PW = new TDBEdit(upper);
    dbedWEB_PW->setObjectName(QStringLiteral("dbedWEB_PW"));
    dbedWEB_PW->setReadOnlyLink(true);
    dbedWEB_PW->setEchoMode(QLineEdit::Password);
    dbedWEB_PW->setDataSource(partner);
    dbedWEB_PW->setDataField(QStringLiteral("WEB_PW"));
    lblWEB_PW->setBuddy(dbedWEB_PW);
    btMuudaParooli
        = webButton(upper, "btMuudaParooli", QStringLiteral("Muuda"), QStringLiteral("Muuda parooli"));
    btKustutaParool
        = webButton(upper, "btKustutaParool", QStringLiteral("Kustuta"), QStringLiteral("Kustuta parool"));
    upperGrid->addWidget(lblWEB_UID, 0, 0);
    upperGrid->addWidget(dbedWEB_UID, 0, 1);
    upperGrid->addWidget(btGenereeriWebUid, 0, 2);
    upperGrid->addWidget(btDelWebUid, 0, 3);
    upperGrid->addWidget(lblWEB_PW, 1, 0);
    upperGrid->addWidget(dbedWEB_PW, 1, 1);
    upperGrid->addWidget(btMuudaParooli, 1, 2);
    upperGrid->addWidget(btKustutaParool, 1, 3);
    layout->addWidget(upper);

    // The panel for the new password stays visible in both modes; SetPasswordMode only enables and
    // disables its widgets.
    panUusParool = new QWidget(this);
    panUusParool->setObjectName(QStringLiteral("panUusParool"));
    auto *lowerGrid = new QGridLayout(panUusParool);
    lblUusParool1 = new QLabel(QStringLiteral("Uus parool"), panUusParool);
    lblUusParool1->setObjectName(QStringLiteral("lblUusParool1"));
    lblUusParool2 = new QLabel(QStringLiteral("Korda parooli"), panUusParool);
    lblUusParool2->setObjectName(QStringLiteral("lblUusParool2"));
    edUusParool1 = new QLineEdit(panUusParool);
    edUusParool1->setObjectName(QStringLiteral("edUusParool1"));
    edUusParool2 = new QLineEdit(panUusParool);
    edUusParool2->setObjectName(QStringLiteral("edUusParool2"));
    for (QLineEdit *e : { edUusParool1, edUusParool2 }) {
        e->setEchoMode(QLineEdit::Password);
        connect(e, &QLineEdit::textChanged, this, [this] { newPasswordChanged(); });
    }
    lblUusParool1->setBuddy(edUusParool1);
    lblUusParool2->setBuddy(edUusParool2);
    btSalvestaUusParool = webButton(panUusParool, "btSalvestaUusParool", QStringLiteral("Salvesta"),
        QStringLiteral("Salvesta uus parool"));
    btCancelUusParool = webButton(panUusParool, "btCancelUusParool", QStringLiteral("Loobu"),
        QStringLiteral("Loobu parooli muutmisest"));
    lowerGrid->addWidget(lblUusParool1, 0, 0);
    lowerGrid->addWidget(edUusParool1, 0, 1);
    lowerGrid->addWidget(btSalvestaUusParool, 0, 2);
    lowerGrid->addWidget(lblUusParool2, 1, 0);
    lowerGrid->addWidget(edUusParool2, 1, 1);
    lowerGrid->addWidget(btCancelUusParool, 1, 2);
    layout->addWidget(panUusParool);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btClose = webButton(this, "btClose", QStringLiteral("Sulge"), QString());
    bottom->addWidget(btClose);
    layout->addLayout(bottom);

    // Each of these clicks runs inside registers::Guarded, so a new button that touches the record
    // belongs in this table. btClose only ends the dialog and is connected on its own.
    const std::pair<QPushButton *, void (TdlgPartWebUidPw::*)()> handlers[] = {
        { btGenereeriWebUid, &TdlgPartWebUidPw::btGenereeriWebUidClick },
        { btDelWebUid, &TdlgPartWebUidPw::btDelWebUidClick },
        { btKustutaParool, &TdlgPartWebUidPw::btKustutaParoolClick },
        { btMuudaParooli, &TdlgPartWebUidPw::btMuudaParooliClick },
        { btSalvestaUusParool, &TdlgPartWebUidPw::btSalvestaUusParoolClick },
        { btCancelUusParool, &TdlgPartWebUidPw::btCancelUusParoolClick },
    };
    for (const auto &[button, handler] : handlers)
        connect(button, &QPushButton::clicked, this,
            [this, handler] { registers::Guarded([this, handler] { (this->*handler)(); }); });
    connect(btClose, &QPushButton::clicked, this, [this] { done(CloseResult); });

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    // Set after OwnerLevelLoaded, so that the caption with the number in it is the one that stays.
    // With a minimum of 8 it would read "Uus parool (vähemalt 8 sümbolit)".
    lblUusParool1->setText(_(QStringLiteral("Uus parool")) + _(QStringLiteral(" (vähemalt "))
        + QString::number(MinPasswordLength) + _(QStringLiteral(" sümbolit)")));
    SetPasswordMode(false);
}

TdlgPartWebUidPw::~TdlgPartWebUidPw() = default;

// Only a partner that is not a private person and has no user id is turned away. One that already
// has an id still gets the dialog, so the account can be changed or removed.
void TdlgPartWebUidPw::Execute(QWidget *owner, db::DataSet &partner, bool privatePerson)
{
    if (partner.FieldByName(QStringLiteral("WEB_UID"))->AsString().isEmpty() && !privatePerson) {
        ui::ShowMessage(_(QStringLiteral("Veebilehe kasutajakonto saab olla ainult eraisikul")));
        return;
    }
    TdlgPartWebUidPw dialog(owner, &partner);
    ui::execModal(&dialog);
}

// Whenever the dialog is shown it begins outside password mode, with both entry fields empty.
void TdlgPartWebUidPw::showEvent(QShowEvent *event)
{
    SetPasswordMode(false);
    QDialog::showEvent(event);
}

// Esc and the window's close button arrive here, so they give the same result as btClose.
void TdlgPartWebUidPw::reject()
{
    done(CloseResult);
}

// The two groups of widgets are enabled in opposition: while a new password is typed, the id and
// the old password can't be generated or deleted. Enabling comes before setFocus, since a disabled
// widget can't take the focus.
void TdlgPartWebUidPw::SetPasswordMode(bool changing)
{
    m_changing = changing;
    for (QWidget *w : std::initializer_list<QWidget *> { lblWEB_UID, btGenereeriWebUid, btDelWebUid,
             lblWEB_PW, dbedWEB_PW, btMuudaParooli, btKustutaParool })
        w->setEnabled(!changing);
    for (QWidget *w : std::initializer_list<QWidget *> {
             lblUusParool1, lblUusParool2, edUusParool1, edUusParool2, btCancelUusParool })
        w->setEnabled(changing);
    edUusParool1->clear();
    edUusParool2->clear();
    // Needed besides the clear() calls: a field that is already empty sends no textChanged, so
    // newPasswordChanged would not run.
    btSalvestaUusParool->setEnabled(false);
    (changing ? static_cast<QWidget *>(edUusParool1) : dbedWEB_UID)->setFocus();
}

// Only asks that both fields have text; length, equality and content are checked on saving.
void TdlgPartWebUidPw::newPasswordChanged()
{
    btSalvestaUusParool->setEnabled(!edUusParool1->text().isEmpty() && !edUusParool2->text().isEmpty());
}

// Edit is called only from Browse, so a record already being edited or inserted is carried on
// with. An empty value makes the field null instead of storing an empty string.
void TdlgPartWebUidPw::setField(const char *name, const QString &value)
{
    if (dsPartner->State() == db::DataSetState::Browse) dsPartner->Edit();
    db::Field *field = dsPartner->FieldByName(QLatin1String(name));
    if (value.isEmpty())
        field->Clear();
    else
        field->setAsString(value);
}

void TdlgPartWebUidPw::btGenereeriWebUidClick()
{
    registers::PartnerMasterData().Partners->MakePartnerWebUser(*dsPartner);
}

// The password goes with the id, as its stored value was computed from that id. It is cleared even
// when the id was already empty.
void TdlgPartWebUidPw::btDelWebUidClick()
{
    if (!dsPartner->FieldByName(QStringLiteral("WEB_UID"))->AsString().isEmpty())
        setField("WEB_UID", QString());
    btKustutaParoolClick();
}

void TdlgPartWebUidPw::btKustutaParoolClick()
{
    // The check keeps a record without a password from being put into edit state for nothing.
    if (!dsPartner->FieldByName(QStringLiteral("WEB_PW"))->AsString().isEmpty())
        setField("WEB_PW", QString());
}

void TdlgPartWebUidPw::btMuudaParooliClick()
{
    if (dsPartner->FieldByName(QStringLiteral("WEB_UID"))->AsString().isEmpty()) {
        ui::messageBox(ui::mtInformation, _(QStringLiteral("Teade")),
            _(QStringLiteral("Määra kõigepealt kasutajatunnus")));
        return;
    }
    SetPasswordMode(true);
}

// The checks run in the order length, repetition, content, and the first that fails shows its
// message and returns. Password mode then stays on with the typed text in place for correction.
void TdlgPartWebUidPw::btSalvestaUusParoolClick()
{
    const QString password = edUusParool1->text();
    if (!password.isEmpty() && password.size() < MinPasswordLength) {
        ui::ShowError(_(QStringLiteral("Parooli minimaalne pikkus on ")) + QString::number(MinPasswordLength)
            + _(QStringLiteral(" sümbolit")));
        return;
    }
    if (edUusParool2->text() != password) {
        ui::ShowError(_(QStringLiteral("Parool ja kordusparool erinevad")));
        return;
    }
    if (LettersAndDigits) {
        // Each character counts either as an ASCII digit or as other, and both kinds must occur:
        // "12345678" leaves other false and is refused, "abcd1234" sets both.
        bool digit = false, other = false;
        for (const QChar c : password)
            (IsAsciiDigit(c) ? digit : other) = true;
        if (!digit || !other) {
            ui::ShowError(_(QStringLiteral("Parool peab sisaldama nii tähti kui ka numbreid")));
            return;
        }
    }
    // This is still the id that btMuudaParooliClick found, because the id buttons are disabled in
    // password mode.
    const QString userId = dsPartner->FieldByName(QStringLiteral("WEB_UID"))->AsString();
    setField("WEB_PW", TPartnersModule::MakeWebPasswordHash(userId, password));
    SetPasswordMode(false);
}

void TdlgPartWebUidPw::btCancelUusParoolClick()
{
    SetPasswordMode(false);
}
