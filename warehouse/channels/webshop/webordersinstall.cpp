#include "warehouse/channels/webshop/webshopinstall.h"

namespace warehouse
{

void InstallWebShopOrders()
{
}

} // namespace warehouse
