// The modules every program makes after sign-in: the finder before the
// master data module, taken down the other way round, and the register
// windows' finder links reaching the finder while it lives.

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/programmodules.h"
#include "common/registers/registerlinks.h"
#include "common/shell/helperfun.h"
#include "tests/support/installation/companysuite.h"

#include <gtest/gtest.h>

namespace
{

class ProgramModules : public companytest::CompanySuite<ProgramModules>
{
public:
    static void makeCompanies()
    {
        addCompany({ QStringLiteral("PMOD"), QStringLiteral("pmod.fdb"), QString(), {},
            { QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, OMVORM, TYYP_KOOD) VALUES (4101, 'Kask', "
                             "'OÜ', 1)") } });
    }

protected:
    void TearDown() override
    {
        // The links are reached through a shared object that outlives the test. They are emptied
        // here so that later code does not find links whose finder is gone.
        registers::TRegisterLinks &links = registers::Links();
        links.LookupField = {};
        links.FindPartnerAllkonto = {};
        links.GetPartnerName = {};
        CompanySuite::TearDown();
    }
};

} // namespace

TEST_F(ProgramModules, TheFinderComesFirstAndTheLinksReachItWhileItLives)
{
    {
        // The inner block ends the life of the modules, so the checks after it see the state once
        // both have been destroyed.
        registers::TProgramModules modules(*dm);
        ASSERT_NE(dmOtsija, nullptr);
        ASSERT_NE(dmLaduMainData, nullptr);
        ASSERT_TRUE(registers::Links().GetPartnerName);
        EXPECT_TRUE(
            registers::Links().GetPartnerName(4101, &dm->trBaasAndmed).startsWith(QStringLiteral("Kask")));
        // An unknown partner gives an empty name and no error.
        EXPECT_EQ(registers::Links().GetPartnerName(4999, nullptr), QString());
    }
    EXPECT_EQ(dmOtsija, nullptr);
    EXPECT_EQ(dmLaduMainData, nullptr);
    // The link itself is still set after the finder is gone, so calling it must end in an
    // EAppError. A try block is used because the message is compared too, which EXPECT_THROW alone
    // would not allow.
    try {
        registers::Links().GetPartnerName(4101, nullptr);
        ADD_FAILURE() << "a link without its finder answered";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Otsija ei ole saadaval"));
    }
}
