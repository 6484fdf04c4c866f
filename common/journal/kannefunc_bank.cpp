// The bank-data functions of posting descriptions: the statement gives a
// bank id or a BIC, a sub-account leads back to its partner.

#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace
{

using kanne::TFuncCall;

void SetPositiveOrNull(TFuncCall &c, int value)
{
    if (value > 0)
        c.Result.SetInt(value);
    else
        c.Result.SetNull();
}

void FnPangaPartnerityypiAllkonto(TFuncCall &c)
{
    int subAccount = 0;
    const QString bank = c.Text(1);
    if (dmOtsija && !bank.isEmpty()
        && !dmOtsija->GetPankData(bank, c.Module.trKanne, nullptr, &subAccount, nullptr))
        subAccount = 0;
    SetPositiveOrNull(c, subAccount);
}

void FnBicPangaId(TFuncCall &c)
{
    const QString bic = c.Text(1);
    int bankId = 0;
    if (!bic.isEmpty()) {
        db::Query &q
            = c.Select(QStringLiteral("SELECT PANK_ID FROM PANGAD WHERE BIC = :BIC ORDER BY PANK_ID"));
        q.ParamByName(QStringLiteral("BIC")).setValue(bic);
        q.Open();
        if (!q.IsEmpty()) bankId = q.FieldByName(QStringLiteral("PANK_ID"))->AsInteger();
        q.Close();
    }
    SetPositiveOrNull(c, bankId);
}

} // namespace

void kanne::AddBankFunctions(TFuncTable &t)
{
    t.Add(QStringLiteral("$PANGA_PARTNERITYYPI_ALLKONTO"), 1, 1, FnPangaPartnerityypiAllkonto);
    t.Add(QStringLiteral("$BIC_PANGA_ID"), 1, 1, FnBicPangaId);
    t.Add(QStringLiteral("$ALLK_PART_ID"), 1, 1,
        [](TFuncCall &c) { SetPositiveOrNull(c, c.Module.GetAllkontoPartID(c.Int(1))); });
}
