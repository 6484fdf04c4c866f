#include "warehouse/channels/orders/ordersinstall.h"
#include "warehouse/channels/orders/volastellimused.h"
#include "warehouse/mainwin/fmainladu.h"

namespace warehouse
{

void InstallVolasTellimused()
{
    TfmMainLadu::InstallCommand(QStringLiteral("mnuVolasMyygiTellimused1Click"),
        [](TfmMainLadu &main) { ShowVolasTellimused(main, TfmVolasTellimused::KindSales); });
    TfmMainLadu::InstallCommand(QStringLiteral("mnuVolasOstuTellimused1Click"),
        [](TfmMainLadu &main) { ShowVolasTellimused(main, TfmVolasTellimused::KindPurchase); });
}

} // namespace warehouse
