#include "common/dbcore/maindata.h"
#include "payroll/paydata/puhkusekeskm.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QSet>
#include <memory>

namespace vacationbalancetest
{
namespace
{

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

QString shortDate(const QDate &date)
{
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

// Confirmed pay cards written straight into the tables: head, then one
// total per pay kind and currency.
struct Card {
    int head, period, person;
    const char *from, *to; // the card's own period, or nullptr for the pay period's
    const char *kind, *currency;
    double amount;
};

// Pay periods from September 2017 to March 2018.
const char *const kPeriods[][3] = {
    { "1", "2017-08-01", "2017-08-31" },
    { "2", "2017-09-01", "2017-09-30" },
    { "3", "2017-10-01", "2017-10-31" },
    { "4", "2017-11-01", "2017-11-30" },
    { "5", "2017-12-01", "2017-12-31" },
    { "6", "2018-01-01", "2018-01-31" },
    { "7", "2018-02-01", "2018-02-28" },
    { "8", "2018-03-01", "2018-03-31" },
};

// 1 Mari: employed from 2017, 28 days a year, a monthly pay of 1000 for the
// six months of the base, a vacation with a sick leave inside it, an
// unpaid vacation, a plan over the calculation date, corrections before
// and after it, and a sick leave in the base that keeps its days out of
// both bases. 2 Jüri: employed on 20 November 2017, his first card only
// for his days. 3 Kalle: a card whose own period straddles the base start,
// a card in dollars without a rate and one of a pay kind the register does
// not know. 4 Liis: an opening balance in the month of the calculation.
// 5 Toomas: no base vacation.
class PuhkuseKeskmine : public companytest::ProgramSuite<PuhkuseKeskmine>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        struct Person {
            int id;
            const char *first, *last, *employed;
        } persons[] = {
            { 1, "Mari", "Maasikas", "2017-01-01" },
            { 2, "Jüri", "Juurikas", "2017-11-20" },
            { 3, "Kalle", "Kask", "2015-01-01" },
            { 4, "Liis", "Lepp", "2010-01-01" },
            { 5, "Toomas", "Tamm", "2017-01-01" },
        };
        seed << QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (6, 1, "
                               "'Peeter Põld')");
        seed << QStringLiteral(
            "insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
            "TOOSUHE_ALATES, TOOSUHTE_LOPP, MUUDAT_JOUST_ALATES) values (6, 1, 0, 'Peeter', "
            "'Põld', '2017-01-01', '2017-06-30', '2017-01-01')");
        seed << QStringLiteral(
            "insert into ISIKU_POHIPUHKUS (I_K_ID, IPP_ALATES_KUUP, POHIPUHKUS_PAEVI) values (6, "
            "'2000-01-01', 28)");
        for (const Person &p : persons) {
            seed << QStringLiteral(
                "insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (%1, 1, "
                "'%2 %3')")
                        .arg(p.id)
                        .arg(QString::fromUtf8(p.first), QString::fromUtf8(p.last));
            seed << QStringLiteral(
                "insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES) values (%1, 1, 0, '%2', '%3', '%4', '%4')")
                        .arg(p.id)
                        .arg(
                            QString::fromUtf8(p.first), QString::fromUtf8(p.last), QLatin1String(p.employed));
            if (p.id != 5)
                seed << QStringLiteral(
                    "insert into ISIKU_POHIPUHKUS (I_K_ID, IPP_ALATES_KUUP, POHIPUHKUS_PAEVI) "
                    "values (%1, '2000-01-01', 28)")
                            .arg(p.id);
        }
        for (const auto &p : kPeriods)
            seed << QStringLiteral(
                "insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values (%1, '%2', "
                "'%3')")
                        .arg(QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]));
        const Card cards[] = {
            { 11, 2, 1, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 12, 3, 1, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 12, 3, 1, nullptr, nullptr, "POTENTS", "EUR", 500 }, // potential: nothing
            { 12, 3, 1, nullptr, nullptr, "PUHKUS", "EUR", 300 }, // in neither base
            { 13, 4, 1, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 14, 5, 1, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 15, 6, 1, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 16, 7, 1, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 17, 8, 1, nullptr, nullptr, "KUUPALK", "EUR", 1000 }, // after the base
            { 21, 4, 2, "2017-11-20", "2017-11-30", "KUUPALK", "EUR", 330 },
            { 22, 5, 2, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 23, 6, 2, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 24, 7, 2, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
            { 31, 1, 3, "2017-08-20", "2017-09-19", "KUUPALK", "EUR", 3100 },
            { 32, 3, 3, nullptr, nullptr, "KUUPALK", "USD", 1000 },
            { 33, 4, 3, nullptr, nullptr, "KADUNUD", "EUR", 500 },
            { 34, 5, 3, nullptr, nullptr, "KUUPALK", "EUR", 1000 },
        };
        QSet<int> heads;
        int koond = 0;
        for (const Card &c : cards) {
            if (!heads.contains(c.head)) {
                heads.insert(c.head);
                seed << QStringLiteral(
                    "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                    "I_K_ID, P_PER_ALGUS_ERI, P_PER_LOPP_ERI, KINNITATUD) values (%1, %1, 0, %2, "
                    "%3, %4, %5, '2018-03-01')")
                            .arg(c.head)
                            .arg(c.period)
                            .arg(c.person)
                            .arg(c.from ? QStringLiteral("'%1'").arg(QLatin1String(c.from))
                                        : QStringLiteral("null"),
                                c.to ? QStringLiteral("'%1'").arg(QLatin1String(c.to))
                                     : QStringLiteral("null"));
            }
            seed << QStringLiteral(
                "insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) values (%1, %2, '%3', '%4', %5)")
                        .arg(++koond)
                        .arg(c.head)
                        .arg(QLatin1String(c.kind), QLatin1String(c.currency))
                        .arg(c.amount);
        }
        // A card of the base that is not confirmed, and one replaced by a
        // correction, count for nothing.
        seed << QStringLiteral(
            "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID) "
            "values (18, 18, 0, 7, 1)");
        seed << QStringLiteral(
            "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
            "KINNITATUD) values (19, 19, 1, 7, 1, '2018-02-28')");
        for (int head : { 18, 19 })
            seed << QStringLiteral(
                "insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) values (%1, %2, 'KUUPALK', 'EUR', "
                "999)")
                        .arg(++koond)
                        .arg(head);

        seed << QStringLiteral(
            "insert into PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, ON_TASUSTATUD, "
            "ON_KORRALINE, TL_PEAT_LIIK_KOOD) values ('POHI', 'Põhipuhkus', 1, 1, 'PUHKUS')");
        seed << QStringLiteral(
            "insert into PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, ON_TASUSTATUD, "
            "ON_KORRALINE, TL_PEAT_LIIK_KOOD) values ('PALGATA', 'Palgata puhkus', 0, 0, 'PUHKUS')");
        seed << QStringLiteral(
            "insert into TEGELIK_PUHKUS (TEGELIK_PUHKUS_ID, I_K_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, "
            "T_P_LOPP) values (1, 1, 'POHI', '2017-07-03', '2017-07-16')");
        seed << QStringLiteral(
            "insert into TEGELIK_PUHKUS (TEGELIK_PUHKUS_ID, I_K_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, "
            "T_P_LOPP) values (2, 1, 'PALGATA', '2017-08-01', '2017-08-03')");
        seed << QStringLiteral("insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP, "
                               "TEGELIK_PUHKUS_ID) values (1, 'PUHKUS', '2017-07-03', '2017-07-16', 1)");
        seed << QStringLiteral(
            "insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP) values "
            "(1, 'HAIGUS', '2017-07-10', '2017-07-12')");
        seed << QStringLiteral(
            "insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP) values "
            "(1, 'HAIGUS', '2018-02-05', '2018-02-09')");
        seed << QStringLiteral(
            "insert into PUHKUSE_GRAAFIK (PUHKUSE_GR_ID, I_K_ID, PUHKUSE_LIIK_KOOD, P_G_ALGUS, "
            "P_G_LOPP) values (1, 1, 'POHI', '2018-03-12', '2018-03-25')");
        seed << QStringLiteral("insert into VTP_KORR (VTP_KORR_ID, VTP_KORR_KUUP, I_K_ID, VTP_KORR_PAEVI, "
                               "VTP_KORR_ALUS, VTP_KORR_KOMMENT) values (1, '2018-01-10', 1, 2, 'Kokkulepe', "
                               "'lisapäevad')");
        seed << QStringLiteral("insert into VTP_KORR (VTP_KORR_ID, VTP_KORR_KUUP, I_K_ID, VTP_KORR_PAEVI, "
                               "VTP_KORR_ALUS, VTP_KORR_KOMMENT, PALGA_AK_NR) values (2, '2018-04-01', 1, 5, "
                               "'Hilisem', 'pärast', 7)");

        QString opening = QStringLiteral(
            "insert into ISIKU_ALGSALDOD (ISIKU_ALGSALDO_ID, I_K_ID, ALGSALDO_KUUP, SAADA_PUHKUSE_PAEVI");
        QString values = QStringLiteral(") values (1, 4, '2018-03-01', 12.5");
        const int days[] = { 27, 30, 28, 30, 31, 30 };
        for (int i = 1; i <= 6; ++i) {
            opening += QStringLiteral(", EELM_PER_TASUD_%1, EELM_PER_PAEVAD_%1, EELM_PER_TASULIIK_%1, "
                                      "EP_TASUD_VAL_KOOD_%1")
                           .arg(i);
            // The sixth month's kind was never given.
            values += QStringLiteral(", 1000, %1, %2, 'EUR'")
                          .arg(days[i - 1])
                          .arg(i == 6 ? QStringLiteral("null") : QStringLiteral("'KUUPALK'"));
        }
        seed << opening + values + QLatin1Char(')');

        addCompany({ .code = QStringLiteral("PKESK"),
            .file = QStringLiteral("pkesk.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });

        for (const char *h : { "2017-12-24", "2017-12-25", "2017-12-26", "2018-01-01", "2018-02-24" })
            commonSql(QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('EE', '%1')")
                          .arg(QLatin1String(h)));
        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, "
            "SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('TOOTASU', 'Töötasu', 1, 1)"));
        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, "
            "SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('PUHKTASU', 'Puhkusetasu', 0, 0)"));
        const char *const kinds[][5] = {
            { "KUUPALK", "TOOTASU", "PUHKUS", "PUHKKOMP", "0" },
            { "POTENTS", "TOOTASU", "PUHKUS", "PUHKKOMP", "1" },
            { "PUHKUS", "PUHKTASU", nullptr, nullptr, "0" },
        };
        for (const auto &k : kinds)
            commonSql(
                QStringLiteral("update or insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                               "TOOTASU_LIIGID_NIMI, TOOTASU_LIIGID_PSEAD_KOOD, PUHKUSE_TASULIIK, "
                               "PUHKUSEKOMP_TASULIIK, HAIGUSHYV_TASULIIK, POTENTSIAALNE) values ('%1', '%1', "
                               "'%2', %3, %4, %5, %6)")
                    .arg(QLatin1String(k[0]), QLatin1String(k[1]),
                        k[2] ? QStringLiteral("'%1'").arg(QLatin1String(k[2])) : QStringLiteral("null"),
                        k[3] ? QStringLiteral("'%1'").arg(QLatin1String(k[3])) : QStringLiteral("null"),
                        k[2] ? QStringLiteral("'HAIGUS'") : QStringLiteral("null"), QLatin1String(k[4])));
        // A vacation's own suspension interrupts nothing; a sick leave
        // interrupts a vacation and stays out of both bases.
        commonSql(QStringLiteral(
            "update or insert into TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, TL_PEAT_LIIK_NIMI, "
            "PEATAB_PUHKUSE, KOGUB_PUHKUST, LAHEB_PUHKUSEARVESTUSSE, LAHEB_KESKMISE_ARVESTUSSE) "
            "values ('PUHKUS', 'Puhkus', 0, 1, 1, 1)"));
        commonSql(QStringLiteral(
            "update or insert into TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, TL_PEAT_LIIK_NIMI, "
            "PEATAB_PUHKUSE, KOGUB_PUHKUST, LAHEB_PUHKUSEARVESTUSSE, LAHEB_KESKMISE_ARVESTUSSE) "
            "values ('HAIGUS', 'Haigus', 1, 1, 0, 0)"));
    }

