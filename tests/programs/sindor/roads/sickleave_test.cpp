// Sick leaves from Sindor's menus on the demo company: a bookkeeper records
// a 12-day sick-leave certificate of an employee in "Töövõimetuslehed",
// its release period becomes the employee's contract suspension, and
// "Arvuta hüvitis" puts the employer's benefit onto an additional pay card.
// The benefit follows the Health Insurance Act's rules from 2023, computed
// here on their own: days 1 to 3 unpaid, days 4 to 8 at 70 % of the
// average calendar-day pay, the health insurance fund's days 9 on not on
// the employer's card.

#include "common/shell/conversions.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace sindorroad::sickleaveroad
{

QStringList Path(std::initializer_list<const char *> captions)
{
    QStringList path;
    for (const char *caption : captions)
        path << QString::fromUtf8(caption);
    return path;
}

QWidget *OpenWindow(road::Sindor &sindor, std::initializer_list<const char *> path)
{
    sindor.menu(Path(path));
    QWidget *window = nullptr;
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window);
    });
    return window;
}

// As the summary writes amounts, the day pay too: the decimal comma and
// two places.
QString money(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

TEST(SindorRoad, BothCertificateCommandsOpenTheOneWindow)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QWidget *list = OpenWindow(sindor, { "Tööprotsess", "Töövõimetuslehed" });
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Töövõimetuslehed"));
    QWidget *again = OpenWindow(
        sindor, { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed", "Sisesta töövõimetuslehed" });
    EXPECT_EQ(again, list);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
}

TEST(SindorRoad, ABookkeeperRecordsASickLeaveAndComputesItsBenefitCard)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    struct Clean {
        ~Clean()
        {
            road::companySql(QStringLiteral("DELETE FROM HAIGUSLEHED"));
            road::companySql(QStringLiteral(
                "DELETE FROM PALGA_AK_READ WHERE PALGA_AK_HEAD_ID IN (SELECT PALGA_AK_HEAD_ID FROM "
                "PALGA_AK_HEAD WHERE LISAKAART = 1)"));
            road::companySql(QStringLiteral(
                "DELETE FROM PALGA_AK_KOOND WHERE PALGA_AK_HEAD_ID IN (SELECT PALGA_AK_HEAD_ID FROM "
                "PALGA_AK_HEAD WHERE LISAKAART = 1)"));
            road::companySql(QStringLiteral("DELETE FROM PALGA_AK_HEAD WHERE LISAKAART = 1"));
        }
    } clean;

    QWidget *window = OpenWindow(sindor, { "Tööprotsess", "Töövõimetuslehed" });
    ASSERT_TRUE(window);
    // The certificates above, their release periods below.
    QAbstractItemView *grid = nullptr, *periods = nullptr;
    for (QAbstractItemView *view : road::views(*window)) {
        const QStringList headers = road::headers(*view);
        if (headers.contains(QStringLiteral("Isik")))
            grid = grid ? grid : view;
        else if (headers.contains(QStringLiteral("Kuni")))
            periods = periods ? periods : view;
    }
    ASSERT_TRUE(grid && periods);
    road::click(*window, QStringLiteral("Lisa"));
    road::settle(20);
    const int row = int(road::column(*grid, QStringLiteral("Isik")).indexOf(QString()));
    ASSERT_GE(row, 0) << "no new row";
    sindor.boxes().answer(QStringLiteral("OK"));
    road::typeCell(*grid, row, QStringLiteral("Isik"), QStringLiteral("Tamm"));
    road::typeCell(*grid, row, QStringLiteral("Dok nr"), QStringLiteral("HL-2026-17"));
    road::typeCell(*grid, row, QStringLiteral("Selgitus"), QStringLiteral("Gripp"));
    // The first-or-continuation cell offers its two words and takes a
    // beginning of either.
    road::typeCell(*grid, row, QStringLiteral("Esmane/järg"), QStringLiteral("jä"), Qt::Key_Tab);
    {
        road::press(Qt::Key_Backtab);
        road::press(Qt::Key_F2);
        QWidget *focus = QApplication::focusWidget();
        auto *box = focus ? qobject_cast<QComboBox *>(focus) : nullptr;
        if (!box && focus) box = qobject_cast<QComboBox *>(focus->parentWidget());
        ASSERT_TRUE(box) << "the cell offers no list";
        EXPECT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), QStringLiteral("Esmane"));
        EXPECT_EQ(box->itemText(1), QStringLiteral("Järg"));
        road::press(Qt::Key_Escape);
    }
    EXPECT_EQ(road::column(*grid, QStringLiteral("Esmane/järg")).value(row), QStringLiteral("Järg"));
    road::typeCell(*grid, row, QStringLiteral("Esmane/järg"), QStringLiteral("es"));
    EXPECT_EQ(road::column(*grid, QStringLiteral("Esmane/järg")).value(row), QStringLiteral("Esmane"));
    road::typeCell(*grid, row, QStringLiteral("Tööandjale esitatud"), QStringLiteral("Jah"));
    road::typeCell(*grid, row, QStringLiteral("Esitamise kuupäev"), QStringLiteral("27.11.2026"));
    road::click(*window, QStringLiteral("Salvesta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    // Not yet marked to be paid: the grey button says which mark it needs.
    auto *compute = window->findChild<QPushButton *>(QStringLiteral("btArvutaHaigusHyvit"));
    auto *reason = window->findChild<QLabel *>(QStringLiteral("lblHyvitisePohjus"));
    ASSERT_TRUE(compute && reason);
    EXPECT_FALSE(compute->isEnabled());
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), QStringLiteral("Hüvitise arvutamiseks märkige veerus „Maksta hüvitis“ „Jah“."));
    EXPECT_EQ(compute->toolTip(), reason->text());
    road::typeCell(*grid, row, QStringLiteral("Maksta hüvitis"), QStringLiteral("Jah"));
    road::click(*window, QStringLiteral("Salvesta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(compute->isEnabled());
    EXPECT_FALSE(reason->isVisible());

    // The release period, 16 to 27 November: 12 days.
    road::click(*window, QStringLiteral("Lisa periood"));
    road::settle(20);
    road::typeCell(*periods, 0, QStringLiteral("Alates"), QStringLiteral("16.11.2026"));
    road::typeCell(*periods, 0, QStringLiteral("Kuni"), QStringLiteral("27.11.2026"));
    road::click(*window, QStringLiteral("Salvesta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    road::waitFor(
        [&] { return road::column(*grid, QStringLiteral("Päevi kokku")).contains(QStringLiteral("12")); });
    EXPECT_TRUE(road::column(*grid, QStringLiteral("Päevi kokku")).contains(QStringLiteral("12")))
        << road::column(*grid, QStringLiteral("Päevi kokku")).join('|').toStdString();

    const auto certificates
        = sindor.companyRows(QStringLiteral("SELECT HAIGUSLEHED_ID, HL_NR, HL_ALGUS, HL_LOPP, "
                                            "HL_PAEVADE_ARV, HL_TA_ESITATUD_KUUP FROM HAIGUSLEHED "
                                            "WHERE I_K_ID = 1"));
    ASSERT_EQ(certificates.size(), 1);
    EXPECT_EQ(certificates[0][1].toString(), QStringLiteral("HL-2026-17"));
    EXPECT_EQ(certificates[0][2].toDate(), QDate(2026, 11, 16));
    EXPECT_EQ(certificates[0][3].toDate(), QDate(2026, 11, 27));
    EXPECT_EQ(certificates[0][4].toInt(), 12);
    EXPECT_EQ(certificates[0][5].toDate(), QDate(2026, 11, 27));
    const auto suspensions = sindor.companyRows(QStringLiteral(
        "SELECT T.TL_P_ALGUS, T.TL_P_LOPP, TRIM(T.TL_PEAT_LIIK_KOOD), T.I_K_ID FROM TL_PEATUMISED T "
        "JOIN HAIGUSLEHE_READ R ON R.HL_RIDA_ID = T.HL_RIDA_ID WHERE R.HAIGUSLEHED_ID = %1")
                                                    .arg(certificates[0][0].toInt()));
    ASSERT_EQ(suspensions.size(), 1);
    EXPECT_EQ(suspensions[0][0].toDate(), QDate(2026, 11, 16));
    EXPECT_EQ(suspensions[0][1].toDate(), QDate(2026, 11, 27));
    EXPECT_EQ(suspensions[0][2].toString(), QStringLiteral("HAIGUS"));
    EXPECT_EQ(suspensions[0][3].toInt(), 1);

    // The question proposes the hand-over day; the bookkeeper computes it
    // in December, when November's card is in the average too.
    ASSERT_TRUE(road::standOnText(*grid, QStringLiteral("Mari Tamm")));
    QString proposed;
    sindor.boxes().answer(QStringLiteral("OK"), [&proposed](QWidget &) {
        if (QWidget *edit = road::focused()) proposed = edit->property("text").toString();
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QStringLiteral("14.12.2026"));
    });
    QString summary;
    sindor.boxes().answer(QStringLiteral("Jah"), [](QWidget &) {});
    road::click(*window, QStringLiteral("Arvuta hüvitis"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(proposed, QStringLiteral("27.11.2026"));
    for (const road::SeenBox &box : sindor.boxes().seen())
        if (box.title == QStringLiteral("Isiku haigushüvitis")
            && box.text.contains(QStringLiteral("Jätkame")))
            summary = box.text;

    // The average calendar-day pay of 14 December: June to October as the
    // demo carried them in, all their days but the summer's vacation, and
    // November's confirmed card with its 30 days (10 917,39 / 169 = 64,60
    // on the demo; 5 x 0,7 x 64,60 = 226,10).
    QString pay, days;
    for (int i = 1; i <= 5; ++i) {
        pay += QStringLiteral(" + EELM_PER_TASUD_K_%1").arg(i);
        days += QStringLiteral(" + EELM_PER_PAEVAD_K_%1").arg(i);
    }
    const auto carried = sindor.companyRows(
        QStringLiteral("SELECT 0%1, 0%2 FROM ISIKU_ALGSALDOD WHERE I_K_ID = 1").arg(pay, days));
    ASSERT_EQ(carried.size(), 1);
    ASSERT_GT(carried[0][1].toInt(), 0);
    const double november
        = sindor
              .companyRows(QStringLiteral(
                  "SELECT SUM(K.ARVESTATUD_VAL) FROM PALGA_AK_KOOND K JOIN PALGA_AK_HEAD H ON "
                  "H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID JOIN PALGA_PERIOODID P ON P.P_PER_ID "
                  "= H.P_PER_ID WHERE H.I_K_ID = 1 AND H.STATE = 0 AND H.KINNITATUD IS NOT NULL "
                  "AND P.P_PER_ALGUS = '2026-11-01'"))
              .value(0)
              .value(0)
              .toDouble();
    ASSERT_GT(november, 0);
    const double dayPay = RoundMoney((carried[0][0].toDouble() + november) / (carried[0][1].toInt() + 30));
    const double employerPays = RoundMoney((8 - 4 + 1) * 0.7 * dayPay);
    EXPECT_GT(employerPays, 0);
    EXPECT_TRUE(summary.contains(QStringLiteral("Hüvitise summa=%1 EUR (päevatasu=%2*0,7, hüvit.päevi=5)")
                                     .arg(money(employerPays), money(dayPay))))
        << sindor.boxes().seenTexts().join('\n').toStdString();

    const auto cards = sindor.companyRows(QStringLiteral(
        "SELECT H.PALGA_AK_NR, H.P_PER_ALGUS_ERI, H.P_PER_LOPP_ERI, H.I_K_ID FROM PALGA_AK_HEAD H WHERE "
        "H.LISAKAART = 1"));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0][1].toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(cards[0][2].toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(cards[0][3].toInt(), 1);
    const auto rows = sindor.companyRows(QStringLiteral(
        "SELECT TRIM(R.TOOTASU_LIIGID_KOOD), TRIM(R.TOOTASU_LIIK_ALUS), R.SUM_VAL, R.SELGITUS FROM "
        "PALGA_AK_READ R JOIN PALGA_AK_HEAD H ON H.PALGA_AK_HEAD_ID = R.PALGA_AK_HEAD_ID WHERE H.LISAKAART = "
        "1"));
    // One row per pay kind of the base (November's bonus beside the
    // salary), shared by their pay; rounded by the row they could be a cent
    // off, and they add up to the summary's total.
    ASSERT_GE(rows.size(), 1);
    double benefit = 0;
    QStringList bases;
    for (const auto &row : rows) {
        EXPECT_EQ(row[0].toString(), QStringLiteral("HAIGUS"));
        bases << row[1].toString();
        benefit += row[2].toDouble();
        EXPECT_EQ(row[3].toString(),
            QStringLiteral("Haigushüvitis 4...8 päeva eest (haigusleht 16.11.2026 - 27.11.2026)"));
    }
    EXPECT_TRUE(bases.contains(QStringLiteral("KUUPALK"))) << bases.join(' ').toStdString();
    EXPECT_NEAR(benefit, employerPays, 0.001);
    // The certificate keeps the card's number.
    EXPECT_EQ(sindor.companyRows(QStringLiteral("SELECT HL_PALGA_AK_NR FROM HAIGUSLEHED"))
                  .value(0)
                  .value(0)
                  .toInt(),
        cards[0][0].toInt());

    // Asked again, the certificate offers the card it has instead of a
    // second one.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("Loobu"));
    road::click(*window, QStringLiteral("Arvuta hüvitis"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_FALSE(sindor.boxes()
                     .seenTexts()
                     .filter(QStringLiteral("Haigushüvitise tasuarvestuskaart on juba koostatud. Näitame?"))
                     .isEmpty())
        << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(sindor.companyRows(QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD WHERE LISAKAART = 1"))
                  .value(0)
                  .value(0)
                  .toInt(),
        1);
}

} // namespace sindorroad::sickleaveroad
