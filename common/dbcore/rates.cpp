/*
 * Converts amounts between currencies, finds rounding steps, counts working hours and serves the
 * exchange-difference account lists, all with SQL on the owner's connections. Build sets the texts
 * and hooks that the other operations rely on, so it has to run before them. The rate operations
 * join trKurss, and those that open a cursor close it before they end their work there.
 * GetCrossRate answers equal currencies and the euro-kroon pair from constants and sends other
 * pairs through ReadUnitRate. CountWorkHours is built on IsHoliday, which works in trYldParams and
 * leaves that transaction open between days.
 */
#include "common/dbcore/rates.h"

#include "common/dbcore/maindata.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

namespace
{

// Codes are compared with these two exactly, so a code with blanks around it does not take the
// fixed-rate branches.
const QString EEK = QStringLiteral("EEK");
const QString EUR = QStringLiteral("EUR");

// A rate statement's cursor closes before its transaction ends: a caller's
// unit of work on trKurss goes on without it.
void closeRateStatement(db::SqlStatement &statement)
{
    // The check makes a second call harmless: the explicit close before a commit or rollback and
    // the scope guard can both run on one statement.
    if (statement.Open()) statement.Close();
}

// The statements are members that live as long as the module, so the first call pays for the
// preparation and later calls only bind new parameters.
void PrepareOnce(db::SqlStatement &statement)
{
    if (!statement.Prepared()) statement.Prepare();
}

} // namespace

// --- constants ------------------------------------------------------------------

QDate rates::EuroChangeoverDate()
{
    return QDate(2011, 1, 1);
}

bool rates::InOldKroonRatePeriod(const QDate &date)
{
    // The period is half open: 2 May 2004 still takes 15.64664 kroons to the euro, 3 May 2004
    // already takes 15.6466.
    return date >= QDate(2000, 5, 15) && date < QDate(2004, 5, 3);
}

// --- exchange rates --------------------------------------------------------------

namespace
{

// One unit of the currency in the base currency of the rate that
// GET_VAL_KURSS found; with carryIntoEuro a kroon rate asked for a day of the
// euro period becomes a euro rate. 0 (or what the table holds when it is not
// positive) when the currency has no rate yet.
double ReadUnitRate(TdmMainData &dm, const QString &companyCode, const QString &currency, const QDate &day,
    bool carryIntoEuro)
{
    db::SqlStatement &q = dm.Rates->sqlGetValKurss;
    db::TransactionScope work(dm.Rates->trKurss, db::TransactionScope::Join);
    // Declared after the transaction scope, so on an exception it is destroyed first and the
    // cursor closes before the transaction is left. The normal paths close by hand, because their
    // commit or rollback runs before this guard does.
    const auto closer = rtl::onScopeExit([&q] { closeRateStatement(q); });
    PrepareOnce(q);
    q.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(currency);
    q.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(day);
    // A blank company code goes in as null and not as an empty string; GetTaxConstantValue asks
    // this way, without a company.
    if (companyCode.trimmed().isEmpty())
        q.ParamByName(QStringLiteral("FIR_KOOD")).Clear();
    else
        q.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(companyCode);
    q.ExecQuery();
    // An unknown currency is an error, while a known one without a rate passes this test and
    // leaves with a rate that is not positive. Callers have to tell the two apart.
    if (q.Eof() || q.AsInteger(QStringLiteral("VAL_KOOD_OK")) == 0) {
        closeRateStatement(q);
        work.rollback();
        throw EAppError(rates::UnknownCurrencyText(currency));
    }
    double rate = q.AsFloat(QStringLiteral("KURSS_K"));
    // KURSS_K is the price of KURSS_J units. A row with 11.5 for 100 units gives 0.115 for one.
    // Without a positive rate the units are not looked at.
    if (rate > 0) {
        const int units = q.AsInteger(QStringLiteral("KURSS_J"));
        // The table refuses units below 1; a zero from anywhere else must not
        // turn into an infinite rate.
        if (units <= 0) {
            closeRateStatement(q);
            work.rollback();
            throw EAppError(rates::UnknownCurrencyText(currency));
        }
        rate /= units;
    }
    const QDate rateDay = q.AsDate(QStringLiteral("KURSI_KUUP"));
    const QDate changeover = rates::EuroChangeoverDate();
    // The rate found may be older than the day asked for. A rate of 12 kroons dated 31 December
    // 2010, asked for 3 January 2011, becomes 12 * 0.0639116 = 0.76694 euros. A rate dated on or
    // after the changeover is left as it is, since converting it would shrink it about 15.6 times.
    if (carryIntoEuro && rate > 0 && rateDay.isValid() && rateDay != day && rateDay < changeover
        && day >= changeover)
        rate *= rates::KroonRateToEuro;
    closeRateStatement(q);
    work.commit();
    return rate;
}

} // namespace

