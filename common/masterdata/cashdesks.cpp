#include "common/masterdata/cashdesks.h"

void TCashDesksModule::Build()
{
}
