// A February roster of performed work units imported for 100 and for 1,000
// persons (eight hours of one kind on each working day and on the holiday
// of 24 February, so two rows a person), against deleting and writing the
// very rows the import leaves by plain prepared inserts. Every cell of the
// file is read twice (once to check, once to write), so the time per
// person is the file's reading, the person's look-up and two inserts; it
// stays the same at both sizes.
//
// Measured (RelWithDebInfo, a shared machine under load), one import:
//     100 persons: 123 ms, 1.23 ms a person (plain inserts 0.18 ms);
//   1,000 persons: 1.27 s, 1.27 ms a person (plain inserts 0.21 ms).
// The difference is reading the 113 cells of a row twice.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "payroll/paydata/palkimport.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/installation.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace
{

constexpr int kPersons[] = { 100, 1000 };
// writeRoster takes the number of days from kTo but writes year and month out itself, as do the
// period's statements, so another month has to be changed there as well.
const QDate kFrom(2026, 2, 1), kTo(2026, 2, 28);
// The order is that of the columns within a day. Only the first kind gets hours; the rest are
// empty cells which still have to be read.
const QStringList kKinds
    = { QStringLiteral("BLH"), QStringLiteral("NightDuty"), QStringLiteral("STBY"), QStringLiteral("RES") };

// 100 gives BTI1 and 1000 gives BTI10; sizes that are not multiples of 100 could share a code.
QString CompanyCode(int persons)
{
    return QStringLiteral("BTI%1").arg(persons / 100);
}

// Holds two prepared companies with at most one open. use() opens one, writes its roster, imports
// it once and keeps the resulting rows for the plain inserts.
struct Env {
    companytest::Installation site;
    // The rosters lie here, and the folder is removed along with this object.
    QTemporaryDir dir;
    int open = 0;
    int period = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmTooPalkFirma> palk;
    QString file;
    QVector<QVariantList> rows; // unit, person, hours

    Env()
    {
        if (!dir.isValid()) throw std::runtime_error("no folder for the rosters");
        for (int n : kPersons) {
            const QString db = QStringLiteral("benti%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), db, {}, QStringLiteral("KASUTA_PALK = 1"));
            // VALVERP goes in first because the next unit names it in TOO_YHIK_KOOD_RP.
            site.companySql(db,
                QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) "
                               "VALUES ('VALVERP', 'Valve', 'h')"));
            // BLH is the kind in the roster's headings, so this external code ties those columns
            // to the unit VALVE.
            site.companySql(db,
                QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND, "
                               "EXT_TOO_YHIK_KOOD, "
                               "TOO_YHIK_KOOD_RP) VALUES ('VALVE', 'Valve', 'h', 'BLH', 'VALVERP')"));
            // The external code is X and the person's number, the same text that writeRoster puts
            // in the first cell; if the two differ, no row finds its person.
            site.companySql(db,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                    "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (:I, 1, 'Isik ' "
                    "|| :I); "
                    "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, EXT_I_K_ID) "
                    "VALUES (:I, 1, 0, 'Isik', :I, 'X' || :I); "
                    "I = I + 1; END END")
                    .arg(n));
            site.companySql(
                db, QStringLiteral("SELECT UUS_P_PER_ID FROM UUS_PALGA_PER('2026-02-01', '2026-02-28', 0)"));
        }
        // The holiday goes into the common database, once for both companies. UPDATE OR INSERT
        // lets it pass when the day is already there.
        site.commonSql(
            QStringLiteral("UPDATE OR INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV) VALUES ('EE', '2026-02-24')"));
    }
    ~Env() { close(); }

    // palk was built on dm and so goes first. period, file and rows keep their old values until
    // use() sets them again.
    void close()
    {
        palk.reset();
        dm.reset();
        open = 0;
    }

    // The period's id and the roster have to be in place before importOnce, which uses both, and
    // the rows can be read only after it. None of this falls into the measured time.
    void use(int persons)
    {
        if (open == persons) return;
        close();
        dm = site.openCompany(CompanyCode(persons));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        db::SqlStatement s(&palk->trTooPalkFirma);
        palk->trTooPalkFirma.ensureStarted();
        s.setSQL(QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-02-01'"));
        s.ExecQuery();
        period = s.AsInteger(0);
        s.Close();
        file = writeRoster(persons);
        open = persons;
        if (!importOnce()) throw std::runtime_error("nothing imported");
        readRows();
    }

    // After code and name come four cells a day, then the total. 1 February 2026 is a Sunday, so
    // the first person's line begins "X1;Isik 1;;;;;8:00", and its 20 weekdays add up to 160:00.
    QString writeRoster(int persons) const
    {
        QStringList header { QStringLiteral("3LC"), QStringLiteral("Employee") };
        // Days outside, kinds inside: 1-BLH, 1-NightDuty, 1-STBY, 1-RES, 2-BLH. The cells below
        // are laid down in the same order.
        for (int d = 1; d <= kTo.day(); ++d)
            for (const QString &kind : kKinds)
                header << QString::number(d) + QLatin1Char('-') + kind;
        header << QStringLiteral("Total-BLH");
        QString text = header.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        for (int p = 1; p <= persons; ++p) {
            QStringList cells { QStringLiteral("X%1").arg(p), QStringLiteral("Isik %1").arg(p) };
            int hours = 0;
            for (int d = 1; d <= kTo.day(); ++d) {
                const QDate day(2026, 2, d);
                // 24 February is a Tuesday, so the holiday gets its eight hours by the weekday
                // rule alone.
                const bool works = day.dayOfWeek() <= 5;
                hours += works ? 8 : 0;
                // Four cells, one for each entry of kKinds. A kind added there needs a cell here,
                // or the hours slide under the wrong headings.
                cells << (works ? QStringLiteral("8:00") : QString()) << QString() << QString() << QString();
            }
            cells << QStringLiteral("%1:00").arg(hours);
            text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
        const QString path = dir.filePath(QStringLiteral("roster%1.csv").arg(persons));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error("the roster is not written");
        out.write(text.toUtf8());
        // The file is closed, and what it still buffers written, when out is destroyed on return,
        // before anyone opens the path.
        return path;
    }

    // A whole import without a user. The cast to a reference throws if the interface service is
    // not the scripted one, rather than leaving a dialog waiting.
    bool importOnce()
    {
        auto &script = dynamic_cast<ui::ScriptedUiService &>(ui::service());
        // The answers are given anew for every import: first the roster's path, then OK for the
        // modal window.
        script.answerFile(file).answerModal(ui::mrOk);
        TdmPalkImport1 import(*palk);
        import.PeriodChooser = [this](TPalkImportPeriood & chosen) {
            // Stands in for the choice of a period: the open company's period is filled in
            // directly, and true accepts it.
            chosen = { period, TdmTooPalkFirma::PeriodName(kFrom, kTo), kFrom, kTo };
        return true;
    };
    return import.Import();
}

    void readRows()
{
    rows.clear();
    db::Transaction &t = palk->trTooPalkFirma;
    t.ensureStarted();
    db::SqlStatement s(&t);
    // Sorted by id, so that the plain inserts write in a steady order. The columns are unit,
    // person and quantity, which BM_PlainInserts picks by position.
    s.setSQL(
        QStringLiteral("SELECT TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS FROM TEHTUD_TOOYHIKUID ORDER BY TTY_ID"));
    for (s.ExecQuery(); !s.Eof(); s.Next())
        rows.append({ s.AsString(0), s.AsInteger(1), s.AsFloat(2) });
    s.Close();
    t.CommitRetaining();
}
};

Env *g_env = nullptr;

void BM_ImportRoster(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    bool imported = true;
    // importOnce stands left of the &&, so a pass that fails does not stop the later ones from
    // importing; one failure still leaves the flag false.
    for (auto _ : state)
        imported = g_env->importOnce() && imported;
    benchenv::perItem(state, "persons", "per_person", persons);
    if (!imported) state.SkipWithError("an import wrote nothing");
}

// Does without the file and the look-up of persons and writes the finished rows, so it shows what
// the database part of an import costs.
void BM_PlainInserts(benchmark::State &state)
{
    const int persons = int(state.range(0));
    g_env->use(persons);
    db::Transaction &t = g_env->palk->trTooPalkFirma;
    for (auto _ : state) {
        t.ensureStarted();
        db::SqlStatement del(&t), add(&t);
        // Narrowed to the period and session 1, the same values the insert writes, so each pass
        // clears what the one before it wrote and the table does not grow.
        del.setSQL(QStringLiteral("DELETE FROM TEHTUD_TOOYHIKUID WHERE P_PER_ID = %1 AND IMP_SESS_ID = 1")
                       .arg(g_env->period));
        del.ExecQuery();
        del.Close();
        add.setSQL(
            QStringLiteral("INSERT INTO TEHTUD_TOOYHIKUID (TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, P_PER_ID, "
                           "IMP_SESS_ID) VALUES (:U, :I, :K, :P, 1)"));
        for (const QVariantList &r : g_env->rows) {
            add.ParamByName(QStringLiteral("U")).setValue(r[0]);
            add.ParamByName(QStringLiteral("I")).setValue(r[1]);
            add.ParamByName(QStringLiteral("K")).setValue(r[2]);
            add.ParamByName(QStringLiteral("P")).setAsInteger(g_env->period);
            add.ExecQuery();
            add.Close();
        }
        t.CommitRetaining();
    }
    benchenv::perItem(state, "persons", "per_person", persons);
    // 100 persons have to give 200 rows. Any other number means that the import did not leave what
    // is being compared.
    if (g_env->rows.size() != 2 * persons) state.SkipWithError("not two rows a person");
}

} // namespace

// Three passes for both benchmarks, timed by the clock on the wall so that waiting for disk and
// database counts.
BENCHMARK(BM_ImportRoster)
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
    // Both benchmarks use g_env without a check, so it has to be set by the time they start.
    return benchenv::runIn(argc, argv, "bench_workunitimport", g_env);
}
