#pragma once

#include <QDate>
#include <QString>

class QWidget;
class TdmTooPalkFirma;

// The two person reports of the payroll program's "Aruanded" menu. Each
// chooses a person from the card list, asks the date to compute at (the
// date last used by the same report is offered, today at first) and runs
// the vacation and average-pay engine at it. A text that is no date is
// refused with the conversion error and the remembered date stays.

// "Isiku puhkuse seis": the balance and the average day pays in one box.
void IsikuPuhkuseSeis(QWidget *owner, int readOnly);
// "Keskmise töötasu aruanne": the months of the base and the averages, in
// two lists one after the other.
void KeskmiseTooTasuAruanne(QWidget *owner, int readOnly);

// The two lists of the average-pay report for what the engine left in the
// payroll module, shown modally.
void NaitaKeskmiseTasuLoetelud(
    QWidget *owner, TdmTooPalkFirma &palk, const QString &nimi, const QDate &kuupaev);

// The remembered dates of the two reports (invalid: none yet).
QDate PuhkuseSeisuKuupaev();
QDate KeskmiseAruandeKuupaev();
