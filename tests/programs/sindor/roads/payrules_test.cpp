// December 2026 on the demo company against the published rules, to the
// cent: a vacation in the second half of the year paid at the average of
// the six calendar months before it (Employment Contracts Act § 75 and the
// Government regulation on the average wage: the pay of the six months over
// their calendar days less public holidays and the days not worked), a
// ten-day sick leave whose days 4 to 8 the employer pays at 70 % of the
// average calendar-day pay (the holidays counted in), and the end of an
// employment with the unused vacation days compensated at the vacation's
// day pay. Each figure below is worked out by hand from the pay of the
// months, not read from the program.

#include "common/shell/owncontrols.h"
#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace sindorroad::payrulesroad
{

// The months June to November 2026 of Helen Vaher (11) and Kadri Kuusk (3) of
// the demo, both paid 1 800,00 a month for the norm worked and a quarterly
// bonus of 150,00 in a quarter's last month (June, September), both on a
// fourteen-day vacation in July (Helen 6 to 19 July, Kadri 13 to 26 July; ten
// of the 23 working days of July each). June to October were carried in when
// the company began with the program on 1 November; November is the card
// the demo confirmed.
//
// | month | pay                          | calendar days | public holidays | vacation days |
// |-------|------------------------------|---------------|-----------------|---------------|
// | Jun   | 1 800,00 + 150,00 = 1 950,00 | 30            | 2 (23, 24 Jun)  | 0             |
// | Jul   | 1 800 × 13/23 = 1 017,39     | 31            | 0               | 14            |
// | Aug   | 1 800,00                     | 31            | 1 (20 Aug)      | 0             |
// | Sep   | 1 800,00 + 150,00 = 1 950,00 | 30            | 0               | 0             |
// | Oct   | 1 800,00                     | 31            | 0               | 0             |
// | Nov   | 1 800,00                     | 30            | 0               | 0             |
//
// Pay of the six months: 2 × 1 950,00 + 1 017,39 + 3 × 1 800,00 = 10 317,39,
// all of it in the salary's kind (the months carried in are kept in it and
// November's card has no bonus).
constexpr double kBasePay = 10317.39;
// Vacation days: calendar days less holidays and vacation days,
// 28 + 17 + 30 + 30 + 31 + 30 = 166.
constexpr int kVacationBaseDays = 166;
// 10 317,39 / 166 = 62,1529... -> 62,15.
constexpr double kVacationDayPay = 62.15;
// Calendar days less the vacation days, holidays counted in:
// 30 + 17 + 31 + 30 + 31 + 30 = 169; 10 317,39 / 169 = 61,0496... -> 61,05.
constexpr int kAverageBaseDays = 169;
constexpr double kCalendarDayPay = 61.05;

const QStringList kSend
    = { QStringLiteral("Tööprotsess"), QStringLiteral("Isiku puhkusele saatmine, puhkusetasu") };
const QStringList kEnd
    = { QStringLiteral("Tööprotsess"), QStringLiteral("Isiku töölepingu lõpetamine: lõpparve") };

void chooseInList(road::Sindor &sindor, const QString &text)
{
    sindor.boxes().handle([text](QWidget &list) {
        QAbstractItemView *grid = road::firstView(list);
        ASSERT_TRUE(grid);
        road::waitFor([&] { return road::showsText(*grid, text); }, 3000);
        ASSERT_TRUE(road::standOnText(*grid, text)) << text.toStdString();
        road::click(list, QStringLiteral("OK"));
    });
}

// The number after "name=" in a shown text, whatever its decimals.
double shownNumber(const QString &text, const QString &name)
{
    const QRegularExpression re(QStringLiteral("\\b") + name + QStringLiteral("=(-?[0-9 ]+(?:,[0-9]+)?)"));
    const auto match = re.match(text);
    if (!match.hasMatch()) {
        ADD_FAILURE() << name.toStdString() << " not in " << text.toStdString();
        return -1;
    }
    return match.captured(1).remove(QLatin1Char(' ')).replace(',', '.').toDouble();
}

// The rows of the person's cards of December of a pay kind, by base kind.
QList<QVariantList> decemberRows(road::Sindor &sindor, int person, const QString &kind, int extraCard)
{
    return sindor.companyRows(
        QStringLiteral("select trim(R.TOOTASU_LIIK_ALUS), R.SUM_VAL, R.SELGITUS from PALGA_AK_READ R join "
                       "PALGA_AK_HEAD H on H.PALGA_AK_HEAD_ID = R.PALGA_AK_HEAD_ID where H.I_K_ID = %1 and "
                       "H.P_PER_ID = 12 and H.LISAKAART = %2 and trim(R.TOOTASU_LIIGID_KOOD) = '%3' "
                       "order by 1")
            .arg(person)
            .arg(extraCard)
            .arg(kind));
}

// What a road wrote of the person in December goes again: cards, vacations,
// certificates, suspensions and the settlement's traces.
struct Restore {
    explicit Restore(int person)
        : person(person)
    {
    }
    int person;
    ~Restore()
    {
        const QString cards = QStringLiteral(
            "(select PALGA_AK_HEAD_ID from PALGA_AK_HEAD where I_K_ID = %1 and P_PER_ID = 12)")
                                  .arg(person);
        road::companySql(
            QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 0 where P_PER_ID = 12"));
        // Earlier versions of a card the settlement changed are not in an
        // editable state; they go too.
        road::companySql(
            QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = null, STATE = 0 where PALGA_AK_HEAD_ID in ")
            + cards);
        road::companySql(
            QStringLiteral("update HAIGUSLEHED set HL_PALGA_AK_NR = null where I_K_ID = %1").arg(person));
        road::companySql(QStringLiteral("delete from PALGA_AK_READ where PALGA_AK_HEAD_ID in ") + cards);
        road::companySql(QStringLiteral("delete from PALGA_AK_KOOND where PALGA_AK_HEAD_ID in ") + cards);
        road::companySql(QStringLiteral("delete from PALGA_AK_HEAD where PALGA_AK_HEAD_ID in ") + cards);
        road::companySql(QStringLiteral("delete from TL_PEATUMISED where I_K_ID = %1 and TL_P_ALGUS >= "
                                        "'2026-12-01'")
                             .arg(person));
        road::companySql(QStringLiteral("delete from TEGELIK_PUHKUS where I_K_ID = %1 and T_P_ALGUS >= "
                                        "'2026-12-01'")
                             .arg(person));
        road::companySql(QStringLiteral("delete from HAIGUSLEHED where I_K_ID = %1").arg(person));
        road::companySql(QStringLiteral("delete from VTP_KORR where I_K_ID = %1").arg(person));
        road::companySql(QStringLiteral("update ISIKU_KAARDID set TOOSUHTE_LOPP = null, TL_LOPET_LIIK_KOOD = "
                                        "null where I_K_ID = %1")
                             .arg(person));
    }
};

// 7 to 20 December holds no public holiday: 14 days; 14 × 62,15 = 870,10.
constexpr int kVacationDays = 14;
constexpr double kVacationPay = 870.10;

// Helen sent on vacation from the menu for 7 to 20 December, computed on
// Thursday 3 December and paid on Friday the 4th; the confirmation's text.
QString sendHelenOnVacation(road::Sindor &sindor)
{
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        const auto edit
            = [&dialog](const char *name) { return dialog.findChild<TEditBtn *>(QLatin1String(name)); };
        ASSERT_TRUE(edit("edIsik") && edit("edPuhkuseLiik") && edit("edAlgus"));
        chooseInList(sindor, QStringLiteral("Helen Vaher"));
        edit("edIsik")->ClickButton();
        chooseInList(sindor, QStringLiteral("Põhipuhkus"));
        edit("edPuhkuseLiik")->ClickButton();
        edit("edAlgus")->setText(QStringLiteral("07.12.2026"));
        edit("edLopp")->setText(QStringLiteral("20.12.2026"));
        edit("edArvutKuup")->setText(QStringLiteral("03.12.2026"));
        edit("edMakseKuup")->setText(QStringLiteral("04.12.2026"));
        sindor.boxes().answer(QStringLiteral("Jah"));
    });
    sindor.menu(kSend);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    return sindor.boxes().seen().isEmpty() ? QString() : sindor.boxes().seen().last().text;
}

