#pragma once

// Account-number rules of the company's own bank accounts: national
// (BBAN) and international (IBAN) numbers of the home country.

#include <QString>

namespace companybank
{

// The IBAN without blanks passes the length of its country (where known)
// and the mod-97 check.
bool IsValidIban(const QString &iban);
// A national account number of the country: for "EE" digits only (blanks
// allowed), at most 14, the last one the 7-3-1 check digit of the others.
// With the bank-code test the number must also start with the code of a
// known bank. Numbers of other countries are not checked (true).
bool IsValidBban(const QString &bban, const QString &countryCode, bool bankCodeTest);
// The IBAN of a valid Estonian national number (no blanks); empty when the
// number does not convert.
QString BbanToIban(const QString &bban, const QString &countryCode);

} // namespace companybank
