// The vacation pay day rate, the days to compensate and the base pay kinds
// of every employee at one date, on company databases of 100 and of 1,000
// employees made for the run, each with six confirmed pay cards of the base
// months, a vacation, a sick leave and a base vacation row: the silent
// batch that vacation-pay accruals run, against the bare selects of the
// same rows per person. The time per person stays flat as the company
// grows.
//
// Measured (RelWithDebInfo, a shared machine under load):
//     100 persons: 259 ms, 2.6 ms a person (bare selects 0.11 ms);
//   1,000 persons: 2.4 s, 2.4 ms a person (bare selects 0.31 ms).
// The engine prepares each of its dozen reads afresh for every person and
// walks the base's days one by one; the holidays come a year at a time.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "payroll/paydata/puhkusekeskm.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace
{

// Each size serves twice: the constructor makes one company database for it, and the registrations
// at the end pass it as the benchmark argument. A size that is registered but missing here would
// have no company to open.
const int kPersons[] = { 100, 1000 };
// The six pay periods made below, September 2025 to February 2026, are the six full calendar
// months before this date.
const QDate kDate(2026, 3, 15);

// Gives BKS1 for 100 persons and BKS10 for 1,000. The division drops the remainder, so sizes have
// to be different multiples of 100: 100 and 150 would both give BKS1.
QString CompanyCode(int persons)
{
    return QStringLiteral("BKS%1").arg(persons / 100);
}

// Makes the databases for all sizes once, then keeps at most one of the companies open at a time.
// The benchmarks choose theirs through use() before their timed loop.
struct Env {
    companytest::Installation site;
    // Number of persons in the open company, or 0 when none is open.
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    // Built on *dm, so it must be released before dm.
    std::unique_ptr<TdmTooPalkFirma> palk;

    // The pay kinds, the suspension kind and the holidays go into the common database once.
    // Everything after them is written separately into each company's own file.
    Env()
    {
        site.commonSql(
            QStringLiteral("UPDATE OR INSERT INTO TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, "
                           "TTLPS_NIMI, SISALDUB_KESKMISES, SISALDUB_PUHKUSES) VALUES ('TOOTASU', "
                           "'Töötasu', 1, 1)"));
        site.commonSql(
            QStringLiteral("UPDATE OR INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                           "TOOTASU_LIIGID_NIMI, TOOTASU_LIIGID_PSEAD_KOOD, PUHKUSE_TASULIIK) VALUES "
                           "('KUUPALK', 'Kuupalk', 'TOOTASU', 'PUHKUS')"));
        site.commonSql(
            QStringLiteral("UPDATE OR INSERT INTO TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, "
                           "TL_PEAT_LIIK_NIMI, PEATAB_PUHKUSE, KOGUB_PUHKUST, LAHEB_PUHKUSEARVESTUSSE, "
                           "LAHEB_KESKMISE_ARVESTUSSE) VALUES ('HAIGUS', 'Haigus', 1, 1, 0, 0)"));
        // All five dates fall inside the six base months. UPDATE OR INSERT also copes with a
        // holiday that is already in the table.
        for (const char *h : { "2025-12-24", "2025-12-25", "2025-12-26", "2026-01-01", "2026-02-24" })
            site.commonSql(
                QStringLiteral("UPDATE OR INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV) VALUES ('EE', '%1')")
                    .arg(QLatin1String(h)));
        for (int n : kPersons) {
            const QString file = QStringLiteral("benks%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KASUTA_PALK = 1"));
            site.companySql(file,
                QStringLiteral(
                    "INSERT INTO PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, ON_TASUSTATUD, "
                    "ON_KORRALINE) VALUES ('POHI', 'Põhipuhkus', 1, 1)"));
            for (int month = 0; month < 6; ++month) {
                // Month 0 gives period 1, 2025-09-01 to 2025-09-30, and month 5 gives period 6,
                // 2026-02-01 to 2026-02-28. Going one month on and one day back finds the last day
                // whatever the month's length.
                const QDate start = QDate(2025, 9, 1).addMonths(month);
                site.companySql(file,
                    QStringLiteral(
                        "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (%1, "
                        "'%2', '%3')")
                        .arg(month + 1)
                        .arg(start.toString(Qt::ISODate),
                            start.addMonths(1).addDays(-1).toString(Qt::ISODate)));
            }
            // Persons are numbered 1 to n without gaps, and both benchmarks count on that when
            // they loop over the ids. A pay card's id is the person times ten plus the month, so
            // person 12's third card is 123; this stays unique only while there are fewer than ten
            // cards each. Pay differs by person: person 7 gets 1507 on every card. The sick leave
            // lies inside the base months, the vacation before them.
            site.companySql(file,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE M INTEGER; BEGIN WHILE (I <= %1) DO "
                    "BEGIN "
                    "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (:I, 1, 'Isik ' "
                    "|| :I); "
                    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES) "
                    "VALUES (:I, 1, 0, 'Isik', :I, '2020-01-01'); "
                    "INSERT INTO ISIKU_POHIPUHKUS (I_K_ID, IPP_ALATES_KUUP, POHIPUHKUS_PAEVI) VALUES (:I, "
                    "'2020-01-01', 28); "
                    "INSERT INTO TEGELIK_PUHKUS (TEGELIK_PUHKUS_ID, I_K_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, "
                    "T_P_LOPP) "
                    "VALUES (:I, :I, 'POHI', '2025-07-01', '2025-07-14'); "
                    "INSERT INTO TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP) VALUES "
                    "(:I, "
                    "'HAIGUS', '2025-11-03', '2025-11-07'); "
                    "M = 1; WHILE (M <= 6) DO BEGIN "
                    "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
                    "KINNITATUD) "
                    "VALUES (:I * 10 + :M, :I * 10 + :M, 0, :M, :I, '2026-03-05'); "
                    "INSERT INTO PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, "
                    "VAL_KOOD, "
                    "ARVESTATUD_VAL) VALUES (:I * 10 + :M, :I * 10 + :M, 'KUUPALK', 'EUR', 1500 + :I); "
                    "M = M + 1; END "
                    "I = I + 1; END END")
                    .arg(n));
        }
    }
    ~Env() { close(); }

    // The order matters, because palk works on the data module that dm owns. Setting open to 0
    // makes the next use() open a company again, even one of the same size.
    void close()
    {
        palk.reset();
        dm.reset();
        open = 0;
    }

    // Does nothing when the right company is already open. The size is recorded only after
    // everything has succeeded, so after a throw open is still 0 and the next call starts afresh.
    void use(int persons)
    {
        if (open == persons) return;
        close();
        dm = site.openCompany(CompanyCode(persons));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        open = persons;
    }
};

