#pragma once

#include "payroll/paydata/alustasud.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

class TdmTooPalkFirma;
namespace db
{
class Transaction;
}

// One end of employment as the bookkeeper names it and the settlement
// fills in: the person, the last day, the termination basis and the pay
// date; then the vacation days left to compensate, the days behind the
// vacation day pay and the currency of the compensation.
struct TTooLepLopetamParams {
    QDate lopetamKuup;
    int isik = 0;
    QString isikNimi;
    bool isikMuudetav = true;
    QString lopetamKood;
    QString lopetamNimi;
    bool alusMuudetav = true;
    int kompPaevi = 0; // negative when more vacation was used than earned
    int puhkAlusPaevi = 0;
    QString valuuta;
    QDate maksekuup;
};

// The compensation of one base pay kind that counts into vacation pay.
struct TPuhkuseKompRida {
    QString tasuliik; // the kind the compensation is paid in
    QString alusTasuliik;
    double summa = 0;
};

// One row per base pay kind counting into vacation pay: its vacation-base
// pay times the days over the base days, each rounded to the cent; 0 when
// there are no base days (the amounts are then the bookkeeper's).
QVector<TPuhkuseKompRida> PuhkuseKompRead(const PTAlusTasud &alus, int kompPaevi, int alusPaevi);

// The final settlement of one employment: the person's main pay card of
// the end date's period computed up to that day with the compensation of
// the untaken vacation, the compensated days taken off the earned vacation
// and, when the bookkeeper agrees, the end date and basis on the employee
// card. All of it is written in the card's transaction and committed once
// with the card, so that a failure anywhere leaves the books as they were.
// A settlement run again for the same employment replaces what the earlier
// run wrote (its compensation rows and its correction) instead of adding
// to it, so the days are computed as if it had never run.
class TLopparve
{
public:
    explicit TLopparve(TdmTooPalkFirma &firma);

    // The vacation balance is computed here, as of the end date, which
    // fills the record's days and currency. Every refusal and error is
    // shown; the head id of the saved card, or 0.
    int KoostaLopparve(TTooLepLopetamParams &p);

    // Shows the card (a window of it is refreshed); may stay empty.
    std::function<void(int headId)> AvaKaart;
    // Runs after the rows and the correction are written and before the
    // commit; a throw there takes the whole settlement back.
    std::function<void()> EnneSalvestamist;

    // The end date and basis on that version of the employee card, in the
    // given transaction; the caller commits.
    static bool MargiToosuhteLopp(
        db::Transaction &t, int isik, int versioon, const QString &kood, const QDate &lopp);

private:
    TdmTooPalkFirma &m_firma;
};
