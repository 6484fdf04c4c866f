// The end of an employment from Sindor's menu on the demo company: the
// bookkeeper names the employee, the last day, the ground and the pay date,
// and the books then hold the settlement card with the compensation of the
// untaken vacation, the compensated days taken off the earned vacation and
// the end on the employee card - all of it or, when the card cannot be
// saved, none of it; a second run replaces the first.

#include "common/shell/conversions.h"
#include "common/shell/listtransbaas.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace sindorroad::endofemploymentroad
{

const QStringList kCommand
    = { QStringLiteral("Tööprotsess"), QStringLiteral("Isiku töölepingu lõpetamine: lõpparve") };
// Toomas Saar of the demo, employed from 1 September 2020, with the pay of
// May to October 2026 carried in when the company began with the program.
const QString kToomas = QStringLiteral("4");
const int kNovember = 11, kDecember = 12; // the demo's pay periods

// November's card as the demo computed and confirmed it from his package:
// the month's salary, November ending no quarter and so paying no bonus;
// the base of his compensation with the months carried in.
const double kNovemberPay = 1800;
const QString kNovemberCard = QStringLiteral(
    "(select PALGA_AK_HEAD_ID from PALGA_AK_HEAD where I_K_ID = %1 and P_PER_ID = %2 and STATE = 0 and "
    "LISAKAART = 0)")
                                  .arg(kToomas)
                                  .arg(kNovember);

// The demo as the other roads know it: him employed, November's card
// confirmed as the demo left it, December's working time as the demo
// entered it, and without what the settlement wrote, its replaced runs too.
struct Restore {
    // What the demo keeps of his December hours, which the settlement
    // writes over with those up to the end.
    static QString hours()
    {
        return QStringLiteral("TG_NORM_TUNDE, TG_KOKKU_TUNDE, TA_KOKKU_TUNDE, TA_YLE_TUNDE, TA_PYHAD_TUNDE, "
                              "TA_PUHKEP_TUNDE, TA_OO_TUNDE, TA_OHTU_TUNDE, TA_PAEV_TUNDE, "
                              "TA_YLE_TUNDE_TASUDA, TA_KASITSI_OK");
    }
    explicit Restore(road::Sindor &sindor)
        : confirmed(
            sindor
                .companyRows(QStringLiteral("select KINNITATUD from PALGA_AK_HEAD where PALGA_AK_HEAD_ID = ")
                    + kNovemberCard)
                .value(0)
                .value(0))
        , december(sindor
                       .companyRows(
                           QStringLiteral("select %1 from TOOAEG_KOKKU where I_K_ID = %2 and P_PER_ID = %3")
                               .arg(hours(), kToomas)
                               .arg(kDecember))
                       .value(0))
    {
    }
    const QVariant confirmed;
    const QVariantList december;
    ~Restore()
    {
        const QString cards = QStringLiteral(
            "(select PALGA_AK_HEAD_ID from PALGA_AK_HEAD where I_K_ID = %1 and P_PER_ID = %2)")
                                  .arg(kToomas)
                                  .arg(kDecember);
        if (confirmed.isValid())
            road::companySql(
                QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = '%1' where PALGA_AK_HEAD_ID = ")
                    .arg(confirmed.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                + kNovemberCard);
        road::companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 0 where P_PER_ID = %1")
                             .arg(kDecember));
        road::companySql(
            QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = null, STATE = 0 where PALGA_AK_HEAD_ID in ")
            + cards);
        road::companySql(QStringLiteral("delete from PALGA_AK_READ where PALGA_AK_HEAD_ID in ") + cards);
        road::companySql(QStringLiteral("delete from PALGA_AK_KOOND where PALGA_AK_HEAD_ID in ") + cards);
        road::companySql(QStringLiteral("delete from PALGA_AK_HEAD where PALGA_AK_HEAD_ID in ") + cards);
        road::companySql(QStringLiteral("delete from VTP_KORR where I_K_ID = %1").arg(kToomas));
        road::companySql(QStringLiteral("delete from TOOAEG_KOKKU where I_K_ID = %1 and P_PER_ID = %2")
                             .arg(kToomas)
                             .arg(kDecember));
        if (!december.isEmpty()) {
            QStringList values;
            for (const QVariant &v : december)
                values << (v.isNull() ? QStringLiteral("null") : v.toString());
            road::companySql(
                QStringLiteral("insert into TOOAEG_KOKKU (TOOAEG_KOKKU_ID, I_K_ID, P_PER_ID, %1) "
                               "values (next value for GEN_TOOAEG_KOKKU_ID, %2, %3, %4)")
                    .arg(hours(), kToomas)
                    .arg(kDecember)
                    .arg(values.join(QStringLiteral(", "))));
        }
        road::companySql(
            QStringLiteral("update ISIKU_KAARDID set TOOSUHTE_LOPP = null, TL_LOPET_LIIK_KOOD = null "
                           "where I_K_ID = %1")
                .arg(kToomas));
    }
};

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
        typeDate(dialog, QStringLiteral("Lepingu lõpetam.kuup"), QStringLiteral("18.12.2026"));
        chooseInList(sindor, QStringLiteral("TLS89"));
        road::clickInto(dialog, QStringLiteral("Lepingu lõpetamise alus"));
        road::press(Qt::Key_Down, Qt::AltModifier);
        typeDate(dialog, QStringLiteral("Lõpparve maksekuup (eeldatav)"), QStringLiteral("18.12.2026"));
        if (thenAnswers) thenAnswers();
        road::click(dialog, QStringLiteral("OK"));
    });
    sindor.menu(kCommand);
}

