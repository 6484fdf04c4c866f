// The accrued pay report's person lines of one month, each card on a line
// of its own with the pay kinds, the hours and a work-unit group as
// columns (the heaviest statement of the report: every line sums its hours
// and work units apart), on company databases of 1,000 and 10,000 persons
// with two pay kinds, working-time totals and done work units each;
// against the bare sum of the same cards per person. The time per person
// stays flat as the company grows.
//
// Measured (RelWithDebInfo, a shared machine under load), the month's lines:
//    1,000 persons: 72 ms, 72 us a person (bare sums 8-14 us);
//   10,000 persons: 0.54 s, 54 us a person (bare sums 9-14 us).
// While the work units of a line were found through the period's and the
// unit's indexes, each of which holds the whole month, a person of the
// 10,000 cost 143 us against 58 us of the 1,000.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "payroll/tasudearuanded/arvestatudtasud.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace
{

const int kPersons[] = { 1000, 10000 };

QString CompanyCode(int persons)
{
    return QStringLiteral("BAT%1").arg(persons / 1000);
}

struct Env {
    companytest::Installation site;
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<db::Transaction> tr;

    Env()
    {
        for (int n : kPersons) {
            const QString file = QStringLiteral("benat%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KASUTA_PALK = 1"));
            site.companySql(file,
                QStringLiteral("INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (1, "
                               "'2025-03-01', '2025-03-31')"));
            site.companySql(file,
                QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND, "
                               "TOO_YHIK_ARU_GR_ID) VALUES ('PAKK', 'Pakkimine', 'tk', 'Ladu')"));
            site.companySql(file,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                    "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (:I, 1, 'Isik ' "
                    "|| :I); "
                    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, "
                    "MUUDAT_JOUST_ALATES) VALUES (:I, 1, 0, 'Isik', :I, '2020-01-01', '2020-01-01'); "
                    "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID) "
                    "VALUES (:I, :I, 0, 1, :I); "
                    "INSERT INTO PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, "
                    "VAL_KOOD, ARVESTATUD_VAL) VALUES (2 * :I, :I, 'KUUPALK', 'EUR', 1000 + MOD(:I * 37, "
                    "2000)); "
                    "INSERT INTO PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, "
                    "VAL_KOOD, ARVESTATUD_VAL) VALUES (2 * :I + 1, :I, 'PREEMIA', 'EUR', MOD(:I, 300)); "
                    "INSERT INTO TOOAEG_KOKKU (I_K_ID, P_PER_ID, TG_NORM_TUNDE, TA_KOKKU_TUNDE) VALUES (:I, "
                    "1, "
                    "168, 160 + MOD(:I, 16)); "
                    "INSERT INTO TEHTUD_TOOYHIKUID (TTY_ID, TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, P_PER_ID) "
                    "VALUES "
                    "(:I, 'PAKK', :I, MOD(:I, 50), 1); "
                    "I = I + 1; END END")
                    .arg(n));
            site.companySql(file, QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = CURRENT_TIMESTAMP"));
            site.closeAttachments();
            site.useEngineCache(file);
        }
    }
    ~Env() { close(); }

    void close()
    {
        if (tr && tr->InTransaction()) tr->Commit();
        tr.reset();
        dmTolvarMainData = nullptr;
        dm.reset();
        open = 0;
    }

    void use(int persons)
    {
        if (open == persons) return;
        close();
        dm = site.openCompany(CompanyCode(persons));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        dmTolvarMainData = dm.get();
        tr = std::make_unique<db::Transaction>(&dm->dbFirma);
        open = persons;
    }

    // Every row of the statement fetched; how many came.
    int fetch(const QString &sql, const QList<TFilterParam> &params)
    {
        db::Query q(&dm->dbFirma, tr.get());
        q.setSQL(sql);
        for (const TFilterParam &p : params)
            q.ParamByName(p.name).setValue(p.value);
        if (q.params().FindParam(QStringLiteral("P_PER_ID")))
            q.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(1);
        if (q.params().FindParam(QStringLiteral("VAL_KOOD")))
            q.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(QStringLiteral("EUR"));
        q.Open();
        q.FetchAll();
        const int rows = q.RecordCount();
        q.Close();
        return rows;
    }
};

Env *g_env = nullptr;

void BM_CardLines(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    TPalgaPerArvutParams params;
    params.periodId = 1;
    params.payKindCrossTab = 1;
    params.cardsSeparately = true;
    const TArvTasuliigid kinds = { { QStringLiteral("KUUPALK"), { QStringLiteral("Kuupalk"), QString() } },
        { QStringLiteral("PREEMIA"), { QStringLiteral("Preemia"), QString() } } };
    int rows = 0;
    for (auto _ : state) {
        const TArvestatudTasudSql sql = BuildArvestatudTasudSql(params, *g_env->tr, kinds);
        rows = g_env->fetch(sql.isikud, sql.isikuteParams);
    }
    benchenv::perItem(state, "persons", "per_person", persons);
    if (rows != persons) state.SkipWithError("not every card is a line");
}

void BM_BareSums(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    int rows = 0;
    for (auto _ : state)
        rows = g_env->fetch(
            QStringLiteral("SELECT H.I_K_ID, SUM(K.ARVESTATUD_VAL) FROM PALGA_AK_HEAD H JOIN "
                           "PALGA_AK_KOOND K ON K.PALGA_AK_HEAD_ID = H.PALGA_AK_HEAD_ID WHERE "
                           "H.P_PER_ID = :P_PER_ID AND K.VAL_KOOD = :VAL_KOOD GROUP BY H.I_K_ID"),
            {});
    benchenv::perItem(state, "persons", "per_person", persons);
    if (rows != persons) state.SkipWithError("not every person is a line");
}

} // namespace

BENCHMARK(BM_CardLines)->Arg(kPersons[0])->Arg(kPersons[1])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSums)->Arg(kPersons[0])->Arg(kPersons[1])->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_accruedpay", g_env);
}
