// The four consumer-credit reports of a leasing institution run against a
// company database with the leasing tables: a handful of contracts, their
// schedules and interest history and the journal rows that carry them, and
// the groups, counts and sums each report makes of them.

#include "common/declarations/fireports.h"
#include "common/declarations/fireportswin.h"

#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fireportsdbtest
{
namespace
{

using namespace fireports;

const QDate kStart(2026, 1, 1), kEnd(2026, 3, 31);

// Accounts of the fixture: contract balances, overdue principal and
// interest, collection costs, write-offs; the cash-flow code of a
// disbursement.
TFiParams fixtureParams()
{
    TFiParams p;
    p.lepingujaagid = QStringLiteral("1300");
    p.laenuAndmineRvkl = QStringLiteral("LA");
    p.pohiosaYleAja = QStringLiteral("1310");
    p.intressidYleAja = QStringLiteral("1320");
    p.sissenoudmisKontod = QStringLiteral("1330");
    p.mahakandmineKontod = QStringLiteral("6800");
    return p;
}

struct Contract {
    int id, part;
    int tyyp; // KRED_LEP_TYYP_ID
    int pkontoValik; // L_VM_PKONTO_VALIK
    const char *algus, *esimene;
    int punkte;
    const char *joust;
    double intress, krKuluMaar;
    const char *tagatiseSuhe, *kuuSissetulek, *kuumakseSuhe; // SQL literals
    int klass = 1;
    int tarbijakrediit = 1;
};

// C1 and C2 belong to one consumer (partner 1), C3 is written off, C4 is no
// consumer credit, C6 has a schedule of a single date.
const Contract kContracts[] = {
    { 1, 1, 1, 1, "2026-01-10", "2026-02-10", 12, "2026-01-10", 12.5, 14.2, "80", "2000", "NULL" },
    { 2, 1, 1, 2, "2025-06-01", "2025-07-01", 36, "2025-06-01", 8, 9, "NULL", "0", "25" },
    { 3, 2, 2, 5, "2025-03-01", "2025-04-01", 12, "2025-03-01", 15, 17, "NULL", "NULL", "NULL" },
    { 4, 2, 1, 1, "2026-01-05", "2026-02-05", 12, "2026-01-05", 10, 11, "80", "2000", "NULL", 1, 0 },
    { 6, 3, 1, 11, "2026-02-01", "2026-03-01", 24, "2026-02-01", 9.9, 11, "95", "1500", "NULL" },
};

struct Row {
    int contract;
    const char *account;
    int subAccount; // 0: none
    double debit, credit;
    const char *date;
    const char *due = nullptr;
    const char *cashFlow = nullptr;
};

const Row kRows[] = {
    // C1: disbursed in the period with a fee that is no disbursement, two
    // repayments, and one after the period end.
    { 1, "1300", 11, 3000, 0, "2026-01-10", nullptr, "LA" },
    { 1, "1300", 11, 50, 0, "2026-01-10" },
    { 1, "1300", 11, 0, 900, "2026-02-10" },
    { 1, "1300", 11, 0, 900, "2026-03-10" },
    { 1, "1300", 11, 0, 500, "2026-04-05" },
    // C2: disbursed before the period and topped up within it; overdue
    // principal due 121 days, exactly 90 days and 31 days before the period
    // end; overdue interest; collection costs before and in the period, one
    // on no sub-account.
    { 2, "1300", 11, 5000, 0, "2025-06-01", nullptr, "LA" },
    { 2, "1300", 11, 200, 0, "2026-02-15", nullptr, "LA" },
    { 2, "1300", 11, 0, 1200, "2026-01-15" },
    { 2, "1310", 11, 400, 0, "2025-12-01", "2025-11-30" },
    { 2, "1310", 11, 200, 0, "2026-01-01", "2025-12-31" },
    { 2, "1310", 11, 300, 0, "2026-03-01", "2026-02-28" },
    { 2, "1320", 11, 30, 0, "2025-11-01", "2025-10-31" },
    { 2, "1320", 11, 50, 0, "2026-03-15", "2026-03-15" },
    { 2, "1330", 11, 5, 0, "2025-10-01" },
    { 2, "1330", 0, 40, 0, "2026-02-01" },
    { 2, "1330", 11, 0, 15, "2026-03-01" },
    // C3: written off in the period after a write-off before it.
    { 3, "1300", 12, 700, 0, "2025-03-01", nullptr, "LA" },
    { 3, "1300", 12, 0, 700, "2026-02-20" },
    { 3, "6800", 0, 50, 0, "2025-12-01" },
    { 3, "6800", 0, 700, 0, "2026-02-20" },
    { 3, "6800", 0, 0, 100, "2026-03-20" },
    // C4: not a consumer credit.
    { 4, "1300", 12, 2500, 0, "2026-01-05", nullptr, "LA" },
    // C6: its own disbursement and a row of another partner's sub-account.
    { 6, "1300", 13, 1000, 0, "2026-02-01", nullptr, "LA" },
    { 6, "1300", 12, 999, 0, "2026-02-01", nullptr, "LA" },
};

QStringList seed()
{
    QStringList sql;
    for (const char *account : { "1300", "1310", "1320", "1330", "6800" })
        sql << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                   .arg(QLatin1String(account));
    sql << QStringLiteral("INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('LA', 'Laenude väljastamine')");
    // Partner 1 has a sub-account in two groups: its contracts must still
    // count once.
    for (const auto &[part, group, sub] : { std::tuple { 1, 1, 11 }, std::tuple { 1, 2, 11 },
             std::tuple { 2, 1, 12 }, std::tuple { 3, 1, 13 } })
        sql << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, %2, %3)")
                   .arg(part)
                   .arg(group)
                   .arg(sub);
    for (const Contract &c : kContracts) {
        sql << QStringLiteral("INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (%1, 'L-%1', %2)")
                   .arg(c.id)
                   .arg(c.part);
        sql << QStringLiteral(
            "INSERT INTO LEPING_ISE (LEPING_ID, VERSIOON_L, STATE, LEPINGU_KLASS, ON_TARBIJAKREDIIT, "
            "PART_ID, "
            "KRED_LEP_TYYP_ID, L_VM_PKONTO_VALIK, ALGUS, ESIMENE, GRAAFIKU_PUNKTE, JOUST_KUUP, INTRESS, "
            "KR_KULU_MAAR, LAENU_TAGATISE_SUHE, KLIENDI_KUUSISSETULEK, KUUMAKSE_SISSETULEKU_SUHE) "
            "VALUES (%1, 1, 0, %2, %3, %4, %5, %6, '%7', '%8', %9, '%10', %11, %12, %13, %14, %15)")
                   .arg(c.id)
                   .arg(c.klass)
                   .arg(c.tarbijakrediit)
                   .arg(c.part)
                   .arg(c.tyyp)
                   .arg(c.pkontoValik)
                   .arg(QLatin1String(c.algus), QLatin1String(c.esimene))
                   .arg(c.punkte)
                   .arg(QLatin1String(c.joust))
                   .arg(c.intress)
                   .arg(c.krKuluMaar)
                   .arg(QLatin1String(c.tagatiseSuhe), QLatin1String(c.kuuSissetulek),
                       QLatin1String(c.kuumakseSuhe));
    }
    // A draft of C1 that would change its type and schedule.
    sql << QStringLiteral(
        "INSERT INTO LEPING_ISE (LEPING_ID, VERSIOON_L, STATE, LEPINGU_KLASS, "
        "ON_TARBIJAKREDIIT, PART_ID, KRED_LEP_TYYP_ID, ALGUS, ESIMENE, GRAAFIKU_PUNKTE, "
        "JOUST_KUUP) VALUES (1, 2, 1, 1, 1, 1, 3, '2026-01-10', '2026-02-10', 12, '2026-01-10')");
    // C1's interest: the agreed 10 % later raised; C6 has no history.
    sql << QStringLiteral("INSERT INTO LEP_INTR_AJALUGU (LEPING_ID, INTRESS_ALATES, INTRESS) "
                          "VALUES (1, '2026-03-01', 11)")
        << QStringLiteral("INSERT INTO LEP_INTR_AJALUGU (LEPING_ID, INTRESS_ALATES, INTRESS) "
                          "VALUES (1, '2026-01-10', 10)");
    sql << QStringLiteral("INSERT INTO GR_SUMMAD (GR_SUM_ID, GR_SUM_NIMI, GR_SUM_TYYP) VALUES "
                          "(1, 'Sissemakse', 1)")
        << QStringLiteral(
               "INSERT INTO GR_SUMMAD (GR_SUM_ID, GR_SUM_NIMI, GR_SUM_TYYP) VALUES (2, 'Põhiosa', 2)")
        << QStringLiteral(
               "INSERT INTO GR_SUMMAD (GR_SUM_ID, GR_SUM_NIMI, GR_SUM_TYYP) VALUES (3, 'Intress', 3)");
    const auto schedule = [&](int contract, int version, int state, const char *day, int kind, double sum) {
        sql << QStringLiteral("INSERT INTO LEP_GRAAF (LEPING_ID, VERSIOON_L, STATE, KUUP, GR_SUM_ID, SUMMA) "
                              "VALUES (%1, %2, %3, '%4', %5, %6)")
                   .arg(contract)
                   .arg(version)
                   .arg(state)
                   .arg(QLatin1String(day))
                   .arg(kind)
                   .arg(sum);
    };
    // C1: the own contribution on the start day, then three payments of
    // 900 + 100: 1000 a month against an income of 2000.
    schedule(1, 1, 0, "2026-01-10", 1, 500);
    for (const char *day : { "2026-02-10", "2026-03-10", "2026-04-10" }) {
        schedule(1, 1, 0, day, 2, 900);
        schedule(1, 1, 0, day, 3, 100);
    }
    schedule(1, 2, 1, "2026-05-10", 2, 90000);
    // C6: one date only.
    schedule(6, 1, 0, "2026-02-01", 2, 1000);

    int id = 0;
    for (const Row &r : kRows) {
        ++id;
        sql << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, LEPING_ID, "
            "VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, "
            "RES_KUUP, RVK_ID) VALUES (%1, %1, '%2', %3, %4, 'EUR', 'EUR', %5, %6, %5, %6, 0, "
            "'%7', %8, %9)")
                   .arg(id)
                   .arg(QLatin1String(r.account))
                   .arg(r.subAccount ? QString::number(r.subAccount) : QStringLiteral("NULL"))
                   .arg(r.contract)
                   .arg(r.debit)
                   .arg(r.credit)
                   .arg(QLatin1String(r.date))
                   .arg(r.due ? QStringLiteral("'%1'").arg(QLatin1String(r.due)) : QStringLiteral("NULL"))
                   .arg(r.cashFlow ? QStringLiteral("'%1'").arg(QLatin1String(r.cashFlow))
                                   : QStringLiteral("NULL"));
    }
    // A row of C1 cancelled by a correction never counts.
    sql << QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, LEPING_ID, PVAL_KOOD, "
        "D_SUM, K_SUM, STATE, KANDE_KUUP, RVK_ID) VALUES (900, 900, '1300', 11, 1, 'EUR', "
        "7777, 0, 2, '2026-01-20', 'LA')");
    // The company parameters the window reads.
    const char *params[][2]
        = { { "LEPINGUJAAGID", "1300" }, { "LAENU_ANDMINE_RVKL", "LA" }, { "POHIOSA_YLE_AJA", "1310" },
              { "INTRESSID_YLE_AJA", "1320" }, { "FI_SISSENOUDMISKULUD_KONTOD", "1330" },
              { "LAENU_MAHAKANDMINE_KONTOD", "6800" }, { "LAENU_MAHAKANDMINE_SUUND", "D" } };
    for (const auto &p : params)
        sql << QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('%1', '%2')")
                   .arg(QLatin1String(p[0]), QLatin1String(p[1]));
    return sql;
}

