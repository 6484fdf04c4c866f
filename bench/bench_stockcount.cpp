// Speed of a new stock count's rows: KOPEERI_INV_READ making the rows of
// every article of a warehouse, each row's book quantity and cost worked out
// from the stock history as the database works it out for one row, against
// one insert of the same rows whose figures come from a single aggregate
// over the same document rows, in one company database made for the run.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace
{

// The count of articles; a shorter run passes another through
// TOLVAR_BENCH_STOCKCOUNT_ARTICLES. Each has ten movements in the year.
int Articles()
{
    // ok stays false when the variable is unset or not a whole number, and such a value, zero or a
    // negative one falls back to 5000.
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TOLVAR_BENCH_STOCKCOUNT_ARTICLES", &ok);
    return ok && n > 0 ? n : 5000;
}
// Also the factor of the row ids, (I - 1) * 10 + K, so article 2 has ids 11 to 20. Movement K is
// dated K * 30 days after 1 January 2025, the tenth on 28 October; with more than twelve, the
// later ones would pass the count's date of 31 December and drop out of the aggregate.
constexpr int kMoves = 10;

// One company serves both benchmarks: they only add counts to it and leave the document rows
// alone, so both work from the same history.
struct Env {
    companytest::Installation site;
    std::unique_ptr<TdmTolvarMainData> dm;

    Env()
    {
        const QString file = QStringLiteral("benstockcount.fdb");
        site.addCompany(
            QStringLiteral("BENI"), file, {}, QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"));
        // Warehouse 1 is written out in the document rows, the counts and both measured
        // statements; another id has to change in all of them.
        site.companySql(
            file, QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')"));
        site.companySql(file,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) VALUES ('A' || :I, "
                "'Kaup ' || :I, 'tk', 1, 1); I = I + 1; END END")
                .arg(Articles()));
        // All movements hang on two heads: this one takes the receipts into warehouse 1 through
        // SIHT_LADU, the next one the issues out of it through LAHTE_LADU.
        site.companySql(file,
            QStringLiteral(
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, DOK_KUUP, MUUDAB_LADU, SIHT_LADU) VALUES (1, 1, 'OSA', 'OST', 1, 0, "
                "'2025-01-01', 1, 1)"));
        site.companySql(file,
            QStringLiteral(
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, DOK_KUUP, MUUDAB_LADU, LAHTE_LADU) VALUES (2, 2, 'MYA', 'MYYK', 1, 0, "
                "'2025-01-01', 1, 1)"));
        // Odd movements are priced receipts, even ones smaller issues.
        site.companySql(file,
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; BEGIN "
                "WHILE (I <= %1) DO BEGIN K = 1; WHILE (K <= %2) DO BEGIN "
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, "
                "SOETUS_SISSE, DOK_KUUP, STATE, MUUDAB_LADU, SIHT_LADU, LAHTE_LADU) VALUES "
                "((:I - 1) * %2 + :K, IIF(MOD(:K, 2) = 1, 1, 2), :K, 'A' || :I, "
                "IIF(MOD(:K, 2) = 1, 5 + MOD(:I, 7), 2), IIF(MOD(:K, 2) = 1, 1 + MOD(:I * :K, 13), "
                "NULL), DATEADD(:K * 30 DAY TO DATE '2025-01-01'), 0, 1, IIF(MOD(:K, 2) = 1, 1, "
                "NULL), IIF(MOD(:K, 2) = 1, NULL, 1)); K = K + 1; END I = I + 1; END END")
                .arg(Articles())
                .arg(kMoves));
        dm = site.openCompany(QStringLiteral("BENI"));
        // openCompany hands back an object even for a company that stayed closed, so the flag is
        // tested here, before a benchmark can time failing statements.
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
    }
    // The data module goes before the installation whose database it has open. The members' order
    // gives the same, so dm must stay declared after site.
    ~Env() { dm.reset(); }
};

Env *g_env = nullptr;
// Runs on through both benchmarks, so that each count has an id of its own and RowsOf never adds
// up the rows of two.
int g_nextAct = 0;
// Stays -1 until BM_CopyRows has finished; the aggregate run alone then has nothing to compare
// with and skips the check.
int g_copiedRows = -1;

// Works inside the caller's transaction and commits nothing. An act of 0 means that the statement
// has no ACT parameter.
void Run(db::Transaction &t, const QString &sql, int act = 0)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    if (act > 0) s.ParamByName(QStringLiteral("ACT")).setValue(act);
    s.ExecQuery();
    s.Close();
}

int NewAct(db::Transaction &t)
{
    // Raised before use, so the first id is 1 and never the 0 that Run takes for no parameter.
    const int act = ++g_nextAct;
    // Each count is cancelled once measured, so that no open count stands
    // in the way of the next one's costs.
    Run(t,
        QStringLiteral(
            "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
            "VALUES (:ACT, '2025-12-31', 1, 'Aasta lõpp', 0, 2)"),
        act);
    return act;
}

