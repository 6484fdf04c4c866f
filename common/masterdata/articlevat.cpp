#include "common/masterdata/articlevat.h"

void TArticleVatModule::Build()
{
}
