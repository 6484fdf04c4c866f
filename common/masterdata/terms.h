#pragma once

#include "common/masterdata/ladumaindata.h"

// Delivery and payment terms with their lookups and the payment-term cache.
// The master data module owns it (dmLaduMainData->Terms).
class TTermsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TTermsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
