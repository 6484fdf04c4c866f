// The warehouse program's reader: the demo's LUGEJA opens the company under
// the reader's role and looks at the articles and the partners; what the
// program does by itself on opening and closing needs no write.

#include "common/dbcore/maindata.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad::readerroad
{

TEST(NorvicRoad, AReaderLooksAtTheArticlesAndPartnersWithNoErrorBox)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("LUGEJA"), QStringLiteral("DEMO1"));
    ASSERT_EQ(dmTolvarMainData->CompanyCode.trimmed(), QStringLiteral("DEMO1"));
    EXPECT_EQ(dmTolvarMainData->dbFirma.currentRole(), QStringLiteral("READER"));

    for (const QString &list : { QStringLiteral("Artiklid"), QStringLiteral("Partnerid") }) {
        SCOPED_TRACE(list.toStdString());
        int rows = 0;
        norvic.boxes().handle([&](QWidget &window) {
            road::settle(20);
            const auto grids = road::views(window);
            if (!grids.isEmpty()) {
                road::waitFor(
                    [&] { return grids.first()->model() && grids.first()->model()->rowCount() > 0; }, 3000);
                rows = grids.first()->model()->rowCount();
            }
            window.close();
        });
        norvic.menu({ QStringLiteral("Baasandmed"), list });
        EXPECT_EQ(norvic.boxes().pending(), 0) << norvic.boxes().seenTexts().join('\n').toStdString();
        EXPECT_GT(rows, 0);
    }

    QStringList errors;
    for (const road::SeenBox &box : norvic.boxes().seen())
        if (box.windowClass == QLatin1String("QMessageBox"))
            errors << box.title + QStringLiteral(": ") + box.text;
    EXPECT_EQ(errors, QStringList());
}

} // namespace norvicroad::readerroad
