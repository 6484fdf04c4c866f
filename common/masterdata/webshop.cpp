#include "common/masterdata/webshop.h"

void TWebShopModule::Build()
{
}
