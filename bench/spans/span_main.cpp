// vedrik-span-bench: per-pixel cost of the group and one-pixel paths of the
// span routines of modes 1, 2, 3, 5, 7 and 10 in every flavour this processor
// runs. `--benchmark_filter=/64$` gives the 64-pixel spans alone.
#include <benchmark/benchmark.h>

#include "flavours/flavours.h"
#include "span_benchmarks.h"

int main(int argc, char** argv) {
    using namespace vedrik;
    if (flavourSupported(SimdFlavour::SSE2)) sse2::registerSpanBenchmarks();
    if (flavourSupported(SimdFlavour::SSE3)) sse3::registerSpanBenchmarks();
    if (flavourSupported(SimdFlavour::SSE41)) sse41::registerSpanBenchmarks();
    if (flavourSupported(SimdFlavour::AVX)) avx::registerSpanBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
