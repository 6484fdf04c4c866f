// Amblet as its users start it: the sign-in, the company chosen under
// "Süsteem", the company's title and menus with every command in its place;
// those whose windows are still to come are there, disabled.

#include "common/dbcore/maindata.h"
#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace
{

// Follows one session through three states: signed in without a company, with DEMO1 open, and back
// to no company after "Vali firma". In each state the window title and the menu bar are compared
// with exact expected values, so a missing, extra or reordered menu fails the test. While the
// company is open, captionsOf() lists the contents of three menus, and a table of paths is then
// walked to check that the commands exist, are visible and are enabled. The order matters, since
// the company's name and menus can be checked only after the company has been chosen.
QStringList captionsOf(QAction *menu)
{
    QStringList captions;
    // Separators and hidden actions are left out, so the result is what the user sees, in menu
    // order. The action passed in must have a submenu, as menu() is dereferenced unchecked.
    for (QAction *a : menu->menu()->actions())
        if (!a->isSeparator() && a->isVisible()) captions << a->text().remove(QLatin1Char('&'));
    return captions;
}

} // namespace

TEST(AmbletRoad, ASignedInUserOpensTheCompanyWithItsTitleAndEveryMenuCommand)
{
    road::Amblet amblet;
    // The empty company code leaves the program signed in with no company open, the state the next
    // checks need.
    amblet.start(QStringLiteral("ADMIN"), QString());
    // Before a company: the start menu under the program's own title.
    EXPECT_EQ(amblet.main().windowTitle(), QStringLiteral("Tolvar Põhivara"));
    EXPECT_EQ(amblet.menuBarCaptions(), QStringList { QStringLiteral("Süsteem") });
    EXPECT_EQ(amblet.main().StatusText(0),
        dmTolvarMainData->UserFirstName + QLatin1Char(' ') + dmTolvarMainData->UserLastName);

    amblet.choose(QStringLiteral("DEMO1"));
    // Read only after the company has been chosen; the title and the second status panel are both
    // checked against it.
    const QString fullName = dmTolvarMainData->Company.FIR_KOGUNIMI;
    EXPECT_EQ(amblet.main().windowTitle(),
        QStringLiteral("DEMO1-") + fullName + QStringLiteral(" :: Tolvar Põhivara"));
    EXPECT_EQ(amblet.main().StatusText(1), fullName);
    EXPECT_EQ(amblet.menuBarCaptions(),
        (QStringList { QStringLiteral("Süsteem"), QStringLiteral("Dokument"), QStringLiteral("Baasandmed"),
            QStringLiteral("Põhivarad"), QStringLiteral("Aruanded"), QString::fromUtf8("Teabesüsteem"),
            QStringLiteral("Aknad"), QStringLiteral("Välju") }));
    // The menu is shown in the bar but cannot be opened.
    EXPECT_FALSE(amblet.menuAction({ QStringLiteral("Dokument") })->isEnabled());

    // The comparison is exact, including the space that ends the import caption; the command table
    // below names the same item without it.
    EXPECT_EQ(captionsOf(amblet.menuAction({ QStringLiteral("Süsteem") })),
        (QStringList { QStringLiteral("Vali firma"), QStringLiteral("Eelistused"), QStringLiteral("Seaded"),
            QStringLiteral("Põhivarade import TXT-failist "), QStringLiteral("Oma firma andmed"),
            QStringLiteral("Perioodide lukustamine"), QStringLiteral("Info") }));
    EXPECT_EQ(captionsOf(amblet.menuAction({ QStringLiteral("Põhivarad") })),
        (QStringList { QStringLiteral("Otsi / ava põhivara kaart"), QStringLiteral("Otsi / ava akt"),
            QStringLiteral("Uue põhivara arvelevõtt"), QStringLiteral("Põhivara ressursi kulu"),
            QStringLiteral("Arvuta amortisatsioon") }));
    EXPECT_EQ(captionsOf(amblet.menuAction({ QStringLiteral("Aruanded") })),
        (QStringList {
            QStringLiteral("Põhivarade nimekiri"), QStringLiteral("Põhivarade amortisatsioon perioodil") }));

    // Every command of the fixed-asset program is built.
    struct Command {
        QStringList path;
        bool enabled;
    };
    const Command commands[] = {
        { { "Süsteem", "Seaded" }, true },
        { { "Süsteem", "Perioodide lukustamine" }, true },
        { { "Baasandmed", "Amordi põhimõtted" }, true },
        { { "Baasandmed", "Põhivara grupid" }, true },
        { { "Süsteem", "Põhivarade import TXT-failist" }, true },
        { { "Baasandmed", "Põhivara ressursi ühikud" }, true },
        { { "Põhivarad", "Otsi / ava põhivara kaart" }, true },
        { { "Põhivarad", "Otsi / ava akt" }, true },
        { { "Põhivarad", "Uue põhivara arvelevõtt" }, true },
        { { "Põhivarad", "Arvuta amortisatsioon" }, true },
        { { "Aruanded", "Põhivarade nimekiri" }, true },
        { { "Aruanded", "Põhivarade amortisatsioon perioodil" }, true },
        { { "Põhivarad", "Põhivara ressursi kulu" }, true },
    };
    for (const Command &c : commands) {
        QAction *item = amblet.menuAction(c.path);
        // A path that leads nowhere ends the test here with its name, before the null action would
        // be dereferenced.
        ASSERT_TRUE(item) << c.path.join(" → ").toStdString();
        EXPECT_TRUE(item->isVisible()) << c.path.join(" → ").toStdString();
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.path.join(" → ").toStdString();
    }

    // "Vali firma" closes the company first: start menu and base title.
    amblet.boxes().answer(QStringLiteral("Loobu"));
    // "Loobu" is queued first because this command goes on to offer a choice of company; declining
    // it leaves none open, which the checks below rely on.
    amblet.menu({ QStringLiteral("Süsteem"), QStringLiteral("Vali firma") });
    EXPECT_EQ(amblet.main().windowTitle(), QStringLiteral("Tolvar Põhivara"));
    EXPECT_EQ(amblet.main().StatusText(1), QStringLiteral("firma pole aktiivne"));
    EXPECT_EQ(amblet.menuBarCaptions(), QStringList { QStringLiteral("Süsteem") });
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

} // namespace ambletroad
