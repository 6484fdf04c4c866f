// The period computation on a small company of its own: who gets a card,
// with which dates, what is left alone (confirmed cards), what one person's
// error does to the others, and what a second run replaces. Each test
// computes a month of its own, so that the cards of one never meet another.

#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "payroll/paycalc/perioodiarvutus.h"
#include "payroll/paydata/palgaperparams.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <memory>
#include <tuple>

namespace perioodiarvutustest
{
namespace
{

// Mari works all year; Jaan starts on the 10th of May, Olev leaves on the
// 20th; Ilma has no pay package; Vana left last year; Klaara is of the
// warehouse class; Viga's package asks for a constant nobody set.
const char *const kSeed[] = {
    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, TOOSUHTE_LOPP) "
    "VALUES (1, 1, 0, 'Mari', 'Tamm', '2020-01-01', NULL)",
    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, TOOSUHTE_LOPP) "
    "VALUES (2, 1, 0, 'Jaan', 'Kask', '2026-05-10', NULL)",
    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, TOOSUHTE_LOPP) "
    "VALUES (3, 1, 0, 'Olev', 'O''Neill', '2020-01-01', '2026-05-20')",
    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, TOOSUHTE_LOPP) "
    "VALUES (4, 1, 0, 'Ilma', 'Paketita', '2020-01-01', NULL)",
    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, TOOSUHTE_LOPP) "
    "VALUES (5, 1, 0, 'Vana', 'Lahkunu', '2015-01-01', '2025-12-31')",
    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, TOOSUHTE_LOPP) "
    "VALUES (6, 1, 0, 'Klaara', 'Ladu', '2020-01-01', NULL)",
    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, TOOSUHTE_LOPP) "
    "VALUES (7, 1, 0, 'Viga', 'Valemis', '2020-01-01', NULL)",
    "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) "
    "SELECT I_K_ID, VERSIOON, EESNIMI || ' ' || PERENIMI FROM ISIKU_KAARDID",
    "INSERT INTO I_K_KLASSID (I_K_KLASS_ID, I_K_KLASS_NIMI) VALUES (7, 'Ladu ja ''pood''')",
    "INSERT INTO ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) VALUES (6, 7)",
    "INSERT INTO PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) VALUES (1, 'Kuupalk')",
    "INSERT INTO PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) VALUES (2, 'Puuduv määr')",
    "INSERT INTO PALGA_VALEMID (PALGA_VALEMID_ID, PALGA_PAKETID_ID, PALGA_VALEMID_NIMI, VALEM, "
    "TOOTASU_LIIGID_KOOD, VAL_KOOD, KEHTIV_ALATES, SELGITUS_AK_REAL) "
    "VALUES (1, 1, 'Kuupalk', 'PALGA_MAAR_PERARV_PALK', 'PERARVPALK', 'EUR', '2020-01-01', 'Kuupalk')",
    "INSERT INTO PALGA_VALEMID (PALGA_VALEMID_ID, PALGA_PAKETID_ID, PALGA_VALEMID_NIMI, VALEM, "
    "TOOTASU_LIIGID_KOOD, VAL_KOOD, KEHTIV_ALATES, SELGITUS_AK_REAL) "
    "VALUES (2, 2, 'Lisa', 'PALGA_MAAR_PERARV_PUUDUB', 'PERARVPALK', 'EUR', '2020-01-01', 'Lisa')",
    "INSERT INTO PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, VAL_KOOD) "
    "VALUES (1, 'PERARV_PALK', '2020-01-01', 1000, 'EUR')",
    "INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, KEHTIB_ALATES) "
    "VALUES (1, 1, 1, '2020-01-01')",
    "INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, KEHTIB_ALATES) "
    "VALUES (2, 2, 1, '2026-05-10')",
    "INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, KEHTIB_ALATES) "
    "VALUES (3, 3, 1, '2020-01-01')",
    "INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, KEHTIB_ALATES) "
    "VALUES (4, 6, 1, '2020-01-01')",
    "INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, KEHTIB_ALATES) "
    "VALUES (5, 7, 2, '2020-01-01')",
    "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE) "
    "VALUES (GEN_ID(PARAM_ID_GEN, 1), 'PALGA_MAKSEAEG_PAEVI', 10) MATCHING (PARAM_NAME)",
};

