#include "common/dbcore/periodlocks.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

namespace
{

bool isHeldModule(int module)
{
    return module >= 0 && module < LockModuleCount;
}

// What the pay periods of the company say about a payroll lock date.
enum class PayPeriods {
    Confirmed, // none unconfirmed on or before the date, or no payroll at all
    Open, // an unconfirmed pay period starts on or before the date
    Unknown, // they could not be read; the error has been shown
};

// Firebird's SQLCODE of an unknown name: in a select from one table with
// columns of its own, the table is missing.
constexpr int SqlCodeUnknownName = -204;

PayPeriods readPayPeriods(TdmMainData &dm, const QDate &date)
{
    try {
        db::TransactionScope transaction(dm.trBuild, db::TransactionScope::Join);
        db::SqlStatement sql(&dm.trBuild);
        sql.setSQL(QStringLiteral("select count(*) from PALGA_PERIOODID\n"
                                  "where P_PER_LOPETATUD = 0 and P_PER_ALGUS <= :KUUPAEV"));
        sql.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(date);
        sql.ExecQuery();
        const bool confirmed = sql.Eof() || sql.AsInteger(0) == 0;
        sql.Close();
        transaction.commit();
        return confirmed ? PayPeriods::Confirmed : PayPeriods::Open;
    } catch (const std::exception &e) {
        // A company without the payroll table has no pay periods to confirm.
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        if (dbError && dbError->sqlCode() == SqlCodeUnknownName) return PayPeriods::Confirmed;
        // A lock conflict or a rights error says nothing about the pay
        // periods: it is shown, and no payroll lock is set over them.
        ui::ShowError(_(QStringLiteral("Palgaperioodide kinnitust ei õnnestunud kontrollida:"))
            + QLatin1Char('\n') + ui::exceptionText(e).text);
        return PayPeriods::Unknown;
    }
}

} // namespace

int LockDayNumber(const QDate &date)
{
    if (!date.isValid()) return 0;
    return int(date.toJulianDay() - rtl::baseDate().toJulianDay());
}

QString PeriodLockedText(const QDate &lockDate)
{
    QString text = _(QStringLiteral("Periood kuni %s on lukustatud!"));
    text.replace(QLatin1String("%s"),
        db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(lockDate, QTime(0, 0))));
    return text;
}

QString LockDateUnknownText()
{
    return _(QStringLiteral("Perioodi lukustuskuupäeva ei õnnestunud lugeda, periood on lukustatud!"));
}

void TdmMainData::LoadModuleLockDates()
{
    ModuleLockDates.fill(QDate());
    // Until its date is read a module counts as locked: a lock that could not
    // be read must not let anyone change a closed period.
    ModuleLockUnknown.fill(true);
    try {
        db::TransactionScope transaction(trDefault, db::TransactionScope::Join);
        db::SqlStatement sql(&trDefault);
        sql.setSQL(QStringLiteral("select LUKUS_KUNI from FIR_MOODUL_LUKUS_KUNI(:FIR_KOOD, :ID)"));
        sql.Prepare();
        sql.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(CompanyCode.trimmed());
        for (int module = 0; module < LockModuleCount; ++module) {
            sql.ParamByName(QStringLiteral("ID")).setAsInteger(module);
            sql.ExecQuery();
            if (!sql.Eof() && !sql.IsNull(0)) ModuleLockDates[module] = sql.AsDate(0);
            sql.Close();
            ModuleLockUnknown[module] = false;
        }
        transaction.commit();
    } catch (const std::exception &e) {
        ui::ShowError(_(QStringLiteral("Perioodide lukustuskuupäevi ei õnnestunud lugeda:"))
            + QLatin1Char('\n') + ui::exceptionText(e).text);
    }
}

bool TdmMainData::CheckPeriodLock(int module, bool showMessage, const QDate &date)
{
    if (!isHeldModule(module)) return true;
    if (ModuleLockUnknown[module]) {
        if (showMessage) ui::ShowMessage(LockDateUnknownText());
        return false;
    }
    const int lockDay = LockDayNumber(ModuleLockDates[module]);
    if (lockDay <= 0) return true;
    if (LockDayNumber(date) > lockDay) return true;
    if (showMessage) ui::ShowMessage(PeriodLockedText(ModuleLockDates[module]));
    return false;
}

void TdmMainData::AssertPeriodOpen(int module, const QDate &date)
{
    if (CheckPeriodLock(module, false, date)) return;
    throw EAppError(
        ModuleLockUnknown[module] ? LockDateUnknownText() : PeriodLockedText(ModuleLockDates[module]));
}

