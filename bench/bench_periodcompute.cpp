// The pay cards of a month computed for a company of 1,000 and of 10,000
// employees on the demo's pay packages (half paid by the month with the
// bonus, half by the hour with picked orders), against writing the very
// heads and rows the computation leaves by plain prepared inserts. Each
// measures a month nothing was computed for yet, as a bookkeeper's first
// run of the month is: October is computed once beforehand to read the rows
// the plain inserts write (into December); November is the one measured.
// Emptying one month again and recomputing it measured the engine's
// clean-up of the deleted cards instead, which grows with the square of the
// staff in the period's index.
//
// Measured (RelWithDebInfo, a shared machine with a load average of 6 to
// 13 from other builds and tests), one month, three runs:
//    1,000 employees: 1.27-1.91 ms a card (plain inserts 0.26-0.32 ms);
//   10,000 employees: 1.49-2.03 ms a card (plain inserts 0.22-0.38 ms);
// 4 to 6.7 times the plain inserts, and the card at 10,000 costs what it
// costs at 1,000 within the machine's noise (the dearest 10,000 ran in a
// load spike that slowed its plain inserts as much).
// It grew with the staff (2.2 ms at 1,000, 3.7 ms at 10,000) while the
// card's rows were read in the order of the rows' key, the person's card
// of the period was looked up in the order of the heads' key and through
// the period's index, a person's package formulas through every person of
// the package and the work units through every row of the unit: each
// walked a key that holds every card or row of the company. What is left
// over the plain inserts is the formulas, the constants and the card
// module reading each card it makes.
// The second bench of each size says both times and their ratio.
//
// A profile of one run named what was left at 0.65 ms a card against
// 0.12 ms: statements of the person's card prepared again for every card,
// the empty rows and totals of a new card read before its head was posted
// and its rows, totals and pay orders read again for a head that can have
// none, the head read for a card of none, each person's own pay day, the
// period's dates and its lock asked again for every card, the pay constants
// read for every card, an empty card told by reading its rows again, and the
// head written twice by its save procedure. The end state is the same as
// before, row for row. Three runs one after another (load average 6.6 to
// 8.7), medians with the range:
//    1,000 employees: 0.487 ms a card (0.485-0.488) against 0.123 ms
//                     (0.122-0.130): 3.95x (3.75-3.97);
//   10,000 employees: 0.495 ms a card (0.494-0.496) against 0.127 ms
//                     (0.125-0.130): 3.88x (3.82-3.94).
// What is left is the card module's own round trips: the save procedure
// with the totals (74 us), the rows' inserts with their numbers (55 us), the
// commit (37 us), the head inserted with its two numbers and read back
// (65 us), the pay package's formulas (31 us), the person's working time and
// card (20 us), the check for another card of the period (10 us), and the
// datasets around them.
//
// A timer round each statement then named, per card at 1,000 employees: the
// head's two numbers asked in statements of their own (10 us) and the head
// read back after its insert inside a savepoint (23 us), each row's number
// asked apart (5 us), a savepoint round the calculation (11 us), the save
// procedure looking for each total, writing it and clearing the empty ones
// where a new card has none (the totals' procedure alone was 68 us of the
// plain side's 180), the calculated fields of the head, rows and totals
// looking up their fields at every change of the row (about a tenth of the
// card), and the working-time check reading each person's totals in a
// statement of their own (8 us). The head and rows now take their numbers
// in their inserts and the head's insert returns what the refresh read, a
// new card's totals are inserted once from the rows' sums, a batch's new
// card calculates without a savepoint, the fields are looked up once and
// the check reads the period's totals at once. The end state is the same
// row for row (the totals' procedure run again changes none of them).
// Nine runs in three groups within a quarter of an hour (load average 11 to
// 19; the first group before the working-time check's step), medians with
// the ranges:
//    1,000 employees: 0.49 ms a card (0.43-0.69) against 0.14 ms
//                     (0.13-0.16): 3.3x (2.9-5.5);
//   10,000 employees: 0.49 ms a card (0.44-0.61) against 0.15 ms
//                     (0.13-0.27): 3.2x (1.8-4.6).
// The machine's noise is as large as what is left: the same build gave
// 3.1-3.2x / 2.6-3.1x in one group and 3.8-4.1x / 3.2-3.3x in the next.
// What is left: the rows' and head's inserts (about 80 us), the commit
// (45-55 us), the save procedure (about 40 us), the pay package's formulas
// and their evaluation, the person's card, working time and work units, and
// the check for another card of the period (13 us).
//
// A profile of one run (perf with its call stacks, 1,000 employees) then
// named, of each card, the person's packages joined with their formulas
// (a tenth of the card), the working-time totals read when the head was
// posted (a twentieth), the person's card at the card's start read for the
// working-time rate of half the cards (a twentieth), the done work units
// read for each formula that picks them, and the look for another main
// card of the period. A run now reads the period's packages, formulas,
// work units per filter and working-time totals once when it starts, and
// every card of it is calculated from them (a formula edited or a package
// given while it runs reaches none of them); the pay constants read
// every person's card at a day at once after sixteen of them were asked
// one by one; and a run's new card leaves the look for a second main card
// to the save procedure, which refuses one that another user saved after
// the run started. The end state is the same row for row (the tests
// compute a run's cards alone again and compare them, and November's rows
// and totals written by the code before and after are byte for byte the
// same at both sizes). The code before and after one after the other, two
// pairs at a load average of 4 to 6:
//    1,000 employees: 0.292-0.295 ms a card against 0.124 ms, 2.36-2.38x
//                     (before: 0.394-0.398 against 0.124-0.126, 3.13-3.20x);
//   10,000 employees: 0.300-0.303 ms a card against 0.127-0.128 ms, 2.37x
//                     (before: 0.398-0.403 against 0.126-0.128, 3.15x).
// Ten runs of the code after at a load average of 4 to 12 (nine before):
// medians 2.40x / 2.39x (ranges 1.65-5.94 / 1.98-3.55; before 3.19x /
// 3.17x).
// What is left is the card's own writes: the rows' inserts with the fields
// a row fills (a quarter of the card), the save procedure with the totals
// (a quarter), the head's insert (a sixth), the commit (an eighth), and the
// formulas' evaluation (a tenth).

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "payroll/paycalc/perioodiarvutus.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoemployees.h"
#include "programs/tolvar-admin/demopayregisters.h"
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