// Helen goes on vacation on Monday 7 December for fourteen days, paid on
// Thursday 3 December: the base is June to November.
TEST(SindorRoad, ADecemberVacationIsPaidAtTheAverageOfJuneToNovember)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    Restore restore(11);
    // The whole base is of the salary's kind: one row of what the
    // bookkeeper agreed to.
    static_assert(kVacationBaseDays > 0);

    const QString confirmation = sendHelenOnVacation(sindor);
    EXPECT_DOUBLE_EQ(shownNumber(confirmation, QStringLiteral("päevatasu")), kVacationDayPay)
        << confirmation.toStdString();
    EXPECT_DOUBLE_EQ(shownNumber(confirmation, QStringLiteral("päevi")), kVacationDays);
    EXPECT_DOUBLE_EQ(shownNumber(confirmation, QStringLiteral("Puhkusetasu")), kVacationPay);
    // No base month lacks its card.
    EXPECT_FALSE(confirmation.contains(QStringLiteral("NB!"))) << confirmation.toStdString();

    const auto rows = decemberRows(sindor, 11, QStringLiteral("PUHKUS"), 1);
    ASSERT_EQ(rows.size(), 1) << seen(sindor).toStdString();
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("KUUPALK"));
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), kVacationPay);
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Põhipuhkus"));
}