class PerioodiArvutus : public companytest::ProgramSuite<PerioodiArvutus>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        for (const char *sql : kSeed)
            seed << QString::fromUtf8(sql);
        addCompany({ .code = QStringLiteral("PRARV"),
            .file = QStringLiteral("perarv.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });
        commonSql(QStringLiteral("UPDATE OR INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                                 "TOOTASU_LIIGID_NIMI, POTENTSIAALNE) "
                                 "VALUES ('PERARVPALK', 'Kuupalk', 0) MATCHING (TOOTASU_LIIGID_KOOD)"));
    }

protected:
    void TearDown() override
    {
        EXPECT_EQ(script().pendingAnswers(), 0U) << "answers left unused";
        companytest::ProgramSuite<PerioodiArvutus>::TearDown();
    }
    void opened() override
    {
        companytest::ProgramSuite<PerioodiArvutus>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        tooajad = std::make_unique<TdmTooGraafikud>(*palk);
        arvutus = std::make_unique<TPerioodiArvutus>(*palk, *tooajad);
    }
    void closing() override
    {
        arvutus.reset();
        tooajad.reset();
        palk.reset();
        companytest::ProgramSuite<PerioodiArvutus>::closing();
    }

    // The month's period, with confirmed totals for everyone employed in it
    // unless told otherwise: the working-time check has nothing to ask.
    TPalgaPerArvutParams month(int m, bool totals = true)
    {
        TPalgaPerArvutParams p;
        p.periodStart = QDate(2026, m, 1);
        p.periodEnd = p.periodStart.addMonths(1).addDays(-1);
        p.periodId = value(QStringLiteral("SELECT UUS_P_PER_ID FROM UUS_PALGA_PER('%1', '%2', 0)")
                               .arg(p.periodStart.toString(Qt::ISODate), p.periodEnd.toString(Qt::ISODate)))
                         .toInt();
        if (totals)
            companySql(
                QStringLiteral("INSERT INTO TOOAEG_KOKKU (TOOAEG_KOKKU_ID, I_K_ID, P_PER_ID, TG_NORM_TUNDE, "
                               "TA_KOKKU_TUNDE, TA_KASITSI_OK) SELECT NEXT VALUE FOR GEN_TOOAEG_KOKKU_ID, "
                               "I_K_ID, %1, 160, 160, 1 FROM ISIKU_KAARDID")
                    .arg(p.periodId));
        return p;
    }
    // Person id -> "own start|own end|pay date|total|confirmed" of the
    // period's main cards.
    QMap<int, QString> cards(int periodId)
    {
        QMap<int, QString> out;
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT H.I_K_ID, H.P_PER_ALGUS_ERI, H.P_PER_LOPP_ERI, H.MAKSTA_KUUP, "
                 "(SELECT SUM(R.SUM_VAL) FROM PALGA_AK_READ R WHERE R.PALGA_AK_HEAD_ID = "
                 "H.PALGA_AK_HEAD_ID), H.KINNITATUD FROM PALGA_AK_HEAD H WHERE H.P_PER_ID = %1 "
                 "AND H.STATE = 0 AND H.LISAKAART = 0")
                                              .arg(periodId)))
            out[r[0].toInt()] = QStringList { r[1].toDate().toString(Qt::ISODate),
                r[2].toDate().toString(Qt::ISODate), r[3].toDate().toString(Qt::ISODate),
                r[4].isNull() ? QString() : QString::number(r[4].toDouble()),
                r[5].isNull() ? QString() : QStringLiteral("K") }
                                    .join(QLatin1Char('|'));
        return out;
    }
    QString shown() const { return script().texts().join(QStringLiteral("\n---\n")); }

    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmTooGraafikud> tooajad;
    std::unique_ptr<TPerioodiArvutus> arvutus;
};

