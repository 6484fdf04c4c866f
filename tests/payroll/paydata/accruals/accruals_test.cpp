#include "common/finders/otsija.h"
#include "payroll/eraldised/eraldisedandmed.h"
#include "payroll/paydata/palgaperparams.h"
#include "payroll/paydata/puhktasueraldis.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCoreApplication>
#include <cmath>
#include <memory>

namespace accrualstest
{
namespace
{

// March 2018. Every person came over on 1 March with 10 untaken days and a
// monthly pay of 1000 for each of the six months before (30 days each).
// 1 Mari: a confirmed March order paid 100 of vacation pay and 30 of
// compensation, both derived from the monthly pay, and a confirmed card
// accounted 60 of vacation pay over February 15 to March 14. 2 Jüri: a
// confirmed order in dollars, which have no rate. 3 Kalle: an order row
// derived from a pay kind the register does not know. 4 Liis: an
// unconfirmed order, which counts for nothing.
class Accruals : public companytest::ProgramSuite<Accruals>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        const char *const persons[][3] = {
            { "1", "Mari", "Maasikas" },
            { "2", "Jüri", "Juurikas" },
            { "3", "Kalle", "Kask" },
            { "4", "Liis", "Lepp" },
        };
        for (const auto &p : persons) {
            const QString id = QLatin1String(p[0]);
            seed << QStringLiteral(
                "insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (%1, 1, "
                "'%2 %3')")
                        .arg(id, QString::fromUtf8(p[1]), QString::fromUtf8(p[2]));
            seed << QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                                   "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES) values (%1, 1, 0, '%2', '%3', "
                                   "'2015-01-01', '2015-01-01')")
                        .arg(id, QString::fromUtf8(p[1]), QString::fromUtf8(p[2]));
            seed << QStringLiteral("insert into ISIKU_POHIPUHKUS (I_K_ID, IPP_ALATES_KUUP, POHIPUHKUS_PAEVI) "
                                   "values (%1, '2000-01-01', 28)")
                        .arg(id);
            QString opening = QStringLiteral("insert into ISIKU_ALGSALDOD (ISIKU_ALGSALDO_ID, I_K_ID, "
                                             "ALGSALDO_KUUP, SAADA_PUHKUSE_PAEVI");
            QString values = QStringLiteral(") values (%1, %1, '2018-03-01', 10").arg(id);
            for (int i = 1; i <= 6; ++i) {
                opening += QStringLiteral(", EELM_PER_TASUD_%1, EELM_PER_PAEVAD_%1, EELM_PER_TASULIIK_%1, "
                                          "EP_TASUD_VAL_KOOD_%1")
                               .arg(i);
                values += QStringLiteral(", 1000, 30, 'KUUPALK', 'EUR'");
            }
            seed << opening + values + QLatin1Char(')');
        }
        seed << QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values (1, "
                               "'2018-02-01', '2018-02-28')");
        seed << QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values (2, "
                               "'2018-03-01', '2018-03-31')");
        const struct {
            int head, person;
            const char *currency;
            bool confirmed;
        } orders[]
            = { { 1, 1, "EUR", true }, { 2, 2, "USD", true }, { 3, 3, "EUR", true }, { 4, 4, "EUR", false } };
        for (const auto &o : orders)
            seed << QStringLiteral(
                "insert into PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, "
                "P_PER_ID, MAKSE_KUUP, VAL_KOOD, KINNITATUD) values (%1, %1, 0, %2, 2, "
                "'2018-03-20', '%3', %4)")
                        .arg(o.head)
                        .arg(o.person)
                        .arg(QLatin1String(o.currency),
                            o.confirmed ? QStringLiteral("'2018-03-20'") : QStringLiteral("null"));
        const struct {
            int id, head;
            const char *kind, *base;
            double sum;
        } rows[] = {
            { 1, 1, "PUHKUS", "KUUPALK", 100 },
            { 2, 1, "PUHKKOMP", "KUUPALK", 30 },
            { 3, 1, "KUUPALK", "KUUPALK", 1000 }, // pay of its own: neither
            { 4, 2, "PUHKUS", "KUUPALK", 100 },
            { 5, 3, "PUHKUS", "KADUNUD", 100 },
            { 6, 4, "PUHKUS", "KUUPALK", 100 },
        };
        for (const auto &r : rows)
            seed << QStringLiteral(
                "insert into PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, "
                "TOOTASU_LIIGID_KOOD, SUM_VAL, TOOTASU_LIIK_ALUS) values (%1, %2, '%3', %4, "
                "'%5')")
                        .arg(r.id)
                        .arg(r.head)
                        .arg(QLatin1String(r.kind))
                        .arg(r.sum)
                        .arg(QLatin1String(r.base));
        seed << QStringLiteral(
            "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
            "P_PER_ALGUS_ERI, P_PER_LOPP_ERI, KINNITATUD) values (1, 1, 0, 1, 1, '2018-02-15', "
            "'2018-03-14', '2018-03-14')");
        seed << QStringLiteral(
            "insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, "
            "VAL_KOOD, ARVESTATUD_VAL, TOOTASU_LIIK_ALUS) values (1, 1, 'PUHKUS', 'EUR', 60, "
            "'KUUPALK')");
        // An entry the journal will not cancel: a later one corrected it.
        seed << QStringLiteral("insert into KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP, "
                               "PARANDATUD_KANDEGA) values (500, 500, 0, '2018-03-31', '2018-03-31', 501)");
        addCompany({ .code = QStringLiteral("PERLD"),
            .file = QStringLiteral("perald.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });

        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, "
            "SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('TOOTASU', 'Töötasu', 1, 1)"));
        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, "
            "SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('PUHKTASU', 'Puhkusetasu', 0, 0)"));
        // Each kind books on accounts of its own, the liability of a pay
        // kind split by the employee's tax and social tax variants: the
        // accounts end in the kind's first letter.
        const char *const kinds[][5] = {
            { "KUUPALK", "TOOTASU", "'PUHKUS'", "'PUHKKOMP'", "K" },
            { "PUHKUS", "PUHKTASU", "null", "null", "P" },
            { "PUHKKOMP", "PUHKTASU", "null", "null", "C" },
        };
        for (const auto &k : kinds)
            commonSql(
                QStringLiteral("update or insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                               "TOOTASU_LIIGID_NIMI, TOOTASU_LIIGID_PSEAD_KOOD, TOOTASU_LIIGID_TSD_KOOD, "
                               "PUHKUSE_TASULIIK, PUHKUSEKOMP_TASULIIK, TTLS_KULUKONTO, TTLS_VOLAKONTO, "
                               "TTLS_VOLAKONTO_TM_V, TTLS_VOLAKONTO_SMD_V) values ('%1', '%1', '%2', '10', "
                               "%3, %4, '50%5', '20%5', '21%5', '22%5')")
                    .arg(QLatin1String(k[0]), QLatin1String(k[1]), QLatin1String(k[2]), QLatin1String(k[3]),
                        QLatin1String(k[4])));
    }

