// The stock-count act finder from Norvic's "Dokumendid → Inventuurid → Ava" on the
// demo company: two acts of a warehouse are found by their name with their
// states in words, the article of one finds only that one, and the finder
// shown again keeps its search and its rows and opens the chosen act in its
// window. The acts are the test's own, written as another user would and
// removed at the end.

#include "tests/support/road/road.h"

#include "common/dbcore/maindata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "warehouse/stockcount/invaktteine.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace norvicroad::invfinderroad
{
namespace
{

// Two acts of the first warehouse: 9701 of today, open, holding the
// article, and 9702 of yesterday, confirmed; gone again when the test ends.
class TIfActs
{
public:
    TIfActs(road::Norvic &norvic)
    {
        const QList<QVariantList> warehouse = norvic.companyRows(
            QStringLiteral("SELECT FIRST 1 OMA_LADU_ID FROM OMA_LADU ORDER BY OMA_LADU_ID"));
        const QList<QVariantList> article
            = norvic.companyRows(QStringLiteral("SELECT FIRST 1 ART_ID FROM ARTIKKEL ORDER BY ART_ID"));
        if (warehouse.isEmpty() || article.isEmpty()) return;
        articleCode = article[0][0].toString().trimmed();
        const QString ladu = warehouse[0][0].toString();
        road::companySql(
            QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, "
                           "KINNITATUD, INV_TYYP) VALUES (9701, CURRENT_DATE, %1, 'Teeloendus avatud', "
                           "0, 2)")
                .arg(ladu));
        road::companySql(
            QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, "
                           "KINNITATUD, INV_TYYP) VALUES (9702, CURRENT_DATE - 1, %1, 'Teeloendus tehtud', "
                           "1, 1)")
                .arg(ladu));
        road::companySql(
            QStringLiteral("INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS) VALUES "
                           "(970101, 9701, '%1', 1)")
                .arg(QString(articleCode).replace(QLatin1String("'"), QLatin1String("''"))));
        made = true;
    }
    ~TIfActs()
    {
        for (const char *sql : { "DELETE FROM INV_READ WHERE INV_PAIS_ID IN (9701, 9702)",
                 "DELETE FROM INV_PAIS WHERE INV_PAIS_ID IN (9701, 9702)" }) {
            try {
                road::companySql(QLatin1String(sql));
            } catch (...) {
            }
        }
    }
    bool made = false;
    QString articleCode;
};

struct TIfLook {
    bool opened = false;
    QString title;
    QSize size;
    QStringList names, states, keptName;
};

void ifSearch(QWidget &finder, const QString &label, const QString &text)
{
    road::clickInto(finder, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
    road::click(finder, QStringLiteral("Otsi"));
    road::settle(50);
}

} // namespace

TEST(NorvicRoad, TheActFinderFindsTheActsByNameAndArticleAndKeepsItsSearch)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    TIfActs acts(norvic);
    ASSERT_TRUE(acts.made);

    TIfLook first;
    norvic.boxes().handle([&](QWidget &finder) {
        first.opened = true;
        first.title = finder.windowTitle();
        first.size = finder.size();
        road::settle(20);
        road::click(finder, QStringLiteral("Puhasta"));
        ifSearch(finder, QStringLiteral("Inv.nimi"), QStringLiteral("Teeloendus"));
        QAbstractItemView *grid = road::firstView(finder);
        if (grid) {
            first.names = road::column(*grid, QStringLiteral("Inv.nimi"));
            first.states = road::column(*grid, QStringLiteral("Seisund"));
        }
        road::click(finder, QStringLiteral("Puhasta"));
        ifSearch(finder, QStringLiteral("Artikkel"), acts.articleCode);
        if (grid) first.keptName = road::column(*grid, QStringLiteral("Inv.nimi"));
        road::click(finder, QStringLiteral("Loobu"));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Ava") });
    road::settle(50);
    ASSERT_TRUE(first.opened) << norvic.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(first.title, QStringLiteral("Otsi inventuuriakt"));
    EXPECT_LE(first.size.width(), 1366);
    EXPECT_LE(first.size.height(), 768);
    // By date.
    EXPECT_EQ(first.names, (QStringList { "Teeloendus tehtud", "Teeloendus avatud" }));
    EXPECT_EQ(first.states, (QStringList { "Kinnitatud", "Pooleli" }));
    // The demo's own acts may hold the article too: ours is among them, the
    // act without it is not.
    EXPECT_TRUE(first.keptName.contains(QStringLiteral("Teeloendus avatud")));
    EXPECT_FALSE(first.keptName.contains(QStringLiteral("Teeloendus tehtud")));

    // Shown again, the finder has its last search and its rows; "Ava" opens
    // the chosen act in the window of its stage.
    TIfLook again;
    norvic.boxes().handle([&](QWidget &finder) {
        again.opened = true;
        road::settle(20);
        if (auto *edit = qobject_cast<QLineEdit *>(road::field(finder, QStringLiteral("Artikkel"))))
            again.keptName << edit->text();
        QAbstractItemView *grid = road::firstView(finder);
        if (grid) again.names = road::column(*grid, QStringLiteral("Inv.nimi"));
        if (grid && road::standOn(*grid, QStringLiteral("Inv.nimi"), QStringLiteral("Teeloendus avatud")))
            road::click(finder, QStringLiteral("Ava"));
        else
            road::click(finder, QStringLiteral("Loobu"));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Ava") });
    road::settle(100);
    ASSERT_TRUE(again.opened);
    EXPECT_EQ(again.keptName, QStringList { acts.articleCode });
    EXPECT_EQ(again.names, first.keptName);
    auto *window = qobject_cast<TfmInvAktMDITeine *>(norvic.activeWindow());
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(window->GetInvPaisId(), 9701);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->close();
    else
        window->close();
    road::settle(50);

    // The defaults searched and so kept, for the roads after this one.
    norvic.boxes().handle([&](QWidget &finder) {
        road::click(finder, QStringLiteral("Puhasta"));
        road::click(finder, QStringLiteral("Otsi"));
        road::settle(50);
        road::click(finder, QStringLiteral("Loobu"));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Ava") });
    road::settle(50);
}

} // namespace norvicroad::invfinderroad