// Counts only rows with a quantity other than zero, so that a row for an article without stock
// makes no difference between the two ways.
int RowsOf(db::Transaction &t, int act)
{
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("SELECT COUNT(*) FROM INV_READ WHERE INV_PAIS_ID = :ACT AND ARV_KOGUS <> 0"));
    s.ParamByName(QStringLiteral("ACT")).setValue(act);
    s.ExecQuery();
    const int rows = s.AsInteger(0);
    s.Close();
    return rows;
}

void BM_CopyRows(benchmark::State &state)
{
    db::Transaction t(&g_env->dm->dbFirma);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.StartTransaction();
        const int act = NewAct(t);
        // Every article is listed under the new act in the same transaction that then calls the
        // procedure; this filling stays outside the measured time.
        Run(t,
            QStringLiteral(
                "INSERT INTO TEMP_INV_READ (ART_ID, INV_PAIS_ID) SELECT ART_ID, :ACT FROM ARTIKKEL"),
            act);
        state.ResumeTiming();
        Run(t, QStringLiteral("EXECUTE PROCEDURE KOPEERI_INV_READ(:ACT, 1, '2025-12-31', 0)"), act);
        // The commit is timed here and in the aggregate alike, so both carry the cost of making
        // their rows permanent.
        t.Commit();
        state.PauseTiming();
        t.StartTransaction();
        rows = RowsOf(t, act);
        // Sets the count from 0 to 2, the cancelling that NewAct relies on, before the next pass
        // opens another.
        Run(t, QStringLiteral("UPDATE INV_PAIS SET KINNITATUD = 2 WHERE INV_PAIS_ID = :ACT"), act);
        t.Commit();
        state.ResumeTiming();
    }
    g_copiedRows = rows;
    state.counters["rows"] = rows;
}

void BM_AggregateInsert(benchmark::State &state)
{
    db::Transaction t(&g_env->dm->dbFirma);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.StartTransaction();
        const int act = NewAct(t);
        state.ResumeTiming();
        // Article A1 gets five receipts of 6 at costs 2, 4, 6, 8 and 10 and five issues of 2:
        // KOGUS is 30 - 10 = 20, SISSE 30 and SUMMA 180, so the cost is 180 / 30 * 20 = 120. The
        // IIF keeps an article without priced receipts from dividing by zero.
        Run(t,
            QStringLiteral(
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS) "
                "SELECT NEXT VALUE FOR GEN_INV_READ_ID, :ACT, S.ART_ID, S.KOGUS, "
                "IIF(S.SISSE > 0, ROUND(S.SUMMA / S.SISSE * S.KOGUS, 4), 0) FROM ("
                "SELECT R.ART_ID, SUM(IIF(R.SIHT_LADU = 1, R.KOGUS, -R.KOGUS)) AS KOGUS, "
                "SUM(IIF(R.SIHT_LADU = 1 AND R.SOETUS_SISSE IS NOT NULL, R.KOGUS, 0)) AS SISSE, "
                "SUM(IIF(R.SIHT_LADU = 1 AND R.SOETUS_SISSE IS NOT NULL, R.KOGUS * R.SOETUS_SISSE, 0)) AS "
                "SUMMA "
                "FROM L_DOK_READ R WHERE (R.SIHT_LADU = 1 OR R.LAHTE_LADU = 1) AND R.DOK_KUUP <= "
                "'2025-12-31' "
                "AND R.STATE IN (0, 5) AND R.MUUDAB_LADU = 1 GROUP BY R.ART_ID) S"),
            act);
        t.Commit();
        state.PauseTiming();
        t.StartTransaction();
        rows = RowsOf(t, act);
        Run(t, QStringLiteral("UPDATE INV_PAIS SET KINNITATUD = 2 WHERE INV_PAIS_ID = :ACT"), act);
        t.Commit();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    // Compares with the last pass of BM_CopyRows, which has to be registered first for its figure
    // to be there.
    if (g_copiedRows >= 0 && g_copiedRows != rows) {
        // Static, so that the characters passed on as a bare pointer outlive this block.
        static std::string why;
        why = "the copy made " + std::to_string(g_copiedRows) + " rows with stock, the aggregate "
            + std::to_string(rows);
        state.SkipWithError(why.c_str());
    }
}

} // namespace

// Each pass leaves its rows in INV_READ, so a fixed number of passes lets the tables grow equally
// for both. Real time also counts the waiting for the database, which processor time would miss.
BENCHMARK(BM_CopyRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AggregateInsert)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // g_env is still null here and the benchmarks use it without a check, so it has to be set
    // before the first of them runs.
    return benchenv::runIn(argc, argv, "bench_stockcount", g_env);
}