// Works from the cheapest answer to the dearest: equal codes, the fixed euro-kroon pair, one table
// rate against the day's base currency, and last the quotient of two rates.
double TRatesModule::GetCrossRate(
    const QString &companyCode, const QString &first, const QDate &date, const QString &second)
{
    // The day is settled first because the base currency, the fixed-rate period and the table
    // lookup all depend on it.
    const QDate day = date.isValid() ? date : QDate::currentDate();
    const QString from = first.trimmed().isEmpty() ? dm->GetBaseCurrency(day) : first;
    const QString to = second.trimmed().isEmpty() ? dm->GetBaseCurrency(day) : second;

    // Tested after the empty codes are filled in, so two empty codes, or an empty one and the base
    // currency itself, give 1 without reading a rate.
    if (from == to) return 1;
    const bool oldPeriod = rates::InOldKroonRatePeriod(day);
    // One euro in kroons is 15.64664 for a day in 2003 and 15.6466 for a day in 2010. These pairs
    // have to be settled here, as the branches below would look for a table rate.
    if (from == EUR && to == EEK) return oldPeriod ? rates::EekPerEurOld : rates::EekPerEur;
    if (from == EEK && to == EUR) return oldPeriod ? rates::EurPerEekOld : rates::EurPerEek;

    // Rates are stored in the base currency of their day. Against the base
    // currency of the day asked for, the rate of the first currency is the
    // answer; a kroon rate carries into the euro period.
    const QString base = dm->GetBaseCurrency(day);
    // A first currency that is known but has no rate gives 0 here, not an error, so a caller that
    // divides by the answer has to check it.
    if (to == base) return ReadUnitRate(*dm, companyCode, from, day, to == EUR);

    // Any other second currency: both through the base currency of the day,
    // so that the answer is really in the second currency. A second currency
    // without a rate cannot be divided by.
    const double fromRate = ReadUnitRate(*dm, companyCode, from, day, true);
    // Both rates are in the base currency of the day, which cancels out in the division: a first
    // currency worth 0.8 and a second worth 1.25 give 0.8 / 1.25 = 0.64. The euro and the kroon
    // take their fixed figures in place of a table rate.
    double toRate;
    if (to == EUR)
        toRate = oldPeriod ? rates::EekPerEurOld : rates::EekPerEur;
    else if (to == EEK)
        toRate = rates::EurPerEek;
    else
        toRate = ReadUnitRate(*dm, companyCode, to, day, true);
    // Written as a negated comparison so that a value that is not a number is refused together
    // with zero and negative rates.
    if (!(toRate > 0)) throw EAppError(rates::UnknownCurrencyText(to));
    return fromRate / toRate;
}

// Asks KERI_KUUPAEV, with today in place of a null date. The work only reads, so it is rolled back
// on both ways out, each time after the cursor is closed.
QDate TRatesModule::GetRateDate(const QString &currency, const QDate &date)
{
    db::SqlStatement &q = sqlKeriKuupaev;
    db::TransactionScope work(trKurss, db::TransactionScope::Join);
    const auto closer = rtl::onScopeExit([&q] { closeRateStatement(q); });
    PrepareOnce(q);
    q.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(date.isValid() ? date : QDate::currentDate());
    q.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(currency);
    q.ExecQuery();
    // A missing row and a row that marks the currency as unknown end in the same error.
    if (!q.Eof() && q.AsInteger(QStringLiteral("VAL_KOOD_OK")) != 0) {
        const QDate useDate = q.AsDate(QStringLiteral("USE_DATE"));
        closeRateStatement(q);
        work.rollback();
        return useDate;
    }
    closeRateStatement(q);
    work.rollback();
    throw EAppError(rates::UnknownCurrencyText(currency));
}

