// The pay orders of one month computed from the persons' confirmed pay
// cards by the demo's tax formulas, paid and confirmed with their journal
// entries, on company databases of 1,000 and 10,000 persons; against
// writing the very rows the run leaves (order heads, pay rows, taxes per
// tax kind and per TSD code, pay per TSD code, the entries' heads and rows)
// by plain prepared inserts after deleting them. The time per person stays flat as the company
// grows.
//
// Measured (RelWithDebInfo, a shared machine under load), a whole month:
//    1,000 persons: 8.4 s, 8.4 ms a person (plain inserts 0.68 ms);
//   10,000 persons: 79 s, 7.9 ms a person (plain inserts 1.1 ms).
// About 3 ms of a person is the confirmation's journal entry, 1.4 ms the
// calculation. Before the history queries found the person's orders by
// the person alone, the optimiser walked every order of the month for each
// one and a person of a 3,000-person month cost 9.6 ms of calculation
// instead of 1.4 ms.
// The confirmation makes a new entry module for every order, which prepared
// all of its statements again: 30 % of the posting's time, and the
// savepoints around each post that re-reads its row were prepared twice
// each. The statements are now kept prepared on the connection between
// modules (Database::keepStatement) and the savepoints prepared once; no
// statement's text changed. Before and after, run one after the other on the
// same loaded machine:
//    1,000 persons: 7.5 and 6.5 ms a person before, 5.8 and 4.3 ms after;
//   10,000 persons: 7.9 ms a person before, 6.2 ms after (plain inserts
//                   1.1 and 0.8 ms in the same runs).
// The second bench of each size says both times and their ratio.
//
// A profile of one run (each statement timed with its prepares, runs and
// fetches) named what was left at 4.3 ms a person against 0.70 ms: the
// work-capacity pension and the card's versions prepared again for every
// person (0.45 ms), the five row tables read again at each of the head's
// posts and re-reads (0.4 ms), a new entry module with its description for
// every confirmation (0.35 ms), the save procedure and a re-read of an
// order that was valid already, the head posted twice by the confirmation
// and the module's own changes of it read back, the pay and tax constants
// and the transaction kind read for every person, the deductions read once
// for each step, the results of a head just made deleted, a commit between
// the payment and its confirmation, and a batch's next order asking the
// server for an order of none. The end state is the same as before, row for
// row. Three runs one after another (load average 6.6 to 8.7), medians with
// the range:
//    1,000 persons: 1.88 ms a person (1.87-1.90) against 0.707 ms
//                   (0.707-0.711): 2.66x (2.64-2.67);
//   10,000 persons: 2.02 ms a person (2.01-2.02) against 0.726 ms
//                   (0.723-0.727): 2.77x (2.77-2.80).
// Of a person about 0.75 ms is the journal entry's posting (POST_KANNE
// 0.34 ms, its three row inserts 0.2 ms, the head and its number 0.1 ms, its
// commit 0.05 ms, building the rows from the description the rest); the
// order itself writes its head four times and reads it back three, writes
// its ten tax rows and commits twice.
// A profile of one run (1,000 persons, perf with its call stacks) then
// named the order's own part: the computed tax rows read again after they
// were written (4 selects), the head read again after its save procedure,
// the head's and each new row's key taken from a generator by a statement
// of its own, a new head or row read back inside a savepoint, and the
// payment written apart from its confirmation. Now a new head or row takes
// its key in its insert and gets back what its select would read, the tax
// rows are shown as their inserts gave them back, the saved head takes the
// state its procedure gave it, the update gives back the confirmer, and
// paying and confirming at once writes the head once; a refused
// confirmation still commits the payment. The end state is the same rows.
// Before and after, one after the other three times (load average
// 2.7-3.4), medians with the range:
//    1,000 persons: 1.79 ms a person (1.73-1.84), 2.73x (2.63-2.78) before;
//                   1.58 ms (1.58-1.63) against 0.646 ms, 2.45x (2.41-2.53);
//   10,000 persons: 1.87 ms a person (1.85-1.92), 2.77x (2.75-2.84) before;
//                   1.72 ms (1.69-1.74) against 0.684 ms, 2.47x (2.47-2.58).
// What is left of the order itself is mostly its ten tax rows, one insert
// each (0.3 ms), and the head's update with the computed sums; the entry's
// posting is still about 0.5 ms of a person.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoemployees.h"
#include "programs/tolvar-admin/demopayregisters.h"
#include "programs/tolvar-admin/demopaytaxes.h"
#include "tests/support/installation/installation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace
{

const int kPersons[] = { 1000, 10000 };
const QDate kPay(2025, 3, 28);

QString CompanyCode(int persons)
{
    return QStringLiteral("BPO%1").arg(persons / 1000);
}

void fill(const QString &path, const std::function<void(db::Transaction &)> &work)
{
    db::Database database;
    admin::setupConnection(database, path, admin::Login());
    database.Connect();
    {
        db::Transaction t(&database);
        db::TransactionScope scope(t);
        work(t);
        scope.commit();
    }
    database.Disconnect();
}

// The rows of one table as the run left them, to be written again.
struct TableRows {
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

// The tables in the order they are written, each with the rows of the run.
const char *const kEntries = "(SELECT K.HEAD_ID FROM KANDE_HEAD K WHERE K.PARITOLU = 52)";
const std::pair<const char *, const char *> kTables[] = {
    { "PALGAORDERI_HEAD", "1 = 1" },
    { "PALGAORDERI_READ", "1 = 1" },
    { "PALGAORDERI_MAKSUD", "1 = 1" },
    { "PALGAORDERI_MAKSUD_TSD", "1 = 1" },
    { "PALGAORDERI_TASUD_TSD", "1 = 1" },
    { "KANDE_HEAD", "T.PARITOLU = 52" },
    { "KANDE_READ", "T.HEAD_ID IN (SELECT K.HEAD_ID FROM KANDE_HEAD K WHERE K.PARITOLU = 52)" },
};

struct Env {
    companytest::Installation site;
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmTooPalkFirma> palk;
    int period = 0;
    std::map<int, QList<TableRows>> written; // by company size

    Env()
    {
        bool common = false;
        for (int n : kPersons) {
            const QString file = QStringLiteral("benpo%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KASUTA_PALK = 1"));
            // Everyone in the funded pension, applied for the tax-free
            // income, with a confirmed card of the month: gross 1,000 to
            // 2,999 euros, so that the tax-free income falls for some.
            site.companySql(file,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                    "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (:I, 1, 'Isik ' "
                    "|| :I); "
                    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, "
                    "MUUDAT_JOUST_ALATES, KOG_PENS_ALATES) VALUES (:I, 1, 0, 'Isik', :I, '2020-01-01', "
                    "'2020-01-01', '2020-01-01'); "
                    "INSERT INTO ISIKU_MV_TULU (I_K_ID, ALATES_KUUP) VALUES (:I, '2020-01-01'); "
                    "I = I + 1; END END")
                    .arg(n));
            site.companySql(file,
                QStringLiteral("INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (1, "
                               "'2025-03-01', '2025-03-31')"));
            site.companySql(file,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                    "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
                    "KINNITATUD) VALUES (:I, :I, 0, 1, :I, CURRENT_TIMESTAMP); "
                    "INSERT INTO PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, "
                    "VAL_KOOD, ARVESTATUD_VAL) VALUES (:I, :I, 'KUUPALK', 'EUR', 1000 + MOD(:I * 37, 2000)); "
                    "I = I + 1; END END")
                    .arg(n));
            for (const char *account : { "1020", "2300", "2310" })
                site.companySql(file,
                    QStringLiteral(
                        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', '%1', 0)")
                        .arg(QLatin1String(account)));
            site.closeAttachments();
            if (!common) {
                fill(site.commonPath(), [](db::Transaction &t) {
                    admin::fillDemoPayRegistersCommon(t);
                    admin::fillDemoEmployeeRates(t);
                    admin::fillDemoPayTaxes(t);
                });
                common = true;
            }
            fill(site.companyPath(file), [](db::Transaction &t) {
                admin::fillDemoPayRegisters(t);
                admin::fillDemoPayOrderPosting(t);
            });
            site.useEngineCache(file);
        }
    }
    ~Env() { close(); }

    void close()
    {
        palk.reset();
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
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        open = persons;
    }

    // The month's orders: one per person from the person's card, computed,
    // saved, paid in cash and confirmed with its entry. The number
    // confirmed.
    int run(int persons)
    {
        TdmPalgaOrder order(*palk);
        order.KogubVead = true;
        order.Partii = true;
        int confirmed = 0;
        for (int person = 1; person <= persons; ++person) {
            order.Open(true);
            order.New();
            db::DataSet &h = order.quPalgaOrdHead;
            h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
            h.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(1);
            h.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
            for (const char *f : { "DOK_KUUP", "MAKSTA_KUUP", "MAKSE_KUUP" })
                h.FieldByName(QLatin1String(f))->setAsDate(kPay);
            h.Post();
            db::DataSet &r = order.quPalgaOrdRead;
            r.Append();
            r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setAsString(QStringLiteral("KUUPALK"));
            r.FieldByName(QStringLiteral("PALGA_AK_NR"))->setAsInteger(person);
            r.FieldByName(QStringLiteral("PALGA_AK_VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
            r.FieldByName(QStringLiteral("SUM_PALGA_AK_VAL"))->setAsFloat(1000 + (person * 37) % 2000);
            r.Post();
            order.ArvutaMaksud();
            order.Save();
            if (order.SetMakseSeisund(
                    2, true, true, kPay, QStringLiteral("Kassa"), QStringLiteral("KV-%1").arg(person), 0)
                && order.GetState() == 15)
                ++confirmed;
        }
        return confirmed;
    }

    void readRows()
    {
        QList<TableRows> &tables = written[open];
        tables.clear();
        db::Transaction &t = palk->trTooPalkFirma;
        t.ensureStarted();
        db::SqlStatement s(&t);
        for (const auto &[table, where] : kTables) {
            TableRows rows { QLatin1String(table), {}, {} };
            s.setSQL(QStringLiteral("SELECT T.* FROM %1 T WHERE %2").arg(rows.table, QLatin1String(where)));
            s.ExecQuery();
            for (int i = 0; i < s.FieldCount(); ++i)
                rows.columns << s.FieldName(i);
            for (; !s.Eof(); s.Next()) {
                QVariantList row;
                for (int i = 0; i < s.FieldCount(); ++i)
                    row << s.Value(i);
                rows.rows << row;
            }
            s.Close();
            tables << rows;
        }
        t.CommitRetaining();
    }
};

Env *g_env = nullptr;

benchenv::ModuleTimes g_moduleTimes;

void BM_ComputeAndConfirm(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    int confirmed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        confirmed = g_env->run(persons);
    g_moduleTimes.ms[persons] = benchenv::msSince(start) / double(state.iterations());
    benchenv::perItem(state, "persons", "per_person", persons);
    if (confirmed != persons) state.SkipWithError("not every order was confirmed");
    g_env->readRows();
}

void BM_PlainInserts(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    if (g_env->written[persons].isEmpty()) g_env->readRows();
    const QList<TableRows> &tables = g_env->written[persons];
    db::Transaction &t = g_env->palk->trTooPalkFirma;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        t.ensureStarted();
        db::SqlStatement del(&t);
        for (const QString &sql :
            { QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID IN %1").arg(QLatin1String(kEntries)),
                QStringLiteral("DELETE FROM KANDE_HEAD WHERE PARITOLU = 52"),
                QStringLiteral("DELETE FROM PALGAORDERI_HEAD") }) {
            del.setSQL(sql);
            del.ExecQuery();
            del.Close();
        }
        for (const TableRows &rows : tables) {
            QStringList params;
            for (const QString &c : rows.columns)
                params << QLatin1Char(':') + c;
            db::SqlStatement insert(&t);
            insert.setSQL(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(rows.table, rows.columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
            for (const QVariantList &row : rows.rows) {
                for (int i = 0; i < rows.columns.size(); ++i)
                    insert.ParamByName(rows.columns[i]).setValue(row[i]);
                insert.ExecQuery();
                insert.Close();
            }
        }
        t.CommitRetaining();
    }
    g_moduleTimes.setRatio(state, persons, benchenv::msSince(start) / double(state.iterations()));
    benchenv::perItem(state, "persons", "per_person", persons);
    if (tables.isEmpty() || tables.first().rows.size() < persons)
        state.SkipWithError("the rows read back are not every order's");
}

} // namespace

BENCHMARK(BM_ComputeAndConfirm)
    ->Arg(kPersons[0])
    ->Arg(kPersons[1])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainInserts)
    ->Arg(kPersons[0])
    ->Arg(kPersons[1])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_payorders", g_env);
}
