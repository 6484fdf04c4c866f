// Posting speed of the journal entry engine: two-row entries made and posted
// through TdmKanne as a posting run without a window makes them, against the
// same heads and rows written with raw prepared inserts, in one company
// database made for the run.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "common/journal/kanne.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/installation.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int kDefaultEntries = 100000;

// TOLVAR_BENCH_KANNE_ENTRIES makes a shorter run, for profiling.
int Entries()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TOLVAR_BENCH_KANNE_ENTRIES", &ok);
    return ok && n > 0 ? n : kDefaultEntries;
}

struct Env {
    companytest::Installation site;
    std::unique_ptr<TdmTolvarMainData> dm;

    Env()
    {
        site.addCompany(QStringLiteral("BEN"), QStringLiteral("ben.fdb"));
        for (const char *sql : {
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Kulud', 0)",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2000', 'Võlad', 0)",
             })
            site.companySql(QStringLiteral("ben.fdb"), QString::fromUtf8(sql));
        dm = site.openCompany(QStringLiteral("BEN"));
    }
};

Env *g_env = nullptr;

void AppendRow(TdmKanne &k, const QString &konto, const char *side, double amount)
{
    k.quKandeRead.Append();
    k.quKandeRead.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(konto);
    k.quKandeRead.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
    k.quKandeRead.FieldByName(QLatin1String(side))->setAsFloat(amount);
    k.quKandeRead.Post();
}

void BM_EnginePost(benchmark::State &state)
{
    TdmKanne k(*g_env->dm);
    const QDate kuup(2024, 3, 1);
    const int entriesPerRun = Entries();
    qint64 entries = 0;
    // Where an entry's time goes: opening a new entry, writing its head and
    // rows through the datasets, posting it.
    qint64 newNs = 0, rowsNs = 0, postNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        for (int i = 0; i < entriesPerRun; ++i) {
            clock.start();
            if (k.NewKanne(0) <= 0) {
                state.SkipWithError("NewKanne failed");
                return;
            }
            newNs += clock.nsecsElapsed();
            clock.start();
            k.quKandeHead.Edit();
            k.quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"))->setAsDate(kuup);
            k.quKandeHead.FieldByName(QStringLiteral("KANDE_SELGITUS"))
                ->setAsString(QStringLiteral("Kulu %1").arg(i));
            k.quKandeHead.Post();
            const double amount = 1 + i % 1000;
            AppendRow(k, QStringLiteral("4000"), "D_SUM_VAL", amount);
            AppendRow(k, QStringLiteral("2000"), "K_SUM_VAL", amount);
            k.CalcKandeSummad();
            rowsNs += clock.nsecsElapsed();
            clock.start();
            // Each entry is its own unit of work, committed once by posting;
            // closing without a second commit lets the next NewKanne run in
            // the same transaction, so it commits nothing of its own either.
            if (k.PostKanne(true) != 0) {
                state.SkipWithError("PostKanne refused");
                return;
            }
            k.CloseKanne(false);
            postNs += clock.nsecsElapsed();
            ++entries;
        }
        k.CloseKanne(true);
    }
    state.SetItemsProcessed(entries);
    if (entries > 0) {
        state.counters["new_us"] = double(newNs) / 1000.0 / double(entries);
        state.counters["rows_us"] = double(rowsNs) / 1000.0 / double(entries);
        state.counters["post_us"] = double(postNs) / 1000.0 / double(entries);
    }
}

// The same heads and rows, posted as the procedure leaves them, each entry
// committed as the engine commits it.
void BM_RawInsert(benchmark::State &state)
{
    db::Transaction t(&g_env->dm->dbFirma);
    t.Params = db::ReadCommittedWait();
    db::SqlStatement head(&t), row(&t), ids(&t), number(&t);
    head.setSQL(
        QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, "
                       "KANDE_SELGITUS, PVAL_KOOD) VALUES (:HEAD_ID, :KANDE_NR, 1, 0, :KUUP, :SELGITUS, "
                       "'EUR')"));
    row.setSQL(
        QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM_VAL, "
                       "K_SUM_VAL, D_SUM, K_SUM, STATE, KANDE_NR, VERSIOON, KANDE_KUUP) VALUES (:REA_ID, "
                       ":HEAD_ID, :KONTO_NR, 'EUR', 'EUR', :D, :K, :D, :K, 0, :KANDE_NR, 1, :KUUP)"));
    ids.setSQL(
        QStringLiteral("SELECT NEXT VALUE FOR KAN_HEAD_ID_GEN, GEN_ID(REA_ID_GEN, 2) FROM RDB$DATABASE"));
    // The numbers go on from the highest one, counted here: only the
    // posting writes the counter of entry numbers.
    number.setSQL(QStringLiteral("SELECT COALESCE(MAX(KANDE_NR), 0) FROM KANDE_HEAD"));
    const QDate kuup(2024, 3, 1);
    const int entriesPerRun = Entries();
    qint64 entries = 0;
    for (auto _ : state) {
        t.StartTransaction();
        number.ExecQuery();
        int lastNr = number.AsInteger(0);
        number.Close();
        for (int i = 0; i < entriesPerRun; ++i) {
            ids.ExecQuery();
            const int headId = ids.AsInteger(0), reaId = ids.AsInteger(1);
            ids.Close();
            const int kandeNr = ++lastNr;
            head.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
            head.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
            head.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
            head.ParamByName(QStringLiteral("SELGITUS")).setValue(QStringLiteral("Kulu %1").arg(i));
            head.ExecQuery();
            const double amount = 1 + i % 1000;
            for (int r = 0; r < 2; ++r) {
                row.ParamByName(QStringLiteral("REA_ID")).setValue(reaId - 1 + r);
                row.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
                row.ParamByName(QStringLiteral("KONTO_NR"))
                    .setValue(r == 0 ? QStringLiteral("4000") : QStringLiteral("2000"));
                row.ParamByName(QStringLiteral("D")).setValue(r == 0 ? QVariant(amount) : QVariant());
                row.ParamByName(QStringLiteral("K")).setValue(r == 1 ? QVariant(amount) : QVariant());
                row.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
                row.ParamByName(QStringLiteral("KUUP")).setValue(kuup);
                row.ExecQuery();
            }
            t.CommitRetaining();
            ++entries;
        }
        t.Commit();
    }
    state.SetItemsProcessed(entries);
}

} // namespace

BENCHMARK(BM_EnginePost)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_kanne", g_env);
}
