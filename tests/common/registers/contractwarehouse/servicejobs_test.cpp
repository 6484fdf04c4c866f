/*
 * Sends a service job through the window base to the services register and checks that the
 * register turns it down without asking anything or opening a transaction. The window fills in the
 * description, the environment's RegisterService callback turns the offer into a job row, and the
 * module's CanRegister gives the verdict.
 */
#include "common/registers/servicejobs.h"
#include "common/shell/mdibaas.h"
#include "platform/ui/scripteduiservice.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace servicejobstest
{

// A report window whose user confirms every job it offers.
class TfmTeenusteAruanne : public TfmMDIBaas
{
public:
    int offered = 0;
    bool FillServiceRegistration(TServiceRegistration &registration) override
    {
        ++offered;
        registration.Description = QStringLiteral("Aruanne saadetud");
        return true;
    }
};

TEST(ServiceJobs, OfferedJobsAreNeverRegistered)
{
    TdmFirTeenuseReg *module = GetFirTeenuseReg();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetFirTeenuseReg(), module) << "one module, made on first use";
    EXPECT_EQ(module->parent(), QCoreApplication::instance());

    // The window base hands an own employee's job on, as the program wires it.
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    const TMDIBaasEnvironment saved = MDIBaasEnvironment();
    std::vector<TRegTeenusData> handed;
    MDIBaasEnvironment().UserIsOwnEmployee = [] { return true; };
    MDIBaasEnvironment().RegisterService = [&handed](const TServiceRegistration &offered) {
        TRegTeenusData job;
        job.ArticleCode = offered.Code;
        job.ArticleName = offered.Name;
        job.Date = offered.Date;
        job.Quantity = offered.Quantity;
        job.OwnText = offered.Description;
        handed.push_back(job);
        return GetFirTeenuseReg()->CanRegister(handed.back()) ? 1 : 0;
    };
    TfmTeenusteAruanne window;
    EXPECT_EQ(window.RegisterServiceJob(
                  QStringLiteral("TSD"), QStringLiteral("TSD esitamine"), QDate(2024, 2, 10), 2),
        0);
    // Put back before the ASSERT below, which would leave the test early: the callback holds a
    // reference to the local handed.
    MDIBaasEnvironment() = saved;

    // One offer and one job handed over show that the 0 above came from CanRegister and not from a
    // stop earlier on the way.
    EXPECT_EQ(window.offered, 1);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(boxes->shown().empty()) << "nothing is asked";
    EXPECT_FALSE(module->trTeenused.InTransaction()) << "nothing is read or written";
}

} // namespace servicejobstest
