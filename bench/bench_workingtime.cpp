// The month's shifts of a five-day week with a lunch pause, expanded for 100
// and for 1,000 persons and split into day, evening and night hours, against
// filling the same number of shift rows by hand: the time per shift should
// stay the same at both sizes and near the plain fill.
//
// Then the same month on a company database of 100 and of 1,000 employees:
// the period's schedules generated from the descriptions, copied into
// working times and totalled per person, against writing the very rows those
// steps leave (shifts, pauses, working times, totals) by plain prepared
// inserts after the same deletes. The time per person stays flat as the
// company grows, within three times the plain writes.
//
// Measured (RelWithDebInfo, a shared machine under load), a whole month:
//     100 persons: 458 ms, 4.6 ms a person (plain inserts 2.7 ms);
//   1,000 persons: 5.5 s, 5.5 ms a person (plain inserts 2.1 ms).
// Before the totals read a person's pauses from the person's shifts (and
// the working times without an ORDER BY that walked the whole index), the
// optimiser scanned every pause of the company for each person and a
// person of the larger company cost six times as much (100 ms).

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "payroll/paydata/palkmaindata.h"
#include "payroll/paydata/tooajaarvutus.h"
#include "payroll/paydata/toograafikud.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/installation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace
{

// One row for Monday to Friday, 8:00 to 17:00 with half an hour's pause, 8.5 hours net. The
// company database further down has a day ending at 16:30, so the hours of the two parts are not
// comparable.
TgKirjeldus FiveDayWeek()
{
    TgKirjelduseRida row { 1, QStringLiteral("1;2;3;4;5"), QTime(8, 0), QTime(17, 0),
        { { QTime(12, 0), QTime(12, 30) } } };
    return TgKirjeldus { TgNadalapaevad, true, { row } };
}

// Runs in memory only, without g_env. Per person the description is expanded into shifts, their
// hours are summed within the month and each shift is split by the time of day.
void BM_ExpandAndSplit(benchmark::State &state)
{
    const TgKirjeldus description = FiveDayWeek();
    // 24 February 2026 is a Tuesday, so the look-up finds its one holiday on a day that the
    // description also covers; for other days it returns no value.
    const PyhaOtsija holidays = [](const QDate &d) -> std::optional<double> {
        if (d == QDate(2026, 2, 24)) return 3.0;
        return std::nullopt;
    };
    // The hours are bounded by moments, so the end is midnight after 28 February, while the
    // expansion below takes dates and names the 28th itself. UTC keeps clock changes out of the
    // hours.
    const QDateTime from(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC),
        to(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
    const int persons = int(state.range(0));
    qint64 shifts = 0;
    for (auto _ : state) {
        double hours = 0;
        for (int p = 0; p < persons; ++p) {
            // Each person's own anchor, as assignments differ.
            const auto rows = LooGraafikKirjeldusest(description, QDate(2026, 2, 1), QDate(2026, 2, 28),
                QDate(2025, 1, 1).addDays(p % 7), true, holidays);
            // hours mixes the month's hours with the day parts of the split. It is no meaningful
            // total, only a value that depends on both results.
            hours += VahetusteTunnid(rows, from, to);
            for (const GraafikuVahetus &s : rows)
                for (const PaevaTunnid &d : JaotaOhtuOoPaev(s.algus, s.lopp, TPalkMainData::GetPaevaAlgus(),
                         TPalkMainData::GetOhtuAlgus(0), TPalkMainData::GetOoAlgus(0)))
                    hours += d.paevane;
            // Adds up over all passes, as SetItemsProcessed expects the total of the whole run and
            // divides it by the time itself.
            shifts += rows.size();
        }
        // Without a use of the sum the compiler could drop the work being measured.
        benchmark::DoNotOptimize(hours);
    }
    state.SetItemsProcessed(shifts);
}

// The floor for the expansion: the same row type filled with fixed times, with no description or
// holiday to look up. February 2026 has 20 weekdays, so 100 persons make 2,000 rows a pass.
void BM_PlainShiftRows(benchmark::State &state)
{
    const int persons = int(state.range(0));
    qint64 shifts = 0;
    for (auto _ : state) {
        for (int p = 0; p < persons; ++p) {
            QVector<GraafikuVahetus> rows;
            for (QDate d(2026, 2, 1); d <= QDate(2026, 2, 28); d = d.addDays(1)) {
                // Qt numbers the days from Monday as 1, so 6 and 7 are the weekend.
                if (d.dayOfWeek() > 5) continue;
                GraafikuVahetus s;
                s.algus = QDateTime(d, QTime(8, 0), Qt::UTC);
                s.lopp = QDateTime(d, QTime(17, 0), Qt::UTC);
                s.pausid.append(
                    { QDateTime(d, QTime(12, 0), Qt::UTC), QDateTime(d, QTime(12, 30), Qt::UTC) });
                rows.append(s);
            }
            shifts += rows.size();
            benchmark::DoNotOptimize(rows.data());
        }
    }
    state.SetItemsProcessed(shifts);
}

// --- on a company database

const int kPersons[] = { 100, 1000 };
// The month is also written out as text where the period is made and looked up and in the deletes
// of BM_PlainInserts; all of them have to move together.
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);

// 100 gives BTG1 and 1000 gives BTG10. The division drops the remainder, so 150 would get the code
// of 100: sizes have to be different multiples of 100.
QString CompanyCode(int persons)
{
    return QStringLiteral("BTG%1").arg(persons / 100);
}

// The rows a run leaves, read back once so that the plain writes write
// exactly them.
struct Rows {
    // The pauses sit inside their shift because a plain write gives the shift a new id, which its
    // pauses then need.
    struct Shift {
        int person;
        QDateTime start, end;
        QVector<QPair<QDateTime, QDateTime>> pauses;
    };
    QVector<Shift> shifts;
    QVector<std::tuple<int, QDateTime, QDateTime>> times;
    // One list a person, in the column order of the last SELECT in readRows; BM_PlainInserts binds
    // the values by that position.
    QVector<QVariantList> totals;
};

// Both companies are made at the start, but only one is open at a time. use() switches between
// them and leaves the chosen one with a generated month, whose rows are held in memory.
struct Env {
    companytest::Installation site;
    // The number of persons of the open company, 0 when none is open.
    int open = 0;
    // Each of the three is built on the one before it, so they are made in this order and released
    // in the reverse.
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmTooGraafikud> tg;
    TPalgaPerArvutParams params;
    Rows rows;

    Env()
    {
        for (int n : kPersons) {
            const QString file = QStringLiteral("bentg%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KASUTA_PALK = 1"));
            site.companySql(
                file, QStringLiteral("INSERT INTO TOOGRAAFIKU_KIRJELDUS VALUES (1, 'Viiepäevane', 1, 1)"));
            site.companySql(file,
                QStringLiteral(
                    "INSERT INTO TG_KIRJELDUSE_READ VALUES (1, 1, '1;2;3;4;5', '08:00', '16:30', 0)"));
            site.companySql(file,
                QStringLiteral("INSERT INTO TG_KIRJELDUSE_PAUSID VALUES (1, 1, 'Lõuna', '12:00', '12:30')"));
            // Persons get the ids 1 to n, and their schedules start on one of seven days from 1
            // January 2025 (person 7 on the 1st, person 1 on the 2nd), so the anchors differ as in
            // the benchmark in memory.
            site.companySql(file,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                    "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (:I, 1, 'Isik ' "
                    "|| :I); "
                    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES) "
                    "VALUES (:I, 1, 0, 'Isik', :I, '2020-01-01'); "
                    "INSERT INTO ISIKU_TOOGRAAFIKUD (I_K_ID, TG_KIRJELDUS_ID, KEHTIV_ALATES) "
                    "VALUES (:I, 1, DATEADD(MOD(:I, 7) DAY TO DATE '2025-01-01')); "
                    "I = I + 1; END END")
                    .arg(n));
            // Selecting from the procedure is what makes the pay period; its id is looked up again
            // by its first day in use().
            site.companySql(file,
                QStringLiteral("SELECT UUS_P_PER_ID FROM UUS_PALGA_PER('2026-03-01', '2026-03-31', 0)"));
        }
    }
    ~Env() { close(); }

    // Takes the objects down from the last built to the first, since each was given a reference to
    // the one before. Harmless when nothing is open, as resetting an empty pointer does nothing.
    void close()
    {
        tg.reset();
        palk.reset();
        dm.reset();
        open = 0;
    }

    // Called by each benchmark ahead of its loop, so opening, the first run and the reading back
    // are not timed. A call for the company already open returns at once and keeps its rows.
    void use(int persons)
    {
        if (open == persons) return;
        close();
        dm = site.openCompany(CompanyCode(persons));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        tg = std::make_unique<TdmTooGraafikud>(*palk);
        // Starts from fresh parameters, because the period's id belongs to the company just
        // opened.
        params = TPalgaPerArvutParams {};
        params.periodStart = kFrom;
        params.periodEnd = kTo;
        db::SqlStatement s(&palk->trTooPalkFirma);
        s.setSQL(QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-03-01'"));
        s.ExecQuery();
        params.periodId = s.AsInteger(0);
        s.Close();
        open = persons;
        // One full run ahead of the timing gives readRows something to read, and the measured
        // passes then start from a month already filled rather than from empty tables.
        runOnce();
        readRows();
    }

    // The order is fixed: the working times are copied from the schedules and the totals come
    // last. Returns how many persons were totalled, which the benchmark checks against the
    // company's size.
    int runOnce()
    {
        if (!tg->GenereeriTooGraafikud(params).tehtud) throw std::runtime_error("no schedules made");
        tg->KopeeriTooajadGraafikust(params);
        return tg->KontrolliTooajad(params).isikuid;
    }

    void readRows()
    {
        rows = Rows {};
        db::Transaction &t = palk->trTooPalkFirma;
        db::SqlStatement s(&t);
        // The LEFT JOIN gives a row for each pause and one row with empty pause columns for a
        // shift without any. Sorting by the shift's id keeps the rows of a shift together, which
        // the loop below needs.
        s.setSQL(QStringLiteral(
            "SELECT T.TOOGRAFFIK_ID, T.I_K_ID, T.TG_ALGUS, T.TG_LOPP, P.TG_P_ALGUS, P.TG_P_LOPP "
            "FROM TOOGRAAFIK T LEFT JOIN TOOGRAAFIKU_PAUSID P ON P.TOOGRAFFIK_ID = T.TOOGRAFFIK_ID "
            "ORDER BY T.TOOGRAFFIK_ID"));
        int last = 0;
        for (s.ExecQuery(); !s.Eof(); s.Next()) {
            // A new id opens a new shift, the same id only adds a pause: a shift with two pauses
            // comes as two rows and is appended once. The start value 0 must not be the id of a
            // real shift.
            if (s.AsInteger(0) != last) {
                rows.shifts.append({ s.AsInteger(1), s.AsDateTime(2), s.AsDateTime(3), {} });
                last = s.AsInteger(0);
            }
            if (!s.IsNull(4)) rows.shifts.last().pauses.append({ s.AsDateTime(4), s.AsDateTime(5) });
        }
        s.Close();
        s.setSQL(QStringLiteral("SELECT I_K_ID, TA_ALGUS, TA_LOPP FROM TOOAEG"));
        for (s.ExecQuery(); !s.Eof(); s.Next())
            rows.times.append({ s.AsInteger(0), s.AsDateTime(1), s.AsDateTime(2) });
        s.Close();
        s.setSQL(QStringLiteral(
            "SELECT I_K_ID, P_PER_ID, TG_NORM_TUNDE, TG_KOKKU_TUNDE, TA_KOKKU_TUNDE, TA_YLE_TUNDE, "
            "TA_PAEV_TUNDE FROM TOOAEG_KOKKU"));
        for (s.ExecQuery(); !s.Eof(); s.Next())
            rows.totals.append({ s.AsInteger(0), s.AsInteger(1), s.AsFloat(2), s.AsFloat(3), s.AsFloat(4),
                s.AsFloat(5), s.AsFloat(6) });
        s.Close();
        // Commits but keeps the transaction usable, so the benchmarks go on in it without starting
        // another.
        t.CommitRetaining();
    }
};