QString CompanyCode(int persons)
{
    return QStringLiteral("BPC%1").arg(persons / 1000);
}

QString FileOf(int persons)
{
    return QStringLiteral("benpc%1.fdb").arg(persons);
}

// A demo filler run as the owner on a database of the installation.
void AsOwner(const QString &path, const std::function<void(db::Transaction &)> &fill)
{
    db::Database database;
    admin::setupConnection(database, path, admin::Login {});
    database.Connect();
    {
        db::Transaction t(&database);
        db::TransactionScope scope(t);
        fill(t);
        scope.commit();
    }
    database.Disconnect();
}

// The rows a run leaves, read back once so that the plain writes write
// exactly them.
struct Card {
    int person;
    QDate payDate;
    QVector<QVariantList> rows; // pay kind, amount, explanation, formula, quantity
};

struct Env {
    companytest::Installation site;
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmTooGraafikud> tg;
    std::unique_ptr<TPerioodiArvutus> arvutus;
    QVector<Card> cards;

    Env()
    {
        site.closeAttachments();
        AsOwner(site.commonPath(), [](db::Transaction &t) {
            admin::fillDemoPayRegistersCommon(t);
            admin::fillDemoEmployeeRates(t);
        });
        for (int n : kPersons) {
            const QString file = FileOf(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KASUTA_PALK = 1"));
            site.closeAttachments();
            AsOwner(site.companyPath(file), [](db::Transaction &t) { admin::fillDemoPayRegisters(t); });
            for (const QString &sql : {
                     QStringLiteral("SELECT UUS_P_PER_ID FROM UUS_PALGA_PER('2026-10-01', '2026-10-31', 0)"),
                     QStringLiteral("SELECT UUS_P_PER_ID FROM UUS_PALGA_PER('2026-11-01', '2026-11-30', 0)"),
                     QStringLiteral("SELECT UUS_P_PER_ID FROM UUS_PALGA_PER('2026-12-01', '2026-12-31', 0)"),
                     QStringLiteral(
                         "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE) "
                         "VALUES (GEN_ID(PARAM_ID_GEN, 1), 'PALGA_MAKSEAEG_PAEVI', 10) "
                         "MATCHING (PARAM_NAME)"),
                     QStringLiteral(
                         "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P INTEGER; BEGIN "
                         "WHILE (I <= %1) DO BEGIN "
                         "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                         "TOOSUHE_ALATES, "
                         "MUUDAT_JOUST_ALATES, ON_RESIDENT, RIIGI_KOOD, KOG_PENS_ALATES) VALUES (:I, 1, 0, "
                         "'Isik', :I, '2020-01-01', '2020-01-01', 1, 'EE', '2012-01-01'); "
                         "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (:I, 1, "
                         "'Isik ' "
                         "|| :I); "
                         "INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, "
                         "KEHTIB_ALATES) VALUES (:I, :I, MOD(:I, 2) + 1, '2020-01-01'); "
                         "FOR SELECT P_PER_ID FROM PALGA_PERIOODID INTO :P DO BEGIN "
                         "INSERT INTO TOOAEG_KOKKU (TOOAEG_KOKKU_ID, I_K_ID, P_PER_ID, TG_NORM_TUNDE, "
                         "TG_KOKKU_TUNDE, TA_KOKKU_TUNDE, TA_KASITSI_OK) VALUES (NEXT VALUE FOR "
                         "GEN_TOOAEG_KOKKU_ID, :I, :P, 168, 168, 160 + MOD(:I, 9), 1); "
                         "IF (MOD(:I, 2) = 1) THEN INSERT INTO TEHTUD_TOOYHIKUID (TOO_YHIK_KOOD, I_K_ID, "
                         "TTY_KOGUS, P_PER_ID) VALUES ('KOMPLEKT', :I, 20 + MOD(:I, 31), :P); END "
                         "I = I + 1; END END")
                         .arg(n),
                 })
                site.companySql(file, sql);
        }
        for (int n : kPersons)
            site.useEngineCache(FileOf(n));
    }
    ~Env() { close(); }

    void close()
    {
        arvutus.reset();
        tg.reset();
        palk.reset();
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
        tg = std::make_unique<TdmTooGraafikud>(*palk);
        arvutus = std::make_unique<TPerioodiArvutus>(*palk, *tg);
        open = persons;
        compute(10);
        readCards(10);
    }

    // The month's period of the year 2026.
    TPalgaPerArvutParams month(int m)
    {
        TPalgaPerArvutParams p;
        p.periodStart = QDate(2026, m, 1);
        p.periodEnd = p.periodStart.addMonths(1).addDays(-1);
        db::SqlStatement s(&palk->trTooPalkFirma);
        s.setSQL(QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = :A"));
        s.ParamByName(QStringLiteral("A")).setAsDate(p.periodStart);
        s.ExecQuery();
        p.periodId = s.AsInteger(0);
        s.Close();
        return p;
    }

    int compute(int m)
    {
        arvutus->ArvutaPerioodiKaardid(month(m));
        if (!arvutus->Tulemus().Vead.isEmpty())
            throw std::runtime_error(arvutus->Tulemus().Vead.first().toStdString());
        return int(arvutus->Tulemus().Kaardid.size());
    }

    void readCards(int m)
    {
        cards.clear();
        db::Transaction &t = palk->trTooPalkFirma;
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "SELECT H.PALGA_AK_HEAD_ID, H.I_K_ID, H.MAKSTA_KUUP, R.TOOTASU_LIIGID_KOOD, R.SUM_VAL, "
            "R.SELGITUS, "
            "R.PALGA_VALEMID_ID, R.TTY_KOGUS FROM PALGA_AK_HEAD H LEFT JOIN PALGA_AK_READ R ON "
            "R.PALGA_AK_HEAD_ID = H.PALGA_AK_HEAD_ID WHERE H.P_PER_ID = :P AND H.STATE = 0 ORDER BY 1"));
        s.ParamByName(QStringLiteral("P")).setAsInteger(month(m).periodId);
        int last = 0;
        for (s.ExecQuery(); !s.Eof(); s.Next()) {
            if (s.AsInteger(0) != last) {
                cards.append({ s.AsInteger(1), s.AsDate(2), {} });
                last = s.AsInteger(0);
            }
            if (!s.IsNull(3))
                cards.last().rows.append({ s.AsString(3), s.AsFloat(4), s.AsString(5), s.AsInteger(6),
                    s.IsNull(7) ? QVariant() : QVariant(s.AsFloat(7)) });
        }
        s.Close();
        t.CommitRetaining();
    }
};

