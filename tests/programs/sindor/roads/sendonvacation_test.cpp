// Sending a person on vacation from Sindor's menu on the demo company: the
// person and the kind chosen in the dialog, the dates typed, the vacation
// pay confirmed; the books then hold the actual vacation, its contract
// suspension and an additional pay card paying the vacation pay, and the
// person's vacation status counts the days as taken.

#include "common/shell/owncontrols.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace sindorroad::sendonvacationroad
{

const QStringList kSend
    = { QStringLiteral("Tööprotsess"), QStringLiteral("Isiku puhkusele saatmine, puhkusetasu") };
const QStringList kStatus = { QStringLiteral("Aruanded"), QStringLiteral("Isiku puhkuse seis") };

// Jaan Kask of the demo, whose pay of May to October 2026 the company
// carried in when it began with the program in November.
constexpr int kJaan = 2;

// The vacation pay's day pay by the vacation-pay rules, from what the demo
// carried in: the six months' pay over their days that were neither public
// holidays nor days of the summer's vacation.
double carriedInDayPay(road::Sindor &sindor, int person)
{
    QString pay, days;
    for (int i = 1; i <= 6; ++i) {
        pay += QStringLiteral("%1EELM_PER_TASUD_%2").arg(i > 1 ? QStringLiteral(" + ") : QString()).arg(i);
        days += QStringLiteral("%1EELM_PER_PAEVAD_%2").arg(i > 1 ? QStringLiteral(" + ") : QString()).arg(i);
    }
    const auto row = sindor.companyRows(
        QStringLiteral("SELECT %1, %2 FROM ISIKU_ALGSALDOD WHERE I_K_ID = %3").arg(pay, days).arg(person));
    if (row.size() != 1 || row[0][1].toInt() <= 0) {
        ADD_FAILURE() << "no pay carried in for " << person;
        return NAN;
    }
    return std::round(row[0][0].toDouble() / row[0][1].toInt() * 100) / 100;
}

// The demo as the other roads know it: what the vacation wrote goes.
struct Restore {
    ~Restore()
    {
        const QString cards = QStringLiteral(
            "(SELECT H.PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD H WHERE H.I_K_ID = %1 AND H.PALGA_AK_NR IN "
            "(SELECT V.PALGA_AK_NR FROM TEGELIK_PUHKUS V WHERE V.I_K_ID = %1 AND V.T_P_ALGUS = "
            "'2026-12-01'))")
                                  .arg(kJaan);
        road::companySql(
            QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL WHERE PALGA_AK_HEAD_ID IN ") + cards);
        road::companySql(QStringLiteral("DELETE FROM PALGA_AK_READ WHERE PALGA_AK_HEAD_ID IN ") + cards);
        road::companySql(QStringLiteral("DELETE FROM PALGA_AK_KOOND WHERE PALGA_AK_HEAD_ID IN ") + cards);
        road::companySql(QStringLiteral("DELETE FROM PALGA_AK_HEAD WHERE PALGA_AK_HEAD_ID IN ") + cards);
        const QString vacation
            = QStringLiteral("(SELECT TEGELIK_PUHKUS_ID FROM TEGELIK_PUHKUS WHERE I_K_ID = %1 AND "
                             "T_P_ALGUS = '2026-12-01')")
                  .arg(kJaan);
        road::companySql(QStringLiteral("DELETE FROM TL_PEATUMISED WHERE TEGELIK_PUHKUS_ID IN ") + vacation);
        road::companySql(QStringLiteral("DELETE FROM TEGELIK_PUHKUS WHERE TEGELIK_PUHKUS_ID IN ") + vacation);
    }
};

void chooseInList(road::Sindor &sindor, const QString &text)
{
    sindor.boxes().handle([text](QWidget &list) {
        QAbstractItemView *grid = road::firstView(list);
        ASSERT_TRUE(grid);
        road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
        ASSERT_TRUE(road::standOnText(*grid, text)) << text.toStdString();
        road::click(list, QStringLiteral("OK"));
    });
}

// "Isiku puhkuse seis" of Jaan on 31 December 2026: the status lines.
QStringList status(road::Sindor &sindor)
{
    sindor.boxes().clearSeen();
    chooseInList(sindor, QStringLiteral("Jaan"));
    sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &) {
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QStringLiteral("31.12.2026"));
    });
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kStatus);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    if (sindor.boxes().seen().isEmpty()) return {};
    QString shown = sindor.boxes().seen().last().text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown.split(QLatin1Char('\n'));
}

// The number after "name=" in the lines.
double shownNumber(const QStringList &lines, const QString &name)
{
    const QRegularExpression re(QStringLiteral("\\b") + name + QStringLiteral("=(-?[0-9 ]+(?:[.,][0-9]+)?)"));
    for (const QString &line : lines) {
        const auto match = re.match(line);
        if (match.hasMatch()) return match.captured(1).remove(QLatin1Char(' ')).replace(',', '.').toDouble();
    }
    ADD_FAILURE() << name.toStdString() << " not in " << lines.join('\n').toStdString();
    return NAN;
}

