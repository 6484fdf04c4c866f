#pragma once

#include <QDate>
#include <QString>

class QWidget;
class TdmTooGraafikud;

// A person's working time of a date range in hours, as the payroll program
// reports it: computed from the schedule rows and working times of the
// range's days, the range serving as the pay period and as the employment;
// the overtime carried in from the totals of the pay periods that ended
// before the range, less what was paid, cancelled or given as time off; and
// the norm of the person's schedule descriptions over the range.
struct TIsikuTooaeg {
    double norm = 0;
    bool kirjeldusteNormOk = false; // some description covers the range
    double kirjeldusteNorm = 0;
    double graafik = 0;
    double tegelik = 0;
    double algsaldo = 0;
    double yle = 0;
    double pyhad = 0;
    double puhkep = 0;
    double oo = 0;
    double ohtu = 0;
    double paev = 0;
};

// A range without both ends or with its end before its start holds
// nothing. Database errors reach the caller.
TIsikuTooaeg LoeIsikuTooaeg(TdmTooGraafikud &tg, int isik, const QDate &algus, const QDate &lopp);

// The report's text, one line per figure, lines ending in CR LF.
QString IsikuTooaegTekst(
    int isik, const QString &nimi, const QDate &algus, const QDate &lopp, const TIsikuTooaeg &aeg);

// Hours with at most two decimals, no trailing zeros, the system's decimal
// separator.
QString TunnidTekst(double tunnid);

// "Isiku tööaeg kokku": the date range (the last one confirmed in this run
// of the program is offered), then the person from the card list, then the
// text in a message box. Cancelling either choice ends it quietly.
void IsikuTooaegKokku(QWidget *owner);
