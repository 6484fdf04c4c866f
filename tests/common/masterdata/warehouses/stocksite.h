#pragma once

#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/masterdatasuite.h"

// The tests of warehouses, price lists and cash desks share one
// installation: company LADU (country EE) with a VAT rate, a few articles,
// partners, a project, a payment term and transaction kinds. Each test opens
// the company as ADMIN under ADMINN in a fresh main data module with a
// master data module over it; rows a test adds stay for the later tests, so
// each test uses keys of its own.
class StockSuite : public companytest::MasterDataSuite<StockSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;

    rtl::FormatSettingsGuard formats;
};