// A plain insert: it does not look for or replace a rate already stored for that day, and a
// refusal by the database reaches the caller as an exception. The rate is the price of the given
// number of units, the pair that ReadUnitRate later divides.
void TRatesModule::SaveDailyRate(const QString &currency, const QDate &date, double rate, int units)
{
    db::SqlStatement &q = sqlSaveDailyRate;
    db::TransactionScope work(trKurss, db::TransactionScope::Join);
    PrepareOnce(q);
    q.ParamByName(QStringLiteral("KURSS_K")).setAsFloat(rate);
    q.ParamByName(QStringLiteral("KURSS_J")).setAsInteger(units);
    q.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(date);
    q.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(currency);
    q.ExecQuery();
    work.commit();
}

int TRatesModule::CheckDailyRate(const QString &currency, const QDate &date, double rate)
{
    // Before the parameters: naming them reads the procedure's declaration
    // in the transaction.
    db::TransactionScope work(trKurss, db::TransactionScope::Join);
    spKorssOk.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(currency);
    spKorssOk.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(date);
    spKorssOk.ParamByName(QStringLiteral("KURSS")).setAsFloat(rate);
    spKorssOk.ExecProc();
    // Read before the rollback ends the work. The check has nothing to keep, so it is not
    // committed.
    const int onOk = spKorssOk.ParamByName(QStringLiteral("ON_OK")).AsInteger();
    work.rollback();
    return onOk;
}

double TRatesModule::ReadRoundingPrecision(const QString &currency)
{
    // A blank code never reaches the database: the user sees the warning and the calculation goes
    // on in cents.
    if (currency.trimmed().isEmpty()) {
        ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
            _(QStringLiteral("Valuuta ümardustäpsuse küsimine ilma valuuta parameetrita!")), ui::mbOK);
        return 0.01;
    }
    // A missing row, a null and a stored 0 all come back as 0, so all three are reported as an
    // unknown currency below.
    const double precision = rates::StoredRoundingPrecision(*dm, currency);
    // A step of 0 would round every amount to whole units or divide by zero
    // further on; the currency is reported instead.
    if (!(precision > 0)) throw EAppError(rates::UnknownCurrencyText(currency));
    return precision;
}

// Gives 0 instead of raising because FindValInfo calls it for currencies that the common table may
// lack, and their names must still be found.
double rates::StoredRoundingPrecision(TdmMainData &dm, const QString &currency)
{
    db::SqlStatement &q = dm.Rates->sqlYmardusTapsus;
    db::TransactionScope work(dm.Rates->trKurss, db::TransactionScope::Join);
    const auto closer = rtl::onScopeExit([&q] { closeRateStatement(q); });
    PrepareOnce(q);
    q.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(currency);
    q.ExecQuery();
    const double precision = q.Eof() || q.IsNull(0) ? 0 : q.AsFloat(0);
    closeRateStatement(q);
    work.commit();
    return precision;
}

double TRatesModule::GetReportRoundingStep(const QString &currency) const
{
    return currency == EEK ? 1 : 0.01;
}

// --- exchange-difference accounts ---------------------------------------------------

void TRatesModule::quKorrKontodMainAfterInsert(db::DataSet &dataSet)
{
    // The chart kind is the current row of the master list.
    db::DataSet *chartKinds = dataSet.master();
    // Without an open master there is no chart to take, and the new row keeps its KPLAAN_ID as it
    // is.
    if (!chartKinds || !chartKinds->Active()) return;
    db::Field *source = chartKinds->FindField(QStringLiteral("KPLAAN_ID"));
    db::Field *target = dataSet.FindField(QStringLiteral("KPLAAN_ID"));
    // The update and delete statements find a row by KONTO_NR and KPLAAN_ID together, so a new row
    // needs its chart from the start.
    if (source && target) target->setValue(source->Value());
}

