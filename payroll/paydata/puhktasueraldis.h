#pragma once

#include "payroll/paydata/palkkonstandid.h"

#include <QList>

class TdmTooPalkFirma;
struct TPalgaPerArvutParams;
namespace db
{
class Transaction;
}

// The vacation-pay reserve of a pay period (PUHK_TASU_ERALD and its rows,
// 150_vacationaccruals.sql): per employee of the period, the value of the
// vacation days earned and not taken at the period's end by the base pay
// kinds of the average pay, and beside it the vacation pay and
// compensation paid on confirmed pay orders and accounted on confirmed pay
// cards of the period, all in the base currency of the period's end.

// The computation without a word to the user: every employee of the
// period within the selection is written in its own savepoint, so a person
// whose average pay, exchange rate or pay kind is missing is named in vead
// with the reason and loses nothing, while the others go on. The caller's
// checks of unconfirmed cards and orders come first (see the member
// TdmTooPalkFirma::ArvutaPuhkusetasuEraldised). Nothing is committed.
// Returns the number of persons written.
int ArvutaPuhkusetasuEraldisedVaikselt(TdmTooPalkFirma &palk, const TPalgaPerArvutParams &params,
    db::Transaction &transaction, QList<TIsikuViga> &vead);

// Why the accruals of the period cannot be computed yet, when unconfirmed
// cards with rows or unconfirmed orders paid in the period stand in the
// way; empty when nothing does. *ainultTuhjad is set when the only
// unconfirmed cards are empty ones, which the user may pass by.
QString PuhkusetasuEraldisteTakistus(
    TdmTooPalkFirma &palk, const TPalgaPerArvutParams &params, bool *ainultTuhjad);
