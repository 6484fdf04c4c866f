#pragma once

#include "common/masterdata/ladumaindata.h"

// Articles: the article register, its lookups and the article lists of
// documents and stock counts. The master data module owns it
// (dmLaduMainData->Articles).
class TArticlesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TArticlesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
