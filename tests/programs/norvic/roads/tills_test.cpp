// The warehouse program's shop tills: their settings saved or dropped with
// the window's closing buttons, the report of articles missing from the
// tills' price lists, and turning the tills' sales into documents.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPointer>
#include <gtest/gtest.h>

namespace norvicroad
{

namespace
{

const QStringList TillsMenu { QStringLiteral("Kaupluste kassad") };

QStringList menuPath(const QString &item)
{
    return TillsMenu + QStringList { item };
}

// Opens the settings, types the shop name of the demo's till, saves the row
// and closes the window with the button named.
void RenameTill(road::Norvic &norvic, const QString &name, const QString &closeWith, QStringList *shown)
{
    norvic.boxes().handle([&](QWidget &window) {
        road::settle(20);
        const QList<QAbstractItemView *> grids = road::views(window);
        ASSERT_FALSE(grids.isEmpty());
        QAbstractItemView &grid = *grids.first();
        if (shown)
            for (const QString &code : road::column(grid, QStringLiteral("Kood")))
                *shown << code.trimmed();
        road::typeCell(grid, 0, QStringLiteral("Kaupluse nimi"), name);
        // While the row is in edit the window stays open.
        EXPECT_FALSE(road::button(window, closeWith));
        road::click(window, QStringLiteral("Salvesta rida")); // shown as " Salvesta rida"
        road::click(window, closeWith);
    });
    norvic.menu(menuPath(QStringLiteral("Aparaatide seaded")));
}

QString TillName(road::Norvic &norvic)
{
    const auto rows = norvic.companyRows(
        QStringLiteral("SELECT KAUPLUSE_NIMI FROM KASSAAPARAADID WHERE KASSA_AP_KOOD = 'POOD1'"));
    return rows.isEmpty() ? QString() : rows.first().first().toString();
}

} // namespace

TEST(NorvicRoad, TheTillCommandsOfTheShopMenu)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    const QString demoName = TillName(norvic);
    ASSERT_FALSE(demoName.isEmpty());

    QStringList codes;
    RenameTill(
        norvic, QStringLiteral("Muudetud kauplus"), QStringLiteral("Loobu muudatustest ja sulge"), &codes);
    EXPECT_EQ(codes, QStringList { QStringLiteral("POOD1") });
    EXPECT_EQ(TillName(norvic), demoName); // the saved row went with the window

    RenameTill(
        norvic, QStringLiteral("Uus kauplus"), QStringLiteral("Salvesta muudatused ja sulge"), nullptr);
    EXPECT_EQ(TillName(norvic), QStringLiteral("Uus kauplus"));

    // Confirmed with no till chosen: every till is reported.
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.menu(menuPath(QStringLiteral("Hinnakirjadest puuduvad artiklid")));
    ASSERT_TRUE(road::waitFor([&] { return norvic.activeWindow() != nullptr; }));
    QWidget &report = *norvic.activeWindow();
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Kassadega seotud hinnakirjadest puuduvad artiklid"));
    auto *params = report.findChild<QListWidget *>(QStringLiteral("lbAruParams"));
    ASSERT_TRUE(params);
    ASSERT_EQ(params->count(), 1);
    EXPECT_EQ(params->item(0)->text(), QStringLiteral("Kõik kassad"));
    const QList<QAbstractItemView *> grids = road::views(report);
    ASSERT_FALSE(grids.isEmpty());
    const QStringList shops = road::column(*grids.first(), QStringLiteral("Kauplus"));
    EXPECT_FALSE(shops.isEmpty());
    EXPECT_EQ(shops.count(QStringLiteral("Uus kauplus")), shops.size());

    norvic.boxes().clearSeen();
    norvic.menu(menuPath(QStringLiteral("Tee kassamüükidest laodokumendid")));
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_TRUE(norvic.boxes().seen().isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

// The till's sales kind is chosen in the company's transaction kinds list,
// opened from the kind's cell by its button key.
TEST(NorvicRoad, ATillsSalesKindIsChosenInTheTransactionKindsList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    QString listClass;
    norvic.boxes().handle([&](QWidget &window) {
        road::settle(20);
        const QList<QAbstractItemView *> grids = road::views(window);
        ASSERT_FALSE(grids.isEmpty());
        QAbstractItemView &grid = *grids.first();
        norvic.boxes().handle([&](QWidget &list) {
            listClass = QString::fromLatin1(list.metaObject()->className());
            list.close();
        });
        // Stood on the cell, opened as any cell and the button's key pressed.
        road::typeCell(grid, 0, QStringLiteral("TL. Müük"), QString(), Qt::Key_Escape);
        road::press(Qt::Key_F2);
        road::press(Qt::Key_Return, Qt::ControlModifier);
        road::settle(50);
        road::click(window, QStringLiteral("Loobu muudatustest ja sulge"));
    });
    norvic.menu(menuPath(QStringLiteral("Aparaatide seaded")));
    road::settle(50);
    EXPECT_EQ(listClass, QStringLiteral("TfmTehinguliigiList"))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

} // namespace norvicroad