TEST(SindorRoad, SendingAPersonOnVacationPaysItOnACardAndTakesTheDays)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    Restore restore;
    const QStringList before = status(sindor);

    QString confirmation;
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Isik puhkusele"));
        const auto edit
            = [&dialog](const char *name) { return dialog.findChild<TEditBtn *>(QLatin1String(name)); };
        ASSERT_TRUE(edit("edIsik") && edit("edPuhkuseLiik") && edit("edAlgus"));
        chooseInList(sindor, QStringLiteral("Jaan Kask"));
        edit("edIsik")->ClickButton();
        chooseInList(sindor, QStringLiteral("Põhipuhkus"));
        edit("edPuhkuseLiik")->ClickButton();
        // Paid before the vacation begins: computed on the Friday before.
        edit("edAlgus")->setText(QStringLiteral("01.12.2026"));
        edit("edLopp")->setText(QStringLiteral("14.12.2026"));
        edit("edArvutKuup")->setText(QStringLiteral("27.11.2026"));
        edit("edMakseKuup")->setText(QStringLiteral("30.11.2026"));
        dialog.findChild<QLineEdit *>(QStringLiteral("edAlus"))->setText(QStringLiteral("Avaldus"));
        // The question comes after the dialog's own lists.
        sindor.boxes().answer(QStringLiteral("Jah"));
    });
    sindor.menu(kSend);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    ASSERT_GE(sindor.boxes().seen().size(), 1);
    confirmation = sindor.boxes().seen().last().text;
    confirmation.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(sindor.boxes().seen().last().title, QStringLiteral("Isiku puhkusele saatmine"));
    const QStringList lines = confirmation.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Jaan Kask, 01.12.2026 - 14.12.2026"))
        << confirmation.toStdString();
    EXPECT_TRUE(confirmation.endsWith(QStringLiteral("Jätkame ?"))) << confirmation.toStdString();

    // Fourteen days of December before the holidays, at the day pay of May
    // to October as the demo carried them in.
    const double dayPay = shownNumber(lines, QStringLiteral("päevatasu"));
    const double pay = shownNumber(lines, QStringLiteral("Puhkusetasu"));
    EXPECT_EQ(shownNumber(lines, QStringLiteral("päevi")), 14);
    EXPECT_NEAR(dayPay, carriedInDayPay(sindor, kJaan), 0.001);
    EXPECT_GT(dayPay, 0);
    EXPECT_NEAR(pay, std::round(14 * dayPay * 100) / 100, 0.001);

    // The card, open in its window, pays the vacation pay to the cent: an
    // additional card beside the month's own.
    const auto card = sindor.companyRows(QStringLiteral(
        "SELECT H.PALGA_AK_NR, H.PALGA_AK_HEAD_ID, H.LISAKAART, COALESCE(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS), "
        "COALESCE(H.P_PER_LOPP_ERI, P.P_PER_LOPP), "
        "H.STATE FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = H.P_PER_ID WHERE "
        "H.I_K_ID = %1 AND P.P_PER_ALGUS = '2026-12-01' AND H.LISAKAART = 1")
                                             .arg(kJaan));
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card[0][3].toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(card[0][4].toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(card[0][5].toInt(), 0);
    const auto rows = sindor.companyRows(
        QStringLiteral("SELECT TOOTASU_LIIGID_KOOD, SUM_VAL, TOOTASU_LIIK_ALUS FROM PALGA_AK_READ WHERE "
                       "PALGA_AK_HEAD_ID = %1")
            .arg(card[0][1].toInt()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("PUHKUS"));
    EXPECT_NEAR(rows[0][1].toDouble(), pay, 0.001);
    EXPECT_EQ(rows[0][2].toString().trimmed(), QStringLiteral("KUUPALK"));
    QWidget *window = sindor.activeWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Jaan Kask")))
        << window->windowTitle().toStdString();

    // The actual vacation keeps the card's number, and its suspension.
    const auto vacation = sindor.companyRows(
        QStringLiteral("SELECT V.PUHKUSE_LIIK_KOOD, V.T_P_ALGUS, V.T_P_LOPP, "
                       "V.PALGA_AK_NR, S.TL_PEAT_LIIK_KOOD, S.TL_P_ALGUS, "
                       "S.TL_P_LOPP, S.TL_P_KOMMENT FROM TEGELIK_PUHKUS V LEFT JOIN "
                       "TL_PEATUMISED S ON S.TEGELIK_PUHKUS_ID = "
                       "V.TEGELIK_PUHKUS_ID WHERE V.I_K_ID = 2 AND V.T_P_ALGUS >= '2026-12-01'"));
    ASSERT_EQ(vacation.size(), 1);
    EXPECT_EQ(vacation[0][0].toString().trimmed(), QStringLiteral("POHI"));
    EXPECT_EQ(vacation[0][1].toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(vacation[0][3].toInt(), card[0][0].toInt());
    EXPECT_EQ(vacation[0][4].toString().trimmed(), QStringLiteral("PUHKUS"));
    EXPECT_EQ(vacation[0][6].toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(vacation[0][7].toString(), QStringLiteral("Avaldus"));

    // The status counts the fourteen days as taken: the days to compensate
    // drop by as many.
    const QStringList after = status(sindor);
    EXPECT_EQ(shownNumber(after, QStringLiteral("TTKP")), shownNumber(before, QStringLiteral("TTKP")) + 14);
    EXPECT_EQ(shownNumber(after, QStringLiteral("VMK")), shownNumber(before, QStringLiteral("VMK")) - 14);
}

// From the vacation plan: the plan row's person, kind and dates come into
// the dialog, the person fixed; an unpaid kind asks without any pay and
// writes the vacation alone.
TEST(SindorRoad, AnUnpaidVacationFromThePlanWritesNoCard)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    struct RestorePlan {
        ~RestorePlan()
        {
            const QString vacation = QStringLiteral("(SELECT TEGELIK_PUHKUS_ID FROM TEGELIK_PUHKUS WHERE "
                                                    "I_K_ID = 3 AND T_P_ALGUS = '2026-08-03')");
            road::companySql(
                QStringLiteral("DELETE FROM TL_PEATUMISED WHERE TEGELIK_PUHKUS_ID IN ") + vacation);
            road::companySql(
                QStringLiteral("DELETE FROM TEGELIK_PUHKUS WHERE TEGELIK_PUHKUS_ID IN ") + vacation);
            road::companySql(QStringLiteral("DELETE FROM PUHKUSE_GRAAFIK WHERE PUHKUSE_GR_ID = 9301"));
        }
    } restore;
    road::companySql(
        QStringLiteral("INSERT INTO PUHKUSE_GRAAFIK (PUHKUSE_GR_ID, I_K_ID, PUHKUSE_LIIK_KOOD, "
                       "P_G_ALGUS, P_G_LOPP) VALUES (9301, 3, 'TASUTA', '2026-08-03', '2026-08-07')"));
    const auto cards = [&sindor] {
        return sindor.companyRows(QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD WHERE I_K_ID = 3"))
            .value(0)
            .value(0);
    };
    const QVariant cardsBefore = cards();

    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Puhkusegraafikud") });
    QWidget *window = nullptr;
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window);
    });
    ASSERT_TRUE(window);
    QAbstractItemView *grid = road::firstView(*window);
    road::waitFor([&] { return road::standOnText(*grid, QStringLiteral("Kadri Kuusk")); }, 3000);
    ASSERT_TRUE(road::standOnText(*grid, QStringLiteral("Kadri Kuusk")));

    QString person, calculation;
    bool personFixed = false;
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        auto *edit = dialog.findChild<TEditBtn *>(QStringLiteral("edIsik"));
        ASSERT_TRUE(edit);
        person = edit->text();
        personFixed = !edit->isEnabled();
        calculation = dialog.findChild<TEditBtn *>(QStringLiteral("edArvutKuup"))->text();
        sindor.boxes().answer(QStringLiteral("Jah"));
    });
    road::click(*window, QStringLiteral("Isik puhkusele"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(person, QStringLiteral("Kadri Kuusk"));
    EXPECT_TRUE(personFixed);
    // Monday 3 August: two working days before it is Thursday 30 July.
    EXPECT_EQ(calculation, QStringLiteral("30.07.2026"));
    ASSERT_FALSE(sindor.boxes().seen().isEmpty());
    EXPECT_EQ(sindor.boxes().seen().last().title, QStringLiteral("Isiku puhkusele saatmine"));
    QString asked = sindor.boxes().seen().last().text;
    asked.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(asked, QStringLiteral("Kadri Kuusk, 03.08.2026 - 07.08.2026\nPalgata puhkus\nJätkame ?"));

    const auto vacation = sindor.companyRows(QStringLiteral(
        "SELECT V.PUHKUSE_LIIK_KOOD, V.PALGA_AK_NR, S.TL_P_LOPP FROM TEGELIK_PUHKUS V LEFT JOIN "
        "TL_PEATUMISED S ON "
        "S.TEGELIK_PUHKUS_ID = V.TEGELIK_PUHKUS_ID WHERE V.I_K_ID = 3 AND V.T_P_ALGUS = '2026-08-03'"));
    ASSERT_EQ(vacation.size(), 1);
    EXPECT_EQ(vacation[0][0].toString().trimmed(), QStringLiteral("TASUTA"));
    EXPECT_TRUE(vacation[0][1].isNull());
    EXPECT_EQ(vacation[0][2].toDate(), QDate(2026, 8, 7));
    EXPECT_EQ(cards(), cardsBefore);
}

} // namespace sindorroad::sendonvacationroad
