// Purchase needs from Norvic's "Aruanded → Vajalikud ostutellimused" on the
// demo company: the search lists the articles below their minimum per main
// supplier, "Tellimus kõigile" with "Kinnita tehtud arved" makes and
// confirms one purchase order per supplier with the articles to order,
// passes over the articles without a main supplier with a message, and ends
// with the summary; the orders are deleted afterwards so that the demo is
// left as it was.

#include "platform/db/field.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "warehouse/channels/orders/orderrun.h"
#include "warehouse/channels/orders/vajaostutell.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <gtest/gtest.h>

#include <map>

namespace norvicroads::purchaseneedsroad
{
namespace
{

const QString kRunDate = QStringLiteral("2026-12-22");

QList<QVariantList> ordersOfTheRun(road::Norvic &norvic)
{
    return norvic.companyRows(
        QStringLiteral("SELECT L_DOK_HEAD_ID, COALESCE(PART_ID, 0) FROM L_DOK_HEAD WHERE TEH_LIIK_KOOD = "
                       "'OSTTELL' AND STATE = 0 AND DOK_KUUP = '%1' ORDER BY L_DOK_HEAD_ID")
            .arg(kRunDate));
}

// "article|name|unit|quantity" of each row to order, per supplier, as the
// window lists them.
std::map<int, QStringList> listedOrders(TfmVajaOstuTell &window)
{
    std::map<int, QStringList> listed;
    db::MemTable &suppliers = window.tamPartnerid;
    db::MemTable &articles = window.tamArtiklid;
    for (suppliers.First(); !suppliers.Eof(); suppliers.Next())
        for (articles.First(); !articles.Eof(); articles.Next()) {
            const db::Field *quantity = articles.FieldByName(QStringLiteral("TELL_KOGUS"));
            if (quantity->IsNull() || quantity->AsFloat() <= 0) continue;
            listed[suppliers.FieldByName(QStringLiteral("PART_ID"))->AsInteger()]
                << QStringLiteral("%1|%2|%3|%4")
                       .arg(articles.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed(),
                           articles.FieldByName(QStringLiteral("ART_NIMI"))->AsString(),
                           articles.FieldByName(QStringLiteral("YHIK"))->AsString().trimmed())
                       .arg(quantity->AsFloat());
        }
    for (auto &[supplier, rows] : listed)
        rows.sort();
    return listed;
}

} // namespace

TEST(NorvicRoad, PurchaseNeedsBecomeOneConfirmedPurchaseOrderPerSupplier)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Vajalikud ostutellimused") });
    road::settle(50);
    auto *window = qobject_cast<TfmVajaOstuTell *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vajalikud ostutellimused"));
    EXPECT_FALSE(window->btArvedKoigile->isEnabled()) << "nothing is read before the search";
    road::click(*window, QStringLiteral("Otsi"));
    road::settle(50);

    const QStringList suppliers = road::column(*window->dgrPartnerid, QStringLiteral("HankijaNimi"));
    ASSERT_EQ(suppliers.size(), 3) << suppliers.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(suppliers.first(), QString()) << "the articles without a main supplier";
    const std::map<int, QStringList> listed = listedOrders(*window);
    ASSERT_EQ(listed.size(), 3U);
    EXPECT_EQ(listed.count(0), 1U);
    // Drills: 30 at least and 19 in stock.
    bool drills = false;
    for (const auto &[supplier, rows] : listed)
        drills = drills || rows.contains(QStringLiteral("TRELL18|Akutrell 18 V|tk|11"));
    EXPECT_TRUE(drills);

    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tellimuste koostamine"));
        road::clickInto(dialog, QStringLiteral("Tellimuse kuup"));
        road::type(QStringLiteral("22.12.2026"));
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            if (box->text() == QStringLiteral("Kinnita tehtud arved") && !box->isChecked()) box->click();
    });
    norvic.boxes().answer(QStringLiteral("OK")); // the articles without a supplier
    norvic.boxes().answer(QStringLiteral("OK")); // the summary
    road::click(*window, QStringLiteral("Tellimus kõigile"));
    ASSERT_TRUE(road::waitFor([&] { return window->isEnabled() && !window->Run().Busy(); }));
    road::settle(50);
    const QStringList seen = norvic.boxes().seenTexts();
    EXPECT_TRUE(seen.join(QLatin1Char('\n')).contains(QStringLiteral("tellimusel peab olema hankija")))
        << seen.join(QLatin1Char('\n')).toStdString();
    const QString summary = norvic.boxes().seen().value(norvic.boxes().seen().size() - 1).text;
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Koostatud tellimusi: 2"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Dok nr: "))) << summary.toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen.join(QLatin1Char('\n')).toStdString();

    // One order per named supplier, with the rows the window listed.
    const QList<QVariantList> made = ordersOfTheRun(norvic);
    ASSERT_EQ(made.size(), 2);
    for (const QVariantList &order : made) {
        const int supplier = order[1].toInt();
        EXPECT_GT(supplier, 0);
        QStringList rows;
        for (const QVariantList &r : norvic.companyRows(QStringLiteral(
                 "SELECT R.ART_ID, R.LISASTR, A.YHIK, R.KOGUS FROM L_DOK_READ R JOIN ARTIKKEL A ON "
                 "A.ART_ID = R.ART_ID WHERE R.L_DOK_HEAD_ID = %1")
                                                            .arg(order[0].toInt())))
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(r[0].toString().trimmed(), r[1].toString(), r[2].toString().trimmed())
                        .arg(r[3].toDouble());
        rows.sort();
        ASSERT_EQ(listed.count(supplier), 1U) << supplier;
        EXPECT_EQ(rows, listed.at(supplier)) << supplier;
    }

    // The demo as it was.
    for (const QVariantList &d : made)
        EXPECT_TRUE(norvic.main().DocRouter().DeleteLDok(d[0].toInt(), false)) << d[0].toInt();
    road::settle(20);
    EXPECT_TRUE(ordersOfTheRun(norvic).isEmpty());
    window->FrameWindow()->close();
    road::settle(20);
}

} // namespace norvicroads::purchaseneedsroad
