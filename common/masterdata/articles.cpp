#include "common/masterdata/articles.h"

void TArticlesModule::Build()
{
}