struct Books {
    QList<QVariantList> rows; // compensation rows: amount, explanation, base kind, by base kind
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
        "where H.I_K_ID = %1 and H.STATE = 0 and H.P_PER_ID = %2 and R.TOOTASU_LIIGID_KOOD = 'PUHKKOMP'\n"
        "order by 3")
                                    .arg(kToomas)
                                    .arg(kDecember));
    if (!b.rows.isEmpty()) b.kaardiNr = b.rows[0][3].toInt();
    const auto kokku = sindor.companyRows(QStringLiteral(
        "select coalesce(sum(K.ARVESTATUD_VAL), 0) from PALGA_AK_KOOND K join PALGA_AK_HEAD H on "
        "H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID\n"
        "where H.I_K_ID = %1 and H.STATE = 0 and H.P_PER_ID = %2 and K.TOOTASU_LIIGID_KOOD = 'PUHKKOMP'")
                                              .arg(kToomas)
                                              .arg(kDecember));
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

// What the compensation is worth by the vacation-pay rules on the demo's
// figures: the days earned since the opening balance (28 a year, by whole
// months: November and the eighteen days of December, over half of it)
// plus the days receivable then, at the day pay of June to November - the
// months carried in and November's card - over their days that were
// neither public holidays nor vacation days, the day pay not rounded.
struct Expected {
    int days = 0;
    double pay = 0; // of the base
    int baseDays = 0;
};

Expected expected(road::Sindor &sindor)
{
    QString pay, days;
    for (int i = 1; i <= 5; ++i) {
        pay += QStringLiteral(" + EELM_PER_TASUD_%1").arg(i);
        days += QStringLiteral(" + EELM_PER_PAEVAD_%1").arg(i);
    }
    const auto row = sindor.companyRows(
        QStringLiteral("select SAADA_PUHKUSE_PAEVI, 0%1, 0%2 from ISIKU_ALGSALDOD where I_K_ID = %3")
            .arg(pay, days, kToomas));
    if (row.size() != 1) {
        ADD_FAILURE() << "no opening balance";
        return {};
    }
    Expected e;
    e.days = int(RoundHalfAway(2 * 28.0 / 12 + row[0][0].toDouble()));
    e.pay = row[0][1].toDouble() + kNovemberPay;
    e.baseDays = row[0][2].toInt() + 30;
    return e;
}

