#include "common/payments/ownaccount.h"

#include "common/shell/datasetfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace payments
{

int ReadChosenOwnAccount(TDBLookupComboBox &box, db::Query &accounts, int &bankCode)
{
    bankCode = 0;
    const QVariant chosen = box.KeyValue();
    const int key = chosen.isValid() && !chosen.isNull() ? chosen.toInt() : 0;
    accounts.Close();
    accounts.Open();
    box.reloadList();
    if (key == 0) return 0;
    if (!accounts.Locate(QStringLiteral("PKONTO_ID"), key)) {
        box.setKeyValue(QVariant());
        return 0;
    }
    box.setKeyValue(key);
    bool ok = false;
    bankCode = accounts.FieldByName(QStringLiteral("PANGA_KOOD"))->AsString().trimmed().toInt(&ok);
    if (!ok) bankCode = 0;
    return key;
}

} // namespace payments
