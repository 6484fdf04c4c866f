// Every hook that a module offers to the windows above it is installed by
// the program that makes the module, as the program starts for its users.

#include "tests/support/road/road.h"

#include "platform/rtl/hooks.h"

#include <QSet>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

namespace
{

// Hooks that a later part of the suite installs, by the start of their name,
// with what the user meets until then; the programs without finance menus
// wait for more of them than Rastel.
struct Waiting {
    const char *prefix;
    const char *until; // what the user meets meanwhile
    bool rastelToo;
};

const Waiting waiting[] = {
    { "registers/OpenCompanyInfoSearch", "the name and code links say \"Firmainfo päring ei ole saadaval\"",
        true },
    // The lists of warehouse, payroll and sales-tax registers; the finder
    // says "<list> ei ole saadaval" when one is asked for.
    { "finders/chooser 8 ", "warehouses", true },
    { "finders/chooser 9 ", "articles", true },
    { "finders/chooser -9 ", "articles", true },
    { "finders/chooser 10 ", "article groups", true },
    { "finders/chooser 11 ", "article subgroups", true },
    { "finders/chooser 94 ", "article groups", true },
    { "finders/chooser 95 ", "article groups", true },
    { "finders/chooser 99 ", "article variant kinds", true },
    { "finders/chooser 100 ", "article variants", true },
    { "finders/chooser 15 ", "agents", true },
    { "finders/chooser 16 ", "price lists", true },
    { "finders/chooser 19 ", "CN8 codes", true },
    { "finders/chooser 20 ", "delivery terms", true },
    { "finders/chooser 78 ", "payment terms", true },
    { "finders/chooser 70 ", "resources", true },
    { "finders/chooser 92 ", "web-shop transport methods", true },
    // Entry windows, debt states and employee cards of the other programs
    // come with their main windows.
    { "finders/chooser 71 ", "debt states", false },
    { "finders/ChooseKandeVersioon", "entry versions", false },
    { "registers/OpenPersonCard", "employee cards", false },
    { "registers/NewPersonCard", "employee cards", false },
    { "dbcore/TfmEelistused::MainWindowColor", "their preferences window", false },
};

bool isWaiting(const QString &name, bool rastel)
{
    for (const Waiting &w : waiting)
        if ((w.rastelToo || !rastel) && name.startsWith(QString::fromUtf8(w.prefix))) return true;
    return false;
}

QStringList missingHooks(const QSet<QString> &folders, bool rastel)
{
    QStringList missing;
    for (const rtl::THook &hook : rtl::Hooks()) {
        const QString name = hook.Folder + QLatin1Char('/') + hook.Name;
        if (!folders.contains(hook.Folder) || isWaiting(name, rastel)) continue;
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
    for (const rtl::THook &hook : rtl::Hooks())
        all << hook.Folder;
    const QStringList missing = missingHooks(all, true);
    std::cerr << "missing: " << missing.join(QStringLiteral(", ")).toStdString() << std::endl;
    std::_Exit(missing.isEmpty() && !::testing::Test::HasFailure() ? 0 : 1);
}

// The programs without finance menus make the finder, the master data module
// and the register windows.
void checkProgram(const QString &title)
{
    const QSet<QString> folders { QStringLiteral("shell"), QStringLiteral("dbcore"),
        QStringLiteral("masterdata"), QStringLiteral("registers"), QStringLiteral("finders") };
    // Norvic, Sindor and Amblet start through their own main windows.
    std::unique_ptr<road::Norvic> norvic;
    std::unique_ptr<road::Sindor> sindor;
    std::unique_ptr<road::Amblet> amblet;
    if (title == QLatin1String("Norvic")) {
        norvic = std::make_unique<road::Norvic>();
        norvic->start(QStringLiteral("ADMIN"), QString());
    } else if (title == QLatin1String("Sindor")) {
        sindor = std::make_unique<road::Sindor>();
        sindor->start(QStringLiteral("ADMIN"), QString());
    } else {
        amblet = std::make_unique<road::Amblet>();
        amblet->start(QStringLiteral("ADMIN"), QString());
    }
    const QStringList missing = missingHooks(folders, false);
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
