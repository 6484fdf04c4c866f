// The first opening of Norvic's article list against the openings after it,
// at two sizes of the article register, each company opened with modules of
// its own as the program opens it: the main data module, the master data
// module and the warehouse finder. One list window was shown before, as the
// program's main window has been, so that the first opening pays only what
// the list itself loads once. An opening is the list made, its search run,
// shown and painted, and closed; the rows in sight are fetched.
//
// Measured (RelWithDebInfo, offscreen, a shared machine), ms an opening,
// the first of the run (which also pays what the process loads once) and
// the first of the second company, against the mean of the openings after:
//    1,000 articles: first 101 ms, next 68 ms;
//   10,000 articles: first  74 ms, next 55 ms.
// Later, quiet, five runs, with the columns the finder's open handler hides
// and shows after the dataset's reset going in runs and the grid widening
// them once they stand (before, six inserts and removes each walked every
// column's caption and values): first 59 to 60 ms, first of the second
// company 42 to 44 ms, next 28 to 29 ms (one run: 99 / 51 / 30 / 30). By
// callgrind the second company's first opening took 269 million
// instructions before and 215 after, the next 161; what the first pays
// beyond it is the list's statement compiled on the company's connection
// (29 million, 5.5 ms), the dataset's fields made (28 million) and the
// columns the handler changes after the reset.
// The list fetches only the rows in sight, so neither grows with the
// register. By hand on the demo under Xvfb the first opening took 0.13 to
// 0.33 s and the next 0.13 s, over three starts of the program on a fresh
// demo; 1.3 s once, on the first start after the display server started.

#include "bench/benchrun.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/installation.h"
#include "warehouse/articles/articlelist.h"
#include "warehouse/finder/otsijaladu.h"

#include <QApplication>
#include <QDialog>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace
{

const int kSizes[] = { 1000, 10000 };

QString CompanyCode(int articles)
{
    return QStringLiteral("BA%1").arg(articles / 1000);
}

struct Env {
    companytest::Installation site;
    // The company now open, with the modules the program makes for it.
    int open = 0;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TdmOtsijaLadu> finder;

    Env()
    {
        for (int n : kSizes) {
            const QString file = QStringLiteral("benart%1.fdb").arg(n);
            site.addCompany(CompanyCode(n), file, {}, QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"));
            site.companySql(file,
                QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, BAASHIND) "
                               "VALUES ('A' || LPAD(:I, 6, '0'), 'Artikkel ' || :I, 'tk', 1, 1, "
                               "MOD(:I, 500) + 0.5); I = I + 1; END END")
                    .arg(n));
        }
    }
    ~Env() { close(); }

    void close()
    {
        finder.reset();
        md.reset();
        dm.reset();
        open = 0;
    }

    void use(int articles)
    {
        if (open == articles) return;
        close();
        dm = site.openCompany(CompanyCode(articles));
        if (!dm->CompanyOpen) throw std::runtime_error("the company does not open");
        md = std::make_unique<TdmLaduMainData>(*dm);
        finder = std::make_unique<TdmOtsijaLadu>(*dm, *md);
        open = articles;
    }
};

Env *g_env = nullptr;
bool g_warm = false;

// One opening as the menu opens the list: the window is shown and painted
// before it is closed, as a user sees it.
void OpenOnce()
{
    auto &boxes = static_cast<ui::ScriptedUiService &>(ui::service());
    bool shown = false;
    boxes.answerModal([&](QDialog &list) {
        list.show();
        QApplication::processEvents();
        list.grab();
        shown = true;
        list.reject();
    });
    ShowArtiklidList(0);
    if (!shown) throw std::runtime_error("the article list did not open");
}

void Warm()
{
    if (g_warm) return;
    g_env->use(kSizes[0]);
    // Qt's own first window (fonts, styles) is paid by the program's main
    // window before any list opens.
    QDialog first;
    first.show();
    QApplication::processEvents();
    first.grab();
    g_warm = true;
}

void BM_FirstOpening(benchmark::State &state)
{
    Warm();
    for (auto _ : state) {
        state.PauseTiming();
        g_env->close();
        g_env->use(int(state.range(0)));
        state.ResumeTiming();
        OpenOnce();
    }
    state.counters["articles"] = double(state.range(0));
}

void BM_NextOpening(benchmark::State &state)
{
    Warm();
    g_env->use(int(state.range(0)));
    OpenOnce();
    for (auto _ : state)
        OpenOnce();
    state.counters["articles"] = double(state.range(0));
}

} // namespace

BENCHMARK(BM_FirstOpening)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_NextOpening)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return benchenv::runIn(argc, argv, "bench_articlelist", g_env);
}
