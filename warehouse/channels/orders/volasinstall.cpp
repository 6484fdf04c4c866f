#include "warehouse/channels/orders/ordersinstall.h"

namespace warehouse
{

void InstallVolasTellimused()
{
}

} // namespace warehouse
