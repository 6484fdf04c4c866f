#include "warehouse/channels/webshop/webshopinstall.h"

namespace warehouse
{

void InstallWebShopRegisters()
{
}

} // namespace warehouse