// The vacation pay, confirmed, paid on 4 December by its own pay order.
// No order of Helen's has used December's tax-free 700,00 yet; she has
// joined the funded pension. By the rates of 2026:
//
// | item                          | computation                         | amount   |
// |-------------------------------|-------------------------------------|----------|
// | gross                         | the vacation pay                    | 870,10   |
// | unemployment insurance 1,6 %  | 870,10 × 0,016 = 13,9216            | 13,92    |
// | funded pension 2 %            | 870,10 × 0,02 = 17,402              | 17,40    |
// | tax-free income               | the month's 700,00, all of it       | 700,00   |
// | income tax 22 %               | (870,10 - 13,92 - 17,40 - 700,00)   | 30,53    |
// |                               | × 0,22 = 138,78 × 0,22 = 30,5316    |          |
// | net                           | 870,10 - 13,92 - 17,40 - 30,53      | 808,25   |
// | social tax 33 %               | the month's first order, below the  | 292,38   |
// |                               | minimum base 886,00 of 2026: on it, |          |
// |                               | 886,00 × 0,33 = 292,38 (the salary's|          |
// |                               | order later takes the rest only)    |          |
// | employer's insurance 0,8 %    | 870,10 × 0,008 = 6,9608             | 6,96     |
TEST(SindorRoad, TheVacationPaysPayOrderWithholdsTheTaxesOf2026)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    struct Orders {
        road::Sindor &sindor;
        ~Orders()
        {
            const QString entries = QStringLiteral(
                "select KANDE_HEAD_ID from PALGA_AK_HEAD where I_K_ID = 11 and P_PER_ID = 12 union "
                "select KANDE_HEAD_ID from PALGAORDERI_HEAD where I_K_ID = 11 and P_PER_ID = 12");
            const QList<QVariantList> made = sindor.companyRows(entries);
            road::companySql(
                QStringLiteral("delete from PALGAORDERI_HEAD where I_K_ID = 11 and P_PER_ID = 12"));
            road::companySql(QStringLiteral("delete from PALGAORDERI_KUU_MVT where I_K_ID = 11 and KUU >= "
                                            "'2026-12-01'"));
            road::companySql(
                QStringLiteral("update PALGA_AK_KOOND set MAKSTUD_VAL = 0 where PALGA_AK_HEAD_ID in (select "
                               "PALGA_AK_HEAD_ID from PALGA_AK_HEAD where I_K_ID = 11 and P_PER_ID = 12)"));
            road::companySql(
                QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = null, KANDE_HEAD_ID = null "
                               "where I_K_ID = 11 and P_PER_ID = 12"));
            for (const QVariantList &e : made) {
                if (e.value(0).isNull()) continue;
                road::companySql(
                    QStringLiteral("delete from KANDE_READ where HEAD_ID = %1").arg(e[0].toInt()));
                road::companySql(
                    QStringLiteral("delete from KANDE_HEAD where HEAD_ID = %1").arg(e[0].toInt()));
            }
        }
    };
    Restore restore(11);
    Orders orders { sindor };
    sendHelenOnVacation(sindor);
    ASSERT_EQ(decemberRows(sindor, 11, QStringLiteral("PUHKUS"), 1).size(), 1) << seen(sindor).toStdString();

    // The card, open in its window, confirmed there.
    QWidget *card = sindor.activeWindow();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->windowTitle().contains(QStringLiteral("Helen Vaher")))
        << card->windowTitle().toStdString();
    road::click(*card, QStringLiteral("Kinnita"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    road::closeWindow(*card);
    ASSERT_EQ(sindor
                  .companyRows(QStringLiteral("select count(*) from PALGA_AK_HEAD where I_K_ID = 11 and "
                                              "P_PER_ID = 12 and KINNITATUD is not null"))
                  .value(0)
                  .value(0)
                  .toInt(),
        1)
        << seen(sindor).toStdString();

    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Koosta palgaorderid") });
    QWidget *making = sindor.activeWindow();
    ASSERT_TRUE(making);
    QAbstractItemView *lines = road::firstView(*making);
    ASSERT_TRUE(lines);
    // Her total line alone (the one after her rows): what other roads left
    // confirmed is not paid here.
    const QStringList persons = road::column(*lines, QStringLiteral("Isik"));
    const QStringList kinds = road::column(*lines, QStringLiteral("Tasuliik"));
    const int last = int(persons.lastIndexOf(QStringLiteral("Helen Vaher")));
    ASSERT_GE(last, 0) << persons.join('|').toStdString();
    const int line = int(kinds.indexOf(QStringLiteral("KOKKU:"), last + 1));
    ASSERT_GT(line, last) << kinds.join('|').toStdString();
    road::typeCell(*lines, line, QStringLiteral("Maksame"), QStringLiteral("kõik"));
    makeTypedOrders(sindor, *making, QStringLiteral("04.12.2026"));
    road::closeWindow(*making);

    const auto head = sindor.companyRows(
        QStringLiteral("select PALGAORDERI_HEAD_ID, TASUD_KOKKU, MAKSUVABA_TULU, VALJA_MAKSTA from "
                       "PALGAORDERI_HEAD where I_K_ID = 11 and P_PER_ID = 12 and STATE = 0"));
    ASSERT_EQ(head.size(), 1) << seen(sindor).toStdString();
    EXPECT_DOUBLE_EQ(head[0][1].toDouble(), kVacationPay);
    EXPECT_DOUBLE_EQ(head[0][2].toDouble(), 700.00);
    EXPECT_DOUBLE_EQ(head[0][3].toDouble(), 808.25);
    const struct {
        const char *kind;
        double base, tax;
    } taxes[] = {
        { "0004", 870.10, 17.40 }, // funded pension, withheld
        { "0003", 870.10, 13.92 }, // unemployment insurance, withheld
        // income tax: the base before the tax-free income, 870,10 - 17,40 - 13,92
        { "0001", 838.78, 30.53 }, { "0005", 886.00, 292.38 }, // social tax on the minimum base
        { "0009", 870.10, 6.96 }, // employer's unemployment insurance
    };
    const auto rows = sindor.companyRows(
        QStringLiteral("select trim(ML_KOOD), ALUS_SUM_VAL, SUM_VAL from PALGAORDERI_MAKSUD where "
                       "PALGAORDERI_HEAD_ID = %1 and SUM_VAL <> 0")
            .arg(head[0][0].toInt()));
    EXPECT_EQ(rows.size(), std::size(taxes));
    for (const auto &t : taxes) {
        SCOPED_TRACE(t.kind);
        const auto row = std::find_if(rows.cbegin(), rows.cend(),
            [&](const QVariantList &r) { return r[0].toString() == QLatin1String(t.kind); });
        ASSERT_NE(row, rows.cend());
        // The run lowers the income tax's base by the pension and the
        // insurance before their rounding (870,10 - 17,402 - 13,9216):
        // the base may show a part of a cent; the taxes are to the cent.
        EXPECT_NEAR((*row)[1].toDouble(), t.base, 0.005);
        EXPECT_DOUBLE_EQ((*row)[2].toDouble(), t.tax);
    }
}

// Early in January, before December's pay is computed, the base of a
// January vacation is July to December and December has no card: its 28
// days (31 less 24, 25 and 26 December) would count without its pay,
// 8 367,39 / 166 = 50,41 a day instead of 62,15 had December paid its
// 1 950,00, about a sixth low. The bookkeeper is told before agreeing.
TEST(SindorRoad, AVacationWhoseBaseLacksAMonthsCardSaysSoBeforeItIsPaid)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    Restore restore(11);

    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        const auto edit
            = [&dialog](const char *name) { return dialog.findChild<TEditBtn *>(QLatin1String(name)); };
        ASSERT_TRUE(edit("edIsik") && edit("edPuhkuseLiik") && edit("edAlgus"));
        chooseInList(sindor, QStringLiteral("Helen Vaher"));
        edit("edIsik")->ClickButton();
        chooseInList(sindor, QStringLiteral("Põhipuhkus"));
        edit("edPuhkuseLiik")->ClickButton();
        edit("edAlgus")->setText(QStringLiteral("11.01.2027"));
        edit("edLopp")->setText(QStringLiteral("24.01.2027"));
        edit("edArvutKuup")->setText(QStringLiteral("05.01.2027"));
        edit("edMakseKuup")->setText(QStringLiteral("08.01.2027"));
        // A day after today's 31 December is asked about first.
        sindor.boxes().answer(QStringLiteral("OK"));
        sindor.boxes().answer(QStringLiteral("Ei"));
    });
    sindor.menu(kSend);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    ASSERT_FALSE(sindor.boxes().seen().isEmpty());
    QString asked = sindor.boxes().seen().last().text;
    asked.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_DOUBLE_EQ(shownNumber(asked, QStringLiteral("päevatasu")), 50.41) << asked.toStdString();
    // December named: as a month without its card, or, when a card of it
    // has been computed meanwhile, as that card not yet confirmed.
    const QString missing = QStringLiteral("Isikul puudub palgaarvestuskaart keskmise aluseks oleval kuul; "
                                           "selle päevad lähevad keskmisesse ilma tasuta:\n* "
                                           "01.12.2026-31.12.2026");
    const bool computed
        = !sindor
               .companyRows(QStringLiteral("select 1 from PALGA_AK_HEAD where I_K_ID = 11 and "
                                           "P_PER_ID = 12 and coalesce(LISAKAART, 0) = 0"))
               .isEmpty();
    EXPECT_TRUE(
        computed ? asked.contains(QStringLiteral("Periood: 01.12.2026-31.12.2026")) : asked.contains(missing))
        << asked.toStdString();
    EXPECT_TRUE(sindor
                    .companyRows(QStringLiteral("select 1 from TEGELIK_PUHKUS where I_K_ID = 11 and "
                                                "T_P_ALGUS = '2027-01-11'"))
                    .isEmpty());
}

