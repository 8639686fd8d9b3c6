#pragma once
// The benchmarks of one flavour's engine, registered with Google Benchmark.
#include <cstdint>

namespace vedrik {

// Registers start-up tables and per-frame steps of the flavour, run on the
// model file's bytes, which must stay alive until the benchmarks have run;
// and the fork-join cost of its workers (fork_join_flavoured.cpp).
#define VEDRIK_DECLARE_STARTUP_BENCH(ns)                                         \
    namespace ns {                                                               \
    void registerStartUpBenchmarks(const uint8_t* bytes, uint32_t size);         \
    void registerForkJoinBenchmarks();                                           \
    }
VEDRIK_DECLARE_STARTUP_BENCH(sse2)
VEDRIK_DECLARE_STARTUP_BENCH(sse3)
VEDRIK_DECLARE_STARTUP_BENCH(sse41)
VEDRIK_DECLARE_STARTUP_BENCH(avx)
#undef VEDRIK_DECLARE_STARTUP_BENCH

}  // namespace vedrik
