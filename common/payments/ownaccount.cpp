/*
 * Lists the company's own bank accounts and reads the one chosen in a combo box from a freshly
 * opened list. SetupOwnAccounts has to run first, because ReadChosenOwnAccount reopens that query
 * and finds the account by its PKONTO_ID.
 */
#include "common/payments/ownaccount.h"

#include "common/shell/datasetfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace payments
{

void SetupOwnAccounts(db::Query &accounts)
{
    accounts.Name = QStringLiteral("quFirPangaKontodLU");
    // The condition on L.LUBATUD_ARVEL also leaves out accounts without a matching kind, whose
    // joined columns are null.
    accounts.setSQL(QStringLiteral(
        "SELECT PK.PKONTO_ID, PK.PKONTO_NR, PK.PANK_ID, P.PANGA_NIMI, P.PANGA_JUR_NIMI, P.PANGA_AADRESS, "
        "PK.PK_LIIK_KOOD, PK.IBAN, P.BIC, PK.KONTO_NR, PK.ALLKONTO_NR, PK.TRYKI_ARVEL, PK.PKONTO_NR_IMP, "
        "PK.VAL_KOOD, PK.KOIK_VALUUTAD, P.PANGA_KOOD, P.RIIGI_KOOD, L.PK_LIIK_NIMI, L.LUBATUD_ARVEL, "
        "CASE WHEN PK.PKONTO_ID IS NULL THEN '' ELSE COALESCE(NULLIF(TRIM(PK.PKONTO_NR), ''), PK.IBAN, '') "
        "|| ', ' || COALESCE(P.PANGA_NIMI, '') END AS PKONTO_NIMI "
        "FROM PANGAKONTOD PK "
        "LEFT JOIN PANGAKONTO_LIIK L ON L.PK_LIIK_KOOD = PK.PK_LIIK_KOOD "
        "LEFT JOIN PANGAD P ON P.PANK_ID = PK.PANK_ID "
        "WHERE L.LUBATUD_ARVEL > 0 ORDER BY PK.PKONTO_ID"));
}

int ReadChosenOwnAccount(TDBLookupComboBox &box, db::Query &accounts, int &bankCode)
{
    bankCode = 0;
    const QVariant chosen = box.KeyValue();
    // Taken before the reload, so that the same account can be chosen again afterwards.
    const int key = chosen.isValid() && !chosen.isNull() ? chosen.toInt() : 0;
    accounts.Close();
    accounts.Open();
    box.reloadList();
    if (key == 0) return 0;
    if (!accounts.Locate(QStringLiteral("PKONTO_ID"), key)) {
        box.setKeyValue(QVariant());
        return 0;
    }
    // The query now stands on the chosen account, and callers read its other fields from there.
    box.setKeyValue(key);
    bool ok = false;
    bankCode = accounts.FieldByName(QStringLiteral("PANGA_KOOD"))->AsString().trimmed().toInt(&ok);
    if (!ok) bankCode = 0;
    return key;
}

} // namespace payments
