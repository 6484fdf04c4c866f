// A new stock count from Norvic's "Dokumendid → Inventuurid → Uus" on the demo:
// the dialog refuses to go on without a warehouse, then shows the active
// articles of one group in the main warehouse, and "Tee inventuuriakt"
// opens the new act in its window with the same articles as its rows. The
// act is removed again at the end.

#include "tests/support/road/road.h"

#include "common/dbcore/maindata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "warehouse/stockcount/invaktteine.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace norvicroad::invnewroad
{
namespace
{

QStringList trimmed(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out << t.trimmed();
    return out;
}

} // namespace

TEST(NorvicRoad, ANewCountShowsItsArticlesAndOpensItsAct)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString name = QStringLiteral("Oktoobri tööriistad");
    // The demo's active stocked articles of group 1.
    QStringList expected;
    for (const QVariantList &row : norvic.companyRows(QStringLiteral(
             "SELECT ART_ID FROM ARTIKKEL WHERE LADUSTATUD = 1 AND ON_AKTIIVNE = 1 AND ART_G_ID = 1 "
             "ORDER BY ART_ID")))
        expected << row.value(0).toString().trimmed();
    ASSERT_FALSE(expected.isEmpty());

    QStringList listed;
    QString head;
    norvic.boxes().handle([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Uus inventuur"));
        // Nothing chosen yet: the warehouse is asked for first.
        norvic.boxes().answer(QStringLiteral("OK"));
        road::click(dialog, QStringLiteral("Näita valikut"));
        // Other roads may have added warehouses: the main one is typed.
        road::clickInto(dialog, QStringLiteral("Ladu"));
        road::type(QStringLiteral("Põhiladu"));
        road::clickInto(dialog, QStringLiteral("Arvestuskuup"));
        road::type(QStringLiteral("31.10.2026"));
        road::clickInto(dialog, QStringLiteral("Nimi"));
        road::type(name);
        road::clickInto(dialog, QStringLiteral("Grupid"));
        road::type(QStringLiteral("1"));
        road::click(dialog, QStringLiteral("ainult aktiivsed artiklid"));

        norvic.boxes().answer(QStringLiteral("Tee inventuuriakt"), [&](QWidget &list) {
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Artiklite valik inventuuriks"));
            if (QAbstractItemView *view = road::firstView(list))
                listed = trimmed(road::column(*view, QStringLiteral("ArtKood")));
            for (const char *labelName : { "lblLadu", "lblAlgtingimused" })
                if (auto *label = list.findChild<QWidget *>(QLatin1String(labelName)))
                    head += label->property("text").toString() + QLatin1Char('|');
        });
        road::click(dialog, QStringLiteral("Näita valikut"));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Uus") });
    road::settle(100);

    EXPECT_EQ(listed, expected);
    EXPECT_EQ(head,
        QStringLiteral("Põhiladu - Peterburi tee 46, 11415 Tallinn|Art.grupp='1' & 'ainult aktiivsed "
                       "artiklid'|"));
    QStringList texts = norvic.boxes().seenTexts();
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(QStringLiteral("Ladu määramata !")))
        << texts.join(QLatin1Char('\n')).toStdString();

    // The act: a second count of the main warehouse with the list's articles.
    const QList<QVariantList> acts = norvic.companyRows(
        QStringLiteral("SELECT INV_PAIS_ID, INV_TYYP, OMA_LADU_ID, ARV_KUUP, ART_GR_FILT, ARTIKKEL_COND FROM "
                       "INV_PAIS WHERE INV_NIMI = '%1'")
            .arg(name));
    ASSERT_EQ(acts.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(acts[0][1].toInt(), 2);
    EXPECT_EQ(acts[0][2].toInt(), 1);
    EXPECT_EQ(acts[0][3].toDate(), QDate(2026, 10, 31));
    EXPECT_EQ(acts[0][4].toString(), QStringLiteral("1"));
    EXPECT_EQ(acts[0][5].toInt(), 1);
    QStringList rows;
    for (const QVariantList &row : norvic.companyRows(
             QStringLiteral("SELECT ART_ID FROM INV_READ WHERE INV_PAIS_ID = %1 ORDER BY ART_ID")
                 .arg(acts[0][0].toInt())))
        rows << row.value(0).toString().trimmed();
    EXPECT_EQ(rows, expected);

    auto *window = qobject_cast<TfmInvAktMDITeine *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr) << "the act window";
    EXPECT_EQ(window->GetInvPaisId(), acts[0][0].toInt());
    EXPECT_EQ(norvic.boxes().pending(), 0) << texts.join(QLatin1Char('\n')).toStdString();
    window->FrameWindow()->close();
    road::settle(50);
    // The demo is left as it was for the roads after this one.
    for (const char *table : { "INV_READ", "INV_PAIS" })
        road::companySql(QStringLiteral("DELETE FROM %1 WHERE INV_PAIS_ID = %2")
                             .arg(QLatin1String(table))
                             .arg(acts[0][0].toInt()));
    EXPECT_TRUE(norvic.companyRows(QStringLiteral("SELECT 1 FROM INV_PAIS WHERE INV_NIMI = '%1'").arg(name))
                    .isEmpty());
}

} // namespace norvicroad::invnewroad
