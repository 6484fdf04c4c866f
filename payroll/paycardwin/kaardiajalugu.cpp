#include "payroll/paycardwin/kaardiajalugu.h"

#include "common/registers/selectionlists.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

namespace paycardwin
{

namespace
{

int chooseVersion(db::Query &history, const char *param, int number, const QString &caption, const char *key,
    const char *settings)
{
    history.Close();
    history.ParamByName(QLatin1String(param)).setAsInteger(number);
    history.Open();
    const auto closer = rtl::onScopeExit([&history] { history.Close(); });
    TfmLihtValikuList list(nullptr, &history, caption, QLatin1String(key), QLatin1String(key), QString(),
        false, QLatin1String(settings));
    if (ui::execModal(&list) != QDialog::Accepted) return 0;
    return list.ResultCode.trimmed().toInt();
}

} // namespace

int ShowPalgaAkAjalugu(int palgaAkNr)
{
    // The card's caption is the same in every language.
    return chooseVersion(dmTooPalkFirma->quPalgaAkAjalugu, "PALGA_AK_NR", palgaAkNr,
        QStringLiteral("Palgaarvestuskaardi nr.%1 ajalugu").arg(palgaAkNr), "PALGA_AK_HEAD_ID",
        "PALGA_AK_AJALUGU");
}

int ShowPalgaOrderAjalugu(int palgaOrderNr)
{
    return chooseVersion(dmTooPalkFirma->quPalgaOrderiAjalugu, "PALGAORDERI_NR", palgaOrderNr,
        _(QStringLiteral("Palgaorderi nr.%d ajalugu"))
            .replace(QLatin1String("%d"), QString::number(palgaOrderNr)),
        "PALGAORDERI_HEAD_ID", "PALGAORDERI_AJALUGU");
}

} // namespace paycardwin
