// Norvic's article register from its menu: the demo company's articles and
// the extra-property types.

#include "tests/support/road/road.h"

#include <QDialog>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad
{

TEST(NorvicRoad, TheArticleListShowsTheDemoCatalogueAndThePropertyTypesOpen)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    QStringList codes;
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Artiklid"));
        if (auto *grid = list.findChild<QTableView *>(QStringLiteral("DBGrid1"))) {
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    codes << grid->model()->index(r, c).data().toString().trimmed();
        }
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artiklid") });
    for (const char *code :
        { "PRUSS50", "LAUD22", "KRUVI45", "NAEL70", "TRELL18", "LIHV125", "TRANSP", "PAIGALD" })
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;

    QString title;
    norvic.boxes().handle([&](QWidget &types) {
        road::settle(20);
        title = types.windowTitle();
        types.close();
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QString::fromUtf8("Artiklite lisaomaduste tüübid") });
    EXPECT_EQ(title, QString::fromUtf8("Artikli lisaomaduste tüübid"));
}

} // namespace norvicroad
