// The vacation status and the average-pay report of a person from Sindor's
// menus on the demo company: the person chosen from the card list, the date
// typed, and the balance shown with the days earned by the Employment
// Contracts Act's 28 calendar days a year; the average report lists every
// month of the base, the opening balance's too, and then the averages its
// columns add up to.

#include "common/shell/conversions.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <gtest/gtest.h>

namespace sindorroad::vacationstatusroad
{

const QStringList kStatus = { QStringLiteral("Aruanded"), QStringLiteral("Isiku puhkuse seis") };
const QStringList kAverage = { QStringLiteral("Aruanded"), QStringLiteral("Keskmise töötasu aruanne") };

// Mari Tamm of the demo, employed from 1 March 2021 with 28 days a year,
// came into the program with an opening balance on 1 November 2026.
// Earned to the day since then: the days over the days of the years,
// counted one by one.
double earnedToTheDay(const QDate &from, const QDate &to)
{
    int days = 0, leapDays = 0;
    for (QDate x = from; x <= to; x = x.addDays(1)) {
        ++days;
        if (x.month() == 2 && x.day() == 29) ++leapDays;
    }
    return 28.0 * days / (365 + leapDays);
}

// A column of Mari's opening balance, or a month's column summed over the
// months (1 the latest).
double carried(road::Sindor &sindor, const QString &column, int months = 0)
{
    QString sum = months == 0 ? column : QStringLiteral("0");
    for (int i = 1; i <= months; ++i)
        sum += QStringLiteral(" + ") + QString(column).arg(i);
    return sindor.companyRows(QStringLiteral("SELECT %1 FROM ISIKU_ALGSALDOD WHERE I_K_ID = 1").arg(sum))
        .value(0)
        .value(0)
        .toDouble();
}

void choosePersonAndDate(road::Sindor &sindor, const QString &date, QString *offered = nullptr)
{
    sindor.boxes().handle([](QWidget &list) {
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        ASSERT_TRUE(road::standOnText(*view, QStringLiteral("Mari")));
        road::click(list, QStringLiteral("OK"));
    });
    sindor.boxes().answer(QStringLiteral("OK"), [date, offered](QWidget &) {
        if (offered)
            if (auto *edit = road::focused()) *offered = edit->property("text").toString();
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(date);
    });
}

TEST(SindorRoad, TheVacationStatusOfAPersonShowsTheBalance)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    choosePersonAndDate(sindor, QStringLiteral("31.12.2026"));
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kStatus);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    ASSERT_FALSE(sindor.boxes().seen().isEmpty());
    QString shown = sindor.boxes().seen().last().text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = shown.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Isik ID=1 Mari Tamm, kuupäeval '31.12.2026':"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Põhipuhkuse pikkus: 28 päeva"))) << shown.toStdString();
    const double receivable = carried(sindor, QStringLiteral("SAADA_PUHKUSE_PAEVI"));
    EXPECT_GT(receivable, 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("Algsaldo '01.11.2026': saada puhkust päevi=%1")
                                   .arg(QString::number(receivable, 'g', 15).replace('.', ','))))
        << shown.toStdString();
    const int earned = int(earnedToTheDay(QDate(2026, 11, 1), QDate(2026, 12, 31)) + receivable + 0.5);
    // Two whole months of 28 / 12 days on what she brought, and to the day
    // the same.
    EXPECT_EQ(int(2 * 28.0 / 12 + receivable + 0.5), earned);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Väljateenitud puhkused: VTP=%1 (päeva täpsusega arvutatud VTP=%1)").arg(earned)))
        << shown.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("VTP aluskuude arv: 2"))) << shown.toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Vaja maksta korralise puhkuse kompensatsiooni päevad: VMK=%1").arg(earned)))
        << shown.toStdString();

    // The report offers the date it ran at; a text that is no date is
    // refused and the date stays.
    QString offered;
    sindor.boxes().clearSeen();
    choosePersonAndDate(sindor, QStringLiteral("kolmapäev"), &offered);
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kStatus);
    EXPECT_EQ(offered, QStringLiteral("31.12.2026"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(QStringLiteral("ei ole sobiv kuupäev")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
}

TEST(SindorRoad, TheAverageReportListsTheMonthsThenTheAverages)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    // Mari Tamm's confirmed card of November 2026, which the demo made, her
    // first in the program: the salary alone, November ending no quarter.
    ASSERT_EQ(sindor
                  .companyRows(QStringLiteral(
                      "SELECT H.PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = "
                      "H.P_PER_ID WHERE H.I_K_ID = 1 AND H.STATE = 0 AND H.KINNITATUD IS NOT NULL AND "
                      "P.P_PER_ALGUS = '2026-11-01'"))
                  .size(),
        1);

    QStringList captions, months, sources, payBase, payDays, averageBase, averageDays, names, bases, days,
        results;
    choosePersonAndDate(sindor, QStringLiteral("15.12.2026"));
    sindor.boxes().handle([&](QWidget &list) {
        captions << list.windowTitle();
        if (QAbstractItemView *view = road::firstView(list)) {
            months = road::column(*view, QStringLiteral("Alates"));
            sources = road::column(*view, QStringLiteral("Allikas"));
            payBase = road::column(*view, QStringLiteral("Puhkusetasu alus"));
            payDays = road::column(*view, QStringLiteral("Puhkusetasu päevi"));
            averageBase = road::column(*view, QStringLiteral("Keskmise tasu alus"));
            averageDays = road::column(*view, QStringLiteral("Keskmise tasu päevi"));
        }
        road::click(list, QStringLiteral("OK"));
    });
    sindor.boxes().handle([&](QWidget &list) {
        captions << list.windowTitle();
        if (QAbstractItemView *view = road::firstView(list)) {
            names = road::column(*view, QStringLiteral("Tasu"));
            bases = road::column(*view, QStringLiteral("Tasud kokku"));
            days = road::column(*view, QStringLiteral("Päevi"));
            results = road::column(*view, QStringLiteral("Tulemus"));
        }
        road::click(list, QStringLiteral("OK"));
    });
    sindor.menu(kAverage);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(captions,
        QStringList({ QStringLiteral("Keskmise tasu alustasud: Mari Tamm, kuupäeval 15.12.2026"),
            QStringLiteral("Keskmised tasud: Mari Tamm, kuupäeval 15.12.2026") }));
    // Every month of the base: June to October came with the opening
    // balance, November is the card.
    EXPECT_EQ(months,
        QStringList(
            { QStringLiteral("01.06.2026"), QStringLiteral("01.07.2026"), QStringLiteral("01.08.2026"),
                QStringLiteral("01.09.2026"), QStringLiteral("01.10.2026"), QStringLiteral("01.11.2026") }));
    EXPECT_EQ(sources,
        QStringList({ QStringLiteral("Algsaldo"), QStringLiteral("Algsaldo"), QStringLiteral("Algsaldo"),
            QStringLiteral("Algsaldo"), QStringLiteral("Algsaldo"), QStringLiteral("Palgakaardid") }));
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Keskmine tööpäevatasu"), QStringLiteral("Keskmine kalendripäevatasu"),
            QStringLiteral("Puhkuse keskmine kalendripäevatasu"),
            QStringLiteral("Kasutamata puhkusepäevade arv") }));

    // By hand: the vacation base is the five months carried in and the
    // November card, its days theirs and November's 30 (no holiday): on
    // the demo 8 517,39 + 1 800,00 = 10 317,39 over 136 + 30 = 166 days,
    // 62,15 a day (November ends no quarter, so no bonus). The list's columns add up to the averages it
    // gives.
    const double novemberPay
        = sindor
              .companyRows(
                  QStringLiteral("SELECT SUM(K.ARVESTATUD_VAL) FROM PALGA_AK_KOOND K JOIN PALGA_AK_HEAD H "
                                 "ON H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID JOIN PALGA_PERIOODID P ON "
                                 "P.P_PER_ID = H.P_PER_ID WHERE H.I_K_ID = 1 AND H.STATE = 0 AND "
                                 "H.KINNITATUD IS NOT NULL AND P.P_PER_ALGUS = '2026-11-01'"))
              .value(0)
              .value(0)
              .toDouble();
    const double vacationBase = carried(sindor, QStringLiteral("EELM_PER_TASUD_%1"), 5) + novemberPay;
    const int vacationDays = int(carried(sindor, QStringLiteral("EELM_PER_PAEVAD_%1"), 5)) + 30;
    const int averageDayCount = int(carried(sindor, QStringLiteral("EELM_PER_PAEVAD_K_%1"), 5)) + 30;
    const auto sum = [](const QStringList &column) {
        double total = 0;
        for (const QString &cell : column)
            total += road::shownAmount(cell);
        return total;
    };
    ASSERT_EQ(payBase.size(), 6);
    EXPECT_NEAR(road::shownAmount(payBase.last()), novemberPay, 0.001);
    EXPECT_EQ(payDays.last(), QStringLiteral("30"));
    EXPECT_NEAR(sum(payBase), vacationBase, 0.001) << payBase.join('|').toStdString();
    EXPECT_EQ(int(sum(payDays)), vacationDays) << payDays.join('|').toStdString();
    EXPECT_NEAR(road::shownAmount(bases.value(2)), vacationBase, 0.001) << bases.join('|').toStdString();
    EXPECT_EQ(days.value(2), QString::number(vacationDays));
    EXPECT_NEAR(road::shownAmount(results.value(2)), RoundMoney(vacationBase / vacationDays), 0.001);
    EXPECT_NEAR(sum(averageBase), road::shownAmount(bases.value(1)), 0.001);
    EXPECT_EQ(int(sum(averageDays)), averageDayCount);
    EXPECT_EQ(days.value(1), QString::number(averageDayCount));
}

} // namespace sindorroad::vacationstatusroad
