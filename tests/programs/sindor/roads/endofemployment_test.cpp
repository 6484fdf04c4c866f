// The end of an employment from Sindor's menu on the demo company: the
// bookkeeper names the employee, the last day, the ground and the pay date,
// and the books then hold the settlement card with the compensation of the
// untaken vacation, the compensated days taken off the earned vacation and
// the end on the employee card - all of it or, when the card cannot be
// saved, none of it; a second run replaces the first.

#include "common/shell/listtransbaas.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace sindorroad::endofemploymentroad
{

const QStringList kCommand
    = { QStringLiteral("Tööprotsess"), QStringLiteral("Isiku töölepingu lõpetamine: lõpparve") };
// Toomas Saar of the demo, employed from 1 September 2020.
const QString kToomas = QStringLiteral("4");

const int kSeedHead = 97000;

// Six confirmed monthly cards of 2026 before July, as earlier months' work
// left them: the base of his vacation pay.
void seedConfirmedCards()
{
    for (int month = 1; month <= 6; ++month) {
        const int head = kSeedHead + month;
        road::companySql(
            QStringLiteral("insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                           "I_K_ID, KINNITATUD) values (%1, %1, 0, %2, %3, '2026-%4-28')")
                .arg(head)
                .arg(month)
                .arg(kToomas)
                .arg(month, 2, 10, QLatin1Char('0')));
        road::companySql(QStringLiteral("insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                                        "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) values (%1, %1, "
                                        "'KUUPALK', 'EUR', 1850)")
                             .arg(head));
    }
}

void chooseInList(road::Sindor &sindor, const QString &text)
{
    sindor.boxes().handle([text](QWidget &list) {
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        road::waitFor([&] { return road::showsText(*view, text); }, 3000);
        ASSERT_TRUE(road::standOnText(*view, text)) << text.toStdString();
        road::click(list, QStringLiteral("OK"));
    });
}

void typeDate(QWidget &dialog, const QString &label, const QString &date)
{
    road::clickInto(dialog, label);
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::type(date);
}

// The dialog filled as a bookkeeper fills it: the person and the ground
// from their lists, the dates typed; then comes what the settlement asks.
void endEmployment(road::Sindor &sindor, const std::function<void()> &thenAnswers = {})
{
    sindor.boxes().handle([&sindor, thenAnswers](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Töölepingu lõpetamine"));
        chooseInList(sindor, QStringLiteral("Saar"));
        road::clickInto(dialog, QStringLiteral("Isik"));
        road::press(Qt::Key_Down, Qt::AltModifier);
        typeDate(dialog, QStringLiteral("Lepingu lõpetam.kuup"), QStringLiteral("15.07.2026"));
        chooseInList(sindor, QStringLiteral("TLS89"));
        road::clickInto(dialog, QStringLiteral("Lepingu lõpetamise alus"));
        road::press(Qt::Key_Down, Qt::AltModifier);
        typeDate(dialog, QStringLiteral("Lõpparve maksekuup (eeldatav)"), QStringLiteral("17.07.2026"));
        if (thenAnswers) thenAnswers();
        road::click(dialog, QStringLiteral("OK"));
    });
    sindor.menu(kCommand);
}

struct Books {
    QList<QVariantList> rows; // compensation rows: amount, explanation, base kind
    double kokku = 0; // the card's total of the compensation kind
    QList<QVariantList> korrektsioonid; // days, card number
    QList<QVariantList> isikukaart; // end, ground
    int kaardiNr = 0;
};

Books books(road::Sindor &sindor)
{
    Books b;
    b.rows = sindor.companyRows(QStringLiteral(
        "select R.SUM_VAL, R.SELGITUS, trim(R.TOOTASU_LIIK_ALUS), H.PALGA_AK_NR, H.P_PER_LOPP_ERI\n"
        "from PALGA_AK_READ R join PALGA_AK_HEAD H on H.PALGA_AK_HEAD_ID = R.PALGA_AK_HEAD_ID\n"
        "where H.I_K_ID = %1 and H.STATE = 0 and H.P_PER_ID = 7 and R.TOOTASU_LIIGID_KOOD = 'PUHKKOMP'")
                                    .arg(kToomas));
    if (!b.rows.isEmpty()) b.kaardiNr = b.rows[0][3].toInt();
    const auto kokku = sindor.companyRows(QStringLiteral(
        "select coalesce(sum(K.ARVESTATUD_VAL), 0) from PALGA_AK_KOOND K join PALGA_AK_HEAD H on "
        "H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID\n"
        "where H.I_K_ID = %1 and H.STATE = 0 and H.P_PER_ID = 7 and K.TOOTASU_LIIGID_KOOD = 'PUHKKOMP'")
                                              .arg(kToomas));
    b.kokku = kokku.value(0).value(0).toDouble();
    b.korrektsioonid = sindor.companyRows(QStringLiteral(
        "select VTP_KORR_PAEVI, PALGA_AK_NR, VTP_KORR_KUUP, VTP_KORR_ALUS from VTP_KORR where I_K_ID = %1")
                                              .arg(kToomas));
    b.isikukaart
        = sindor.companyRows(QStringLiteral("select first 1 TOOSUHTE_LOPP, trim(TL_LOPET_LIIK_KOOD) from "
                                            "ISIKU_KAARDID where I_K_ID = %1 order by VERSIOON desc")
                                 .arg(kToomas));
    return b;
}

TEST(SindorRoad, AnEmploymentEndsWithItsFinalSettlementOnceAndWhole)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    seedConfirmedCards();
    // The working time up to the end is looked at and confirmed as it is.
    sindor.boxes().whenever(QStringLiteral("Tööajad kokku"), QStringLiteral("OK"));
    sindor.boxes().whenever(QStringLiteral("Tööaeg kokku, ületunnid"), QStringLiteral("OK"));

    // June's card not yet confirmed: the bookkeeper is warned that the
    // base may still change, stops there, and nothing is written.
    road::companySql(QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = null where PALGA_AK_HEAD_ID = %1")
                         .arg(kSeedHead + 6));
    endEmployment(sindor, [&sindor] { sindor.boxes().answer(QStringLiteral("Ei")); });
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(QStringLiteral("Kas ikka soovite jätkata?")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    {
        const Books b = books(sindor);
        EXPECT_TRUE(b.rows.isEmpty());
        EXPECT_TRUE(b.korrektsioonid.isEmpty());
    }
    road::companySql(
        QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = '2026-06-28' where PALGA_AK_HEAD_ID = %1")
            .arg(kSeedHead + 6));
    sindor.boxes().clearSeen();

    // Another bookkeeper confirms July while the end is being asked about:
    // the card cannot be saved, and nothing of the settlement stays.
    endEmployment(sindor, [&sindor] {
        sindor.boxes().answer(QStringLiteral("Jah"), [](QWidget &) {
            road::companySql(
                QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = 7"));
        });
        sindor.boxes().answer(QStringLiteral("OK"));
    });
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    ASSERT_FALSE(sindor.boxes().seen().isEmpty());
    EXPECT_EQ(sindor.boxes().seen().last().text, QStringLiteral("seotud palgaperiood(id) on kinnitatud!"));
    {
        const Books b = books(sindor);
        EXPECT_TRUE(b.rows.isEmpty());
        EXPECT_TRUE(b.korrektsioonid.isEmpty());
        ASSERT_EQ(b.isikukaart.size(), 1);
        EXPECT_TRUE(b.isikukaart[0][0].isNull());
        EXPECT_TRUE(b.isikukaart[0][1].toString().isEmpty());
        EXPECT_TRUE(
            sindor
                .companyRows(QStringLiteral("select 1 from PALGA_AK_HEAD where I_K_ID = %1 and P_PER_ID = 7")
                                 .arg(kToomas))
                .isEmpty());
    }

    // July open again: the settlement goes through.
    road::companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 0 where P_PER_ID = 7"));
    sindor.boxes().clearSeen();
    endEmployment(sindor, [&sindor] { sindor.boxes().answer(QStringLiteral("Jah")); });
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    const Books first = books(sindor);
    // The end in the middle of July shows the month's norm beside it.
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(
        QStringLiteral("Isiku Toomas Saar tööajad kokku perioodil 01.07.2026...15.07.2026:\nNormtööaeg "
                       "(01.07.2026...31.07.2026):")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(
        sindor
            .companyRows(
                QStringLiteral("select 1 from TOOAEG_KOKKU where I_K_ID = %1 and P_PER_ID = 7").arg(kToomas))
            .size(),
        1);
    ASSERT_EQ(first.rows.size(), 1) << sindor.boxes().seenTexts().join('\n').toStdString();
    ASSERT_EQ(first.korrektsioonid.size(), 1);
    const double days = -first.korrektsioonid[0][0].toDouble();
    EXPECT_GT(days, 0);
    EXPECT_EQ(first.korrektsioonid[0][1].toInt(), first.kaardiNr);
    EXPECT_EQ(first.korrektsioonid[0][2].toDate(), QDate(2026, 7, 15));
    EXPECT_EQ(first.korrektsioonid[0][3].toString(), QStringLiteral("Lõpparve"));
    EXPECT_EQ(
        first.rows[0][1].toString(), QStringLiteral("Puhkusekompensatsioon %1 päeva eest").arg(int(days)));
    EXPECT_EQ(first.rows[0][2].toString(), QStringLiteral("KUUPALK"));
    EXPECT_EQ(first.rows[0][4].toDate(), QDate(2026, 7, 15));
    EXPECT_GT(first.rows[0][0].toDouble(), 0);
    EXPECT_DOUBLE_EQ(first.kokku, first.rows[0][0].toDouble());
    ASSERT_EQ(first.isikukaart.size(), 1);
    EXPECT_EQ(first.isikukaart[0][0].toDate(), QDate(2026, 7, 15));
    EXPECT_EQ(first.isikukaart[0][1].toString(), QStringLiteral("TLS89"));

    // Run again for the same end: the employee card already holds it and
    // is not asked about; the rows and the correction are the first run's,
    // not added to them.
    sindor.boxes().clearSeen();
    endEmployment(sindor);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    const Books again = books(sindor);
    ASSERT_EQ(again.rows.size(), 1);
    EXPECT_DOUBLE_EQ(again.rows[0][0].toDouble(), first.rows[0][0].toDouble());
    EXPECT_EQ(again.rows[0][1], first.rows[0][1]);
    EXPECT_DOUBLE_EQ(again.kokku, first.kokku);
    ASSERT_EQ(again.korrektsioonid.size(), 1);
    EXPECT_DOUBLE_EQ(again.korrektsioonid[0][0].toDouble(), -days);
    EXPECT_EQ(again.korrektsioonid[0][1].toInt(), again.kaardiNr);

    // The roads after this one find him employed and the first half of
    // the year without his cards, as the demo has them.
    road::companySql(QStringLiteral("delete from PALGA_AK_HEAD where PALGA_AK_HEAD_ID between %1 and %2")
                         .arg(kSeedHead + 1)
                         .arg(kSeedHead + 6));
    road::companySql(
        QStringLiteral("update ISIKU_KAARDID set TOOSUHTE_LOPP = null, TL_LOPET_LIIK_KOOD = null "
                       "where I_K_ID = %1")
            .arg(kToomas));
}

// The grounds are the common database's: the list looks them up and
// offers no change, also for the administrator.
TEST(SindorRoad, TheTerminationGroundsListOnlyShowsTheCountrysGrounds)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    road::commonSql(QStringLiteral("insert into TL_LOPETAM_LIIGID (TL_LOPET_LIIK_KOOD, TL_LOPET_LIIK_NIMI, "
                                   "RIIGI_KOOD) values ('FI1', 'Irtisanominen', 'FI')"));
    sindor.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Töölepingu lõpetamise liigid") });
    QWidget *window = nullptr;
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window);
    });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Töölepingu lõpetamise liigid"));
    QAbstractItemView *grid = road::firstView(*window);
    road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
    QStringList codes = road::column(*grid, QStringLiteral("Kood"));
    for (QString &code : codes)
        code = code.trimmed();
    EXPECT_EQ(
        codes, QStringList({ QStringLiteral("TLS79"), QStringLiteral("TLS85"), QStringLiteral("TLS89") }));
    auto *list = qobject_cast<TfmListTransBaas *>(window);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->btLias && list->btLias->isVisible() && list->btLias->isEnabled());
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
}

} // namespace sindorroad::endofemploymentroad
