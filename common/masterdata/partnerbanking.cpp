#include "common/masterdata/partnerbanking.h"

void TPartnerBankingModule::Build()
{
}