class FiReportsDb : public companytest::ProgramSuite<FiReportsDb>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("FIL"),
            .file = QStringLiteral("fil.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .schema = testsupport::optionalCompanyScript(QStringLiteral("leasing")),
            .seed = seed() });
    }

protected:
    // The rows of a report query over the fixture's period, each as its
    // values separated by blanks (an empty value as "-").
    QStringList run(const QString &sql, const QDate &start = kStart, const QDate &end = kEnd)
    {
        db::Transaction tr(&dm->dbFirma);
        db::Query q(&dm->dbFirma, &tr);
        q.setSQL(sql);
        if (db::Param *p = q.params().FindParam(QStringLiteral("PER_ALGUS"))) p->setValue(start);
        if (db::Param *p = q.params().FindParam(QStringLiteral("PER_LOPP"))) p->setValue(end);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next()) {
            QStringList values;
            for (int i = 0; i < q.FieldCount(); ++i)
                values << (q.Fields(i)->IsNull() ? QStringLiteral("-")
                                                 : QString::number(q.Fields(i)->Value().toDouble(), 'g', 12));
            out << values.join(QLatin1Char(' '));
        }
        q.Close();
        if (tr.Active()) tr.Commit();
        return out;
    }
    static TFiQueries queries(const TFiParams &p = fixtureParams())
    {
        return BuildFiQueries(p, QStringLiteral("EUR"));
    }
};

