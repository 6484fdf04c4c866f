#pragma once

#include "platform/db/query.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/masterdatasuite.h"

// The tests of the partners' places, contacts, related parties and bank
// accounts share one installation: company KONT with web-shop orders, which
// refer to places, company LIIS
// with leasing contracts. Each test opens its company in fresh modules;
// what a test leaves uncommitted goes with them.
class PartnerDetailsSuite : public companytest::MasterDataSuite<PartnerDetailsSuite>
{
public:
    static void makeCompanies();

protected:
    // Opens no company: each test opens its own (open).
    void SetUp() override;

    // Statements and reads in the base-data transaction, beside the datasets.
    void exec(const QString &sql) const { pendingSql(sql); }
    QVariant value(const QString &sql) const { return pendingValue(sql); }
    QList<QVariantList> rows(const QString &sql) const { return pendingRows(sql); }
    // A partner of type 1 and its id.
    int addPartner(const QString &name, int personType = 0, const QString &referenceNumber = QString());
    // The partner set opened on the partner.
    void showPartner(int partnerId);

    rtl::FormatSettingsGuard formats;
};