Env *g_env = nullptr;

benchenv::ModuleTimes g_moduleTimes;

void BM_PeriodComputation(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    int made = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        made = g_env->compute(11);
    g_moduleTimes.ms[persons] = benchenv::msSince(start) / double(state.iterations());
    benchenv::perItem(state, "cards", "per_card", persons);
    if (made != persons) state.SkipWithError("not every person got a card");
}

void BM_PlainInserts(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    const QVector<Card> &cards = g_env->cards;
    db::Transaction &t = g_env->palk->trTooPalkFirma;
    const int period = g_env->month(12).periodId;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        db::SqlStatement head(&t), row(&t), totals(&t);
        head.setSQL(QStringLiteral(
            "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, MAKSTA_KUUP) "
            "VALUES (NEXT VALUE FOR PALGA_AK_HEAD_ID_GEN, NEXT VALUE FOR PALGA_AK_NR_GEN, 0, :P, :I, :M) "
            "RETURNING PALGA_AK_HEAD_ID"));
        row.setSQL(QStringLiteral(
            "INSERT INTO PALGA_AK_READ (PALGA_AK_READ_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, SUM_VAL, "
            "VAL_KOOD, SELGITUS, MASINA_TEHTUD, PALGA_VALEMID_ID, TTY_KOGUS) VALUES (NEXT VALUE FOR "
            "PALGA_AK_READ_ID_GEN, :H, :K, :S, 'EUR', :E, 1, :V, :Q)"));
        totals.setSQL(QStringLiteral("EXECUTE PROCEDURE ARVUTA_PALGA_AK_KOKKU(:H)"));
        for (const Card &c : cards) {
            head.ParamByName(QStringLiteral("P")).setAsInteger(period);
            head.ParamByName(QStringLiteral("I")).setAsInteger(c.person);
            head.ParamByName(QStringLiteral("M")).setAsDate(c.payDate);
            head.ExecQuery();
            const int id = head.AsInteger(0);
            head.Close();
            for (const QVariantList &r : c.rows) {
                row.ParamByName(QStringLiteral("H")).setAsInteger(id);
                row.ParamByName(QStringLiteral("K")).setValue(r[0]);
                row.ParamByName(QStringLiteral("S")).setValue(r[1]);
                row.ParamByName(QStringLiteral("E")).setValue(r[2]);
                row.ParamByName(QStringLiteral("V")).setValue(r[3]);
                row.ParamByName(QStringLiteral("Q")).setValue(r[4]);
                row.ExecQuery();
                row.Close();
            }
            totals.ParamByName(QStringLiteral("H")).setAsInteger(id);
            totals.ExecQuery();
            totals.Close();
            // A card is its own unit of work in the computation too.
            t.CommitRetaining();
        }
    }
    g_moduleTimes.setRatio(state, persons, benchenv::msSince(start) / double(state.iterations()));
    benchenv::perItem(state, "cards", "per_card", persons);
    if (cards.size() != persons) state.SkipWithError("the cards read back are not every person's");
}

} // namespace

BENCHMARK(BM_PeriodComputation)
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
    return benchenv::runIn(argc, argv, "bench_periodcompute", g_env);
}
