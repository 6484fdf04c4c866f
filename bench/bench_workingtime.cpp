// The month's shifts of a five-day week with a lunch pause, expanded for 100
// and for 1,000 persons and split into day, evening and night hours, against
// filling the same number of shift rows by hand: the time per shift should
// stay the same at both sizes and near the plain fill.

#include "payroll/paydata/palkmaindata.h"
#include "payroll/paydata/tooajaarvutus.h"

#include <benchmark/benchmark.h>

namespace
{

TgKirjeldus FiveDayWeek()
{
    TgKirjelduseRida row { 1, QStringLiteral("1;2;3;4;5"), QTime(8, 0), QTime(17, 0),
        { { QTime(12, 0), QTime(12, 30) } } };
    return TgKirjeldus { TgNadalapaevad, true, { row } };
}

void BM_ExpandAndSplit(benchmark::State &state)
{
    const TgKirjeldus description = FiveDayWeek();
    const PyhaOtsija holidays = [](const QDate &d) -> std::optional<double> {
        if (d == QDate(2026, 2, 24)) return 3.0;
        return std::nullopt;
    };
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
            hours += VahetusteTunnid(rows, from, to);
            for (const GraafikuVahetus &s : rows)
                for (const PaevaTunnid &d : JaotaOhtuOoPaev(s.algus, s.lopp, TPalkMainData::GetPaevaAlgus(),
                         TPalkMainData::GetOhtuAlgus(0), TPalkMainData::GetOoAlgus(0)))
                    hours += d.paevane;
            shifts += rows.size();
        }
        benchmark::DoNotOptimize(hours);
    }
    state.SetItemsProcessed(shifts);
}

void BM_PlainShiftRows(benchmark::State &state)
{
    const int persons = int(state.range(0));
    qint64 shifts = 0;
    for (auto _ : state) {
        for (int p = 0; p < persons; ++p) {
            QVector<GraafikuVahetus> rows;
            for (QDate d(2026, 2, 1); d <= QDate(2026, 2, 28); d = d.addDays(1)) {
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

} // namespace

BENCHMARK(BM_ExpandAndSplit)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainShiftRows)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