QAbstractItemView *gridWith(QWidget &window, const QString &header)
{
    for (QAbstractItemView *view : road::views(window))
        if (road::headers(*view).contains(header)) return view;
    return nullptr;
}

// Helen is ill from Tuesday 1 December to Thursday 10 December and hands the
// certificate in on Friday 11 December.
TEST(SindorRoad, ATenDaySickLeavePaysDaysFourToEightAtSeventyPerCentOfTheAverage)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    Restore restore(11);

    // Days 4 to 8 (4 to 8 December): 5 × 0,7 × 61,05 = 213,675 -> 213,68.
    constexpr double benefit = 213.68;
    static_assert(kAverageBaseDays == 169);

    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Töövõimetuslehed") });
    QWidget *window = nullptr;
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window);
    });
    ASSERT_TRUE(window);
    QAbstractItemView *grid = gridWith(*window, QStringLiteral("Isik"));
    QAbstractItemView *periods = gridWith(*window, QStringLiteral("Kuni"));
    ASSERT_TRUE(grid && periods);
    road::click(*window, QStringLiteral("Lisa"));
    road::settle(20);
    const int row = int(road::column(*grid, QStringLiteral("Isik")).indexOf(QString()));
    ASSERT_GE(row, 0);
    sindor.boxes().answer(QStringLiteral("OK"));
    road::typeCell(*grid, row, QStringLiteral("Isik"), QStringLiteral("Vaher"));
    road::typeCell(*grid, row, QStringLiteral("Dok nr"), QStringLiteral("HL-2026-31"));
    road::typeCell(*grid, row, QStringLiteral("Tööandjale esitatud"), QStringLiteral("Jah"));
    road::typeCell(*grid, row, QStringLiteral("Esitamise kuupäev"), QStringLiteral("11.12.2026"));
    road::typeCell(*grid, row, QStringLiteral("Maksta hüvitis"), QStringLiteral("Jah"));
    road::click(*window, QStringLiteral("Salvesta"));
    road::click(*window, QStringLiteral("Lisa periood"));
    road::settle(20);
    road::typeCell(*periods, 0, QStringLiteral("Alates"), QStringLiteral("01.12.2026"));
    road::typeCell(*periods, 0, QStringLiteral("Kuni"), QStringLiteral("10.12.2026"));
    road::click(*window, QStringLiteral("Salvesta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    road::waitFor(
        [&] { return road::column(*grid, QStringLiteral("Päevi kokku")).contains(QStringLiteral("10")); });

    ASSERT_TRUE(road::standOnText(*grid, QStringLiteral("Helen Vaher")));
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK")); // as of the hand-over day
    sindor.boxes().answer(QStringLiteral("Jah"));
    road::click(*window, QStringLiteral("Arvuta hüvitis"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    QString summary;
    for (const road::SeenBox &box : sindor.boxes().seen())
        if (box.text.contains(QStringLiteral("Hüvitise summa"))) summary = box.text;
    EXPECT_DOUBLE_EQ(shownNumber(summary, QStringLiteral("Hüvitise summa")), benefit)
        << seen(sindor).toStdString();
    EXPECT_DOUBLE_EQ(shownNumber(summary, QStringLiteral("päevatasu")), kCalendarDayPay);
    EXPECT_DOUBLE_EQ(shownNumber(summary, QStringLiteral("hüvit.päevi")), 5);

    // The card pays what the summary said, in the salary's kind.
    const auto rows = decemberRows(sindor, 11, QStringLiteral("HAIGUS"), 1);
    ASSERT_EQ(rows.size(), 1) << seen(sindor).toStdString();
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("KUUPALK"));
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), benefit);
}

