#include "common/masterdata/partnercontacts.h"

void TPartnerContactsModule::Build()
{
}
