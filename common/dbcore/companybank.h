#pragma once

// Account-number rules of the company's own bank accounts: national
// (BBAN) and international (IBAN) numbers of the home country.

#include <QString>

class TdmMainData;
namespace db
{
class DataSet;
}

namespace companybank
{

// The account-number rules of accountnumbers.h, seen from a row whose bank
// has a country: only numbers of "EE" are domestic numbers, so another
// country's number passes the check and converts to no IBAN.
bool IsValidIban(const QString &iban);
bool IsValidBban(const QString &bban, const QString &countryCode, bool bankCodeTest);
QString BbanToIban(const QString &bban, const QString &countryCode);

// The number rules every bank-account row shares before it is saved (fields
// PKONTO_NR, IBAN, PKONTO_NR_IMP, IBAN_IMP, PANK_ID and the bank's
// RIIGI_KOOD), in two steps that the rules of the row's own table go between.
// A national number or an IBAN is required; the import forms (no blanks)
// follow the numbers.
void CompleteImportForms(db::DataSet &row);
// A given IBAN must be valid; for a bank of the home country a national
// number must be valid too, and a valid one gives the IBAN (and its import
// form) when there is none. The bank's country is read when the row has not
// joined it yet. homeCountryText names the home country in the error.
void CheckAccountNumbers(db::DataSet &row, TdmMainData &dm, const QString &homeCountryText);

// The bank of the register (PANGAD.PANK_ID) that an IBAN names: an IBAN of
// the home country by the bank code that its national number starts with,
// another country's by its bank identifier, which starts the bank's BIC
// before the country. 0 when the IBAN names no bank of the register, or
// several.
int BankOfIban(const QString &iban, TdmMainData &dm);

} // namespace companybank