// Kadri leaves on Friday 18 December. Her vacation days: 7 left of the
// years before, 28 earned in 2026 (a month counts once half of it is
// worked: eleven months and the eighteen days of December make twelve),
// 14 taken in July: 7 + 28 - 14 = 21 days to compensate, at the vacation
// day pay of June to November.
TEST(SindorRoad, ALeaverIsCompensatedForTheUnusedVacationDaysAtTheVacationDayPay)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    Restore restore(3);
    // The settlement writes her December hours up to the end over those
    // the demo entered; they come back.
    struct Hours {
        road::Sindor &sindor;
        const QString columns
            = QStringLiteral("TG_NORM_TUNDE, TG_KOKKU_TUNDE, TA_KOKKU_TUNDE, TA_YLE_TUNDE, TA_PYHAD_TUNDE, "
                             "TA_PUHKEP_TUNDE, TA_OO_TUNDE, TA_OHTU_TUNDE, TA_PAEV_TUNDE, "
                             "TA_YLE_TUNDE_TASUDA, TA_KASITSI_OK");
        const QVariantList entered = sindor
                                         .companyRows(QStringLiteral("select %1 from TOOAEG_KOKKU where "
                                                                     "I_K_ID = 3 and P_PER_ID = 12")
                                                          .arg(columns))
                                         .value(0);
        ~Hours()
        {
            road::companySql(QStringLiteral("delete from TOOAEG_KOKKU where I_K_ID = 3 and P_PER_ID = 12"));
            if (entered.isEmpty()) return;
            QStringList values;
            for (const QVariant &v : entered)
                values << (v.isNull() ? QStringLiteral("null") : v.toString());
            road::companySql(
                QStringLiteral("insert into TOOAEG_KOKKU (TOOAEG_KOKKU_ID, I_K_ID, P_PER_ID, %1) "
                               "values (next value for GEN_TOOAEG_KOKKU_ID, 3, 12, %2)")
                    .arg(columns, values.join(QStringLiteral(", "))));
        }
    } hours { sindor };
    ASSERT_FALSE(hours.entered.isEmpty());
    sindor.boxes().whenever(QStringLiteral("Tööajad kokku"), QStringLiteral("OK"));
    sindor.boxes().whenever(QStringLiteral("Tööaeg kokku, ületunnid"), QStringLiteral("OK"));

    constexpr int days = 7 + 28 - 14;
    // The 21 days at the unrounded average of the salary's kind:
    // 10 317,39 × 21 / 166 = 1 305,2059 -> 1 305,21.
    constexpr double compensation = 1305.21;
    static_assert(kVacationBaseDays == 166);

    sindor.boxes().handle([&sindor](QWidget &dialog) {
        chooseInList(sindor, QStringLiteral("Kuusk"));
        road::clickInto(dialog, QStringLiteral("Isik"));
        road::press(Qt::Key_Down, Qt::AltModifier);
        road::clickInto(dialog, QStringLiteral("Lepingu lõpetam.kuup"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QStringLiteral("18.12.2026"));
        chooseInList(sindor, QStringLiteral("TLS79"));
        road::clickInto(dialog, QStringLiteral("Lepingu lõpetamise alus"));
        road::press(Qt::Key_Down, Qt::AltModifier);
        road::clickInto(dialog, QStringLiteral("Lõpparve maksekuup (eeldatav)"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QStringLiteral("18.12.2026"));
        // The settlement's last question: the end onto the employee card.
        sindor.boxes().answer(QStringLiteral("Jah"));
        road::click(dialog, QStringLiteral("OK"));
    });
    sindor.menu(kEnd);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();

    const auto rows = decemberRows(sindor, 3, QStringLiteral("PUHKKOMP"), 0);
    ASSERT_EQ(rows.size(), 1) << seen(sindor).toStdString();
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("KUUPALK"));
    EXPECT_NEAR(rows[0][1].toDouble(), compensation, 0.001);
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Puhkusekompensatsioon %1 päeva eest").arg(days));
    const auto correction
        = sindor.companyRows(QStringLiteral("select VTP_KORR_PAEVI from VTP_KORR where I_K_ID = 3"));
    ASSERT_EQ(correction.size(), 1);
    EXPECT_DOUBLE_EQ(correction[0][0].toDouble(), -days);
}

} // namespace sindorroad::payrulesroad
