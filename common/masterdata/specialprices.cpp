/*
 * Build has nothing to set up, as the class declares no datasets.
 */
#include "common/masterdata/specialprices.h"

void TSpecialPricesModule::Build()
{
}