protected:
    void opened() override
    {
        companytest::ProgramSuite<PuhkuseKeskmine>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    void closing() override
    {
        palk.reset();
        companytest::ProgramSuite<PuhkuseKeskmine>::closing();
    }

    // As a batch asks: every figure, the errors gathered, no box.
    TPuhkuseKeskmine silent(int person, const QDate &date, bool loadKinds = true, bool withMonth = false)
    {
        TPuhkuseKeskmiseValik valik;
        valik.laeTasuliigid = loadKinds;
        valik.kaasaKuu = withMonth;
        valik.kompPaevad = true;
        return palk->ArvutaPuhkuseKeskmine(person, palk->GetTransaction(), date, valik);
    }
    // As the reports ask: errors in boxes as they come.
    TPuhkuseKeskmine boxed(int person, const QDate &date, TKeskmiseAruanne aruanne)
    {
        TPuhkuseKeskmiseValik valik;
        valik.veadKastis = true;
        valik.aruanne = aruanne;
        return palk->ArvutaPuhkuseKeskmine(person, palk->GetTransaction(), date, valik);
    }
    const PTAlusTasu *kind(const QString &code) const
    {
        for (const PTAlusTasu &t : palk->tamPTAlusTasud.read)
            if (t.kood == code) return &t;
        return nullptr;
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
};

// The base of 15 March 2018 is September to February: 181 days, five of
// them holidays and five working days of a sick leave that stays out of
// both bases; 126 working days.
TEST_F(PuhkuseKeskmine, DayPaysOfTheSixMonthsBeforeTheMonth)
{
    ui::ScriptedScope boxes;
    const TPuhkuseKeskmine s = silent(1, d(2018, 3, 15));
    EXPECT_TRUE(s.ok) << s.vead.toStdString();
    EXPECT_TRUE(s.vead.isEmpty()) << s.vead.toStdString();
    EXPECT_EQ(boxes->shown().size(), 0u);
    EXPECT_DOUBLE_EQ(s.puhkusePaevatasu, 35.09); // 6000 / (181 - 5 - 5)
    EXPECT_EQ(s.puhkAlusPaevi, 171);
    EXPECT_DOUBLE_EQ(s.kalendriPaevatasu, 34.09); // 6000 / (181 - 5)
    EXPECT_EQ(s.keskmAlusPaevi, 176);
    EXPECT_EQ(s.kompPaevi, 26);
    const TPuhkuseSeis &seis = palk->PuhkuseSeis;
    EXPECT_EQ(seis.alus.algus, d(2017, 9, 1));
    EXPECT_EQ(seis.alus.lopp, d(2018, 2, 28));
    EXPECT_DOUBLE_EQ(seis.tpp, 49.59); // 6000 / (126 - 5)

    // The pay kinds of the base with the kinds their vacation pay goes to;
    // the potential kind is there with nothing.
    const PTAlusTasu *kuupalk = kind(QStringLiteral("KUUPALK"));
    ASSERT_TRUE(kuupalk);
    EXPECT_DOUBLE_EQ(kuupalk->pSumma, 6000);
    EXPECT_DOUBLE_EQ(kuupalk->kSumma, 6000);
    EXPECT_EQ(kuupalk->puhkuseTasuliik, QStringLiteral("PUHKUS"));
    EXPECT_EQ(kuupalk->puhkusekompTasuliik, QStringLiteral("PUHKKOMP"));
    EXPECT_EQ(kuupalk->haigushyvTasuliik, QStringLiteral("HAIGUS"));
    const PTAlusTasu *potential = kind(QStringLiteral("POTENTS"));
    ASSERT_TRUE(potential);
    EXPECT_DOUBLE_EQ(potential->pSumma, 0);
    EXPECT_FALSE(kind(QStringLiteral("PUHKUS")));

    // With the month of the date: October to March.
    const TPuhkuseKeskmine withMonth = silent(1, d(2018, 3, 31), true, true);
    EXPECT_EQ(palk->PuhkuseSeis.alus.algus, d(2017, 10, 1));
    EXPECT_EQ(palk->PuhkuseSeis.alus.lopp, d(2018, 3, 31));
    EXPECT_DOUBLE_EQ(palk->PuhkuseSeis.pSumma, 6000);
    EXPECT_EQ(withMonth.keskmAlusPaevi, 182 - 5);
}

TEST_F(PuhkuseKeskmine, EmploymentBegunInsideTheBaseCountsItsFirstCardWhole)
{
    const TPuhkuseKeskmine s = silent(2, d(2018, 3, 15));
    EXPECT_TRUE(s.ok) << s.vead.toStdString();
    EXPECT_EQ(palk->PuhkuseSeis.alus.algus, d(2017, 11, 20));
    EXPECT_EQ(palk->PuhkuseSeis.alus.algsaldoKuud, 3);
    EXPECT_EQ(s.puhkAlusPaevi, 101 - 5);
    EXPECT_DOUBLE_EQ(s.puhkusePaevatasu, 34.69); // 3330 / 96
    EXPECT_DOUBLE_EQ(s.kalendriPaevatasu, 32.97); // 3330 / 101
}

TEST_F(PuhkuseKeskmine, OpeningBalanceSuppliesTheMonthsBeforeIt)
{
    const TPuhkuseKeskmine s = silent(4, d(2018, 3, 15));
    EXPECT_EQ(palk->PuhkuseSeis.alus.algsaldoKuud, 6);
    EXPECT_EQ(s.puhkAlusPaevi, 176);
    EXPECT_DOUBLE_EQ(s.puhkusePaevatasu, 34.09); // 6000 / 176
    EXPECT_DOUBLE_EQ(s.kalendriPaevatasu, 34.09);
    // 28 / 12 for March, reaching half the month, and the 12.5 days
    // receivable at the opening date.
    EXPECT_EQ(palk->PuhkuseSeis.vtp, 15);
    // The sixth month has no pay kind to put its pay under.
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.vead.contains(QStringLiteral("Isiku algsaldos 6. kuu tasuliik määramata!")))
        << s.vead.toStdString();
    // Without the pay kinds loaded nothing needs the kind.
    EXPECT_TRUE(silent(4, d(2018, 3, 15), false).ok);
}

