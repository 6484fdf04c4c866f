// Every hook that a module offers to the windows above it is installed by
// the program that makes the module, as the program starts for its users.

#include "tests/support/road/road.h"

#include "platform/rtl/hooks.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>
#include <cstdlib>
#include <iostream>

namespace
{

// Hooks that a later part of the suite installs, with what the user meets
// until then.
const QMap<QString, QString> &waiting()
{
    static const QMap<QString, QString> hooks {
        // The information-system link module comes with the outside
        // services; until then the windows hide its menu.
        { QStringLiteral("shell/TsLinksEnabled"), QStringLiteral("no information-system menu") },
        { QStringLiteral("shell/TsFindLink"), QStringLiteral("no information-system menu") },
        { QStringLiteral("shell/TsOpenLink"), QStringLiteral("no information-system menu") },
        { QStringLiteral("shell/TsSendNew"), QStringLiteral("no information-system menu") },
    };
    return hooks;
}

QStringList missingHooks(const QSet<QString> &folders)
{
    QStringList missing;
    for (const rtl::THook &hook : rtl::Hooks()) {
        const QString name = hook.Folder + QLatin1Char('/') + hook.Name;
        if (!folders.contains(hook.Folder) || waiting().contains(name)) continue;
        if (!hook.Installed()) missing << name;
    }
    return missing;
}

// Each program starts in a process of its own, so that no hook installed by
// another program's start is counted for it.
void checkRastel()
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    QSet<QString> all;
    for (const rtl::THook &hook : rtl::Hooks()) all << hook.Folder;
    const QStringList missing = missingHooks(all);
    std::cerr << "missing: " << missing.join(QStringLiteral(", ")).toStdString() << std::endl;
    std::_Exit(missing.isEmpty() && !::testing::Test::HasFailure() ? 0 : 1);
}

// The programs without finance menus make the finder, the master data module
// and the register windows.
void checkProgram(const QString &title)
{
    const QSet<QString> folders { QStringLiteral("shell"), QStringLiteral("dbcore"), QStringLiteral("masterdata"),
        QStringLiteral("registers"), QStringLiteral("finders") };
    road::Program program;
    program.start(title, QStringLiteral("ADMIN"));
    const QStringList missing = missingHooks(folders);
    std::cerr << "missing: " << missing.join(QStringLiteral(", ")).toStdString() << std::endl;
    std::_Exit(missing.isEmpty() && !::testing::Test::HasFailure() ? 0 : 1);
}

class ProgramWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The demo is made once, before the programs' processes start.
        road::Demo::get();
    }
};

TEST_F(ProgramWiring, RastelInstallsEveryHookOfItsModules)
{
    EXPECT_EXIT(checkRastel(), ::testing::ExitedWithCode(0), "missing: \n");
}

TEST_F(ProgramWiring, NorvicSindorAndAmbletInstallTheHooksOfTheModulesTheyMake)
{
    for (const char *title : { "Norvic", "Sindor", "Amblet" })
        EXPECT_EXIT(checkProgram(QString::fromLatin1(title)), ::testing::ExitedWithCode(0), "missing: \n")
            << title;
}

} // namespace
