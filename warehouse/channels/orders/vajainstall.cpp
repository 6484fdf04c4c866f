/*
 * Ties the menu command to ShowVajaOstuTell, which opens the window or brings the open one
 * forward.
 */
#include "warehouse/channels/orders/ordersinstall.h"
#include "warehouse/channels/orders/vajaostutell.h"
#include "warehouse/mainwin/laduframe.h"

namespace warehouse
{

void InstallVajaOstuTellimused()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuVajaOstuTellimused1Click"), [](TLaduFrame &main) { ShowVajaOstuTell(main); });
}

} // namespace warehouse