TEST_F(PuhkuseKeskmine, BalanceOfEarnedTakenAndPlannedDays)
{
    silent(1, d(2018, 3, 15));
    const TPuhkuseSeis &s = palk->PuhkuseSeis;
    // 14 days of the annual vacation less 3 of a sick leave; 3 unpaid.
    EXPECT_EQ(s.voetud.ttp, 14);
    EXPECT_EQ(s.voetud.ttkp, 11);
    EXPECT_EQ(s.voetud.kmp, 11);
    EXPECT_EQ(s.voetud.kmkp, 11);
    // 14 months and half of March, plus the correction of January; the
    // one of April is later than the date.
    EXPECT_EQ(s.valjateenitud.aluskuud, 15);
    EXPECT_DOUBLE_EQ(s.vtpKorr, 2);
    EXPECT_EQ(s.vtp, 37);
    EXPECT_EQ(s.vtpPaevaTapsusega, 36); // 28 x 439 / 365 = 33.68, + 2
    EXPECT_EQ(s.planeeritud.ppk, 10);
    EXPECT_EQ(s.vvp, 37 - 11 - 10);
    EXPECT_EQ(s.vmk, 37 - 11);
    EXPECT_EQ(s.tookuud, 15); // 14 months and 15 days: more than half a month more
}

