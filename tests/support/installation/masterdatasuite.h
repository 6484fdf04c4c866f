#pragma once

#include "common/masterdata/ladumaindata.h"
#include "tests/support/installation/companysuite.h"

#include <memory>

namespace companytest
{

// A company suite whose tests also get a master data module (md) over the
// main data module, made when the company opens and taken down before it.
template <class Owner> class MasterDataSuite : public CompanySuite<Owner>
{
protected:
    void opened() override { md = std::make_unique<TdmLaduMainData>(*this->dm); }
    void closing() override { md.reset(); }

    std::unique_ptr<TdmLaduMainData> md;
};

} // namespace companytest
