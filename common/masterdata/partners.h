#pragma once

#include "common/masterdata/ladumaindata.h"

// Partners: the partner register, its rules, names and registration numbers,
// and the finance program's partner set. The master data module owns it
// (dmLaduMainData->Partners).
class TPartnersModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TPartnersModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