// 6 Peeter left on 30 June 2017: everything is counted to that day.
TEST_F(PuhkuseKeskmine, EmploymentEndedBeforeTheDateEndsEveryWindow)
{
    ui::ScriptedScope boxes;
    boxed(6, d(2018, 3, 15), TKeskmiseAruanne::Seis);
    const TPuhkuseSeis &s = palk->PuhkuseSeis;
    EXPECT_EQ(s.arvutuseLopp, d(2017, 6, 30));
    EXPECT_NEAR(s.valjateenitud.paevadeKaupa, 28.0 * 181 / 365, 1e-9);
    EXPECT_EQ(s.valjateenitud.aluskuud, 6);
    EXPECT_EQ(s.vtp, 14);
    EXPECT_EQ(s.alus.algus, d(2017, 1, 1));
    EXPECT_EQ(s.alus.lopp, d(2017, 5, 31));
    ASSERT_EQ(boxes->messages().size(), 1u);
    const QStringList lines = boxes->texts().first().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0),
        QStringLiteral("Isik ID=6 Peeter Põld, kuupäeval '%1':").arg(shortDate(d(2017, 6, 30))));
    EXPECT_EQ(lines.value(1),
        QStringLiteral("Töösuhe alates '%1', kuni '%2' (töökuude arv = 6)")
            .arg(shortDate(d(2017, 1, 1)), shortDate(d(2017, 6, 30))));
}

