#pragma once

#include "common/dbcore/maindata.h"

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
// it or no precision. Unlike TRatesModule::ReadRoundingPrecision it neither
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

// Exchange rates, rounding precision, holidays and working hours, exchange-difference accounts. The
// main data module owns it (dmMainData->Rates) and keeps it as long as it lives; every dataset here
// works on the owner's connections.
class TRatesModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TRatesModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Every rate operation starts and ends its unit of work in this
    // transaction of the common database (read committed, record versions,
    // wait).
    db::Transaction trKurss { &dm->dbMainData };
    db::SqlStatement sqlGetValKurss { &trKurss };
    db::SqlStatement sqlKeriKuupaev { &trKurss };
    db::SqlStatement sqlSaveDailyRate { &trKurss };
    db::SqlStatement sqlYmardusTapsus { &trKurss };
    db::StoredProc spKorssOk { &dm->dbMainData, &trKurss };

    // The value of one unit of the first currency in the second on the day
    // (a null date is today); an empty currency is the base currency of the
    // day. EUR and EEK use the fixed rates. A currency the database does not
    // hold raises "Tundmatu valuuta '<code>'"; so does a second currency
    // that has no rate on the day, which would otherwise be divided by.
    double GetCrossRate(
        const QString &companyCode, const QString &first, const QDate &date, const QString &second);
    // The day whose rate applies to the currency on the day.
    QDate GetRateDate(const QString &currency, const QDate &date);
    void SaveDailyRate(const QString &currency, const QDate &date, double rate, int units);
    // ON_OK of KORSS_OK: 1 when the typed rate is plausible.
    int CheckDailyRate(const QString &currency, const QDate &date, double rate);
    // YMARDUSTAPSUS of the currency in the common database, the code as
    // passed. An empty code warns and answers 0.01; an unknown currency
    // raises "Tundmatu valuuta '<code>'" instead of answering a step that
    // would round to whole units or divide by zero.
    double ReadRoundingPrecision(const QString &currency);
    // 1 for exactly "EEK", 0.01 for any other.
    double GetReportRoundingStep(const QString &currency) const;

    // Holidays of the company's regulation country, one day at a time.
    db::SqlStatement sqlKuupOnPyha { &dm->trYldParams };
    // True when the day is a holiday; then the hours by which the working
    // day before it is shorter go to shorteningHours when given.
    bool IsHoliday(const QDate &date, double *shorteningHours = nullptr);
    // Working hours from first to last, both included.
    double CountWorkHours(const QDate &first, const QDate &last);

    // Exchange-difference accounts of a chart (KONTO_KORR): the rows and the
    // income and expense accounts most used first. Details of the chart-kind
    // list through :KPLAAN_ID; the chart register makes them its details.
    db::Query quKorrKontodMain { &dm->dbMainData, &dm->trDefault };
    db::Query quKorrKontodTulu { &dm->dbMainData, &dm->trDefault };
    db::Query quKorrKontodKulu { &dm->dbMainData, &dm->trDefault };
    void quKorrKontodMainAfterInsert(db::DataSet &dataSet);
    void quKorrKontodMainBeforePost(db::DataSet &dataSet);
    // The first row's trimmed account of the open list; empty otherwise.
    QString ReadCorrIncomeAccount() const;
    QString ReadCorrExpenseAccount() const;
};
