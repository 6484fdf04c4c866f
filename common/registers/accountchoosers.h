#pragma once

#include <QString>

namespace db
{
class Transaction;
}

// The choice lists of the chart's attributes and of sub-accounts, opened
// modally in choice mode over the caller's transaction. readOnly is the
// caller's read-only level (the main window's for the finder, the opening
// list's for an edit form); a read-only list can still choose.
namespace registers
{

// An account kind (K_TYYP) or class (K_KLASS); the current code fills the
// list's code search. Empty when cancelled.
QString ChooseKontoLiik(const QString &current, db::Transaction *transaction, int readOnly = 0);
QString ChooseKontoKlass(const QString &current, db::Transaction *transaction, int readOnly = 0);

// A sub-account group; a current group of 0 or more fills the list's ID
// search. The chosen AKG_ID with its name, or -1 when cancelled.
int ChooseAKGrupp(int current, db::Transaction *transaction, QString *name = nullptr, int readOnly = 0);

// A sub-account of the account for the typed text: in a company that keeps
// persons on its sub-accounts, or when partner matching is asked for, the
// partner groups 1 to 3 resolve through the partner; every other account
// opens the sub-account list searched by the text (digits: the number, else
// the name). The chosen number as text, empty when cancelled; name receives
// the chosen name.
QString ChooseAllkonto(const QString &text, db::Transaction *transaction, const QString &account,
    bool showAccount, QString *name, const QString &proposedName, bool partnerMatching, int readOnly = 0);

} // namespace registers
