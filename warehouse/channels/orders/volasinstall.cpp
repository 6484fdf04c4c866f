/*
 * Binds two menu command names of the main window to small functions; each opens the owed-orders
 * window through ShowVolasTellimused, one in its sales kind, one in its purchase kind.
 */
#include "warehouse/channels/orders/ordersinstall.h"
#include "warehouse/channels/orders/volastellimused.h"
#include "warehouse/mainwin/laduframe.h"

namespace warehouse
{

void InstallVolasTellimused()
{
    TLaduFrame::InstallCommand(QStringLiteral("mnuVolasMyygiTellimused1Click"),
        [](TLaduFrame &main) { ShowVolasTellimused(main, TfmVolasTellimused::KindSales); });
    TLaduFrame::InstallCommand(QStringLiteral("mnuVolasOstuTellimused1Click"),
        [](TLaduFrame &main) { ShowVolasTellimused(main, TfmVolasTellimused::KindPurchase); });
}

} // namespace warehouse