Env *g_env = nullptr;

void BM_GenerateCopyAndTotal(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    int totalled = 0;
    // Only the last pass's count is kept for the check after the loop.
    for (auto _ : state)
        totalled = g_env->runOnce();
    benchenv::perItem(state, "persons", "per_person", persons);
    if (totalled != persons) state.SkipWithError("not every person was totalled");
}

// Writes the rows that use() read back, leaving out the working out of them, so the gap to
// BM_GenerateCopyAndTotal is the cost of the calculation and its reading. The deletes and the
// commit are timed too.
void BM_PlainInserts(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    const Rows &rows = g_env->rows;
    db::Transaction &t = g_env->palk->trTooPalkFirma;
    for (auto _ : state) {
        db::SqlStatement del(&t);
        // The end of the month is excluded as 1 April, so that a shift starting late on 31 March
        // is still caught. The totals go without a condition, since the company has this one
        // period.
        for (const char *sql :
            { "DELETE FROM TOOGRAAFIK WHERE TG_ALGUS >= '2026-03-01' AND TG_ALGUS < '2026-04-01'",
                "DELETE FROM TOOAEG WHERE TA_ALGUS >= '2026-03-01' AND TA_ALGUS < '2026-04-01'",
                "DELETE FROM TOOAEG_KOKKU" }) {
            del.setSQL(QString::fromLatin1(sql));
            del.ExecQuery();
            del.Close();
        }
        // The four texts are set once a pass and only the parameters change from row to row.
        db::SqlStatement shift(&t), pause(&t), time(&t), total(&t);
        shift.setSQL(
            QStringLiteral("INSERT INTO TOOGRAAFIK (TOOGRAFFIK_ID, I_K_ID, TG_ALGUS, TG_LOPP) VALUES "
                           "(NEXT VALUE FOR GEN_TOOGRAAFIK_ID, :I, :A, :L) RETURNING TOOGRAFFIK_ID"));
        pause.setSQL(QStringLiteral(
            "INSERT INTO TOOGRAAFIKU_PAUSID (TOOGRAFFIK_ID, TG_P_ALGUS, TG_P_LOPP) VALUES (:G, :A, :L)"));
        time.setSQL(QStringLiteral("INSERT INTO TOOAEG (I_K_ID, TA_ALGUS, TA_LOPP) VALUES (:I, :A, :L)"));
        total.setSQL(QStringLiteral(
            "INSERT INTO TOOAEG_KOKKU (I_K_ID, P_PER_ID, TG_NORM_TUNDE, TG_KOKKU_TUNDE, "
            "TA_KOKKU_TUNDE, TA_YLE_TUNDE, TA_PAEV_TUNDE) VALUES (:I, :P, :N, :G, :T, :Y, :D)"));
        for (const Rows::Shift &s : rows.shifts) {
            shift.ParamByName(QStringLiteral("I")).setAsInteger(s.person);
            shift.ParamByName(QStringLiteral("A")).setAsDateTime(s.start);
            shift.ParamByName(QStringLiteral("L")).setAsDateTime(s.end);
            shift.ExecQuery();
            // The id from RETURNING has to be read before the statement is closed. It is a new one
            // on every pass, so the pauses cannot use the id that was read back.
            const int id = shift.AsInteger(0);
            shift.Close();
            for (const auto &p : s.pauses) {
                pause.ParamByName(QStringLiteral("G")).setAsInteger(id);
                pause.ParamByName(QStringLiteral("A")).setAsDateTime(p.first);
                pause.ParamByName(QStringLiteral("L")).setAsDateTime(p.second);
                pause.ExecQuery();
                pause.Close();
            }
        }
        for (const auto &[person, start, end] : rows.times) {
            time.ParamByName(QStringLiteral("I")).setAsInteger(person);
            time.ParamByName(QStringLiteral("A")).setAsDateTime(start);
            time.ParamByName(QStringLiteral("L")).setAsDateTime(end);
            time.ExecQuery();
            time.Close();
        }
        // Follows the columns selected in readRows, I_K_ID first and TA_PAEV_TUNDE last. Another
        // total column needs a name here, a place in both statements and a higher bound in the
        // loop.
        const char *names[] = { "I", "P", "N", "G", "T", "Y", "D" };
        for (const QVariantList &r : rows.totals) {
            for (int i = 0; i < 7; ++i)
                total.ParamByName(QString::fromLatin1(names[i])).setValue(r[i]);
            total.ExecQuery();
            total.Close();
        }
        t.CommitRetaining();
    }
    benchenv::perItem(state, "persons", "per_person", persons);
    // One total row a person is expected; with fewer, the plain writes would look cheaper than the
    // work they stand against.
    if (rows.totals.size() != persons) state.SkipWithError("the rows read back are not every person's");
}

} // namespace

// These two touch no database, so the library chooses the number of passes itself.
BENCHMARK(BM_ExpandAndSplit)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainShiftRows)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
// The passes are fixed at three because one over 1,000 persons takes seconds. Registered by size
// within each benchmark, so every case switches the company and use() prepares it afresh.
BENCHMARK(BM_GenerateCopyAndTotal)
    ->Arg(kPersons[0])
    ->Arg(kPersons[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainInserts)
    ->Arg(kPersons[0])
    ->Arg(kPersons[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // The first two benchmarks do without g_env; the other two use it unchecked, so it has to be
    // set before they run.
    return benchenv::runIn(argc, argv, "bench_workingtime", g_env);
}