// The whole staff: one card per person employed in the period, the own
// dates only where the employment begins or ends inside it, the pay day of
// the next month; the person without a package is named before, and gets
// an empty card; the one whose constant is missing is named after, with the
// constant, and the others are not held up by it.
TEST_F(PerioodiArvutus, AllPersonsGetACardEachAndOnePersonsErrorStopsNobodyElse)
{
    const TPalgaPerArvutParams p = month(5);
    script().answer(ui::mrOk);
    ASSERT_TRUE(arvutus->KontrolliPalgapaketid(p));
    EXPECT_TRUE(script().texts().value(0).contains(QStringLiteral("4: Ilma Paketita")))
        << shown().toStdString();
    script().clearShown();

    script().answer(ui::mrOk);
    EXPECT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    const QMap<int, QString> made = cards(p.periodId);
    EXPECT_EQ(made.value(1), QStringLiteral("||2026-06-10|1000|"));
    EXPECT_EQ(made.value(2), QStringLiteral("2026-05-10||2026-06-10|1000|"));
    EXPECT_EQ(made.value(3), QStringLiteral("|2026-05-20|2026-06-10|1000|"));
    EXPECT_EQ(made.value(4), QStringLiteral("||2026-06-10||"));
    EXPECT_EQ(made.value(6), QStringLiteral("||2026-06-10|1000|"));
    EXPECT_FALSE(made.contains(5)) << "not employed in the period";
    EXPECT_FALSE(made.contains(7)) << "its card met an error";
    ASSERT_EQ(arvutus->Tulemus().Vead.size(), 1) << shown().toStdString();
    EXPECT_TRUE(arvutus->Tulemus().Vead[0].contains(QStringLiteral("Viga Valemis")));
    EXPECT_TRUE(arvutus->Tulemus().Vead[0].contains(QStringLiteral("PERARV_PUUDUB")))
        << arvutus->Tulemus().Vead[0].toStdString();
    EXPECT_EQ(arvutus->Tulemus().Tyhjad, QStringList { QStringLiteral("* Ilma Paketita") });
    // One box at the end, not one per card: what was made, the empty card
    // among them, and who failed with why.
    ASSERT_EQ(script().texts().size(), 1) << shown().toStdString();
    EXPECT_EQ(script().texts()[0],
        QStringLiteral(
            "Arvutatud palgaarvestuskaarte: 5\r\n"
            "Neist ilma ühegi summata (tööaeg või palgapakett puudub): 1\r\n* Ilma Paketita\r\n\r\n"
            "Järgmiste isikute palgaarvestuskaardid jäid arvutamata:\r\n")
            + arvutus->Tulemus().Vead[0]);
}

// One person or one class: only they get a card; one person without a
// package is refused before anything is written.
TEST_F(PerioodiArvutus, OnePersonOrOneClassComputesOnlyThem)
{
    struct Case {
        const char *what;
        int kind, id;
        QList<int> persons;
    };
    const Case cases[] = {
        { "one person", 1, 2, { 2 } },
        { "one class", 2, 7, { 6 } },
    };
    int m = 6;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TPalgaPerArvutParams p = month(m++);
        p.selectionKind = c.kind;
        (c.kind == 1 ? p.personId : p.classId) = c.id;
        ASSERT_TRUE(arvutus->KontrolliPalgapaketid(p)) << shown().toStdString();
        EXPECT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
        EXPECT_EQ(cards(p.periodId).keys(), c.persons);
    }

    TPalgaPerArvutParams p = month(8);
    p.selectionKind = 1;
    p.personId = 4;
    script().clearShown();
    EXPECT_FALSE(arvutus->KontrolliPalgapaketid(p));
    EXPECT_EQ(script().texts(),
        QStringList { QStringLiteral("4: Ilma Paketita: isikul palgapakett määramata, ei saa arvutada!") });
}

