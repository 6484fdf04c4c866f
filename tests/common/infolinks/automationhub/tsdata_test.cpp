// The information links of program objects, read from the common database
// as the information program keeps them: which object's link is found, with
// which identifiers, and what the windows are given.

#include "common/dbcore/maindata.h"
#include "common/infolinks/tsdata.h"
#include "common/shell/mdibaas.h"
#include "tests/support/installation/installation.h"

#include <gtest/gtest.h>

namespace tsdatatest
{
namespace
{

// The installation is made once and shared by the tests, which only look links up in it. Each test
// signs in for itself.
class InfoLinks : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        site = new companytest::Installation;
        const QString program = TdmTsData::ProgramName();
        // link, company, action, primary, item, forum; then its parameters
        struct Link {
            int id;
            const char *company, *action;
            int primary;
            const char *info, *forum;
            QStringList params;
        };
        // Link 5 repeats link 1 for the company F1, so a lookup that ignored the company would
        // have two to choose from; the tests expect item 11, link 1. Item and forum are texts
        // because they go into the SQL unquoted, where NULL becomes a real null.
        const Link links[] = {
            { 1, "", "KANNE", 0, "11", "NULL", { "KANDE_NR=5" } },
            { 2, "", "KANNE", 1, "12", "22", { "KANDE_NR=6", "KANDE_KUUP=01.02.2024" } },
            { 3, "", "ARUANNE", 0, "0", "0", {} },
            { 4, "", "PARTNER", 0, "14", "NULL", { "NIMI=O'Brien & Co" } },
            { 5, "F1", "KANNE", 0, "15", "NULL", { "KANDE_NR=5" } },
        };
        for (const Link &l : links) {
            // Each arg() fills the lowest number still open, so the calls must keep this order.
            // The texts of one call are put in together, and a percent sign in one of them is not
            // taken for a place of another.
            site->commonSql(
                QStringLiteral("INSERT INTO INFO_LINGID_INT (LINK_ID, PROG_ID, FIR_KOOD, ACTION_ID,"
                               " ON_PRIMAARNE, INFO_ID, FOORUM_ID, LINK_TIITEL) VALUES (%1, '%2', '%3',"
                               " '%4', %5, %6, %7, 'pealkiri')")
                    .arg(l.id)
                    .arg(program, QLatin1String(l.company), QLatin1String(l.action))
                    .arg(l.primary)
                    .arg(QLatin1String(l.info), QLatin1String(l.forum)));
            for (const QString &p : l.params) {
                // Everything after the first equals sign is the value, so a value may contain more
                // of them.
                QString value = p.section(QLatin1Char('='), 1);
                // Doubled only for the SQL literal; the database holds a single apostrophe, which
                // is how the lookup must be given it.
                value.replace(QLatin1Char('\''), QStringLiteral("''"));
                site->commonSql(
                    QStringLiteral("INSERT INTO INT_LINK_PARAMS (LINK_ID, PARAM_NAME, PARAM_VALUE)"
                                   " VALUES (%1, '%2', '%3')")
                        .arg(l.id)
                        .arg(p.section(QLatin1Char('='), 0, 0), value));
            }
        }
        site->closeAttachments();
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
    }
    // Static because the suite's set-up and tear-down are static functions. It is owned here and
    // valid only between the two.
    static companytest::Installation *site;
};

companytest::Installation *InfoLinks::site = nullptr;

TEST_F(InfoLinks, TheObjectsLinkIsFoundByEveryOneOfItsParameters)
{
    // Declared before the links object, which takes it by reference, so that it is destroyed after
    // it.
    auto dm = site->signIn();
    TdmTsData links(*dm);
    struct Case {
        const char *what, *action;
        QStringList params;
        bool primaryOnly;
        bool found;
        int info, forum; // -1: left as they were
    };
    // The parameters asked for may come in any order and may be fewer than the link has:
    // KANDE_NR=6 alone finds link 2, which has two. A null forum is given as 0. ARUANNE is a link
    // with neither item nor forum: the answer is false, yet both numbers are set to 0, whereas a
    // link not found leaves them at -1.
    const Case cases[] = {
        { "one parameter", "KANNE", { "KANDE_NR=5" }, false, true, 11, 0 },
        { "two parameters", "KANNE", { "KANDE_KUUP=01.02.2024", "KANDE_NR=6" }, false, true, 12, 22 },
        { "a parameter the link lacks", "KANNE", { "KANDE_NR=6", "KONTO=1" }, false, false, -1, -1 },
        { "a value that differs", "KANNE", { "KANDE_NR=7" }, false, false, -1, -1 },
        { "primary links only", "KANNE", { "KANDE_NR=5" }, true, false, -1, -1 },
        { "primary links only, a primary one", "KANNE", { "KANDE_NR=6" }, true, true, 12, 22 },
        { "no lines: program, company and action alone", "PARTNER", {}, false, true, 14, 0 },
        { "an apostrophe compared as it is", "PARTNER", { "NIMI=O'Brien & Co" }, false, true, 14, 0 },
        { "an apostrophe doubled is another value", "PARTNER", { "NIMI=O''Brien & Co" }, false, false, -1,
            -1 },
        { "a link without item and forum", "ARUANNE", {}, false, false, 0, 0 },
        { "an action nobody linked", "ARVE", {}, false, false, -1, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from -1 tells a number that was left alone from one that was set to 0.
        int info = -1, forum = -1;
        EXPECT_EQ(links.GetLinks(QLatin1String(c.action), &c.params, c.primaryOnly, info, forum), c.found);
        EXPECT_EQ(info, c.info);
        EXPECT_EQ(forum, c.forum);
    }

    int info = -1, forum = -1;
    const QStringList none;
    // No action, or no list at all, finds nothing and leaves the numbers alone. A null list is not
    // the same as an empty one, which finds the PARTNER link above.
    EXPECT_FALSE(links.GetLinks(QString(), &none, false, info, forum));
    EXPECT_FALSE(links.GetLinks(QStringLiteral("PARTNER"), nullptr, false, info, forum));
    EXPECT_EQ(info, -1);
    EXPECT_TRUE(links.trOtsiTSInfo.InTransaction()) << "kept for the next lookup";
}

TEST_F(InfoLinks, TheWindowsGetTheLookupAndTheStaffFlag)
{
    auto dm = site->signIn();
    {
        // Creating the module puts its commands into the environment shared by the windows. The
        // block around it ends the module's life before the last check.
        TdmTsData links(*dm);
        TMDIBaasEnvironment &env = MDIBaasEnvironment();
        ASSERT_TRUE(env.TsLinksEnabled && env.TsFindLink && env.TsOpenLink && env.TsSendNew);
        // The flag is changed after the module was made and the answer follows, so it is read from
        // the main data at each call.
        dm->UserIsOwnEmployee = false;
        EXPECT_FALSE(env.TsLinksEnabled());
        dm->UserIsOwnEmployee = true;
        EXPECT_TRUE(env.TsLinksEnabled());
        // The text ends in an ampersand, and the empty piece after it must not count as a
        // parameter, or link 2 would not be found.
        int info = 0, forum = 0;
        // The window's keys as its link text gives them.
        EXPECT_TRUE(env.TsFindLink(QStringLiteral("KANNE"),
            QStringLiteral("KANDE_NR=6&KANDE_KUUP=01.02.2024&"), false, info, forum));
        EXPECT_EQ(info, 12);
        EXPECT_EQ(forum, 22);
    }
    EXPECT_FALSE(MDIBaasEnvironment().TsLinksEnabled) << "the module took its commands with it";
}

} // namespace
} // namespace tsdatatest
