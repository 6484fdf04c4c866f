#pragma once

#include "common/masterdata/ladumaindata.h"

// Own warehouses, storage places, minimum and order quantities, and the
// document finders. The master data module owns it
// (dmLaduMainData->Warehouses).
class TWarehousesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TWarehousesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
