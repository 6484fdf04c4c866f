// A new stock count of the demo's power tools in the main warehouse, from
// Norvic's "Dokumendid → Inventuurid → Uus": the drills are counted one
// short and the grinders one over, the book figures recalculated and the
// counted quantities given the book unit cost, the rows confirmed and acted
// into the write-off and the write-on document. What the user sees has no
// error, the documents move and value the stock by the differences at
// cost, and the article history, the stock and the entries agree. The
// documents and the act are removed at the end, so the demo is left as it
// was.

#include "tests/support/road/road.h"

#include "platform/db/field.h"
#include "platform/db/memtable.h"

#include "programs/norvic/mainwin/fmainladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/reports/arthistory.h"
#include "warehouse/stockcount/invaktteine.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDate>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <map>

namespace norvicroad::stockcountvaluesroad
{
namespace
{

const QString kName = QStringLiteral("Tööriistade kuulõpu inventuur");
const QString kDay = QStringLiteral("2026-11-30");

QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The article's stock and its value in the main warehouse up to the count
// day, from the live rows that move stock: in at the unit cost times the
// quantity, out at the row's whole cost.
std::pair<double, double> mainStock(road::Norvic &norvic, const char *article)
{
    const QVariantList row
        = norvic
              .companyRows(QStringLiteral(
                  "SELECT COALESCE(SUM(IIF(SIHT_LADU = 1, KOGUS, 0)) - SUM(IIF(LAHTE_LADU = 1, KOGUS, 0)), "
                  "0), "
                  "COALESCE(SUM(IIF(SIHT_LADU = 1, KOGUS * SOETUS_SISSE, 0)) - SUM(IIF(LAHTE_LADU = 1, "
                  "SOETUS_VALJA, 0)), 0) FROM L_DOK_READ WHERE ART_ID = '%1' AND STATE IN (0, 5) AND "
                  "MUUDAB_LADU = 1 AND DOK_KUUP <= '%2'")
                               .arg(QLatin1String(article), kDay))
              .value(0);
    return { row.value(0).toDouble(), row.value(1).toDouble() };
}

struct DocRow {
    QString article;
    double kogus = 0, hind = 0, kokku = 0, sisse = 0, valja = 0;
};

QList<DocRow> documentRows(road::Norvic &norvic, int headId)
{
    QList<DocRow> rows;
    for (const QVariantList &r : norvic.companyRows(
             QStringLiteral("SELECT ART_ID, KOGUS, HIND_VAL, KOKKU_VAL, SOETUS_SISSE, SOETUS_VALJA FROM "
                            "L_DOK_READ WHERE L_DOK_HEAD_ID = %1 ORDER BY ART_ID")
                 .arg(headId)))
        rows << DocRow { r.value(0).toString().trimmed(), r.value(1).toDouble(), r.value(2).toDouble(),
            r.value(3).toDouble(), r.value(4).toDouble(), r.value(5).toDouble() };
    return rows;
}

// The debit and credit sums of the document's entry.
std::pair<double, double> entrySums(road::Norvic &norvic, int headId)
{
    const QVariantList row
        = norvic
              .companyRows(
                  QStringLiteral("SELECT SUM(R.D_SUM), SUM(R.K_SUM) FROM L_DOK_HEAD H JOIN KANDE_READ R ON "
                                 "R.HEAD_ID = H.KANDE_HEAD_ID WHERE H.L_DOK_HEAD_ID = %1")
                      .arg(headId))
              .value(0);
    return { row.value(0).toDouble(), row.value(1).toDouble() };
}

// The entry's net effect on the goods account.
double goodsMovement(road::Norvic &norvic, int headId)
{
    const QVariantList row = norvic
                                 .companyRows(QStringLiteral(
                                     "SELECT COALESCE(SUM(R.D_SUM), 0) - COALESCE(SUM(R.K_SUM), 0) FROM "
                                     "L_DOK_HEAD H JOIN KANDE_READ R ON R.HEAD_ID = H.KANDE_HEAD_ID WHERE "
                                     "H.L_DOK_HEAD_ID = %1 AND R.KONTO_NR = '1510'")
                                                  .arg(headId))
                                 .value(0);
    return row.value(0).toDouble();
}

// The article's movements in "Aruanded → Artikli ajalugu" of every
// warehouse: the quantity and the cost each document row shows, by the
// document.
std::map<int, std::pair<double, double>> historyOf(road::Norvic &norvic, const QString &article)
{
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Artikkel"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::press(Qt::Key_Delete);
        road::type(article);
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            if (box->text() == QStringLiteral("Kõik laod") && !box->isChecked()) box->click();
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Artikli ajalugu") });
    road::settle(50);
    std::map<int, std::pair<double, double>> found;
    auto *history = qobject_cast<TfmArtikliAjaluguAru *>(norvic.activeWindow());
    if (!history) return found;
    db::MemTable &rows = history->tamAruanne;
    for (rows.First(); !rows.Eof(); rows.Next())
        found[rows.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger()]
            = { rows.FieldByName(QStringLiteral("KOGUS"))->AsFloat(),
                  rows.FieldByName(QStringLiteral("SOETUS_SUMMA"))->AsFloat() };
    history->FrameWindow()->close();
    road::settle(20);
    return found;
}

} // namespace

TEST(NorvicRoad, ANewCountActsItsDifferencesAtCost)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto drills = mainStock(norvic, "TRELL18"), grinders = mainStock(norvic, "LIHV125");
    ASSERT_GT(drills.first, 1);
    ASSERT_GT(grinders.first, 0);
    const double drillCost = drills.second / drills.first, grinderCost = grinders.second / grinders.first;

