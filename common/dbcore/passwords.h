#pragma once

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Kasutaja parooli muutmine": the current password and the new one twice,
// checked against the installation's rules. On OK it hands both passwords to
// the caller, which changes them on the servers
// (TdmMainData::ChangePasswordOnAllServers). The dialog frees itself when it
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

// A second connection to a company database, as the signed-in user, for the
// password change: one per server, each Connect closing the previous one.
// The work on the connection goes through virtual members so that the walk
// over the servers can be tried without servers.
class TdmSyncFirBaas : public QObject
{
    Q_OBJECT
public:
    explicit TdmSyncFirBaas(QObject *owner = nullptr);
    ~TdmSyncFirBaas() override;

    db::Database dbSync;
    db::Transaction trSync; // read committed, record versions, no wait

    // Connects dbSync to the database file in the data folder of the main
    // server (the company code is not used) and starts trSync. A refused
    // connection raises its db::DbError.
    virtual void Connect(const QString &companyCode, const QString &fileName, const QString &userName,
        const QString &password, const QString &role, const QString &charset);
    // End trSync when it is active.
    virtual void Commit(bool retaining);
    virtual void Rollback(bool retaining);
    virtual bool Connected() const;
    // Sets a new password for the user of the connection, in trSync; the
    // caller commits.
    virtual void ChangeOwnPassword(const QString &newPassword);

    // MainServer, ":" when it is set, and the connect name of the file in
    // DataDir, all of the main data module.
    static QString DatabaseNameFor(const QString &fileName);
};

// "alter user <name> password <password>" with the name as a quoted
// identifier and the password as a string literal, so that neither can end
// its own part of the statement.
QString AlterUserPasswordSql(const QString &userName, const QString &password);

// Makes the sync module of a password change: a TdmSyncFirBaas unless a
// maker was set. Setting one hands back the previous (empty: the default).
using TSyncFirBaasMaker = std::function<std::unique_ptr<TdmSyncFirBaas>()>;
TSyncFirBaasMaker SetSyncFirBaasMaker(TSyncFirBaasMaker maker);
std::unique_ptr<TdmSyncFirBaas> MakeSyncFirBaas();
