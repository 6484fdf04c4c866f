#pragma once

#include "common/masterdata/ladumaindata.h"

// The VAT-rate cache of the company, the VAT lookup and the distance-sales VAT
// registrations. The master data module owns it (dmLaduMainData->Vat).
class TVatRatesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TVatRatesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // VAT-rate lookup of the company's country; open while an extra-cost-kind
    // list needs it (TdmLaduMainData::SetVatLookupUsers).
    db::Query quKMLookup { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
};