protected:
    void opened() override
    {
        ProgramSuite::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        otsija = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        otsija.reset();
        palk.reset();
        ProgramSuite::closing();
    }

    TPalgaPerArvutParams march() const
    {
        TPalgaPerArvutParams p;
        p.periodId = 2;
        p.periodStart = QDate(2018, 3, 1);
        p.periodEnd = QDate(2018, 3, 31);
        return p;
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmOtsija> otsija;
};

TEST_F(Accruals, UntakenDaysPaidAndAccountedByBasePayKindAndTheFailuresNamed)
{
    ui::ScriptedScope boxes;
    QList<TIsikuViga> vead;
    const int done = ArvutaPuhkusetasuEraldisedVaikselt(*palk, march(), palk->GetTransaction(), vead);
    palk->GetTransaction().Commit();
    EXPECT_EQ(boxes->shown().size(), 0u);

    // Mari and Liis written; Jüri's dollars and Kalle's unknown kind named,
    // and nothing of theirs left behind.
    EXPECT_EQ(done, 2);
    ASSERT_EQ(vead.size(), 2);
    EXPECT_EQ(vead[0].IKId, 2);
    EXPECT_EQ(vead[0].Nimi, QStringLiteral("Jüri Juurikas"));
    EXPECT_TRUE(vead[0].Tekst.contains(QStringLiteral("USD"))) << vead[0].Tekst.toStdString();
    EXPECT_EQ(vead[1].IKId, 3);
    EXPECT_TRUE(vead[1].Tekst.contains(QStringLiteral("KADUNUD"))) << vead[1].Tekst.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select I_K_ID from PUHK_TASU_ERALD order by I_K_ID")),
        (QList<QVariantList> { { 1 }, { 4 } }));

    const auto mari = rows(QStringLiteral(
        "select R.TOOTASU_LIIGID_KOOD, R.PUHK_KOMP_SUMMA, R.PUHK_TASU_MAKSTUD, R.PUHK_KOMP_MAKSTUD, "
        "R.PUHK_TASU_ARVEST, R.PUHK_KOMP_ARVEST, E.PUHK_KOMP_PAEVI, E.PUHK_KOMP_SUMMA, E.VAL_KOOD "
        "from PUHK_TASU_ERALD E join PUHK_TASU_ERALD_R R on R.PUHK_TASU_ERALD_ID = E.PUHK_TASU_ERALD_ID "
        "where E.I_K_ID = 1"));
    ASSERT_EQ(mari.size(), 1);
    const QVariantList &r = mari[0];
    EXPECT_EQ(r[0].toString().trimmed(), QStringLiteral("KUUPALK"));
    const double days = r[6].toDouble();
    EXPECT_GE(days, 10);
    // The base includes March, the period's own month: the five opening
    // months left in it (5000 over 150 days) and March's 31 days without
    // pay, for each untaken day.
    EXPECT_NEAR(r[1].toDouble(), std::round(5000.0 * days / 181 * 100) / 100, 0.005);
    EXPECT_DOUBLE_EQ(r[2].toDouble(), 100);
    EXPECT_DOUBLE_EQ(r[3].toDouble(), 30);
    // The card's 60 by its days inside March: 14 of 28.
    EXPECT_NEAR(r[4].toDouble(), 30, 0.005);
    EXPECT_DOUBLE_EQ(r[5].toDouble(), 0);
    EXPECT_DOUBLE_EQ(r[7].toDouble(), r[1].toDouble());
    EXPECT_EQ(r[8].toString().trimmed(), QStringLiteral("EUR"));

    // A second run replaces the rows instead of adding to them.
    vead.clear();
    ArvutaPuhkusetasuEraldisedVaikselt(*palk, march(), palk->GetTransaction(), vead);
    palk->GetTransaction().Commit();
    EXPECT_EQ(
        rows(QStringLiteral("select R.PUHK_TASU_MAKSTUD from PUHK_TASU_ERALD E join PUHK_TASU_ERALD_R R "
                            "on R.PUHK_TASU_ERALD_ID = E.PUHK_TASU_ERALD_ID where E.I_K_ID = 1")),
        (QList<QVariantList> { { 100.0 } }));

    // The reserve used is the vacation pay and the compensation paid
    // together, in the list and in the rows the posting reads.
    TdmPuhkTasuEraldised &data = PuhkTasuEraldised(*palk);
    data.quPuhkTasuErald.Open();
    ASSERT_FALSE(data.quPuhkTasuErald.IsEmpty());
    EXPECT_EQ(data.quPuhkTasuErald.FieldByName(QStringLiteral("I_K_ID"))->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(data.quPuhkTasuErald.FieldByName(QStringLiteral("PUHK_RES_KASUT"))->AsFloat(), 130);
    // Charged in the period: the untaken days' value less the previous
    // period's (none) and the vacation pay accounted.
    EXPECT_NEAR(data.quPuhkTasuErald.FieldByName(QStringLiteral("PUHK_RES_ARVEST"))->AsFloat(),
        r[7].toDouble() + 30, 0.005);
    // The rows show their pay kinds as the register names them.
    db::DataSet &rida = data.quPuhkTasuEraldRead;
    ASSERT_FALSE(rida.IsEmpty());
    EXPECT_EQ(rida.FieldByName(QStringLiteral("PUHKUSE_TASULIIK"))->AsString(), QStringLiteral("PUHKUS"));
    EXPECT_EQ(rida.FieldByName(QStringLiteral("PK_VOLAKONTO_TM_V"))->AsString(), QStringLiteral("21C"));
    data.TaidaRead();
    data.tamRead.First();
    EXPECT_DOUBLE_EQ(data.tamRead.FieldByName(QStringLiteral("PUHK_RES_KASUT"))->AsFloat(), 130);
    // Charged: the untaken days' value (no earlier accrual) and the 30
    // accounted.
    EXPECT_NEAR(
        data.tamRead.FieldByName(QStringLiteral("PUHK_RES_ARVEST"))->AsFloat(), r[1].toDouble() + 30, 0.005);

    // The posting reads the accounts of the base kind and of its vacation
    // pay and compensation kinds, the liability's variants among them.
    const auto field
        = [&data](const char *name) { return data.tamRead.FieldByName(QLatin1String(name))->AsString(); };
    EXPECT_EQ(field("TOOTASU_LIIGID_PSEAD_KOOD"), QStringLiteral("TOOTASU"));
    EXPECT_EQ(field("TOOTASU_LIIGID_TSD_KOOD"), QStringLiteral("10"));
    const struct {
        const char *prefix, *letter;
    } owners[] = { { "TTLS", "K" }, { "PT", "P" }, { "PK", "C" } };
    for (const auto &o : owners) {
        const QString p = QLatin1String(o.prefix), l = QLatin1String(o.letter);
        EXPECT_EQ(field(qPrintable(p + "_KULUKONTO")), "50" + l) << o.prefix;
        EXPECT_EQ(field(qPrintable(p + "_VOLAKONTO")), "20" + l) << o.prefix;
        EXPECT_EQ(field(qPrintable(p + "_VOLAKONTO_TM_V")), "21" + l) << o.prefix;
        EXPECT_EQ(field(qPrintable(p + "_VOLAKONTO_SMD_V")), "22" + l) << o.prefix;
    }

    // A row corrected by hand: the accrual shows the database's new sums
    // once the row is saved, the row still current.
    db::DataSet &rida2 = data.quPuhkTasuEraldRead;
    rida2.Edit();
    rida2.FieldByName(QStringLiteral("PUHK_TASU_ARVEST"))->setAsFloat(40);
    rida2.Post();
    QCoreApplication::processEvents();
    EXPECT_NEAR(
        data.quPuhkTasuErald.FieldByName(QStringLiteral("PUHK_TASU_KOMP_ARVEST"))->AsFloat(), 40, 0.005);
    EXPECT_NEAR(data.quPuhkTasuErald.FieldByName(QStringLiteral("PUHK_RES_ARVEST"))->AsFloat(),
        r[7].toDouble() + 40, 0.005);
    EXPECT_EQ(rida2.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->AsString().trimmed(),
        QStringLiteral("KUUPALK"));
    data.quPuhkTasuErald.Close();
}

