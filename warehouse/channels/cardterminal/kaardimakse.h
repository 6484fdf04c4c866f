#pragma once

// The card-payment dialog: the progress of a card payment, a cancellation
// or an ID-card reading, with the two buttons the user has while the
// terminal is not busy. The client fills it and sets its modal result as
// the terminal answers; at most one exists at a time.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace cardterminal
{

class TfdlgKaardiMakse : public QDialog
{
    Q_OBJECT
public:
    explicit TfdlgKaardiMakse(QWidget *owner = nullptr);
    ~TfdlgKaardiMakse() override;

    // The program-wide reference: the dialog while one exists and has not
    // been let go. Obtain makes one when there is none.
    static TfdlgKaardiMakse *Current();
    static TfdlgKaardiMakse *Obtain();
    // Lets the dialog go without freeing it: answers that come later find
    // no dialog (a payment being reversed while its dialog closes).
    static void DropCurrent();

    QPlainTextEdit *memInfo;
    QPushButton *btCancelClose; // "Katkesta [Esc]"
    QPushButton *btRetry; // "Proovi uuesti [F11]"

    bool WaitingForCard = false;
    QString CardKindText;
    QString LastFourDigits;
    QString FinalMessage;
    bool ReadingIDCard = false;
    QString IDCode;
    QString HolderName;

    void AddLine(const QString &line);
    void EnableButtons(bool enabled);
    // Ends the modal loop with the result (mrOk, mrYes, mrRetry, mrCancel
    // of platform/ui); on a dialog not shown it is only kept.
    void SetModalResult(int result);

    // Shows the dialog modally and closes it by its rule: with OK and a
    // final message the memo becomes that message and the dialog is only
    // hidden, with Retry or Yes it is hidden, with anything else it is
    // freed and dialog set to null. Returns the modal result.
    static int Execute(TfdlgKaardiMakse *&dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool PreviewKey(QKeyEvent *event);
};

} // namespace cardterminal
