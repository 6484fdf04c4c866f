#pragma once

// Account numbers and the values of XML bank files: Estonian domestic
// account numbers (7-3-1 check digit, bank-code table), IBANs (ISO 7064
// mod 97-10), ISO 8601 dates and decimal numbers with a point. Pure
// functions, free of windows and of the database, so that the payroll
// program and the XML writers of other subsystems can link them alone.

#include "platform/rtl/datetime.h"

#include <QString>

namespace payments
{

// "yyyy-mm-dd..." read by position (a time part after the tenth character
// is ignored); an empty text gives 0. A part that is no number or a day
// that does not exist raises EConvertError.
rtl::TDateTime IsoDateToDate(const QString &text);
// "yyyy-mm-dd"; empty for the zero date.
QString DateToIsoStr(rtl::TDateTime value);
// "yyyy-mm-ddThh:nn:ss" without fraction or zone; empty for the zero date.
QString DateTimeToIsoStr(rtl::TDateTime value);

// A point is the decimal point and commas are dropped wherever they stand;
// an empty text gives 0, any other text that is no number raises
// EConvertError. The user's decimal separator plays no part.
double XmlStrToFloat(const QString &text);
// "###0" with decimals places after a point, fixed ("0") or optional ("#"),
// halves rounded away from zero; always a point, whatever the locale.
QString FloatToXmlStr(double value, int decimals, bool fixedDecimals);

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

// The display name of a direct-debit contract's bank (1 to 6), else empty.
QString OtseKorrPankName(int code);

} // namespace payments
