#pragma once

#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/masterdatasuite.h"

// The tests of terms and special prices share one installation: company
// HIND (country EE) with a few VAT rates, articles, partners, contracts and
// a bank. Each test opens the company in a fresh main data module with a
// master data module over it and the VAT rates loaded; rows a test adds stay
// for the later tests, so each test uses keys of its own.
class PriceTermsSuite : public companytest::MasterDataSuite<PriceTermsSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;

    rtl::FormatSettingsGuard formats;
};
