// The partner register as Amblet builds it, reached through the finder as
// every partner field of the program reaches it: the payroll build of the
// shared forms, with the special prices kept and no ID card to read.

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"

#include <QPushButton>
#include <gtest/gtest.h>

TEST(AmbletRoad, TheFindersPartnerListKeepsSpecialPricesAndOffersNoIdCard)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    bool shown = false;
    amblet.boxes().handle([&shown](QWidget &list) {
        shown = true;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Partnerid"));
        auto *prices = list.findChild<QPushButton *>(QStringLiteral("btEriHinnad"));
        auto *idCard = list.findChild<QPushButton *>(QStringLiteral("btID"));
        ASSERT_TRUE(prices && idCard);
        EXPECT_TRUE(prices->isVisible());
        EXPECT_FALSE(idCard->isVisible());
        list.close();
    });
    const QString chosen = finders::NamedChoosers().ChoosePartner(QString(), &dmTolvarMainData->trBaasAndmed);
    EXPECT_TRUE(shown);
    EXPECT_EQ(chosen, QString());
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}
