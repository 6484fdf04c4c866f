#pragma once

#include "common/masterdata/ladumaindata.h"

// Article groups, suppliers, sales packaging and recipes. The master data
// module owns it (dmLaduMainData->ArticleGroups).
class TArticleGroupsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TArticleGroupsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
