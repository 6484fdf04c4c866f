#include "common/masterdata/warehouses.h"

void TWarehousesModule::Build()
{
}