TEST_F(Accruals, AnAccrualWhoseEntryTheJournalKeepsIsNotDeleted)
{
    ui::ScriptedScope boxes;
    QList<TIsikuViga> vead;
    ArvutaPuhkusetasuEraldisedVaikselt(*palk, march(), palk->GetTransaction(), vead);
    palk->GetTransaction().Commit();
    companySql(QStringLiteral("update PUHK_TASU_ERALD set KANDE_HEAD_ID = 500 where I_K_ID = 1"));

    TdmPuhkTasuEraldised &data = PuhkTasuEraldised(*palk);
    data.quPuhkTasuErald.Open();
    ASSERT_EQ(data.quPuhkTasuErald.FieldByName(QStringLiteral("I_K_ID"))->AsInteger(), 1);
    QString viga;
    EXPECT_FALSE(data.KustutaEraldis(&viga));
    EXPECT_TRUE(viga.startsWith(QStringLiteral("Kannet ei saa kustutada:"))) << viga.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from PUHK_TASU_ERALD where I_K_ID = 1")),
        (QList<QVariantList> { { 1 } }));
    EXPECT_EQ(rows(QStringLiteral("select STATE from KANDE_HEAD where HEAD_ID = 500")),
        (QList<QVariantList> { { 0 } }));

    // Liis's accrual has no entry: it goes, with its rows.
    data.quPuhkTasuErald.Last();
    ASSERT_EQ(data.quPuhkTasuErald.FieldByName(QStringLiteral("I_K_ID"))->AsInteger(), 4);
    EXPECT_TRUE(data.KustutaEraldis(&viga)) << viga.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from PUHK_TASU_ERALD where I_K_ID = 4")),
        (QList<QVariantList> { { 0 } }));
    data.quPuhkTasuErald.Close();
}

} // namespace
} // namespace accrualstest