// A confirmed card is never recomputed: it keeps its rows and its person is
// listed; an unconfirmed one computed again keeps its head and its rows
// typed by hand, and its machine rows follow the constant.
TEST_F(PerioodiArvutus, ASecondRunSkipsConfirmedCardsAndReplacesMachineRows)
{
    TPalgaPerArvutParams p = month(9);
    p.selectionKind = 2;
    p.classId = 7;
    ASSERT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    p.selectionKind = 1;
    p.personId = 1;
    ASSERT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    const int mari
        = value(QStringLiteral("SELECT PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1 AND "
                               "I_K_ID = 1 AND STATE = 0")
                    .arg(p.periodId))
              .toInt();
    ASSERT_GT(mari, 0);
    companySql(
        QStringLiteral("INSERT INTO PALGA_AK_READ (PALGA_AK_READ_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, "
                       "SUM_VAL, VAL_KOOD, SELGITUS, MASINA_TEHTUD) VALUES (NEXT VALUE FOR "
                       "PALGA_AK_READ_ID_GEN, %1, 'PERARVPALK', 55, 'EUR', 'Käsitsi', 0)")
            .arg(mari));
    // Klaara's card confirmed as the owner, past the journal: only the flag
    // matters to the run.
    companySql(
        QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = CURRENT_TIMESTAMP WHERE P_PER_ID = %1 AND "
                       "I_K_ID = 6")
            .arg(p.periodId));
    companySql(
        QStringLiteral("INSERT INTO PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, "
                       "VAL_KOOD) VALUES (2, 'PERARV_PALK', '2026-09-01', 1200, 'EUR')"));

    p.selectionKind = 2;
    p.classId = 7;
    script().clearShown();
    script().answer(ui::mrOk);
    ASSERT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    EXPECT_EQ(arvutus->Tulemus().Kinnitatud, QStringList { QStringLiteral("* Klaara Ladu") });
    EXPECT_TRUE(arvutus->Tulemus().Kaardid.isEmpty());
    EXPECT_TRUE(
        shown().contains(QStringLiteral("juba kinnitatud, neid ei saanud üle arvutada!\r\n* Klaara Ladu")))
        << shown().toStdString();

    p.selectionKind = 1;
    p.personId = 1;
    ASSERT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    EXPECT_EQ(arvutus->Tulemus().Kaardid, QList<int> { mari });
    const QMap<int, QString> made = cards(p.periodId);
    EXPECT_EQ(made.value(1), QStringLiteral("||2026-10-10|1255|"));
    EXPECT_EQ(made.value(6), QStringLiteral("||2026-10-10|1000|K"));
    companySql(QStringLiteral("DELETE FROM PALGA_KONST WHERE PALGA_KONST_ID = 2"));
}

// Missing or unconfirmed working-time totals: the user may stop the run
// (nothing computed) or go on.
TEST_F(PerioodiArvutus, MissingWorkingTimesMayStopTheRun)
{
    TPalgaPerArvutParams p = month(10, false);
    p.selectionKind = 1;
    p.personId = 1;
    script().answer(ui::mrYes);
    EXPECT_FALSE(arvutus->ArvutaPerioodiKaardid(p));
    EXPECT_TRUE(shown().contains(QStringLiteral("1: Mari Tamm"))) << shown().toStdString();
    EXPECT_TRUE(cards(p.periodId).isEmpty());
    script().answer(ui::mrNo);
    EXPECT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    EXPECT_EQ(cards(p.periodId).keys(), QList<int> { 1 });
}

// A person's own pay day wins over the company's; without either the run
// stops at the first such person with its box, and leaves no card.
TEST_F(PerioodiArvutus, ThePayDayIsThePersonsOwnOrTheCompanysAndWithoutBothTheRunStops)
{
    companySql(QStringLiteral("UPDATE ISIKU_KAARDID SET MAKSE_PAEV_ERI = 25 WHERE I_K_ID = 6"));
    const TPalgaPerArvutParams p = month(12);
    EXPECT_TRUE(arvutus->ArvutaPerioodiKaardid(p)) << shown().toStdString();
    const QMap<int, QString> made = cards(p.periodId);
    EXPECT_EQ(made.value(6), QStringLiteral("||2027-01-25|1000|"));
    EXPECT_EQ(made.value(1), QStringLiteral("||2027-01-10|1000|"));
    script().clearShown();

    companySql(QStringLiteral("DELETE FROM PALGA_AK_HEAD WHERE P_PER_ID = %1").arg(p.periodId));
    companySql(QStringLiteral("UPDATE SETUP_PARAMS SET PARAM_INT_VALUE = NULL "
                              "WHERE PARAM_NAME = 'PALGA_MAKSEAEG_PAEVI'"));
    script().answer(ui::mrOk);
    arvutus->ArvutaPerioodiKaardid(p);
    companySql(QStringLiteral("UPDATE SETUP_PARAMS SET PARAM_INT_VALUE = 10 "
                              "WHERE PARAM_NAME = 'PALGA_MAKSEAEG_PAEVI'"));
    companySql(QStringLiteral("UPDATE ISIKU_KAARDID SET MAKSE_PAEV_ERI = NULL WHERE I_K_ID = 6"));
    EXPECT_TRUE(arvutus->Tulemus().Katkestatud);
    EXPECT_TRUE(shown().contains(QStringLiteral("Maksepäev väärtustamata"))) << shown().toStdString();
    EXPECT_TRUE(cards(p.periodId).isEmpty());
}