TEST_F(PuhkuseKeskmine, StatusReportShowsTheBalanceInOneBox)
{
    ui::ScriptedScope boxes;
    EXPECT_TRUE(boxed(1, d(2018, 3, 15), TKeskmiseAruanne::Seis).ok);
    ASSERT_EQ(boxes->messages().size(), 1u);
    const QString text = boxes->texts().first();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0),
        QStringLiteral("Isik ID=1 Mari Maasikas, kuupäeval '%1':").arg(shortDate(d(2018, 3, 15))));
    EXPECT_EQ(lines.value(2), QStringLiteral("Põhipuhkuse pikkus: 28 päeva"));
    for (const QString &line :
        {
            QStringLiteral("Tegelikult toimunud puhkused kokku: TTP=14"),
            QStringLiteral("Väljateenitud puhkuse korrektsioonid: VTP_Korr=2"),
            QStringLiteral("Väljateenitud puhkused: VTP=37 (päeva täpsusega arvutatud VTP=36)"),
            QStringLiteral("Vaja maksta korralise puhkuse kompensatsiooni päevad: VMK=26"),
            QStringLiteral("Puhkuse keskmine kalendripäevatasu: PT=35,09 EUR (tasud kokku=6\u00a0000,00 EUR, "
                           "päevi=171)"),
            QStringLiteral("(päevi kokku=181, töölep.peatum=5)"),
        })
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Puhkusetasu arvut.alusperiood %1-%2 (päevi kokku=181): pühad=5, "
                                     "töölep.peatum=5")
                          .arg(shortDate(d(2017, 9, 1)), shortDate(d(2018, 2, 28)))))
        << text.toStdString();
}

