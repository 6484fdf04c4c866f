#pragma once

#include <QString>

// Posting rules for bank-statement lines name the bank operations they apply
// to by a mask. A mask is either a plain code ("_" after the first character,
// compared whole with the line's own code), or up to four "/"-separated parts
// for the domain, family, sub-family and direction ("D" or "C") of the
// structured bank transaction code, or empty (every line). In a structured
// mask blanks are ignored, an empty part or "*" matches anything, and "!"
// matches only when the caller asks for it.

const QString &CatchAllPrefix(); // "!/!/!"
const QString &DebitDirection(); // "D"
const QString &CreditDirection(); // "C"
const QString &DebitCatchAllMask(); // "!/!/!/D": every debit line
const QString &CreditCatchAllMask(); // "!/!/!/C": every credit line

// True when "_" occurs after the first character.
bool IsPlainOperationCode(const QString &mask);

// True for a mask that begins with "!/!/!"; the outputs then tell whether it
// is exactly the debit or the credit catch-all (both false otherwise). Other
// masks leave the outputs as they were.
bool ParseCatchAllMask(const QString &mask, bool &isDebitCatchAll, bool &isCreditCatchAll);

// True when the mask applies to a line with this own code and these parts of
// the structured code. bang lets a "!" part match.
bool OperationMaskMatches(const QString &mask, const QString &lineCode, const QString &domain,
    const QString &family, const QString &subFamily, const QString &direction, bool bang);
