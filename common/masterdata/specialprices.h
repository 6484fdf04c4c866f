#pragma once

#include "common/masterdata/ladumaindata.h"

// Special prices of partners with their delivery terms and history, and
// contract discounts. The master data module owns it
// (dmLaduMainData->SpecialPrices).
class TSpecialPricesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TSpecialPricesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
