#include "common/masterdata/articleprops.h"

void TArticlePropsModule::Build()
{
}