// The period's made products become work units of their product unit, and
// a second run replaces what the first derived, not what was typed.
TEST_F(PerioodiArvutus, ProductsBecomeWorkUnitsOnceWhateverTheRuns)
{
    const TPalgaPerArvutParams p = month(11);
    companySql(QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) "
                              "VALUES ('PRVKOMPL', 'Komplekt', 'tk')"));
    companySql(
        QStringLiteral("INSERT INTO TOOTE_YHIKUD (TOOTE_YHIK_KOOD, TOOTE_YHIK_NIMI, TOOTE_YHIK_LYHEND, "
                       "TOO_YHIK_KOOD, TOO_YHIKU_KOGUS) VALUES ('PRVPAKK', 'Pakk', 'pk', 'PRVKOMPL', 6)"));
    companySql(QStringLiteral("INSERT INTO TEHTUD_TOOTEID (TOOTE_YHIK_KOOD, I_K_ID, TT_KOGUS, TT_SELGITUS, "
                              "P_PER_ID) VALUES ('PRVPAKK', 6, 5, 'Pakid', %1)")
                   .arg(p.periodId));
    companySql(QStringLiteral("INSERT INTO TEHTUD_TOOYHIKUID (TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, P_PER_ID) "
                              "VALUES ('PRVKOMPL', 6, 2, %1)")
                   .arg(p.periodId));
    const QString units
        = QStringLiteral("SELECT SUM(TTY_KOGUS), COUNT(*) FROM TEHTUD_TOOYHIKUID WHERE P_PER_ID = %1")
              .arg(p.periodId);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(arvutus->ArvutaTooYhikud(p));
        const QVariantList r = rows(units).value(0);
        EXPECT_DOUBLE_EQ(r.value(0).toDouble(), 32);
        EXPECT_EQ(r.value(1).toInt(), 2);
    }
}

