// Fetch and insert speed of the database layer, each measured against the
// same work written directly on the Firebird OO API, on one embedded
// database made for the run.

#include "bench/benchenv.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace
{

// The fetch benchmarks read all of these rows in each iteration, so five iterations process
// 5,000,000 items.
constexpr int kRows = 1000000;
constexpr int kInserts = 100000;
// The readers address the columns by position, 0 to 3, and the raw reader also relies on their
// types, so a change here must be carried into all three fetch benchmarks.
const char kSelect[] = "select ID, NAME, AMOUNT, D from BENCH";

// The members are destroyed in reverse order, so the directory goes last, after the database whose
// file lies in it.
struct Env {
    QTemporaryDir dir;
    db::Database db;
    std::unique_ptr<db::Transaction> t;

    Env()
    {
        db.DatabaseName = dir.filePath(QStringLiteral("bench.fdb"));
        db.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
        db.CreateDatabase();
        // The rows are generated inside the server by one block. Dates repeat every 3000 rows: row
        // 2999 gets the last one and row 3000 is back at 2015-01-01.
        db::executeScript(db,
            QStringLiteral(
                "create table BENCH (ID integer not null, NAME varchar(30), AMOUNT numeric(15,2), D date);\n"
                "create table BENCH_INS (ID integer not null, NAME varchar(30), AMOUNT numeric(15,2), D "
                "date);\n"
                "set term ^ ;\n"
                "execute block as declare i integer = 0; begin\n"
                "  while (i < %1) do begin\n"
                "    insert into BENCH values (:i, 'Nimi number ' || :i, :i * 0.01, dateadd(mod(:i, 3000) "
                "day to date '2015-01-01'));\n"
                "    i = i + 1;\n"
                "  end\n"
                "end^\n"
                "set term ; ^\n")
                .arg(kRows));
        // The three fetch benchmarks share this one transaction, which stays open until the
        // destructor.
        t = std::make_unique<db::Transaction>(&db);
        t->Params = db::ReadCommittedNoWait();
        t->StartTransaction();
    }
    ~Env()
    {
        // The transaction has to end before the database it runs on is dropped.
        t.reset();
        // An exception leaving a destructor would end the program, so a failed drop is swallowed.
        try {
            db.DropDatabase();
        } catch (const db::DbError &) {
        }
    }
};

// Not an owner: main points it at its local environment before the benchmarks run and clears it
// afterwards.
Env *g_env = nullptr;

void BM_SqlStatementFetch(benchmark::State &state)
{
    db::SqlStatement s(g_env->t.get());
    s.setSQL(QString::fromLatin1(kSelect));
    qint64 rows = 0;
    double sum = 0;
    for (auto _ : state) {
        for (s.ExecQuery(); !s.Eof(); s.Next()) {
            const int id = s.AsInteger(0);
            const QString name = s.AsString(1);
            const double amount = s.AsFloat(2);
            const QDate d = s.AsDate(3);
            // Every column goes into the sum, so each value is really converted. The raw and query
            // readers add up the same expression, which keeps the three comparable.
            sum += id + name.size() + amount + d.day();
            ++rows;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(rows);
}

void BM_RawApiFetch(benchmark::State &state)
{
    using namespace Firebird;
    IMaster *master = db::master();
    IStatus *st = master->getStatus();
    ThrowStatusWrapper status(st);
    // The attachment and the transaction are borrowed from the environment and must not be
    // released here.
    IAttachment *att = g_env->db.attachment();
    ITransaction *tra = g_env->t->handle();
    IStatement *stmt
        = att->prepare(&status, tra, 0, kSelect, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&status);
    // Offsets of each column's value and null flag in the row buffer; they hold for every row, so
    // they are read once, outside the timed loop.
    unsigned off[4], nul[4];
    for (unsigned i = 0; i < 4; ++i) {
        off[i] = meta->getOffset(&status, i);
        nul[i] = meta->getNullOffset(&status, i);
    }
    std::vector<unsigned char> buf(meta->getMessageLength(&status));
    unsigned char *b = buf.data();
    qint64 rows = 0;
    double sum = 0;
    for (auto _ : state) {
        // Passing the same metadata makes the rows arrive in the layout the offsets were taken
        // from.
        IResultSet *rs = stmt->openCursor(&status, tra, nullptr, nullptr, meta, 0);
        while (rs->fetchNext(&status, b) == IStatus::RESULT_OK) {
            short n;
            int id = 0;
            QString name;
            double amount = 0;
            QDate d;
            // The flag is two bytes, nonzero for null; a null column keeps its default. Copying
            // with memcpy avoids assumptions about alignment.
            std::memcpy(&n, b + nul[0], 2);
            if (!n) std::memcpy(&id, b + off[0], 4);
            std::memcpy(&n, b + nul[1], 2);
            if (!n) {
                unsigned short len;
                // A varchar is a two-byte length followed by that many bytes, without a
                // terminator.
                std::memcpy(&len, b + off[1], 2);
                name = QString::fromUtf8(reinterpret_cast<const char *>(b + off[1] + 2), len);
            }
            std::memcpy(&n, b + nul[2], 2);
            if (!n) {
                qint64 v;
                std::memcpy(&v, b + off[2], 8);
                // numeric(15,2) arrives as an integer scaled by 100: 12345 becomes 123.45.
                amount = double(v) / 100.0;
            }
            std::memcpy(&n, b + nul[3], 2);
            if (!n) {
                ISC_DATE v;
                std::memcpy(&v, b + off[3], 4);
                // Firebird counts days from 17 November 1858, whose Julian day is 2400001. For
                // 2015-01-01 the value is 57023, giving 2457024.
                d = QDate::fromJulianDay(qint64(v) + 2400001);
            }
            sum += id + name.size() + amount + d.day();
            ++rows;
        }
        rs->close(&status);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(rows);
    meta->release();
    stmt->free(&status);
    // Disposed of last, because freeing the statement still reports through it.
    st->dispose();
}

void BM_QueryFetch(benchmark::State &state)
{
    db::Query q(&g_env->db, g_env->t.get());
    q.setSQL(QString::fromLatin1(kSelect));
    qint64 rows = 0;
    double sum = 0;
    for (auto _ : state) {
        q.Open();
        // The fields are fetched once per opening, so the row loop measures reading values and not
        // finding columns.
        db::Field *fid = q.Fields(0), *fname = q.Fields(1), *famount = q.Fields(2), *fd = q.Fields(3);
        for (; !q.Eof(); q.Next()) {
            sum += fid->AsInteger() + fname->AsString().size() + famount->AsFloat() + fd->AsDate().day();
            ++rows;
        }
        q.Close();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(rows);
}

void BM_PreparedInsert(benchmark::State &state)
{
    // A transaction of its own, so that the rollback below leaves the shared one alone.
    db::Transaction t(&g_env->db);
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("insert into BENCH_INS (ID, NAME, AMOUNT, D) values (:ID, :NAME, :AMOUNT, :D)"));
    qint64 rows = 0;
    const QDate base(2015, 1, 1);
    for (auto _ : state) {
        t.StartTransaction();
        // Preparing and the four parameter lookups are timed too, but spread over 100,000 inserts.
        s.Prepare();
        db::Param &id = s.ParamByName(QStringLiteral("ID"));
        db::Param &name = s.ParamByName(QStringLiteral("NAME"));
        db::Param &amount = s.ParamByName(QStringLiteral("AMOUNT"));
        db::Param &d = s.ParamByName(QStringLiteral("D"));
        for (int i = 0; i < kInserts; ++i) {
            id.setAsInteger(i);
            name.setAsString(QStringLiteral("Nimi number %1").arg(i));
            amount.setAsCurrency(i * 0.01);
            d.setAsDate(base.addDays(i % 3000));
            s.ExecQuery();
            ++rows;
        }
        // Undoing the inserts is not timed, and each iteration starts with the table as empty as
        // the first did.
        state.PauseTiming();
        t.Rollback();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(rows);
}

} // namespace

BENCHMARK(BM_SqlStatementFetch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawApiFetch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QueryFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left over ends the run before the costly
    // database is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::optional<Env> env;
    if (!benchenv::make("bench_db", env)) return 1;
    g_env = &*env;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The environment is destroyed on return, so the pointer is cleared first.
    g_env = nullptr;
    return 0;
}