// Build hangs this on BeforePost, so the account number is checked before the insert or update
// statement runs.
void TRatesModule::quKorrKontodMainBeforePost(db::DataSet &dataSet)
{
    CheckRequiredFields(QStringLiteral("KONTO_NR"), &dataSet, _(QStringLiteral("Konto number")));
}

namespace
{

// Takes row 0 by its index and not the current row, so the place of the cursor does not matter. A
// closed or empty list, or one without the column, gives an empty string.
QString FirstAccountOf(const db::Query &query, const char *column)
{
    if (!query.Active() || query.IsEmpty()) return QString();
    const db::Field *field = query.FindField(QLatin1String(column));
    if (!field) return QString();
    return query.valueAt(0, field->Index()).toString().trimmed();
}

} // namespace

QString TRatesModule::ReadCorrIncomeAccount() const
{
    return FirstAccountOf(quKorrKontodTulu, "VAL_TULU");
}

QString TRatesModule::ReadCorrExpenseAccount() const
{
    return FirstAccountOf(quKorrKontodKulu, "VAL_KULU");
}

// --- holidays and working hours ------------------------------------------------------

bool IsWeekend(const QDate &date)
{
    // An invalid date has day number 0 in Qt and so counts as no weekend.
    const int day = date.dayOfWeek();
    return day == Qt::Saturday || day == Qt::Sunday;
}

int GetHolidaysInPeriod(QList<QDate> &dates, const QDate &first, const QDate &last)
{
    return dmMainData ? dmMainData->GetHolidays(dates, first, last) : 0;
}

bool TRatesModule::IsHoliday(const QDate &date, double *shorteningHours)
{
    // Left open for the next day asked and the parameter reads.
    dm->trYldParams.ensureStarted();
    PrepareOnce(sqlKuupOnPyha);
    sqlKuupOnPyha.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(date);
    sqlKuupOnPyha.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(dm->GetCompanyRegCountry());
    const auto closer = rtl::onScopeExit([&] {
        if (sqlKuupOnPyha.Open()) sqlKuupOnPyha.Close();
    });
    sqlKuupOnPyha.ExecQuery();
    const bool holiday = !sqlKuupOnPyha.Eof() && sqlKuupOnPyha.AsDate(0) == date;
    // The hours are written only for a holiday; on other days the caller's variable keeps its
    // value, so it has to be set beforehand.
    if (holiday && shorteningHours) *shorteningHours = sqlKuupOnPyha.AsFloat(1);
    return holiday;
}

// With a Thursday holiday that shortens its eve by 3 hours, Wednesday to Friday gives 8 - 3 = 5
// for Wednesday, nothing for Thursday and 8 for Friday: 13 hours.
double TRatesModule::CountWorkHours(const QDate &first, const QDate &last)
{
    double hours = 0;
    // An invalid end gives 0, and so does a first day after the last, because the loop then never
    // runs.
    if (!first.isValid() || !last.isValid()) return hours;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // The weekend test comes first and spares the holiday query on Saturdays and Sundays. An
        // eve that falls on a weekend is passed over here, so its shortening is not taken off.
        if (IsWeekend(day) || IsHoliday(day)) continue;
        hours += rates::WorkHoursPerDay;
        // The eve of a holiday is shorter, also when the holiday itself lies
        // after the last day; the holiday is then passed over.
        double shortening = 0;
        if (IsHoliday(day.addDays(1), &shortening)) {
            hours -= shortening;
            // Together with the loop's own step this lands on the day after the holiday. A second
            // holiday in a row is then caught by the test at the top of the loop.
            day = day.addDays(1);
        }
    }
    return hours;
}

// --- construction ---------------------------------------------------------------------

