#include "warehouse/channels/webshop/veebipoetellimused.h"
#include "warehouse/channels/webshop/webshopinstall.h"
#include "warehouse/mainwin/fmainladu.h"

namespace warehouse
{

void InstallWebShopOrders()
{
    TfmMainLadu::InstallCommand(QStringLiteral("mnuVeebiPoeTellimusedClick"),
        [](TfmMainLadu &main) { ShowVeebiPoeTellimused(main); });
}

} // namespace warehouse
