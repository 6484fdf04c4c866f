#pragma once

#include "common/masterdata/ladumaindata.h"

// Price lists: heads, rules, prices and the articles a rule applies to. The
// master data module owns it (dmLaduMainData->PriceLists).
class TPriceListsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TPriceListsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // Price-list heads: currency, validity, rules of the price.
    db::Query quHKPais { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The articles a price-list rule applies to; its user sets the text.
    // The formula callbacks read its current row.
    db::Query quArtiklidHinnakirjale { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
};
