#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

class TdmTooPalkFirma;
struct TIsikPuhkuseleParams;
namespace db
{
class Transaction;
}

// The vacation pay of one send-on-vacation run, written onto an additional
// pay card of the period the vacation starts in, together with the actual
// vacation that the card pays.

// The amounts of the vacation-pay rows: each base kind's share of the
// vacation base (alusSummad) times the days paid over the base days, in
// cents. The rows are made to add up to the vacation pay shown to the user
// (kokku): what the cents of the separate rows leave over goes to the
// largest row. All rows are 0 when there are no base days.
QVector<double> PuhkusetasuSummad(
    const QVector<double> &alusSummad, int puhkusePaevi, int alusPaevi, double kokku);

// Whether the person's pay of the window is all confirmed: unconfirmed
// cards whose vacation-base rows come to something other than 0 would
// change the average once confirmed. With a text it receives the list of
// those cards and the answer is false; without one the user is asked
// whether to go on (true on yes). True when there are none.
bool KontrolliKinnitamataAlused(TdmTooPalkFirma &palk, int isik, db::Transaction &transaction,
    const QDate &alates, const QDate &kuni, QString *tekst = nullptr);

// The months of the window that the person worked but that no main pay
// card of theirs covers (an additional card pays a vacation or a benefit,
// not the month): the average counts their days and none of their pay, so
// that a month not yet computed (the month before, early in the next one)
// takes about a sixth off the day pay. Months before the opening balance
// (or the employment) and after the employment's end are left out. Empty
// when there are none; else a text naming them, for the user to decide.
QString PuuduvadAlusKaardid(int isik, db::Transaction &transaction, const QDate &alates, const QDate &kuni);

// Writes the vacation of the record: for a paid kind a new additional pay
// card of the period holding PerAlgus, one row per base kind of the
// vacation base as the last average-pay computation with its pay kinds
// loaded left them in palk.tamPTAlusTasud, and the actual vacation with its
// contract suspension. The card and the vacation are one unit of work: a
// failure of either leaves neither. A refusal (an overlapping suspension,
// a base kind without its vacation-pay kind, no pay period or a confirmed
// one) is shown and nothing is written. An unpaid kind writes the vacation
// alone, through the given transaction. True when the vacation was
// written; PalgaAkNr then holds the card's number (0 without a card).
bool LisaPuhkusetasu(TdmTooPalkFirma &palk, TIsikPuhkuseleParams &params, db::Transaction &transaction);

// Opens the card just written in its window (given its head); the main
// window sets it. None: the card is only written.
extern std::function<void(int palgaAkHeadId)> AvaPuhkusetasuKaart;