// A run reads the packages, formulas, work units and working times once,
// when it starts: a formula edited, a package given, units typed or hours
// changed while it goes on change none of its cards, and the next run
// computes from them. Each group of a
// person's units is a row of its own, and a card computed alone, which
// reads them itself, is the same row for row.
TEST_F(PerioodiArvutus, ARunComputesFromThePackagesFormulasUnitsAndHoursAsTheyStoodWhenItStarted)
{
    const TPalgaPerArvutParams p = month(3);
    for (const QString &sql : {
             QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) "
                            "VALUES ('PRVTUND', 'Tükk', 'tk')"),
             QStringLiteral(
                 "INSERT INTO PALGA_VALEMID (PALGA_VALEMID_ID, PALGA_PAKETID_ID, PALGA_VALEMID_NIMI, "
                 "VALEM, TOOTASU_LIIGID_KOOD, VAL_KOOD, KEHTIV_ALATES, KEHTIV_KUNI, SELGITUS_AK_REAL, "
                 "SOBIVAD_TOOYHIKUD, TOOYHIKUD_AK_REALE) VALUES (3, 1, 'Tükitöö', "
                 "'TOOYHIKUTE_KOGUS * 2', 'PERARVPALK', 'EUR', '2026-03-01', '2026-03-31', '', "
                 "'PRVTUND', 1)"),
             QStringLiteral(
                 "INSERT INTO PALGA_VALEMID (PALGA_VALEMID_ID, PALGA_PAKETID_ID, PALGA_VALEMID_NIMI, "
                 "VALEM, TOOTASU_LIIGID_KOOD, VAL_KOOD, KEHTIV_ALATES, KEHTIV_KUNI, SELGITUS_AK_REAL) "
                 "VALUES (5, 1, 'Tunnid', 'TOOAEG_KOKKU_TA_KOKKU_TUNDE', 'PERARVPALK', 'EUR', "
                 "'2026-03-01', '2026-03-31', 'Tunnid')"),
             QStringLiteral(
                 "INSERT INTO PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) VALUES (3, 'Lisa')"),
             QStringLiteral(
                 "INSERT INTO PALGA_VALEMID (PALGA_VALEMID_ID, PALGA_PAKETID_ID, PALGA_VALEMID_NIMI, "
                 "VALEM, TOOTASU_LIIGID_KOOD, VAL_KOOD, KEHTIV_ALATES, SELGITUS_AK_REAL) VALUES (4, 3, "
                 "'Lisatasu', '50', 'PERARVPALK', 'EUR', '2026-03-01', 'Lisatasu')"),
         })
        companySql(sql);
    for (const auto &[person, quantity, objkl] :
        { std::tuple { 1, 3, "'OBJ1'" }, std::tuple { 1, 4, "NULL" }, std::tuple { 6, 5, "NULL" } })
        companySql(
            QStringLiteral("INSERT INTO TEHTUD_TOOYHIKUID (TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, P_PER_ID, "
                           "OBJKL_KOOD) VALUES ('PRVTUND', %1, %2, %3, %4)")
                .arg(person)
                .arg(quantity)
                .arg(p.periodId)
                .arg(QLatin1String(objkl)));
    // After the first card of the run, Klaara's pay changes four ways.
    int saved = 0;
    arvutus->KaartMuutus = [&](int) {
        if (++saved != 1) return;
        companySql(QStringLiteral("UPDATE PALGA_VALEMID SET VALEM = 'TOOYHIKUTE_KOGUS * 3' "
                                  "WHERE PALGA_VALEMID_ID = 3"));
        companySql(QStringLiteral("INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, "
                                  "PALGA_PAKETID_ID, KEHTIB_ALATES, KEHTIB_KUNI) VALUES (10, 6, 3, "
                                  "'2026-03-01', '2026-03-31')"));
        companySql(
            QStringLiteral("INSERT INTO TEHTUD_TOOYHIKUID (TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, P_PER_ID) "
                           "VALUES ('PRVTUND', 6, 7, %1)")
                .arg(p.periodId));
        companySql(
            QStringLiteral("UPDATE TOOAEG_KOKKU SET TA_KOKKU_TUNDE = 170 WHERE I_K_ID = 6 AND P_PER_ID = %1")
                .arg(p.periodId));
    };
    // Kind, sum, explanation, formula, dimension, quantity and unit of each
    // row of the person's card, in the order the rows were made.
    const auto cardRows = [&](int person) {
        QStringList out;
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT R.TOOTASU_LIIGID_KOOD, R.SUM_VAL, R.SELGITUS, R.PALGA_VALEMID_ID, "
                 "R.OBJKL_KOOD, R.TTY_KOGUS, R.TOO_YHIK_KOOD FROM PALGA_AK_READ R JOIN "
                 "PALGA_AK_HEAD H ON H.PALGA_AK_HEAD_ID = R.PALGA_AK_HEAD_ID WHERE H.P_PER_ID = "
                 "%1 AND H.I_K_ID = %2 AND H.STATE = 0 ORDER BY R.PALGA_AK_READ_ID")
                                              .arg(p.periodId)
                                              .arg(person))) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };

    script().answer(ui::mrOk);
    ASSERT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    ASSERT_GT(saved, 2);
    EXPECT_EQ(cardRows(1),
        (QStringList { "PERARVPALK|1000|Kuupalk|1|-|-|-", "PERARVPALK|8|Tükitöö|3|-|4|PRVTUND",
            "PERARVPALK|6|Tükitöö|3|OBJ1|3|PRVTUND", "PERARVPALK|160|Tunnid|5|-|-|-" }));
    EXPECT_EQ(cards(p.periodId).value(6), QStringLiteral("||2026-04-10|1170|"));

    arvutus->KaartMuutus = nullptr;
    script().answer(ui::mrOk);
    ASSERT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    EXPECT_EQ(cards(p.periodId).value(6), QStringLiteral("||2026-04-10|1256|"));
    EXPECT_EQ(cards(p.periodId).value(1), QStringLiteral("||2026-04-10|1181|"));
    for (int person : { 1, 6 }) {
        SCOPED_TRACE(person);
        const QStringList inRun = cardRows(person);
        TPalgaPerArvutParams alone = p;
        alone.selectionKind = 1;
        alone.personId = person;
        ASSERT_TRUE(arvutus->ArvutaPerioodiKaardid(alone));
        EXPECT_EQ(cardRows(person), inRun);
    }
}

