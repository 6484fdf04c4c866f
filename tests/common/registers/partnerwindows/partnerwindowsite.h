#pragma once

#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QString>
#include <QVariant>

// The windows of a partner's places, bank accounts, contact persons and web
// account share one installation: company PWIN, and company PWLS with
// leasing contracts. Each test opens PWIN in fresh modules (another company
// with open) and answers every box it expects: a box nobody scripted fails
// the test.
class PartnerWindowsSuite : public companytest::MasterDataSuite<PartnerWindowsSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;
    void TearDown() override;

    // A partner of type 1 (personType as given) and its id, committed.
    int addPartner(const QString &name, int personType = 0);
    // A statement committed at once.
    void run(const QString &sql) const;
    // The partner set opened on the partner.
    void showPartner(int partnerId);
    // The message boxes shown so far, as "title|text".
    QStringList shownBoxes() const;

    rtl::FormatSettingsGuard formats;
    ui::ScriptedScope boxes;
};
