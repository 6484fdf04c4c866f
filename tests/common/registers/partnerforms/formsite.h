#pragma once

#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QString>
#include <QStringList>

namespace db
{
class Query;
}

// The partner forms and the partner's small registers share one
// installation: company PFRM, and company PFLS with leasing contracts.
// Both have the partners' account 2110 of sub-account group 1. Each test
// opens PFRM in fresh modules (another company when it says so) and
// answers every box it expects: a box nobody scripted fails the test.
class PartnerFormsSuite : public companytest::MasterDataSuite<PartnerFormsSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;
    void TearDown() override;

    // A partner committed with its name and person type; the id.
    int addPartner(const QString &name, int personType = 0, const QString &extraColumns = QString(),
        const QString &extraValues = QString());
    // A statement committed at once.
    void run(const QString &sql) const;
    // The partner set opened on the partner.
    void showPartner(int partnerId);
    // The message boxes shown so far, as "title|text".
    QStringList shownBoxes() const;
    // The column of every row of the dataset, in order.
    static QStringList columnValues(db::Query &dataSet, const char *column);

    rtl::FormatSettingsGuard formats;
    ui::ScriptedScope boxes;
};
