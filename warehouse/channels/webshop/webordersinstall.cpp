/*
 * Ties the command mnuVeebiPoeTellimusedClick to showing the orders window; the handler adds no
 * condition or state of its own.
 */
#include "warehouse/channels/webshop/veebipoetellimused.h"
#include "warehouse/channels/webshop/webshopinstall.h"
#include "warehouse/mainwin/laduframe.h"

namespace warehouse
{

void InstallWebShopOrders()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuVeebiPoeTellimusedClick"), [](TLaduFrame &main) { ShowVeebiPoeTellimused(main); });
}

} // namespace warehouse
