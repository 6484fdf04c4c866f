#include "common/masterdata/terms.h"

void TTermsModule::Build()
{
}
