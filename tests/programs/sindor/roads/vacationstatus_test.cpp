// The vacation status and the average-pay report of a person from Sindor's
// menus on the demo company: the person chosen from the card list, the date
// typed, and the balance shown with the days earned by the Employment
// Contracts Act's 28 calendar days a year; the average report lists the
// months of the base and then the averages.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <gtest/gtest.h>

namespace sindorroad::vacationstatusroad
{

const QStringList kStatus = { QStringLiteral("Aruanded"), QStringLiteral("Isiku puhkuse seis") };
const QStringList kAverage = { QStringLiteral("Aruanded"), QStringLiteral("Keskmise töötasu aruanne") };

// Mari Tamm of the demo is employed from 1 March 2021 with 28 days a year.
// Earned to the day: the days employed over the days of the years, counted
// one by one.
int earnedToTheDay(const QDate &from, const QDate &to)
{
    int days = 0, leapDays = 0;
    for (QDate x = from; x <= to; x = x.addDays(1)) {
        ++days;
        if (x.month() == 2 && x.day() == 29) ++leapDays;
    }
    return int(28.0 * days / (365 + leapDays) + 0.5);
}

void choosePersonAndDate(road::Sindor &sindor, const QString &date, QString *offered = nullptr)
{
    sindor.boxes().handle([](QWidget &list) {
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        ASSERT_TRUE(road::standOnText(*view, QStringLiteral("Mari")));
        road::click(list, QStringLiteral("OK"));
    });
    sindor.boxes().answer(QStringLiteral("OK"), [date, offered](QWidget &box) {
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

    choosePersonAndDate(sindor, QStringLiteral("31.12.2025"));
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kStatus);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    ASSERT_FALSE(sindor.boxes().seen().isEmpty());
    QString shown = sindor.boxes().seen().last().text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = shown.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Isik ID=1 Mari Tamm, kuupäeval '31.12.2025':"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Põhipuhkuse pikkus: 28 päeva"))) << shown.toStdString();
    const int earned = earnedToTheDay(QDate(2021, 3, 1), QDate(2025, 12, 31));
    EXPECT_EQ(earned, 135);
    // 58 whole months of 28 / 12 days, and to the day the same.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Väljateenitud puhkused: VTP=135 (päeva täpsusega arvutatud VTP=%1)").arg(earned)))
        << shown.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("VTP aluskuude arv: 58"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Vaja maksta korralise puhkuse kompensatsiooni päevad: VMK=")))
        << shown.toStdString();

    // The report offers the date it ran at; a text that is no date is
    // refused and the date stays.
    QString offered;
    sindor.boxes().clearSeen();
    choosePersonAndDate(sindor, QStringLiteral("kolmapäev"), &offered);
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kStatus);
    EXPECT_EQ(offered, QStringLiteral("31.12.2025"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(QStringLiteral("ei ole sobiv kuupäev")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
}

TEST(SindorRoad, TheAverageReportListsTheMonthsThenTheAverages)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    // Mari Tamm's confirmed cards of January and February 2026.
    for (int month : { 1, 2 }) {
        road::companySql(
            QStringLiteral("INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                           "I_K_ID, KINNITATUD) SELECT %1, %1, 0, P_PER_ID, 1, '2026-03-05' FROM "
                           "PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-0%2-01'")
                .arg(9000 + month)
                .arg(month));
        road::companySql(
            QStringLiteral("INSERT INTO PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                           "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) VALUES (%1, %1, 'KUUPALK', "
                           "'EUR', 2000)")
                .arg(9000 + month));
    }

    QStringList captions, months, names, bases;
    choosePersonAndDate(sindor, QStringLiteral("15.03.2026"));
    sindor.boxes().handle([&](QWidget &list) {
        captions << list.windowTitle();
        if (QAbstractItemView *view = road::firstView(list))
            months = road::column(*view, QStringLiteral("Alates"));
        road::click(list, QStringLiteral("OK"));
    });
    sindor.boxes().handle([&](QWidget &list) {
        captions << list.windowTitle();
        if (QAbstractItemView *view = road::firstView(list)) {
            names = road::column(*view, QStringLiteral("Tasu"));
            bases = road::column(*view, QStringLiteral("Tasud kokku"));
        }
        road::click(list, QStringLiteral("OK"));
    });
    sindor.menu(kAverage);
    road::companySql(QStringLiteral("DELETE FROM PALGA_AK_HEAD WHERE PALGA_AK_HEAD_ID IN (9001, 9002)"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(captions,
        QStringList({ QStringLiteral("Keskmise tasu alustasud: Mari Tamm, kuupäeval 15.03.2026"),
            QStringLiteral("Keskmised tasud: Mari Tamm, kuupäeval 15.03.2026") }));
    EXPECT_EQ(months, QStringList({ QStringLiteral("01.01.2026"), QStringLiteral("01.02.2026") }));
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Keskmine tööpäevatasu"), QStringLiteral("Keskmine kalendripäevatasu"),
            QStringLiteral("Puhkuse keskmine kalendripäevatasu"),
            QStringLiteral("Kasutamata puhkusepäevade arv") }));
    EXPECT_TRUE(bases.value(2).startsWith(QStringLiteral("4"))) << bases.join('|').toStdString();
}

} // namespace sindorroad::vacationstatusroad
