#include "common/masterdata/articlegroups.h"

void TArticleGroupsModule::Build()
{
}
