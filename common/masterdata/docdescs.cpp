#include "common/masterdata/docdescs.h"

void TDocDescsModule::Build()
{
}
