#pragma once

#include "common/masterdata/ladumaindata.h"

// Sales agents, cash desks and cash registers. The master data module owns it
// (dmLaduMainData->CashDesks).
class TCashDesksModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TCashDesksModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
