// The partner forms as the payroll and fixed-assets programs build them, in
// a company with web accounts and a card terminal: no check of a web
// account's owner, no web account on the finance-style card, "Erihinnad"
// kept and "iD" never offered in the list.

#include "common/masterdata/partners.h"
#include "common/registers/partneredit.h"
#include "common/registers/partnerlist.h"
#include "common/registers/registerlinks.h"
#include "common/shell/listtransbaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/registers/partnerforms/formsite.h"

#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace payrollpartnertest
{

class PayrollPartnerForms : public PartnerFormsSuite
{
protected:
    void SetUp() override
    {
        PartnerFormsSuite::SetUp();
        registers::SetPayrollPartnerForms(true);
        dm->WebShopEnabled = true;
        dm->HasWebSessions = true;
        registers::Links().KaardiTerminalOlemas = [] { return true; };
    }
    void TearDown() override
    {
        registers::Links().KaardiTerminalOlemas = nullptr;
        registers::SetPayrollPartnerForms(false);
        PartnerFormsSuite::TearDown();
    }
};

} // namespace payrollpartnertest

using payrollpartnertest::PayrollPartnerForms;

TEST_F(PayrollPartnerForms, AWebAccountsOwnerBecomesALegalPersonWithoutAWord)
{
    const int id
        = addPartner(QStringLiteral("Veebis"), 1, QStringLiteral("WEB_UID"), QStringLiteral("'W100'"));
    showPartner(id);
    TfmPartner form;
    form.FormShow();
    // The card shows the account as the shared card does.
    EXPECT_FALSE(form.panWebUid->isHidden());
    form.dbrgrPartnTyyp->Items[0]->click();
    EXPECT_EQ(shownBoxes(), QStringList());
    EXPECT_EQ(
        md->Partners->quPartner.FieldByName(QStringLiteral("ISIKU_TYYP"))->AsString(), QStringLiteral("0"));
    md->Partners->quPartner.Cancel();
}

TEST_F(PayrollPartnerForms, TheFinanceStyleCardShowsNoWebAccountAndChecksNoOwner)
{
    addPartner(QStringLiteral("Veebis"), 1, QStringLiteral("WEB_UID"), QStringLiteral("'W100'"));
    db::Query &partners = md->Partners->quPartnFin;
    if (!partners.Active()) partners.Open();
    TfmPartnerFin form;
    form.FormShow();
    EXPECT_TRUE(form.panWebUid->isHidden());
    form.dbrgrPartnTyyp->Items[0]->click();
    EXPECT_EQ(shownBoxes(), QStringList());
    partners.Cancel();
}

TEST_F(PayrollPartnerForms, TheListKeepsSpecialPricesAndNeverOffersTheIdCard)
{
    addPartner(QStringLiteral("Puu"));
    std::unique_ptr<TfmPartneridList> list(
        TfmListBaas::NewList<TfmPartneridList>(nullptr, 0, true, &dm->trBaasAndmed));
    list->RunQuery(false);
    EXPECT_FALSE(list->btEriHinnad->isHidden());
    EXPECT_TRUE(list->btID->isHidden());
}
