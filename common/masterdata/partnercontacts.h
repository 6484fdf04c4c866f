#pragma once

#include "common/masterdata/ladumaindata.h"

// Places of business, contact persons and related parties of partners. The
// master data module owns it (dmLaduMainData->PartnerContacts).
class TPartnerContactsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TPartnerContactsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
