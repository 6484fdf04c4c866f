#pragma once

#include "common/masterdata/ladumaindata.h"

// Descriptions of the cash-document and warehouse-document transaction kinds.
// The master data module owns it (dmLaduMainData->DocDescs).
class TDocDescsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TDocDescsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
