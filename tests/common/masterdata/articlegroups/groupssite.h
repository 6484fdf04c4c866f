#pragma once

#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/masterdatasuite.h"

// The tests of article groups, suppliers, packaging, recipes, web-shop files
// and settings share one installation: company GRUPP (country EE) with a few
// articles, partners, packaging materials, VAT rates, extra properties and a
// bank account. Each test opens the company in a fresh main data module with
// a master data module over it; what a test leaves uncommitted is rolled
// back with it, what it commits stays, so each test uses keys of its own.
class ArticleGroupsSuite : public companytest::MasterDataSuite<ArticleGroupsSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;

    // The first value of a select in the module's base-data transaction, so
    // that what the datasets posted and did not commit counts.
    QVariant valueNow(const QString &sql) const { return pendingValue(sql); }

    rtl::FormatSettingsGuard formats;
};
