// The warehouse program's partner list: its ID-card button follows the card
// terminal of the preferences.

#include "tests/programs/norvic/roads/preferencesroad.h"
#include "tests/support/road/road.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace norvicroad
{

namespace
{

struct PartnerListLook {
    bool opened = false;
    bool idButton = false;
    int registryFieldRight = 0; // the right edge of "Reg.nr / KM.reg.nr / Isikukood" in the list
};

PartnerListLook LookAtPartnerList(road::Norvic &norvic)
{
    PartnerListLook look;
    norvic.boxes().handle([&](QWidget &list) {
        look.opened = true;
        road::settle(20);
        if (auto *id = list.findChild<QPushButton *>(QStringLiteral("btID"))) look.idButton = id->isVisible();
        if (auto *field = list.findChild<QLineEdit *>(QStringLiteral("edRegKmRegNr")))
            look.registryFieldRight = field->mapTo(&list, field->rect().topRight()).x();
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    return look;
}

// Ticks or clears "Kaardimakse terminal olemas" on its page and saves.
void SetCardTerminal(road::Norvic &norvic, bool present)
{
    preferencesroad::inTerminalPreferences(norvic, [&](QWidget &preferences) {
        auto *box = preferences.findChild<QCheckBox *>(QStringLiteral("cbKaardiTerminalOlemas"));
        if (box->isChecked() != present) road::click(preferences, box->text());
        EXPECT_EQ(box->isChecked(), present);
    });
}

} // namespace

TEST(NorvicRoad, ThePartnerListShowsTheIdCardButtonOnlyWithACardTerminal)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    const PartnerListLook without = LookAtPartnerList(norvic);
    ASSERT_TRUE(without.opened);
    EXPECT_FALSE(without.idButton);
    EXPECT_GT(without.registryFieldRight, 0);

    SetCardTerminal(norvic, true);
    const PartnerListLook with = LookAtPartnerList(norvic);
    EXPECT_TRUE(with.idButton);
    // Without the button the registry-code field takes its room.
    EXPECT_LT(with.registryFieldRight, without.registryFieldRight);

    SetCardTerminal(norvic, false);
    EXPECT_FALSE(LookAtPartnerList(norvic).idButton);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace norvicroad
