#pragma once

// Estonian domestic account numbers (BBAN: 7-3-1 check digit, bank-code
// table) and IBANs (ISO 7064 mod 97-10): the one set of rules that the bank
// registers, the account checks before a row is saved and the payment files
// all follow. Pure functions of their text, callable from any thread.

#include <QString>

// A domestic account number: at most 28 characters, digits and blanks only,
// 4 to 14 digits and a right 7-3-1 check digit; with checkBankCode its first
// two digits must be a known bank whose numbers have that many digits.
bool IsValidBban(const QString &text, bool checkBankCode);
// The 20-character "EE" IBAN of a domestic number (bank code 11 written as
// 22, 93 as 00); empty when the number is not valid with its bank code.
QString BbanToIban(const QString &text);
// The domestic number inside a valid "EE" IBAN (blanks allowed), leading
// zeros dropped; empty for any other text.
QString IbanToBban(const QString &text);
// At most 60 characters; blanks ignored, otherwise A to Z and digits only,
// two leading letters, mod-97 remainder 1; an "EE" IBAN has 20 characters.
bool IsValidIban(const QString &text);
