#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDBEdit;
class TmunLanguage;
namespace db
{
class DataSet;
}

// The web site account of a partner who is a private person: the user id
// that the database makes and the password, stored only as its hash, in the
// partner record of the window that opens the dialog. The dialog never posts
// the record; the partner window saves it.
class TdlgPartWebUidPw : public QDialog
{
    Q_OBJECT

public:
    // The modal result of "Sulge".
    static constexpr int CloseResult = 11;

    TdlgPartWebUidPw(QWidget *owner, db::DataSet *partner);
    ~TdlgPartWebUidPw() override;

    // Shows the dialog for the partner record and frees it. A partner
    // without a user id yet who is not marked a private person on the card
    // is refused with "Veebilehe kasutajakonto saab olla ainult eraisikul".
    static void Execute(QWidget *owner, db::DataSet &partner, bool privatePerson);

    int MinPasswordLength = 6;
    bool LettersAndDigits = true;

    db::DataSet *dsPartner = nullptr;
    QWidget *panUusParool = nullptr;
    QLabel *lblWEB_UID = nullptr;
    TDBEdit *dbedWEB_UID = nullptr;
    QPushButton *btGenereeriWebUid = nullptr;
    QPushButton *btDelWebUid = nullptr;
    QLabel *lblWEB_PW = nullptr;
    TDBEdit *dbedWEB_PW = nullptr;
    QPushButton *btMuudaParooli = nullptr;
    QPushButton *btKustutaParool = nullptr;
    QLabel *lblUusParool1 = nullptr;
    QLabel *lblUusParool2 = nullptr;
    QLineEdit *edUusParool1 = nullptr;
    QLineEdit *edUusParool2 = nullptr;
    QPushButton *btSalvestaUusParool = nullptr;
    QPushButton *btCancelUusParool = nullptr;
    QPushButton *btClose = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // Normal mode or the mode of typing a new password.
    void SetPasswordMode(bool changing);
    bool ChangingPassword() const { return m_changing; }

    void btGenereeriWebUidClick();
    void btDelWebUidClick();
    void btKustutaParoolClick();
    void btMuudaParooliClick();
    void btSalvestaUusParoolClick();
    void btCancelUusParoolClick();

    // Esc presses "Sulge".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void newPasswordChanged();
    void setField(const char *name, const QString &value);

    bool m_changing = false;
};
