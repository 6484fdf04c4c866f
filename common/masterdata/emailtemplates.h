#pragma once

#include "common/masterdata/ladumaindata.h"

// E-mail forms, the transaction kinds that use them and their tags. The master
// data module owns it (dmLaduMainData->EmailTemplates).
class TEmailTemplatesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TEmailTemplatesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