void TdmMainData::AssertPeriodsOpen(const QDate &documentDate, const QDate &entryDate)
{
    AssertPeriodOpen(LockModuleFinance, entryDate);
    if (LockDayNumber(documentDate) != 0) AssertPeriodOpen(LockModuleFinance, documentDate);
}

bool TdmMainData::CheckLockRights(int module, bool showMessage, const QDate &newLockDate)
{
    // The databases let only ADMINN move a lock; offering it to anyone
    // else (the company's manager, an administrator user signed in under
    // another role) would only end in the server's refusal.
    if (CompanyRole != QLatin1String("ADMINN")) {
        if (showMessage) ui::ShowMessage(_(QStringLiteral("Kasutajaõigused puuduvad!")));
        return false;
    }
    if (LockDayNumber(newLockDate) <= 0 || module == LockModuleFinance) return true;
    // No add-on module may be locked to a day before the finance lock; the
    // finance lock day itself is allowed.
    if (!CheckPeriodLock(LockModuleFinance, true, newLockDate.addDays(1))) return false;
    if (module == LockModulePayroll) {
        const PayPeriods periods = readPayPeriods(*this, newLockDate);
        if (periods == PayPeriods::Open && showMessage)
            ui::ShowMessage(_(QStringLiteral("Palgaperioodid on kinnitamata!")));
        return periods == PayPeriods::Confirmed;
    }
    return true;
}

bool TdmMainData::ArePayPeriodsConfirmed(const QDate &date)
{
    return readPayPeriods(*this, date) == PayPeriods::Confirmed;
}

void TdmMainData::StoreCompanyLockCopy(int module, const QDate &date)
{
    RunInOwnTransaction(QStringLiteral("EXECUTE PROCEDURE PERIOODI_LUKK_INS_UPD(:MOODULI_ID, :LUKUS_KUNI)"),
        dbFirma, nullptr, nullptr, [module, &date](db::SqlStatement &sql) {
            sql.ParamByName(QStringLiteral("MOODULI_ID")).setAsInteger(module);
            if (date.isValid())
                sql.ParamByName(QStringLiteral("LUKUS_KUNI")).setAsDate(date);
            else
                sql.ParamByName(QStringLiteral("LUKUS_KUNI")).Clear();
        });
}

void TdmMainData::SyncCompanyLockCopy()
{
    if (CompanyRole != QLatin1String("ADMINN")) return;
    std::array<QDate, LockModuleCount> copy {};
    try {
        db::TransactionScope transaction(trBuild, db::TransactionScope::Join);
        db::SqlStatement sql(&trBuild);
        sql.setSQL(QStringLiteral("select MOODULI_ID, LUKUS_KUNI from PERIOODI_LUKK"));
        sql.ExecQuery();
        while (!sql.Eof()) {
            const int module = sql.AsInteger(0);
            if (isHeldModule(module) && !sql.IsNull(1)) copy[module] = sql.AsDate(1);
            sql.Next();
        }
        sql.Close();
        transaction.commit();
        for (int module = 0; module < LockModuleCount; ++module)
            if (!ModuleLockUnknown[module] && copy[module] != ModuleLockDates[module])
                StoreCompanyLockCopy(module, ModuleLockDates[module]);
    } catch (const std::exception &e) {
        // A company database made before it kept its own copy has none to
        // bring up, and no trigger that would read one.
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        if (dbError && dbError->sqlCode() == SqlCodeUnknownName) return;
        ui::ShowError(_(QStringLiteral("Firma andmebaasi perioodilukke ei õnnestunud uuendada:"))
            + QLatin1Char('\n') + ui::exceptionText(e).text);
    }
}

QDate TdmMainData::GetCompanyLockDate(int module)
{
    db::TransactionScope transaction(trDefault, db::TransactionScope::Join);
    db::SqlStatement sql(&trDefault);
    sql.setSQL(QStringLiteral("select LUKUS_KUNI from FIR_LUKK\n"
                              "where FIR_KOOD = :FIR_KOOD and MOODULI_ID = :MOODULI_ID"));
    sql.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(CompanyCode.trimmed());
    sql.ParamByName(QStringLiteral("MOODULI_ID")).setAsInteger(module);
    sql.ExecQuery();
    QDate date;
    if (!sql.Eof() && !sql.IsNull(0)) date = sql.AsDate(0);
    sql.Close();
    transaction.commit();
    return date;
}
