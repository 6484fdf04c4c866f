#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Kasutaja parooli muutmine": the current password and the new one twice,
// checked against the installation's rules. On OK it hands both passwords to
// the caller, which changes them on the servers
// (TPasswordsModule::ChangePasswordOnAllServers). The dialog frees itself when it
// closes, so it is always made with new.
class TdlgChangePassw : public QDialog
{
    Q_OBJECT
public:
    // The two outputs are written only when OK closes the dialog; they must
    // outlive it.
    TdlgChangePassw(QWidget *owner, const QString &userName, QString *oldPassword, QString *newPassword,
        int minLength, bool needsLettersAndDigits);
    ~TdlgChangePassw() override;

    // Makes the dialog and shows it modally; true on OK, the two passwords
    // then filled in.
    static bool Execute(QWidget *owner, const QString &userName, int minLength, bool needsLettersAndDigits,
        QString &oldPassword, QString &newPassword);

    QWidget *Panel1 = nullptr;
    QLabel *lbVanaParool = nullptr;
    QLineEdit *edVanaParool = nullptr;
    QLabel *lbKasTunnus = nullptr;
    QLineEdit *edKasTunnus = nullptr;
    QPushButton *bCancel = nullptr;
    QWidget *panMuudaParooli = nullptr;
    QLabel *lbUusParool1 = nullptr;
    QLineEdit *edUusParool1 = nullptr;
    QLabel *lbUusParool2 = nullptr;
    QLineEdit *edUusParool2 = nullptr;
    QPushButton *bOK = nullptr;

    static constexpr int HelpContext = 44;

    // The form's handlers.
    void FormShow();
    void bOKClick();
    void bCancelClick();
    // Enter moves on through the edits; true when the key was taken.
    bool edVanaParoolKeyDown(int key);
    bool edUusParool1KeyDown(int key);
    bool edUusParool2KeyDown(int key);
    void FormResize();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_userName;
    QString *m_oldPassword;
    QString *m_newPassword;
    int m_minLength;
    bool m_needsLettersAndDigits;
};

// The dialog while it exists (FormDestroy clears it).
extern TdlgChangePassw *dlgChangePassw;
