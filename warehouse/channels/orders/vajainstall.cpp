#include "warehouse/channels/orders/ordersinstall.h"
#include "warehouse/channels/orders/vajaostutell.h"
#include "warehouse/mainwin/fmainladu.h"

namespace warehouse
{

void InstallVajaOstuTellimused()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("mnuVajaOstuTellimused1Click"), [](TfmMainLadu &main) { ShowVajaOstuTell(main); });
}

} // namespace warehouse
