#pragma once

#include <QString>

// Estonian domestic bank account numbers and IBANs.

// True for a domestic account number: digits and blanks only (blanks do not
// count), 4 to 14 digits, a right 7-3-1 check digit; with testBankCode the
// first two digits must also be a bank code that BbanToIban knows.
bool IsValidBban(const QString &text, bool testBankCode);
// "EE", the two mod-97 check digits, the bank code (the number's first two
// digits) and the number left-padded with zeros to 14 digits; empty when
// the text is not a domestic number of a known bank.
QString BbanToIban(const QString &text);
// True for an IBAN: at most 60 characters, A to Z and digits only, two
// leading letters, mod-97 check value 1, exactly 20 characters for "EE".
bool IsValidIban(const QString &text);
// The domestic number inside an "EE" IBAN (the digits after the bank code,
// leading zeros dropped); empty for any other IBAN.
QString IbanToBban(const QString &iban);
