#include "common/masterdata/vatrates.h"

void TVatRatesModule::Build()
{
}
