#pragma once

#include "common/masterdata/ladumaindata.h"

// Web-shop files of articles, the web-shop settings and the extra-cost kinds.
// The master data module owns it (dmLaduMainData->WebShop).
class TWebShopModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TWebShopModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
