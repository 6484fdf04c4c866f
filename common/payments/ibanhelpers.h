#pragma once

// Account numbers and the values of XML bank files: Estonian domestic
// account numbers and IBANs (common/dbcore/accountnumbers.h), ISO 8601
// dates and decimal numbers with a point. Pure functions, free of windows
// and of the database, so that the payroll program and the XML writers of
// other subsystems can link them alone.

#include "common/dbcore/accountnumbers.h"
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

// The account-number rules are the registers' own, under the names the
// payment code has always used.
using ::BbanToIban;
using ::IbanToBban;
using ::IsValidBban;
using ::IsValidIban;

// The display name of a direct-debit contract's bank (1 to 6), else empty.
QString OtseKorrPankName(int code);

} // namespace payments