TEST_F(PuhkuseKeskmine, AverageReportFillsTheMonthsAndTheAverages)
{
    ui::ScriptedScope boxes;
    boxed(1, d(2018, 3, 15), TKeskmiseAruanne::Keskmised);
    EXPECT_EQ(boxes->shown().size(), 0u);
    ASSERT_EQ(palk->tamPerTasud.size(), 6);
    const TPerTasudRida &feb = palk->tamPerTasud.last();
    EXPECT_EQ(feb.perAlgus, d(2018, 2, 1));
    EXPECT_DOUBLE_EQ(feb.kokku, 1000);
    EXPECT_EQ(feb.paevad.kalp, 28);
    EXPECT_EQ(feb.paevad.rp, 1);
    EXPECT_EQ(feb.paevad.kaltp, 20);
    EXPECT_EQ(feb.paevad.tp, 15);
    EXPECT_EQ(feb.paevad.tlptp, 5);
    EXPECT_EQ(feb.paevad.tlpkal, 5);
    ASSERT_EQ(palk->tamKeskmTasud.size(), 4);
    EXPECT_EQ(palk->tamKeskmTasud[2].tasuNimi, QStringLiteral("Puhkuse keskmine kalendripäevatasu"));
    EXPECT_DOUBLE_EQ(*palk->tamKeskmTasud[2].tulemSumma, 35.09);
    EXPECT_EQ(*palk->tamKeskmTasud[2].alusPaevi, 171);
    EXPECT_EQ(*palk->tamKeskmTasud[3].tulemPaevi, 26);
    EXPECT_FALSE(palk->tamKeskmTasud[3].tulemSumma.has_value());

    db::MemTable months;
    TaidaPerTasudTabel(palk->tamPerTasud, months);
    EXPECT_EQ(months.RecordCount(), 6);
    EXPECT_EQ(months.FieldByName(QStringLiteral("KOKKU_PVAL"))->DisplayLabel, QStringLiteral("TT"));
    EXPECT_FALSE(months.FieldByName(QStringLiteral("I_K_ID"))->Visible);
}