TEST_F(FiReportsDb, TurnoverGroupsTheContractsDisbursedInThePeriod)
{
    // LEPINGU_TYYP KATTESAAMISE_VIIS TAHTAEG INTRESSIMAAR KULUKUSE_MAAR KAIVE
    // ARV TAGATISVARA_SUHE SISSETULEKU_SUHE. C1: the earliest rate of its
    // history, the disbursement alone, 1000 a month of 2000; C6: its own
    // rate, its own sub-account only, and a single-date schedule that gives
    // no ratio instead of stopping the report. C2 came into force before the
    // period, C4 is no consumer credit.
    EXPECT_EQ(run(queries().kaibed),
        QStringList({ "1 2 1 0.1 0.142 3000 1 2 0.5", "1 3 2 0.099 0.11 1000 1 3 -" }));
    // Contracts in force from the next day are not this period's.
    EXPECT_EQ(
        run(queries().kaibed, QDate(2026, 1, 11), kEnd), QStringList({ "1 3 2 0.099 0.11 1000 1 3 -" }));
}

TEST_F(FiReportsDb, BalancesCountOverduePrincipalAndInterestOfNinetyDays)
{
    // LEPINGU_TYYP TAHTAEG JAAK ARV VIIVISES_JAAK VIIVISES_ARV
    // VIIVISES_INTRESSI_JAAK SISSENOUDMISKULUD. C2's principal due on the
    // day 90 days before the end is not yet in the older part (900 - 400);
    // its interest 80 - 30; its collection costs are credits (15) by
    // default, whatever their sub-account. C3 is paid off, the row of April
    // is after the period.
    EXPECT_EQ(run(queries().jaagid), QStringList({ "1 1 1250 1 0 0 0 0", "1 2 5000 2 500 1 50 15" }));
}

