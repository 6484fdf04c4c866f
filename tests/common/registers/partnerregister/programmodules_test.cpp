// The modules every program makes after sign-in: the finder before the
// master data module, taken down the other way round, and the register
// windows' finder links reaching the finder while it lives.

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/programmodules.h"
#include "common/registers/registerlinks.h"
#include "common/registers/selectionlists.h"
#include "common/shell/helperfun.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Runs on a company of its own with a single partner, 4101. The tests create the modules
// themselves, because their construction and destruction are what is being tested.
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
    // The links and the installed choosers are shared by the whole process and outlive the modules
    // that set them. They are emptied before the base class takes the data module down, so a later
    // test does not meet them.
    void TearDown() override
    {
        registers::TRegisterLinks &links = registers::Links();
        links.LookupField = {};
        links.FindPartnerAllkonto = {};
        links.GetPartnerName = {};
        TPartnersModule::InstalledChoosers() = {};
        CompanySuite::TearDown();
    }
};

} // namespace

// The inner block sets the lifetime of the modules: the global pointers must be filled inside it
// and null after it.
TEST_F(ProgramModules, TheFinderComesFirstAndTheLinksReachItWhileItLives)
{
    {
        registers::TProgramModules modules(*dm);
        ASSERT_NE(dmOtsija, nullptr);
        ASSERT_NE(dmLaduMainData, nullptr);
        ASSERT_TRUE(registers::Links().GetPartnerName);
        EXPECT_TRUE(
            registers::Links().GetPartnerName(4101, &dm->trBaasAndmed).startsWith(QStringLiteral("Kask")));
        // No partner 4999 exists, and the answer is an empty name and no error. The link also
        // accepts a null transaction here.
        EXPECT_EQ(registers::Links().GetPartnerName(4999, nullptr), QString());
    }
    EXPECT_EQ(dmOtsija, nullptr);
    EXPECT_EQ(dmLaduMainData, nullptr);
    // The link itself is still set after the block, so calling it is allowed. It must notice that
    // the finder is gone and raise an error the program can show.
    try {
        registers::Links().GetPartnerName(4101, nullptr);
        ADD_FAILURE() << "a link without its finder answered";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Otsija ei ole saadaval"));
    }
}

// Two choices made through the partners module must open the real windows, which works only after
// the modules have installed them.
TEST_F(ProgramModules, ThePartnersChoicesReachTheWindowsOfTheProgram)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // Turns a problem with the scripted windows into a test failure, which would otherwise not
    // reach the test's result.
    boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    registers::TProgramModules modules(*dm);
    TPartnersModule &partners = *dmLaduMainData->Partners;
    partners.quPartner.Open();
    ASSERT_TRUE(partners.quPartner.Locate(QStringLiteral("PART_ID"), 4101));

    // "Seotud partnerid": the one-or-all list of the person's partners.
    boxes->answerModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmValikuListYksKoik &>(d);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Isikuga seotud partnerid"));
        EXPECT_EQ(list.btOk->text(), QStringLiteral("Ava"));
        EXPECT_EQ(list.btAll->text(), QStringLiteral("Ava kõik"));
        list.btAll->click();
    });
    int partnerId = 0;
    bool openAll = false;
    EXPECT_TRUE(partners.ShowPersonRelatedPartners(partners.quPartner, &partnerId, &openAll));
    EXPECT_TRUE(openAll);
    // "Ava kõik" still hands back an id along with the flag: that of the partner the list was
    // opened for.
    EXPECT_EQ(partnerId, 4101);

    // Deleting with a replacement: the finance partner list, titled for it;
    // nothing chosen, nothing deleted.
    boxes->answer(ui::mrYes).answer(ui::mrYes).answerModal([](QDialog &d) {
        // Compared by class name, so the test needs no declaration of the window class.
        EXPECT_STREQ(d.metaObject()->className(), "TfmPartnListFin");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vali asendav partner"));
        d.reject();
    });
    // Starts at -1 so that the 0 checked below shows that the call wrote it.
    int replacing = -1;
    EXPECT_EQ(partners.ReplaceOrDeletePartner(partners.quPartner, dm->trBaasAndmed, false, replacing), 0);
    EXPECT_EQ(replacing, 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from PARTNER where PART_ID = 4101")).toInt(), 1);
    // Both questions and the list were used up, so the deletion was given up in the list and not
    // at an earlier question.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    // Closed while the modules still live. They go before the scripted answers, in reverse order
    // of declaration.
    partners.quPartner.Close();
}
