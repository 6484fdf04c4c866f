#pragma once

// Exchange rates, working hours and presentation-currency SQL of the main
// data module: the free functions and constants that go with the module's
// rate, holiday and cache operations (rates.cpp, rates_caches.cpp).

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

struct TRiikInfo;
class TdmMainData;

namespace rates
{

// The kroon to euro rate fixed by law, and the one that the central bank
// used from 15 May 2000 up to (not including) 3 May 2004.
inline constexpr double EekPerEur = 15.6466;
inline constexpr double EekPerEurOld = 15.64664;
inline constexpr double EurPerEek = 0.06391164853706237;
inline constexpr double EurPerEekOld = 0.06391148514952731;
// Carries a kroon-based rate into the euro period.
inline constexpr double KroonRateToEuro = 0.063911648537062367445;

// The message for a currency the database does not hold.
QString UnknownCurrencyText(const QString &code);

// YMARDUSTAPSUS of the common currency table for the currency exactly as
// passed, in the module's rate transaction; 0 when the table has no row for
// it or no precision. Unlike TdmMainData::ReadRoundingPrecision it neither
// warns nor raises for a missing precision; database errors reach the caller.
double StoredRoundingPrecision(TdmMainData &dm, const QString &currency);

// Working hours of an ordinary working day.
inline constexpr double WorkHoursPerDay = 8;

// 1 January 2011: the books are kept in euros from this day on.
QDate EuroChangeoverDate();
// True from 15 May 2000 up to, not including, 3 May 2004.
bool InOldKroonRatePeriod(const QDate &date);

// The lookup of a country row by code that the reference cache asks; the
// finder's country lookup takes it over when it exists. True when found.
using CountryLookup = std::function<bool(const QString &code, TRiikInfo &info)>;
// Installs a lookup and hands back the previous one; an empty one restores
// the module's own reader of RIIGID.
CountryLookup SetCountryLookup(CountryLookup lookup);

} // namespace rates

// Saturday or Sunday.
bool IsWeekend(const QDate &date);

// The holidays of the open company's regulation country from first to last,
// appended to the list; how many were appended. Through the global main
// data module; 0 when there is none.
int GetHolidaysInPeriod(QList<QDate> &dates, const QDate &first, const QDate &last);

// SQL amount expressions for report SELECT lists. The arguments are SQL
// fragments the caller has quoted where they are literals.
// "SUM(ESITUS_SUMD(date, currency, presentationCurrency, amount))", inside
// "ROUNDCENT(...)" when roundToCents.
QString BuildPresentationSumSql(const QString &date, const QString &currency,
    const QString &presentationCurrency, const QString &amount, bool roundToCents);
// The balance debit minus credit in the presentation currency, 0 for an
// empty side, rounded to cents.
QString BuildBalanceDiffSql(const QString &date, const QString &currency, const QString &presentationCurrency,
    const QString &debitAmount, const QString &creditAmount);
// "ROUNDCENT(expression)".
QString RoundCentSql(const QString &expression);
