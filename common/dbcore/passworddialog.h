#pragma once

// The sign-in dialogs and the sign-in round of a program's start.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TdmMainData;

// The sign-in dialog base "Parool": user name, password and admin password.
// Enter in an edit goes on to the next visible edit and, from the last one,
// acts as OK; OK closes only when the trimmed name and password both hold
// text. Made without a parent (a window of its own on the task bar) while
// the main window does not exist yet or is hidden.
class TfPassword : public QDialog
{
    Q_OBJECT
public:
    explicit TfPassword(QWidget *mainWindow = nullptr);

    QLabel *lbNimi;
    QLineEdit *edNimi;
    QLabel *lbParool;
    QLineEdit *edPassword; // masked
    QLabel *lbAdminParool;
    QLineEdit *edAdminParool; // masked
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel

    void accept() override;

protected:
    // The window title: the form's own caption, ": " and the application title.
    void setFormCaption(const QString &caption);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The dialog the programs use: "Login", without the admin password.
class TfTolvarPasword : public TfPassword
{
    Q_OBJECT
public:
    explicit TfTolvarPasword(QWidget *mainWindow = nullptr);
};

// The sign-in round of a program's start: shows TfTolvarPasword up to
// `tries` times and signs in with the typed name and password. True once
// DoLogin answers 0; a failed try shows its text in a "Viga" box and the
// dialog again. Cancel, the last failed try or an answer that is no known
// result ("Tundmatu logi viga, süsteem peatatakse") gives false. Errors that
// DoLogin lets through reach the caller.
bool ExecuteSignIn(TdmMainData &dm, QWidget *mainWindow = nullptr, int tries = 10);
