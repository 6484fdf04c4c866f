/*
 * Ties partners to sub-accounts within an account group and looks up the tie of group 1. Each
 * function starts the given transaction if needed and runs a statement of its own, so the finder's
 * shared scratch statements stay untouched.
 */
#include "common/finders/partnerlinks.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace finders
{

// The sub-account comes last here, unlike in TdmOtsija::SetPartAkSeos; swapped integers would
// still compile.
void SetPartAkSeos(int partnerId, int group, db::Transaction &transaction, int subAccount)
{
    transaction.ensureStarted();
    db::SqlStatement sql(&transaction);
    sql.setSQL(
        QStringLiteral("execute procedure LISA_PARANDA_PART_AK_SEOS(:PART_ID, :AKG_ID, :ALLKONTO_NR)"));
    sql.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    sql.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(group);
    sql.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    sql.ExecQuery();
}

void AddPartAkSeos(int subAccount, int partnerId, db::Transaction &transaction, const QString &account)
{
    transaction.ensureStarted();
    db::SqlStatement sql(&transaction);
    sql.setSQL(QStringLiteral("select AKG_ID from KONTOPLAAN where KONTO_NR = :KONTO_NR"));
    sql.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    sql.ExecQuery();
    const bool known = !sql.Eof();
    // Copied before Close because the same statement then runs the insert. A null AKG_ID still
    // counts as a known account and is passed on as null.
    const QVariant group = known ? sql.Value(0) : QVariant();
    sql.Close();
    if (!known) throw EAppError(_(QStringLiteral("Tundmatu konto")));

    // With sub-account 7, partner 12 and an account of group 3, the row is (3, 7, 12), which
    // FindPartneriAllkonto(12) does not see.
    sql.setSQL(QStringLiteral("insert into PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID)\n"
                              "values (:AKG_ID, :ALLKONTO_NR, :PART_ID)"));
    sql.ParamByName(QStringLiteral("AKG_ID")).setValue(group);
    sql.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    sql.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    sql.ExecQuery();
}

int FindPartneriAllkonto(int partnerId, db::Transaction &transaction)
{
    transaction.ensureStarted();
    db::SqlStatement sql(&transaction);
    sql.setSQL(
        QStringLiteral("select ALLKONTO_NR from PART_AK_VAST where PART_ID = :PART_ID and AKG_ID = 1"));
    sql.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    sql.ExecQuery();
    // No row and a null number both give -1.
    const int subAccount = sql.Eof() || sql.IsNull(0) ? -1 : sql.AsInteger(0);
    sql.Close();
    return subAccount;
}

} // namespace finders
