#pragma once

#include "common/masterdata/ladumaindata.h"

// VAT rates of articles by country and date, and sales-tax exemptions. The
// master data module owns it (dmLaduMainData->ArticleVat).
class TArticleVatModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TArticleVatModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();
};
