#pragma once

#include "common/masterdata/ladumaindata.h"

// Reminder letters, collection problems and debt states. The master data
// module owns it (dmLaduMainData->Reminders).
class TRemindersModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TRemindersModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
