#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;
class TEditBtn;

// "Uus palgaperiood": the start and end of a new pay period, typed or picked
// from the calendar. OK closes it only on two dates with the start not
// after the end; every refusal says why and keeps the dialog open.
class TdlgUusPalgaPeriood : public QDialog
{
    Q_OBJECT
public:
    // A null date shows as an empty edit.
    TdlgUusPalgaPeriood(QWidget *owner, const QDate &start, const QDate &end);

    // The two dates read at OK.
    QDate Start() const { return m_start; }
    QDate End() const { return m_end; }

    QLabel *lblPPerAlgus;
    QLabel *lblPPerLopp;
    TEditBtn *edPPerAlgus;
    TEditBtn *edPPerLopp;
    QPushButton *btOk;
    QPushButton *btCancel;

    // The checks of OK, in their order; true when the dialog may close.
    bool CheckInput();

private:
    void btOkClick();

    QDate m_start;
    QDate m_end;
};

// Shows the dialog with the proposal; true on OK with the dates in start
// and end.
bool AskNewPayPeriod(QWidget *owner, QDate &start, QDate &end);