// The report's months add up to its averages: the opening balance's months
// are listed with what they brought, and a month without pay has its own
// row with its days.
TEST_F(PuhkuseKeskmine, AverageReportListsEveryMonthThatGoesIntoTheAverage)
{
    ui::ScriptedScope boxes;
    const auto report = [&](int person) {
        boxed(person, d(2018, 3, 15), TKeskmiseAruanne::Keskmised);
        double p = 0, k = 0;
        int pDays = 0, kDays = 0;
        for (const TPerTasudRida &r : palk->tamPerTasud) {
            p += r.pSumma;
            k += r.kSumma;
            pDays += r.paevad.j;
            kDays += r.paevad.k;
        }
        const TPuhkuseSeis &seis = palk->PuhkuseSeis;
        EXPECT_NEAR(p, seis.pSumma, 0.005);
        EXPECT_NEAR(k, seis.kSumma, 0.005);
        EXPECT_EQ(pDays, seis.j);
        EXPECT_EQ(kDays, seis.k);
    };

    // Liis: all six months from her opening balance of 1 March, month 1
    // (February, 27 days) the latest.
    report(4);
    ASSERT_EQ(palk->tamPerTasud.size(), 6);
    const int days[] = { 30, 31, 30, 28, 30, 27 }; // September to February
    for (int i = 0; i < 6; ++i) {
        const TPerTasudRida &r = palk->tamPerTasud[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(r.algsaldo);
        EXPECT_EQ(r.perAlgus, d(2017, 9, 1).addMonths(i));
        EXPECT_EQ(r.perLopp, d(2017, 9, 1).addMonths(i + 1).addDays(-1));
        EXPECT_DOUBLE_EQ(r.pSumma, 1000);
        EXPECT_EQ(r.paevad.j, days[i]);
    }
    EXPECT_EQ(palk->PuhkuseSeis.j, 176);

    // Kalle: pay in September and December only, the October and November
    // cards being errors; January (the 1st a holiday) and February (the
    // 24th) have no card and keep their own days.
    report(3);
    ASSERT_EQ(palk->tamPerTasud.size(), 6);
    const TPerTasudRida &jan = palk->tamPerTasud[4];
    EXPECT_EQ(jan.perAlgus, d(2018, 1, 1));
    EXPECT_FALSE(jan.algsaldo);
    EXPECT_DOUBLE_EQ(jan.pSumma, 0);
    EXPECT_EQ(jan.paevad.kalp, 31);
    EXPECT_EQ(jan.paevad.j, 30);
    EXPECT_EQ(palk->tamPerTasud[5].paevad.j, 27);

    db::MemTable months;
    TaidaPerTasudTabel(palk->tamPerTasud, months);
    EXPECT_TRUE(months.FieldByName(QStringLiteral("P_SUMMA_PVAL"))->Visible);
    EXPECT_EQ(
        months.FieldByName(QStringLiteral("PT_PAEVI"))->DisplayLabel, QStringLiteral("Puhkusetasu päevi"));
}

// A card straddling the base start counts by its days inside; a card in a
// currency without a rate and a card of an unknown pay kind are errors of
// the person, never an amount of 0.
TEST_F(PuhkuseKeskmine, MissingRateAndUnknownPayKindAreErrorsOfThePerson)
{
    ui::ScriptedScope boxes;
    const TPuhkuseKeskmine s = silent(3, d(2018, 3, 15));
    EXPECT_EQ(boxes->shown().size(), 0u);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.vead.contains(QStringLiteral("USD"))) << s.vead.toStdString();
    EXPECT_TRUE(s.vead.contains(QStringLiteral("'KADUNUD'"))) << s.vead.toStdString();
    EXPECT_DOUBLE_EQ(palk->PuhkuseSeis.pSumma, 1900 + 1000); // 3100 x 19 / 31, and December

    // Many persons at once: the one with errors is named with them, the
    // others are computed, and no box stops the run.
    QList<TKeskmiseSoov> wishes;
    for (int person : { 1, 3, 2 }) {
        TKeskmiseSoov w;
        w.isik = person;
        w.kuupaev = d(2018, 3, 15);
        wishes << w;
    }
    const QList<TIsikuViga> errors = ArvutaKeskmisedKoigile(*palk, palk->GetTransaction(), wishes);
    EXPECT_EQ(boxes->shown().size(), 0u);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].IKId, 3);
    EXPECT_EQ(errors[0].Nimi, QStringLiteral("Kalle Kask"));
    EXPECT_TRUE(IsikuteVeadTekst(errors).startsWith(QStringLiteral("* 3 Kalle Kask: ")));
    EXPECT_TRUE(wishes[0].tulemus.ok);
    EXPECT_DOUBLE_EQ(wishes[0].tulemus.puhkusePaevatasu, 35.09);
    EXPECT_DOUBLE_EQ(wishes[0].tasuliigid.read.value(0).pSumma, 6000);
    EXPECT_FALSE(wishes[1].tulemus.ok);
    EXPECT_TRUE(wishes[2].tulemus.ok);
    EXPECT_DOUBLE_EQ(wishes[2].tulemus.puhkusePaevatasu, 34.69);

    // Shown at once, without a text to gather the errors in.
    boxes->setStrict(false);
    const TPuhkuseKeskmine inBoxes = boxed(3, d(2018, 3, 15), TKeskmiseAruanne::Puudub);
    EXPECT_FALSE(inBoxes.ok);
    EXPECT_TRUE(inBoxes.vead.isEmpty()) << inBoxes.vead.toStdString();
    EXPECT_GE(boxes->messages().size(), 2u);
}