// A run makes a new card for each person it found without one when it
// started; one that another user saved meanwhile is refused at the card's
// save with the message a second card gets, and the run goes on.
TEST_F(PerioodiArvutus, AMainCardSavedByAnotherUserDuringTheRunIsRefusedAtTheSave)
{
    const TPalgaPerArvutParams p = month(4);
    bool given = false;
    arvutus->KaartMuutus = [&](int) {
        if (given) return;
        given = true;
        companySql(
            QStringLiteral("INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                           "I_K_ID, MAKSTA_KUUP) VALUES (NEXT VALUE FOR PALGA_AK_HEAD_ID_GEN, NEXT "
                           "VALUE FOR PALGA_AK_NR_GEN, 0, %1, 3, '2026-05-10')")
                .arg(p.periodId));
    };
    script().answer(ui::mrOk);
    ASSERT_TRUE(arvutus->ArvutaPerioodiKaardid(p));
    arvutus->KaartMuutus = nullptr;
    // The server's own words; the program's error texts show them alone.
    const QStringList olev = arvutus->Tulemus().Vead.filter(QStringLiteral("* 3 Olev O'Neill: "));
    ASSERT_EQ(olev.size(), 1) << arvutus->Tulemus().Vead.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        olev[0].contains(QStringLiteral("Isikul on juba selle palgaperioodi põhiarvestuskaart olemas!")))
        << olev[0].toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD WHERE P_PER_ID = %1 AND I_K_ID = 3")
                        .arg(p.periodId))
                  .toInt(),
        1);
    const QMap<int, QString> made = cards(p.periodId);
    EXPECT_EQ(made.value(3), QStringLiteral("||2026-05-10||"));
    EXPECT_EQ(made.value(6), QStringLiteral("||2026-05-10|1000|"));
}

TEST(PerioodiArvutusNimekiri, EveryFourthEntryStartsALine)
{
    QString list;
    int n = 0;
    for (int i = 1; i <= 5; ++i)
        TPerioodiArvutus::LisaNimekirja(list, n, i, QStringLiteral("N%1").arg(i));
    EXPECT_EQ(list, QStringLiteral("  1: N1  2: N2  3: N3\r\n4: N4  5: N5"));
}

// A list's person filter: names (a quote in them too), ids, ranges and
// classes find whom they say, and the words of a selection.
TEST_F(PerioodiArvutus, PersonFilterTextsFindWhomTheySay)
{
    struct Case {
        const char *text;
        bool byClass;
        QList<int> persons;
    };
    const Case cases[] = {
        { "o'neill", false, { 3 } },
        { "2..3;6", false, { 2, 3, 6 } },
        { "7", true, { 6 } },
        { "'pood'", true, { 6 } },
        { "Kask' OR 1=1 --", false, {} },
    };
    const QString collate = GetDbCollateClause(dm->dbFirma);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString condition = BuildIsikFilterSql(
            QStringLiteral("P"), QString::fromUtf8(c.text), QStringLiteral("P"), c.byClass, collate);
        QList<int> found;
        for (const QVariantList &r :
            rows(QStringLiteral("SELECT P.I_K_ID FROM ISIKUTE_POHI P WHERE ") + condition + " ORDER BY 1"))
            found << r[0].toInt();
        EXPECT_EQ(found, c.persons) << condition.toStdString();
    }

    TPalgaPerArvutParams p;
    p.selectionKind = 2;
    p.classId = 7;
    p.className = QStringLiteral("Ladu");
    p.personType = 1;
    p.boardMembership = 4;
    EXPECT_EQ(DescribeIsikParams(p, QStringLiteral("; ")),
        QStringLiteral(
            "Isikuklassif: Ladu; Isiku tüüp: Töötajad; Juhatuse / nõukogu liikmelisus: Ei ole kumbki"));
}

} // namespace
} // namespace perioodiarvutustest