void TRatesModule::Build()
{
    trKurss.Params = db::ReadCommittedWait();

    sqlGetValKurss.setSQL(QStringLiteral("SELECT KURSS_K, KURSS_J, KURSI_KUUP, VAL_KOOD_OK\n"
                                         "FROM GET_VAL_KURSS(:VAL_KOOD, :KUUPAEV, :FIR_KOOD)"));
    sqlKeriKuupaev.setSQL(
        QStringLiteral("SELECT USE_DATE, VAL_KOOD_OK FROM KERI_KUUPAEV(:KUUPAEV, :VAL_KOOD)"));
    sqlSaveDailyRate.setSQL(QStringLiteral("INSERT INTO  VAL_KURSS(KURSS_K, KURSS_J, KUUPAEV, VAL_KOOD)\n"
                                           "VALUES (:KURSS_K, :KURSS_J, :KUUPAEV, :VAL_KOOD)"));
    sqlYmardusTapsus.setSQL(QStringLiteral("SELECT YMARDUSTAPSUS FROM VALUUTAD WHERE VAL_KOOD = :VAL_KOOD"));
    spKorssOk.StoredProcName = QStringLiteral("KORSS_OK");

    sqlKuupOnPyha.setSQL(QStringLiteral("SELECT KUUPAEV, EELN_TOOP_LYHEM_H\n"
                                        "FROM PYHAD \n"
                                        "WHERE KUUPAEV =  :KUUPAEV\n"
                                        "AND RIIGI_KOOD = :RIIGI_KOOD"));

    quKorrKontodMain.Name = QStringLiteral("quKorrKontodMain");
    quKorrKontodMain.setSQL(QStringLiteral("select KONTO_NR, KPLAAN_ID, VAL_KULU, VAL_TULU from KONTO_KORR\n"
                                           "where KPLAAN_ID = :KPLAAN_ID\n"
                                           "order by KONTO_NR"));
    quKorrKontodMain.Update.InsertSQL
        = QStringLiteral("insert into KONTO_KORR (KONTO_NR, KPLAAN_ID, VAL_KULU, VAL_TULU)\n"
                         "values (:KONTO_NR, :KPLAAN_ID, :VAL_KULU, :VAL_TULU)");
    // The row is found by its old values, so an edited account number still reaches its own row.
    // KPLAAN_ID is not among the columns set: an edit cannot move a row to another chart.
    quKorrKontodMain.Update.ModifySQL = QStringLiteral(
        "update KONTO_KORR set KONTO_NR = :KONTO_NR, VAL_KULU = :VAL_KULU, VAL_TULU = :VAL_TULU\n"
        "where KONTO_NR = :OLD_KONTO_NR and KPLAAN_ID = :OLD_KPLAAN_ID");
    quKorrKontodMain.Update.DeleteSQL = QStringLiteral(
        "delete from KONTO_KORR where KONTO_NR = :OLD_KONTO_NR and KPLAAN_ID = :OLD_KPLAAN_ID");
    // The hooks hold this module's address, so the module must stay where it is once Build has
    // run.
    quKorrKontodMain.AfterInsert = [this](db::DataSet &ds) { quKorrKontodMainAfterInsert(ds); };
    quKorrKontodMain.BeforePost = [this](db::DataSet &ds) { quKorrKontodMainBeforePost(ds); };

    quKorrKontodTulu.Name = QStringLiteral("quKorrKontodTulu");
    // Sorted by the number of uses, then by account: one used in 7 rows comes before one used in
    // 3, and equal counts go by account number. ReadCorrIncomeAccount relies on this order, since
    // it takes the first row.
    quKorrKontodTulu.setSQL(QStringLiteral("select VAL_TULU, count(*) as KASUTUSI from KONTO_KORR\n"
                                           "where KPLAAN_ID = :KPLAAN_ID and VAL_TULU is not null\n"
                                           "group by VAL_TULU\n"
                                           "order by 2 desc, 1"));
    quKorrKontodTulu.ReadOnly = true;
    quKorrKontodKulu.Name = QStringLiteral("quKorrKontodKulu");
    quKorrKontodKulu.setSQL(QStringLiteral("select VAL_KULU, count(*) as KASUTUSI from KONTO_KORR\n"
                                           "where KPLAAN_ID = :KPLAAN_ID and VAL_KULU is not null\n"
                                           "group by VAL_KULU\n"
                                           "order by 2 desc, 1"));
    quKorrKontodKulu.ReadOnly = true;
}

QString rates::UnknownCurrencyText(const QString &code)
{
    return QStringLiteral("Tundmatu valuuta '") + code + QStringLiteral("'");
}
