#pragma once
// The span benchmarks of one flavour's engine, registered with Google Benchmark.
namespace vedrik {

#define VEDRIK_DECLARE_SPAN_BENCH(ns) \
    namespace ns { void registerSpanBenchmarks(); }
VEDRIK_DECLARE_SPAN_BENCH(sse2)
VEDRIK_DECLARE_SPAN_BENCH(sse3)
VEDRIK_DECLARE_SPAN_BENCH(sse41)
VEDRIK_DECLARE_SPAN_BENCH(avx)
#undef VEDRIK_DECLARE_SPAN_BENCH

}  // namespace vedrik