TEST_F(FiReportsDb, ConsumersCountEachPartnerOnce)
{
    // Partner 1's two contracts add both balances but count one consumer.
    EXPECT_EQ(run(queries().tarbijad), QStringList({ "1 6250 2" }));
    // At the end of January C1 and C2 (of one consumer) stand, and C3 is not
    // yet written off.
    EXPECT_EQ(run(queries().tarbijad, kStart, QDate(2026, 1, 31)), QStringList({ "1 6850 1", "2 700 1" }));
}

TEST_F(FiReportsDb, DirectionsAndStartsOfTheirOwn)
{
    struct Case {
        const char *name;
        const char *collectionDirection;
        QDate collectionFrom;
        const char *writeOffDirection;
        const char *collection; // 6104's SISSENOUDMISKULUD of C2's group
        QStringList writeOffs; // 6106
    };
    const Case cases[] = {
        // Anything else is credits only for collection costs, credit minus
        // debit for write-offs (here negative, so no row).
        { "unknown directions", "X", {}, "X", "15", {} },
        { "debits", "D", {}, "D", "45", { "2 700 1" } },
        { "debit minus credit", "D-K", {}, "D-K", "30", { "2 600 1" } },
        { "credits", "K", {}, "K", "15", { "2 100 1" } },
        { "collection costs from a day", "D", QDate(2026, 2, 1), "d", "40", { "2 700 1" } },
        { "collection costs from a later day", "D", QDate(2026, 2, 2), "D", "0", { "2 700 1" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFiParams p = fixtureParams();
        p.sissenoudmisSuund = QLatin1String(c.collectionDirection);
        p.sissenoudmisAlates = c.collectionFrom;
        p.mahakandmineSuund = QLatin1String(c.writeOffDirection);
        const TFiQueries q = queries(p);
        const QStringList balances = run(q.jaagid);
        ASSERT_EQ(balances.size(), 2);
        EXPECT_EQ(balances[1].section(QLatin1Char(' '), 7), QLatin1String(c.collection));
        EXPECT_EQ(run(q.mahakNouded), c.writeOffs);
    }
}

TEST_F(FiReportsDb, WriteOffsCountFromThePeriodStartWhateverTheContractsDates)
{
    TFiParams p = fixtureParams();
    p.mahakandmineSuund = QStringLiteral("D");
    // The write-off of December counts once the period reaches back to it.
    EXPECT_EQ(run(queries(p).mahakNouded, QDate(2025, 12, 1), kEnd), QStringList({ "2 750 1" }));
    EXPECT_TRUE(run(queries(p).mahakNouded, QDate(2026, 3, 21), kEnd).isEmpty());
}

TEST_F(FiReportsDb, TheWindowWritesTheReportsFromTheCompanyParameters)
{
    TfmFI_Aru_Liis window;
    window.Period.perAlgus = kStart;
    window.Period.perLopp = kEnd;
    window.Period.esitusVal = QStringLiteral("EUR");
    window.ArvutaBilanss = false;
    window.ArvutaKasumiaruanne = false;
    window.Calculate();
    EXPECT_EQ(window.quLepTarbijad.FieldNames(),
        QStringList({ QStringLiteral("LEPINGU_TYYP"), QStringLiteral("JAAK"), QStringLiteral("ARV") }));

    QTemporaryDir folder;
    const TFiSender sender { QStringLiteral("12345678"), QStringLiteral("Mari Maasikas"),
        QStringLiteral("mari@liising.ee"), QStringLiteral("5550101") };
    const QStringList names = window.WriteXmlFiles(
        folder.path(), QStringLiteral("FIL"), sender, QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
    ASSERT_EQ(names.size(), 4);
    const auto body = [&](int i) {
        QFile file(QDir(folder.path()).filePath(names[i]));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto compact = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); };
    // Fixed-point columns keep their decimals, counts and codes are whole.
    EXPECT_TRUE(compact(body(0)).contains(QStringLiteral(
        "<row><lepingu_tyyp>1</lepingu_tyyp><kattesaamise_viis>2</kattesaamise_viis><tahtaeg>1</tahtaeg>"
        "<intressimaar>0.1000</intressimaar><kulukuse_maar>0.1420</kulukuse_maar><kaive>3000.00</kaive>"
        "<arv>1</arv><tagatisvara_suhe>2</tagatisvara_suhe><sissetuleku_suhe>0.5000</sissetuleku_suhe></"
        "row>")))
        << body(0).toStdString();
    EXPECT_TRUE(compact(body(0)).contains(QStringLiteral("<sissetuleku_suhe>0.0000</sissetuleku_suhe>")));
    EXPECT_TRUE(compact(body(2)).contains(
        QStringLiteral("<row><lepingu_tyyp>1</lepingu_tyyp><jaak>6250.00</jaak><arv>2</arv></row>")))
        << body(2).toStdString();
    // The company's own write-off direction: debits.
    EXPECT_TRUE(compact(body(3)).contains(
        QStringLiteral("<row><lepingu_tyyp>2</lepingu_tyyp><summa>700.00</summa><arv>1</arv></row>")))
        << body(3).toStdString();
}

} // namespace
} // namespace fireportsdbtest
