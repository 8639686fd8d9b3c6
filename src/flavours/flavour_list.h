#pragma once
// The one list of the engine's SIMD flavours, in order of capability. Each
// row: the namespace its engine is built in, its enumerator of SimdFlavour,
// its name, its command-line and program-name form (vedrik-NAME), the
// processor feature that runs it (as the compiler's CPU check names it) and
// its instruction-set flag. The build (cmake/Flavours.cmake) reads the rows
// of this list too, so a flavour is added here and nowhere else.
// clang-format off
#define VEDRIK_FLAVOUR_LIST(X) \
    X(sse2,  SSE2,  "SSE2",   "sse2",   "sse2",   -msse2) \
    X(sse3,  SSE3,  "SSE3",   "sse3",   "sse3",   -msse3) \
    X(sse41, SSE41, "SSE4.1", "sse4.1", "sse4.1", -msse4.1) \
    X(avx,   AVX,   "AVX",    "avx",    "avx",    -mavx)
// clang-format on
