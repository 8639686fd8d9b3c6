// The fork-join cost of a threaded frame in this flavour: an empty job run
// through the engine's workers, with and without one barrier inside,
// at 2, 4, 8 and all threads. One iteration is one frame's hand-out and join.
// Beside Google Benchmark's mean, the median and the 90th percentile of the
// first iterations: on a machine shared with other work a worker that loses
// its processor makes a few frames very slow, which the mean mixes in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "flavour.h"
#include "flavours/thread_count.h"
#include "pipeline/workers.h"
#include "startup_benchmarks.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

void emptyJob(void*, int) {}
void syncedJob(void*, int) { syncWorkers(); }

void benchForkJoin(benchmark::State& state, bool synced) {
    const int threads = int(state.range(0));
    std::string error;
    if (!setWorkers(threads, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const WorkerJob job = synced ? syncedJob : emptyJob;
    for (int i = 0; i < 100; ++i) runOnWorkers(job, nullptr);  // every worker awake once
    using Clock = std::chrono::steady_clock;
    static std::vector<double> us(1 << 18);  // reserved once, not per run
    size_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        runOnWorkers(job, nullptr);
        const auto t1 = Clock::now();
        if (n < us.size()) us[n++] = std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
    std::sort(us.begin(), us.begin() + ptrdiff_t(n));
    state.counters["threads"] = threads;
    if (n > 0) {
        state.counters["median_us"] = us[n / 2];
        state.counters["p90_us"] = us[n * 9 / 10];
    }
    // The other benchmarks time the single-threaded engine.
    setWorkers(1, 0, error);
}

void benchForkJoinEmpty(benchmark::State& state) { benchForkJoin(state, false); }
void benchForkJoinSync(benchmark::State& state) { benchForkJoin(state, true); }

}  // namespace

void registerForkJoinBenchmarks() {
    using benchmark::kMicrosecond;
    const int all = processorsAvailable();
    struct Case {
        const char* name;
        void (*run)(benchmark::State&);
    };
    for (const Case c : {Case{"ForkJoin", benchForkJoinEmpty}, Case{"ForkJoinSync", benchForkJoinSync}}) {
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark((std::string(c.name) + "/" + VEDRIK_FLAVOUR_NAME).c_str(), c.run);
        b->Unit(kMicrosecond)->UseRealTime()->ArgName("threads");
        for (int n : {2, 4, 8})
            if (n < all) b->Arg(n);
        if (all > 1) b->Arg(all);
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
