/*
 * Reads and changes the links between employee cards and sub-accounts, each call with a local
 * statement in the caller's transaction, so no scratch query is shared.
 */
#include "common/finders/personlinks.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace finders
{

int FindAllkontoIsikud(
    int subAccount, int group, db::Transaction &transaction, int *version, int *state, QString *personName)
{
    if (subAccount <= 0 || group <= 0) return 0;
    transaction.ensureStarted();
    db::SqlStatement sql(&transaction);
    // JRK is 1 for state 2 and 0 for states 0 and 4, so a card of state 4 is returned before one
    // of state 2 on the same number.
    sql.setSQL(QStringLiteral(
        "select CASE WHEN IK.STATE=2 THEN 1 ELSE 0 END AS JRK, IAK.I_K_ID, IK.VERSIOON, IK.STATE, IK.EESNIMI,"
        " IK.PERENIMI from ISIKU_AK_SEOS IAK join ISIKU_KAARDID IK on IK.I_K_ID=IAK.I_K_ID"
        " where IAK.ALLKONTO_NR = :ALLKONTO_NR and IAK.AKG_ID = :AKG_ID"
        " and (IK.STATE=0 or IK.STATE=4 or IK.STATE=2) ORDER BY 1"));
    sql.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    sql.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(group);
    sql.ExecQuery();
    if (sql.Eof()) return 0;
    const int card = sql.AsInteger(1);
    // The outputs are written only when a card is found; after a result of 0 they keep the
    // caller's values.
    if (version) *version = sql.AsInteger(2);
    if (state) *state = sql.AsInteger(3);
    if (personName) *personName = sql.AsString(4).trimmed() + QLatin1Char(' ') + sql.AsString(5).trimmed();
    sql.Close();
    return card;
}

void SetIsikuAkSeos(int cardId, int group, db::Transaction &transaction, int subAccount)
{
    transaction.ensureStarted();
    db::SqlStatement sql(&transaction);
    // The procedure takes its arguments by position: card, group, sub-account.
    sql.setSQL(QStringLiteral("execute procedure MUUDA_ISIKU_AK_SEOS(:I_K_ID, :AKG_ID, :ALLKONTO_NR)"));
    sql.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(cardId);
    sql.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(group);
    sql.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    sql.ExecQuery();
}

} // namespace finders
