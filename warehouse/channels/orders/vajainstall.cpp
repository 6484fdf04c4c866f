#include "warehouse/channels/orders/ordersinstall.h"

namespace warehouse
{

void InstallVajaOstuTellimused()
{
}

} // namespace warehouse
