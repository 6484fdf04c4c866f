#pragma once

#include "common/masterdata/ladumaindata.h"

// Extra properties of articles: their types, choice values and where they
// apply. The master data module owns it (dmLaduMainData->ArticleProps).
class TArticlePropsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TArticlePropsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
