#pragma once

#include "common/masterdata/ladumaindata.h"

// Bank accounts and direct-debit agreements of partners. The master data
// module owns it (dmLaduMainData->PartnerBanking).
class TPartnerBankingModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TPartnerBankingModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
