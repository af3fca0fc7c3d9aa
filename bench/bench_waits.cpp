// The CPU the two waits cost: the reveal key's (at least 150 ms) and the splash's (at least
// 350 ms). Real time is the wait itself; CPU time is what the process burnt meanwhile.
#include "BenchMain.h"
#include "app/Splash.h"
#include <ctime>

namespace {

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs one wait per iteration and reports the process's CPU per wait and its share of a core.
template <class Wait> void measure(benchmark::State &state, Wait wait)
{
    const double cpu0 = processCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        wait();
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double cpuMs = processCpuMs() - cpu0;
    state.counters["process_cpu_ms_per_wait"] = cpuMs / double(state.iterations());
    state.counters["core_share"] = cpuMs / wallMs;
}

// The reveal key during a running game, as a player presses it.
void BM_RevealWait(benchmark::State &state)
{
    TForm1 *f = GameWindow();
    f->BtnPlayClick(f->btnStart);
    measure(state, [f] {
        Word key = 'Z';
        f->FormKeyDown(f, key, ssCtrl | ssAlt);
    });
    f->Timer1->SetEnabled(false);
}
BENCHMARK(BM_RevealWait)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The splash's wait, run directly (its own timer off), with no game window to show.
void BM_SplashWait(benchmark::State &state)
{
    TFormSplash splash;
    splash.Timer1->SetEnabled(false);
    measure(state, [&splash] { splash.FormShow(&splash); });
}
BENCHMARK(BM_SplashWait)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

ZORAVEL_BENCH_MAIN()
