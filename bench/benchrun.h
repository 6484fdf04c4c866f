#pragma once

#include "bench/benchenv.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace benchenv
{

// The whole run of a bench that needs no database: offscreen, as every
// bench runs.
inline int runOffscreen(int argc, char **argv)
{
    // As the programs start.
    rtl::readLocalZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The whole run of a bench over a made surrounding, which its benchmarks
// reach through global while they run. Offscreen, and boxes are answered by
// script: a bench shows nothing, and a box would be a fault of the run.
template <class T, class... Args>
int runIn(int argc, char **argv, const char *bench, T *&global, Args &&...args)
{
    // As the programs start.
    rtl::readLocalZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ui::setService(std::make_unique<ui::ScriptedUiService>());
    noteTemplates(bench);
    std::optional<T> surrounding;
    if (!make(bench, surrounding, std::forward<Args>(args)...)) return 1;
    global = &*surrounding;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    global = nullptr;
    return 0;
}

// How many items an iteration handled and the time of one, the figure that
// stays flat from the small size to the large one when the code scales.
inline void perItem(benchmark::State &state, const char *items, const char *perItemName, int count)
{
    state.counters[items] = count;
    state.counters[perItemName] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The module's time of each size, which the bare baseline of the same size
// sets beside its own with the ratio, as counters of the second bench of the
// pair.
struct ModuleTimes {
    std::map<int, double> ms;

    void setRatio(benchmark::State &state, int size, double bareMs) const
    {
        const auto module = ms.find(size);
        if (module == ms.end() || bareMs <= 0) return;
        state.counters["module_ms"] = module->second;
        state.counters["bare_ms"] = bareMs;
        state.counters["ratio"] = module->second / bareMs;
    }
};

} // namespace benchenv
