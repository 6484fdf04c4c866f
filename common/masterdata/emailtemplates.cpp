#include "common/masterdata/emailtemplates.h"

void TEmailTemplatesModule::Build()
{
}