Env *g_env = nullptr;

void BM_AveragePayOfAll(benchmark::State &state)
{
    const int persons = int(state.range(0));
    // Done ahead of the loop, so opening the company stays out of the measured time.
    g_env->use(persons);
    int failed = 0;
    for (auto _ : state) {
        // The results come back inside the wishes themselves, so every pass starts from a new list
        // without earlier results.
        QList<TKeskmiseSoov> wishes;
        for (int i = 1; i <= persons; ++i) {
            TKeskmiseSoov w;
            w.isik = i;
            w.kuupaev = kDate;
            wishes << w;
        }
        failed = int(ArvutaKeskmisedKoigile(*g_env->palk, g_env->palk->trTooPalkFirma, wishes).size());
        benchmark::DoNotOptimize(wishes.first().tulemus.puhkusePaevatasu);
    }
    benchenv::perItem(state, "persons", "per_person", persons);
    if (failed) state.SkipWithError("some person's computation failed");
}

// What the computation cannot do without: each person's card, cards' pay
// of the base, vacations and suspensions, read by the bare selects.
void BM_PlainReads(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    db::Transaction &t = g_env->palk->trTooPalkFirma;
    // The transaction belongs to palk and is shared with the engine's computation, so it is only
    // started if needed and not committed here.
    t.ensureStarted();
    db::SqlStatement card(&t), pay(&t), vacations(&t), suspensions(&t);
    card.setSQL(
        QStringLiteral("SELECT FIRST 1 TOOSUHE_ALATES, TOOSUHTE_LOPP FROM ISIKU_KAARDID WHERE I_K_ID = :I "
                       "ORDER BY VERSIOON DESC"));
    // The two date conditions pick periods that overlap the base months, which here means all six.
    // With one pay row per card, the grouping yields six rows for each person.
    pay.setSQL(QStringLiteral(
        "SELECT K.VAL_KOOD, K.TOOTASU_LIIGID_KOOD, P.P_PER_ALGUS, P.P_PER_LOPP, SUM(K.ARVESTATUD_VAL) FROM "
        "PALGA_AK_KOOND K JOIN PALGA_AK_HEAD H ON H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID JOIN "
        "PALGA_PERIOODID P ON "
        "P.P_PER_ID = H.P_PER_ID WHERE H.I_K_ID = :I AND H.STATE = 0 AND H.KINNITATUD IS NOT NULL AND "
        "P.P_PER_ALGUS <= '2026-02-28' AND P.P_PER_LOPP >= '2025-09-01' GROUP BY 1, 2, 3, 4"));
    vacations.setSQL(QStringLiteral("SELECT T_P_ALGUS, T_P_LOPP FROM TEGELIK_PUHKUS WHERE I_K_ID = :I"));
    suspensions.setSQL(QStringLiteral("SELECT TL_P_ALGUS, TL_P_LOPP FROM TL_PEATUMISED WHERE I_K_ID = :I"));
    double sum = 0;
    for (auto _ : state) {
        for (int i = 1; i <= persons; ++i)
            for (db::SqlStatement *s : { &card, &pay, &vacations, &suspensions }) {
                s->ParamByName(QStringLiteral("I")).setAsInteger(i);
                // Touches every fetched row and counts those whose first column is filled. Each
                // person adds nine: one card, six pay rows, one vacation and one suspension, so
                // 100 persons add 900 a pass.
                for (s->ExecQuery(); !s->Eof(); s->Next())
                    sum += s->IsNull(0) ? 0 : 1;
                s->Close();
            }
        benchmark::DoNotOptimize(sum);
    }
    benchenv::perItem(state, "persons", "per_person", persons);
}

} // namespace

// A full run goes 100, 1,000, 100, 1,000 across the two benchmarks, so use() switches company
// before each of them.
BENCHMARK(BM_AveragePayOfAll)
    ->Arg(kPersons[0])
    ->Arg(kPersons[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainReads)
    ->Arg(kPersons[0])
    ->Arg(kPersons[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_keskmine", g_env);
}