    // The power tools of the main warehouse, counted at the end of November.
    norvic.boxes().handle([&](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Ladu"));
        road::type(QStringLiteral("Põhiladu"));
        road::clickInto(dialog, QStringLiteral("Arvestuskuup"));
        road::type(QStringLiteral("30.11.2026"));
        road::clickInto(dialog, QStringLiteral("Nimi"));
        road::type(kName);
        road::clickInto(dialog, QStringLiteral("Artiklid"));
        road::type(QStringLiteral("LIHV125;TRELL18"));
        norvic.boxes().answer(QStringLiteral("Tee inventuuriakt"));
        road::click(dialog, QStringLiteral("Näita valikut"));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Uus") });
    ASSERT_TRUE(road::waitFor([&] { return qobject_cast<TfmInvAktMDITeine *>(norvic.activeWindow()); }))
        << seen(norvic).toStdString();
    auto *act = qobject_cast<TfmInvAktMDITeine *>(norvic.activeWindow());
    const int actId = act->GetInvPaisId();
    // Whatever happens below, the demo is left without the count and its
    // documents for the roads after this one.
    QList<int> documents;
    const auto cleanUp = qScopeGuard([&] {
        for (const int headId : documents)
            EXPECT_TRUE(norvic.main().DocRouter().DeleteLDok(headId, false)) << seen(norvic).toStdString();
        if (act) act->FrameWindow()->close();
        road::settle(20);
        for (const char *table : { "INV_READ", "INV_PAIS" })
            road::companySql(
                QStringLiteral("DELETE FROM %1 WHERE INV_PAIS_ID = %2").arg(QLatin1String(table)).arg(actId));
    });
    QAbstractItemView *rows = act->ReadDBGrid;
    ASSERT_EQ(road::column(*rows, QStringLiteral("ArtKood")),
        (QStringList { QStringLiteral("LIHV125"), QStringLiteral("TRELL18") }));

    // One grinder more and one drill fewer than the books hold.
    road::typeCell(*rows, 0, QStringLiteral("Loet.kogus"), QString::number(grinders.first + 1));
    road::typeCell(*rows, 1, QStringLiteral("Loet.kogus"), QString::number(drills.first - 1));
    road::settle(50);

    // The book figures recalculated, then the counted quantities valued at
    // the book's unit cost ("Akti read", right in the grid as well).
    norvic.boxes().answer(QStringLiteral("OK")); // Arvutame kõik kinnitamata read üle?
    road::click(*act, QStringLiteral("Arvuta kõik üle"));
    road::settle(50);
    EXPECT_EQ(road::column(*rows, QStringLiteral("Arvut.ühe soetus")),
        (QStringList { QStringLiteral("48,50"), QStringLiteral("92,00") }));
    norvic.boxes().answer(QStringLiteral("OK")); // Paneme ... arvutusliku soetushinna?
    road::windowMenu(*act,
        { QStringLiteral("Dokument"), QStringLiteral("Akti read"),
            QString::fromUtf8("Määra ridadele soetushind"), QStringLiteral("Arvutatud soetushind") });
    road::settle(50);
    // The rows filled leave the view of those without a cost: the box is
    // cleared to see them all again.
    road::click(*act, QStringLiteral("hind puudub"));
    act->SetConfirmationFilter(0);
    road::settle(50);
    EXPECT_EQ(road::column(*rows, QStringLiteral("Hinnatud ühe soetus")),
        (QStringList { QStringLiteral("48,50"), QStringLiteral("92,00") }));

    norvic.boxes().answer(QStringLiteral("OK")); // Kinnitame kõik kinnitamata read?
    road::click(*act, QStringLiteral("Kinnita kõik"));
    road::settle(50);
    norvic.boxes().answer(QStringLiteral("OK")); // Teeme kinnitatud ridade kohta laokanded?
    norvic.boxes().answer(QStringLiteral("Loobu")); // Näitame koostatud laokandeid?
    road::click(*act, QStringLiteral("Tee laoaktid"));
    road::settle(200);
    const QStringList texts = norvic.boxes().seenTexts();
    // Only the questions: no error, no refusal.
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains(QStringLiteral("Viga"), Qt::CaseInsensitive)
            || text.contains(QStringLiteral("ei saanud")))
            << text.toStdString();
    EXPECT_EQ(act->ConfirmationChoice(), 3) << "the acted rows in view";

    const QVariantList links
        = norvic
              .companyRows(QStringLiteral("SELECT MAX(MAHAKANDMISE_DOK_ID), MAX(PEALEKANDMISE_DOK_ID) FROM "
                                          "INV_READ_VIEW(%1, NULL)")
                               .arg(actId))
              .value(0);
    const int writeOff = links.value(0).toInt(), writeOn = links.value(1).toInt();
    for (const int headId : { writeOn, writeOff })
        if (headId > 0) documents << headId;
    ASSERT_GT(writeOff, 0) << texts.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(writeOn, 0);

    // Out goes the book stock at its cost, the row's whole cost leaving;
    // in comes the counted stock at the cost assigned to it.
    const auto off = documentRows(norvic, writeOff), on = documentRows(norvic, writeOn);
    ASSERT_EQ(off.size(), 2);
    ASSERT_EQ(on.size(), 2);
    const struct {
        const char *article;
        double book, counted, cost;
    } expected[] = { { "LIHV125", grinders.first, grinders.first + 1, grinderCost },
        { "TRELL18", drills.first, drills.first - 1, drillCost } };
    for (int i = 0; i < 2; ++i) {
        const auto &e = expected[i];
        SCOPED_TRACE(e.article);
        EXPECT_EQ(off[i].article, QLatin1String(e.article));
        EXPECT_DOUBLE_EQ(off[i].kogus, e.book);
        EXPECT_NEAR(off[i].hind, e.cost, 1e-4);
        EXPECT_NEAR(off[i].kokku, e.book * e.cost, 1e-2);
        EXPECT_NEAR(off[i].valja, e.book * e.cost, 1e-2);
        EXPECT_EQ(on[i].article, QLatin1String(e.article));
        EXPECT_DOUBLE_EQ(on[i].kogus, e.counted);
        EXPECT_NEAR(on[i].hind, e.cost, 1e-4);
        EXPECT_NEAR(on[i].kokku, e.counted * e.cost, 1e-2);
        EXPECT_NEAR(on[i].sisse, e.cost, 1e-4);
    }

    // The stock is what was counted, at the cost it had.
    const auto drillsAfter = mainStock(norvic, "TRELL18"), grindersAfter = mainStock(norvic, "LIHV125");
    EXPECT_DOUBLE_EQ(drillsAfter.first, drills.first - 1);
    EXPECT_NEAR(drillsAfter.second, drills.second - drillCost, 1e-2);
    EXPECT_DOUBLE_EQ(grindersAfter.first, grinders.first + 1);
    EXPECT_NEAR(grindersAfter.second, grinders.second + grinderCost, 1e-2);

    // Each entry balances, and the goods account moves by the difference at
    // cost, as the stock's value does.
    const double netValue = grinderCost - drillCost;
    for (const int headId : { writeOff, writeOn }) {
        const auto sums = entrySums(norvic, headId);
        EXPECT_GT(sums.first, 0) << headId;
        EXPECT_NEAR(sums.first, sums.second, 1e-6) << headId;
    }
    EXPECT_NEAR(goodsMovement(norvic, writeOff), -(grinders.second + drills.second), 1e-2);
    EXPECT_NEAR(goodsMovement(norvic, writeOff) + goodsMovement(norvic, writeOn), netValue, 1e-2);

    // The article history shows the same movements at the same values.
    const auto drillHistory = historyOf(norvic, QStringLiteral("TRELL18"));
    ASSERT_TRUE(drillHistory.count(writeOff) && drillHistory.count(writeOn)) << seen(norvic).toStdString();
    EXPECT_DOUBLE_EQ(drillHistory.at(writeOff).first, -drills.first);
    EXPECT_NEAR(drillHistory.at(writeOff).second, -drills.second, 1e-2);
    EXPECT_DOUBLE_EQ(drillHistory.at(writeOn).first, drills.first - 1);
    EXPECT_NEAR(drillHistory.at(writeOn).second, drills.second - drillCost, 1e-2);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

} // namespace norvicroad::stockcountvaluesroad

namespace norvicroad::stockcountvaluesroad
{

// The demo's open counts of the main warehouse lie after the year its users
// begin in: up to its last day the warehouse's stock is costed, not held up
// by a count (a cost of -5).
TEST(NorvicRoad, TheDemosOpenCountsLeaveTheMainWarehouseCostedThroughTheYear)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString yearEnd = QStringLiteral("%1-12-31").arg(QDate::currentDate().year());
    EXPECT_TRUE(norvic
                    .companyRows(QStringLiteral("SELECT INV_NIMI FROM INV_PAIS WHERE OMA_LADU_ID = 1 AND "
                                                "COALESCE(KINNITATUD, 0) = 0 AND ARV_KUUP <= '%1'")
                                     .arg(yearEnd))
                    .isEmpty());
    const double cost
        = norvic
              .companyRows(QStringLiteral("SELECT KOKKU_SUMMA FROM ART_SOETUS_SUMMA_INT('TRELL18', 1, "
                                          "'%1', 1, 0, 0, NULL, 'EUR')")
                               .arg(yearEnd))
              .value(0)
              .value(0)
              .toDouble();
    EXPECT_GT(cost, 0);
}

} // namespace norvicroad::stockcountvaluesroad
