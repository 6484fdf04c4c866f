#include "common/masterdata/partners.h"

void TPartnersModule::Build()
{
}