TEST_F(PuhkuseKeskmine, ChecksOfTheCardAndTheBaseVacation)
{
    const TPuhkuseKeskmine none = silent(99, d(2018, 3, 15));
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.vead.startsWith(QStringLiteral("VIGA: Isiku töösuhte alguskuupäev määramata!")))
        << none.vead.toStdString();

    const TPuhkuseKeskmine early = silent(2, d(2017, 11, 1));
    EXPECT_FALSE(early.ok);
    EXPECT_TRUE(
        early.vead.startsWith(QStringLiteral("Arvutuskuupäev on isiku töösuhte alguskuupäevast varasem")));

    const TPuhkuseKeskmine beforeOpening = silent(4, d(2018, 2, 1), false);
    EXPECT_FALSE(beforeOpening.ok);
    EXPECT_TRUE(
        beforeOpening.vead.startsWith(QStringLiteral("Arvutuskuupäev on isiku algsaldo kuupäevast varasem")));

    // Without a base vacation the days to compensate cannot be known; a
    // sick benefit, asking only the calendar-day pay, goes on.
    const TPuhkuseKeskmine toomas = silent(5, d(2018, 3, 15));
    EXPECT_FALSE(toomas.ok);
    EXPECT_EQ(toomas.vead, QStringLiteral("Isiku põhipuhkuse pikkus määramata!"));
    TPuhkuseKeskmiseValik sick;
    sick.laeTasuliigid = true;
    const TPuhkuseKeskmine benefit
        = palk->ArvutaPuhkuseKeskmine(5, palk->GetTransaction(), d(2018, 3, 15), sick);
    EXPECT_TRUE(benefit.ok);
    EXPECT_TRUE(benefit.vead.isEmpty());
    EXPECT_DOUBLE_EQ(benefit.kalendriPaevatasu, 0);
}

TEST_F(PuhkuseKeskmine, HolidaysAndCorrectionsText)
{
    EXPECT_EQ(palk->CountPuhaPaevad(d(2017, 12, 20), d(2018, 1, 2)), 4);
    EXPECT_EQ(palk->CountPuhaPaevad(d(2018, 1, 2), d(2017, 12, 20)), 0);
    const QString text = palk->GetVtpKorrTekst(1, d(2018, 1, 1), QDate());
    EXPECT_EQ(text,
        QStringLiteral("\r\n* %1, 2 päeva, Kokkulepe, lisapäevad\r\n* %2, 5 päeva, Hilisem, pärast, "
                       "palgaarvestuskaart nr 7")
            .arg(shortDate(d(2018, 1, 10)), shortDate(d(2018, 4, 1))));
    EXPECT_EQ(palk->GetVtpKorrTekst(1, QDate(), d(2018, 1, 9)), QString());

    // In Finland a Sunday counts as a holiday too, a holiday on a Sunday
    // once: Good Friday, Easter Sunday and Monday, and the next Sunday.
    for (const char *h : { "2018-03-30", "2018-04-01", "2018-04-02" })
        commonSql(QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('FI', '%1')")
                      .arg(QLatin1String(h)));
    const QString country = dm->Company.REGUL_RIIGI_KOOD;
    dm->Company.REGUL_RIIGI_KOOD = QStringLiteral("FI");
    EXPECT_EQ(palk->CountPuhaPaevad(d(2018, 3, 26), d(2018, 4, 8)), 4);
    dm->Company.REGUL_RIIGI_KOOD = country;
    EXPECT_EQ(palk->CountPuhaPaevad(d(2018, 3, 26), d(2018, 4, 8)), 0);
}

} // namespace
} // namespace vacationbalancetest
