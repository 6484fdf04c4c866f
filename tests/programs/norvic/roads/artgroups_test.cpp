// The article groups, extra groupings, own warehouses and article-warehouse
// quantities from Norvic's "Baasandmed" menu: each list shows the demo
// company's rows, and a row added through its form is stored.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace norvicroad
{

namespace
{

struct ListLook {
    bool opened = false;
    QString title;
    QStringList names;
};

// Opens the list from the menu, reads the column, and, when a name is
// given, adds a row through the form: the name typed, the code made by the
// button when one is named, then saved.
ListLook OpenAndAdd(road::Norvic &norvic, const QString &item, const QString &nameColumn,
    const QString &newName = QString(), const QString &codeButton = QString(),
    const QString &code = QString())
{
    ListLook look;
    norvic.boxes().handle([&](QWidget &list) {
        look.opened = true;
        look.title = list.windowTitle();
        road::settle(20);
        const QList<QAbstractItemView *> views = road::views(list);
        if (!views.isEmpty()) look.names = road::column(*views.first(), nameColumn);
        if (!newName.isEmpty()) {
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                if (!codeButton.isEmpty()) road::click(form, codeButton);
                if (!code.isEmpty()) {
                    road::clickInto(form, QStringLiteral("Kood"));
                    road::type(code);
                }
                road::clickInto(form, QStringLiteral("Nimi"));
                road::type(newName);
                road::click(form, QStringLiteral("Salvesta"));
            });
            road::click(list, QStringLiteral("Lisa"));
            road::settle(20);
        }
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), item });
    return look;
}

} // namespace

TEST(NorvicRoad, TheArticleRegistersShowTheDemoRowsAndStoreANewOne)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    const ListLook groups = OpenAndAdd(norvic, QStringLiteral("Artikli grupid"), QStringLiteral("Nimi"),
        QStringLiteral("Aiatarbed"), QStringLiteral("Max + 1"));
    ASSERT_TRUE(groups.opened);
    EXPECT_EQ(groups.title, QStringLiteral("Artiklite grupid"));
    for (const char *name : { "Ehitusmaterjalid", "Tööriistad", "Teenused" })
        EXPECT_TRUE(groups.names.contains(QString::fromUtf8(name))) << groups.names.join(',').toStdString();
    // After the catalogue's four groups and the group data's own production.
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT ART_G_ID FROM ART_GRUPP WHERE NIMI = 'Aiatarbed'")),
        (QList<QVariantList> { { 6 } }));

    const ListLook extras = OpenAndAdd(norvic, QStringLiteral("Artikli lisagrupid 2"),
        QStringLiteral("LisaGrupiNimi2"), QStringLiteral("Aiatööd"), QString(), QStringLiteral("AED"));
    ASSERT_TRUE(extras.opened);
    EXPECT_EQ(
        extras.names, (QStringList { QString::fromUtf8("Siseviimistlus"), QString::fromUtf8("Välistööd") }));
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT NIMI FROM ART_GRUPP_2 WHERE ART_G_ID_2 = 'AED'")),
        (QList<QVariantList> { { QString::fromUtf8("Aiatööd") } }));

    const ListLook third
        = OpenAndAdd(norvic, QStringLiteral("Artikli lisagrupid 3"), QStringLiteral("LisaGrupiNimi3"));
    EXPECT_EQ(third.names, QStringList { QStringLiteral("Kampaaniatooted") });

    const ListLook warehouses = OpenAndAdd(
        norvic, QStringLiteral("Oma laod"), QStringLiteral("Nimi"), QString::fromUtf8("Pärnu ladu"));
    ASSERT_TRUE(warehouses.opened);
    EXPECT_EQ(warehouses.names.mid(0, 2),
        (QStringList { QString::fromUtf8("Põhiladu"), QStringLiteral("Tartu ladu") }));
    EXPECT_EQ(norvic.companyRows(QString::fromUtf8("SELECT COUNT(*) FROM OMA_LADU WHERE NIMI = 'Pärnu ladu' "
                                                   "AND OMA_LADU_ID > 2")),
        (QList<QVariantList> { { 1 } }));

    const ListLook quantities
        = OpenAndAdd(norvic, QStringLiteral("Artikkel-Ladu kogused"), QStringLiteral("ArtKood"));
    ASSERT_TRUE(quantities.opened);
    EXPECT_EQ(quantities.title, QStringLiteral("Artikkel-Ladu kogused"));
    // With the minimums of the coffee corner.
    EXPECT_EQ(quantities.names, (QStringList { "KOHV1KG", "KRUVI45", "PRUSS50", "TEE100G", "TRELL18" }));

    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace norvicroad
