// The fixed-asset program's reader: the demo's LUGEJA gets the company's
// full menu with the asset commands and the period locks disabled, and the
// registers open without a way to change them.

#include "common/dbcore/maindata.h"
#include "tests/support/road/road.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ambletroad
{

TEST(AmbletRoad, AReadersRegistersOpenReadOnlyAndTheAssetMenuIsDisabled)
{
    road::Amblet amblet;
    // The reader may open one company: it opens by itself.
    amblet.start(QStringLiteral("LUGEJA"));
    ASSERT_EQ(dmTolvarMainData->CompanyCode.trimmed(), QStringLiteral("DEMO1"));
    EXPECT_EQ(dmTolvarMainData->dbFirma.currentRole(), QStringLiteral("READER"));

    EXPECT_FALSE(amblet.menuAction({ QString::fromUtf8("Põhivarad") })->isEnabled());
    EXPECT_FALSE(
        amblet.menuAction({ QString::fromUtf8("Süsteem"), QStringLiteral("Perioodide lukustamine") })
            ->isEnabled());

    for (const QString &item :
        { QString::fromUtf8("Põhivara grupid"), QString::fromUtf8("Amordi põhimõtted") }) {
        SCOPED_TRACE(item.toStdString());
        bool opened = false;
        QStringList buttons;
        amblet.boxes().handle([&](QWidget &list) {
            opened = true;
            road::settle(20);
            for (QPushButton *b : list.findChildren<QPushButton *>())
                if (b->isVisible() && b->isEnabled()) buttons << b->text().remove(QLatin1Char('&'));
            list.close();
        });
        amblet.menu({ QStringLiteral("Baasandmed"), item });
        EXPECT_TRUE(opened);
        for (const char *change : { "Lisa", "Muuda", "Kustuta" })
            EXPECT_FALSE(buttons.contains(QLatin1String(change))) << buttons.join(',').toStdString();
    }

    QStringList errors;
    for (const road::SeenBox &box : amblet.boxes().seen())
        if (box.windowClass == QLatin1String("QMessageBox"))
            errors << box.title + QStringLiteral(": ") + box.text;
    EXPECT_EQ(errors, QStringList());
}

} // namespace ambletroad
