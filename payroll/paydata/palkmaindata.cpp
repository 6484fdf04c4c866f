/*
 * Answers payroll's company-level questions and stores setup parameters and module lock dates,
 * working through the shared main data module dm. The holiday count and the common lock row join
 * transactions of dm, while a setup parameter is written through the dataset of dm->Params and
 * committed there. Setting a lock first passes the rights check, which also holds the new date
 * against the finance lock, and ends by reloading the lock dates that dm keeps.
 */
#include "payroll/paydata/palkmaindata.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/periodlocks.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

// Trimming and upper-casing come first, so " fi " gives 1. An empty code counts as Estonia and
// gives 0, while "LV" gives -1, which callers must handle as a country without a mode.
int TPalkMainData::RegCountryMode(const QString &countryCode)
{
    const QString code = countryCode.trimmed().toUpper();
    if (code.isEmpty() || code == QLatin1String("EE")) return 0;
    if (code == QLatin1String("FI")) return 1;
    return -1;
}

int TPalkMainData::RegCountryMode() const
{
    return RegCountryMode(dm->GetCompanyRegCountry());
}

int TPalkMainData::CountPyhad(const QDate &start, const QDate &end)
{
    db::TransactionScope transaction(dm->trYldParams, db::TransactionScope::Join);
    db::SqlStatement sql(&dm->trYldParams);
    // Distinct days are counted, so two rows for one date add 1. Both ends belong to the period,
    // and a start after the end gives 0.
    sql.setSQL(QStringLiteral("select count(distinct KUUPAEV) from PYHAD\n"
                              "where KUUPAEV between :ALGUS and :LOPP and RIIGI_KOOD = :RIIGI_KOOD"));
    sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(start);
    sql.ParamByName(QStringLiteral("LOPP")).setAsDate(end);
    sql.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(dm->GetCompanyRegCountry().trimmed());
    sql.ExecQuery();
    const int count = sql.Eof() ? 0 : sql.AsInteger(0);
    sql.Close();
    transaction.commit();
    return count;
}

bool TPalkMainData::SetSetupParamStr(const QString &name, const QString &value)
{
    db::Query &params = dm->Params->quSetupParams;
    try {
        // Read afresh: another user may have stored the row since.
        params.Close();
        params.Open();
        bool found = false;
        while (!params.Eof()) {
            if (params.FieldByName(QStringLiteral("PARAM_NAME"))->AsString().trimmed() == name) {
                found = true;
                break;
            }
            params.Next();
        }
        if (found) {
            // An unchanged value ends here without a post or a commit.
            if (params.FieldByName(QStringLiteral("PARAM_STR_VALUE"))->AsString().trimmed() == value) {
                if (params.Editing()) params.Cancel();
                return true;
            }
            params.Edit();
        } else {
            params.Append();
            params.FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(name);
        }
        params.FieldByName(QStringLiteral("PARAM_STR_VALUE"))->setAsString(value);
        params.Post();
        dm->Params->trSetupParams.CommitRetaining();
    } catch (...) {
        // A half-made edit or append is dropped before the error goes on, so the shared dataset is
        // not left in edit state for its next user.
        if (params.Editing()) params.Cancel();
        throw;
    }
    return true;
}

bool TPalkMainData::HasRights(int module, bool showMessage, const QDate &date)
{
    const bool rights = dm->CompanyRole == QLatin1String("ADMINN")
        || (!dm->UserCode.trimmed().isEmpty() && dm->UserCode.trimmed() == dm->CompanyManager.trimmed())
        || dm->UserIsAdmin;
    if (!rights) {
        if (showMessage) ui::ShowMessage(_(QStringLiteral("Kasutajaõigused puuduvad!")));
        return false;
    }
    // A module other than finance may not be locked to a day before the finance lock. With finance
    // locked to 31 March, 31 March passes and 30 March is refused, without a message even when
    // showMessage is set.
    if (LockDayNumber(date) > 0 && module != LockModuleFinance)
        return LockDayNumber(date) >= LockDayNumber(dm->GetCompanyLockDate(LockModuleFinance));
    return true;
}

bool TPalkMainData::SetFirmaLukk(int module, const QString &reason, const QDate &date)
{
    if (module == LockModuleFinance || !HasRights(module, false, date)) return false;
    try {
        // The company database's copy first, as the lock window saves: its
        // triggers read the copy, so it must never lag behind the common row.
        dm->StoreCompanyLockCopy(module, date);
        db::TransactionScope transaction(dm->trDefault, db::TransactionScope::Join);
        db::SqlStatement sql(&dm->trDefault);
        sql.setSQL(QStringLiteral(
            "execute procedure FIR_LUKK_INS_UPD(:FIR_KOOD, :MOODULI_ID, :LUKUS_KUNI, :SELGITUS)"));
        sql.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(dm->CompanyCode.trimmed());
        sql.ParamByName(QStringLiteral("MOODULI_ID")).setAsInteger(module);
        sql.ParamByName(QStringLiteral("LUKUS_KUNI")).setAsDate(date);
        // An empty reason is stored as null.
        if (reason.isEmpty())
            sql.ParamByName(QStringLiteral("SELGITUS")).Clear();
        else
            sql.ParamByName(QStringLiteral("SELGITUS")).setAsString(reason);
        sql.ExecQuery();
        transaction.commit();
    } catch (const std::exception &) {
        // The copy may already be stored when the procedure fails, so the dates are read again
        // here too.
        dm->LoadModuleLockDates();
        return false;
    }
    dm->LoadModuleLockDates();
    return true;
}