TEST(SindorRoad, AnEmploymentEndsWithItsFinalSettlementOnceAndWhole)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    Restore restore(sindor);
    ASSERT_TRUE(restore.confirmed.isValid()) << "the demo confirmed no November card of his";
    ASSERT_FALSE(restore.december.isEmpty()) << "the demo entered no December hours of his";
    // The working time up to the end is looked at and confirmed as it is.
    sindor.boxes().whenever(QStringLiteral("Tööajad kokku"), QStringLiteral("OK"));
    sindor.boxes().whenever(QStringLiteral("Tööaeg kokku, ületunnid"), QStringLiteral("OK"));

    // November's card not yet confirmed: the bookkeeper is warned that the
    // base may still change, stops there, and nothing is written.
    road::companySql(QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = null where PALGA_AK_HEAD_ID = ")
        + kNovemberCard);
    endEmployment(sindor, [&sindor] { sindor.boxes().answer(QStringLiteral("Ei")); });
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(QStringLiteral("Kas ikka soovite jätkata?")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    {
        const Books b = books(sindor);
        EXPECT_TRUE(b.rows.isEmpty());
        EXPECT_TRUE(b.korrektsioonid.isEmpty());
    }
    road::companySql(QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = '2026-11-30' where "
                                    "PALGA_AK_HEAD_ID = ")
        + kNovemberCard);
    sindor.boxes().clearSeen();

    // Another bookkeeper confirms December while the end is being asked
    // about: the card cannot be saved, and nothing of the settlement stays.
    endEmployment(sindor, [&sindor] {
        sindor.boxes().answer(QStringLiteral("Jah"), [](QWidget &) {
            road::companySql(
                QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = %1")
                    .arg(kDecember));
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
                .companyRows(QStringLiteral("select 1 from PALGA_AK_HEAD where I_K_ID = %1 and P_PER_ID = %2")
                                 .arg(kToomas)
                                 .arg(kDecember))
                .isEmpty());
    }

    // December open again: the settlement goes through.
    road::companySql(
        QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 0 where P_PER_ID = %1").arg(kDecember));
    sindor.boxes().clearSeen();
    endEmployment(sindor, [&sindor] { sindor.boxes().answer(QStringLiteral("Jah")); });
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    const Books first = books(sindor);
    // The end in the middle of December shows the month's norm beside it.
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(
        QStringLiteral("Isiku Toomas Saar tööajad kokku perioodil 01.12.2026...18.12.2026:\nNormtööaeg "
                       "(01.12.2026...31.12.2026):")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(
        sindor
            .companyRows(QStringLiteral("select 1 from TOOAEG_KOKKU where I_K_ID = %1 and P_PER_ID = %2")
                             .arg(kToomas)
                             .arg(kDecember))
            .size(),
        1);
    // One row per base pay kind: the salary's, the months carried in and
    // November paying in no other.
    ASSERT_EQ(first.rows.size(), 1) << sindor.boxes().seenTexts().join('\n').toStdString();
    ASSERT_EQ(first.korrektsioonid.size(), 1);
    const Expected want = expected(sindor);
    const double days = -first.korrektsioonid[0][0].toDouble();
    EXPECT_EQ(days, want.days);
    EXPECT_EQ(first.korrektsioonid[0][1].toInt(), first.kaardiNr);
    EXPECT_EQ(first.korrektsioonid[0][2].toDate(), QDate(2026, 12, 18));
    EXPECT_EQ(first.korrektsioonid[0][3].toString(), QStringLiteral("Lõpparve"));
    double rowsTotal = 0;
    for (const QVariantList &r : first.rows) {
        EXPECT_EQ(r[1].toString(), QStringLiteral("Puhkusekompensatsioon %1 päeva eest").arg(int(days)));
        EXPECT_EQ(r[4].toDate(), QDate(2026, 12, 18));
        EXPECT_GT(r[0].toDouble(), 0);
        rowsTotal += r[0].toDouble();
    }
    EXPECT_EQ(first.rows[0][2].toString(), QStringLiteral("KUUPALK"));
    EXPECT_NEAR(first.kokku, rowsTotal, 0.001);
    // Rounded per row, the rows add up to the days' worth at the day pay.
    EXPECT_NEAR(first.kokku, RoundMoney(want.pay * want.days / want.baseDays), 0.001);
    ASSERT_EQ(first.isikukaart.size(), 1);
    EXPECT_EQ(first.isikukaart[0][0].toDate(), QDate(2026, 12, 18));
    EXPECT_EQ(first.isikukaart[0][1].toString(), QStringLiteral("TLS89"));

    // Run again for the same end: the employee card already holds it and
    // is not asked about; the rows and the correction are the first run's,
    // not added to them.
    sindor.boxes().clearSeen();
    endEmployment(sindor);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    const Books again = books(sindor);
    ASSERT_EQ(again.rows.size(), first.rows.size());
    for (int i = 0; i < int(first.rows.size()); ++i) {
        EXPECT_DOUBLE_EQ(again.rows[i][0].toDouble(), first.rows[i][0].toDouble());
        EXPECT_EQ(again.rows[i][1], first.rows[i][1]);
    }
    EXPECT_DOUBLE_EQ(again.kokku, first.kokku);
    ASSERT_EQ(again.korrektsioonid.size(), 1);
    EXPECT_DOUBLE_EQ(again.korrektsioonid[0][0].toDouble(), -days);
    EXPECT_EQ(again.korrektsioonid[0][1].toInt(), again.kaardiNr);
}

// A name or number typed into "Isik" and the field left: one person found
// is taken with the end and ground of the card, several are offered in the
// employee list, none is refused with the text named. Left with "Jäta",
// nothing is written.
TEST(SindorRoad, ThePersonTypedIntoTheFinalSettlementIsLookedUp)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto typePerson = [](QWidget &dialog, const QString &text) {
        road::clickInto(dialog, QStringLiteral("Isik"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(text);
        road::press(Qt::Key_Tab);
    };
    const int cards
        = sindor.companyRows(QStringLiteral("select count(*) from PALGA_AK_HEAD")).value(0).value(0).toInt();
    sindor.boxes().handle([&](QWidget &dialog) {
        auto *person = dialog.findChild<QLineEdit *>(QStringLiteral("edIsik"));
        auto *end = dialog.findChild<QLineEdit *>(QStringLiteral("edLepLopetamKuup"));
        ASSERT_TRUE(person && end);
        struct Case {
            const char *typed, *shown, *id;
        };
        for (const Case &c : { Case { "saar", "Toomas Saar", "4" }, Case { "7", "Kristi Lepp", "7" } }) {
            SCOPED_TRACE(c.typed);
            end->setText(QStringLiteral("01.01.2000"));
            typePerson(dialog, QString::fromUtf8(c.typed));
            EXPECT_EQ(person->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(person->toolTip(), QString::fromUtf8(c.id));
            EXPECT_TRUE(end->text().isEmpty()) << "the card's own end, which it has not";
        }

        sindor.boxes().answer(QStringLiteral("OK"));
        typePerson(dialog, QStringLiteral("Tundmatu"));
        EXPECT_EQ(lastSeen(sindor), QStringLiteral("Isikut \"Tundmatu\" ei leitud!"));
        // OK with the name found by nobody is refused with the same words.
        sindor.boxes().answer(QStringLiteral("OK"));
        road::click(dialog, QStringLiteral("OK"));
        EXPECT_EQ(lastSeen(sindor), QStringLiteral("Isikut \"Tundmatu\" ei leitud!"));
        ASSERT_TRUE(dialog.isVisible());

        sindor.boxes().handle([](QWidget &list) {
            QAbstractItemView *view = road::firstView(list);
            ASSERT_TRUE(view);
            road::waitFor([&] { return road::showsText(*view, QStringLiteral("Rebane")); }, 3000);
            EXPECT_GT(view->model()->rowCount(), 1);
            ASSERT_TRUE(road::standOnText(*view, QStringLiteral("Rebane")));
            road::click(list, QStringLiteral("OK"));
        });
        typePerson(dialog, QStringLiteral("e"));
        EXPECT_EQ(person->text(), QStringLiteral("Eve Rebane"));
        EXPECT_EQ(person->toolTip(), QStringLiteral("9"));

        // A text typed and the dialog given up: nobody is looked up.
        road::clickInto(dialog, QStringLiteral("Isik"));
        road::type(QStringLiteral("Keegi"));
        sindor.boxes().clearSeen();
        road::click(dialog, QStringLiteral("Jäta"));
        EXPECT_TRUE(sindor.boxes().seen().isEmpty()) << seen(sindor).toStdString();
    });
    sindor.menu(kCommand);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(
        sindor.companyRows(QStringLiteral("select count(*) from PALGA_AK_HEAD")).value(0).value(0).toInt(),
        cards);
}

// The grounds are the common database's: the list looks them up and
// offers no change, also for the administrator, and what is chosen in it
// goes nowhere.
TEST(SindorRoad, TheTerminationGroundsListOnlyShowsTheCountrysGrounds)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    road::commonSql(QStringLiteral("insert into TL_LOPETAM_LIIGID (TL_LOPET_LIIK_KOOD, TL_LOPET_LIIK_NIMI, "
                                   "RIIGI_KOOD) values ('FI1', 'Irtisanominen', 'FI')"));
    QString title;
    QStringList codes;
    bool changeOffered = true;
    sindor.boxes().handle([&](QWidget &window) {
        title = window.windowTitle();
        QAbstractItemView *grid = road::firstView(window);
        ASSERT_TRUE(grid);
        road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
        codes = road::column(*grid, QStringLiteral("Kood"));
        auto *list = qobject_cast<TfmListTransBaas *>(&window);
        ASSERT_TRUE(list);
        changeOffered = list->btLias && list->btLias->isVisible() && list->btLias->isEnabled();
        road::click(window, QStringLiteral("OK"));
    });
    sindor.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Töölepingu lõpetamise liigid") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(title, QStringLiteral("Töölepingu lõpetamise liigid"));
    for (QString &code : codes)
        code = code.trimmed();
    EXPECT_EQ(
        codes, QStringList({ QStringLiteral("TLS79"), QStringLiteral("TLS85"), QStringLiteral("TLS89") }));
    EXPECT_FALSE(changeOffered);
    // Nothing of the choice is left open behind it.
    EXPECT_EQ(sindor.main().MdiArea->subWindowList().size(), 0);
}

} // namespace sindorroad::endofemploymentroad
