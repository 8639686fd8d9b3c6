#pragma once
// Every engine source is compiled once per SIMD flavour. The build defines
//   VEDRIK_FLAVOUR        the flavour's namespace: sse2, sse3, sse41 or avx
//   VEDRIK_FLAVOUR_NAME   its name: "SSE2", "SSE3", "SSE4.1" or "AVX"
//   VEDRIK_FLAVOUR_LEVEL  0, 1, 2 or 3, for the few places that differ
// and gives each build only its own instruction-set flag. Engine code lives in
// namespace vedrik::VEDRIK_FLAVOUR, so the four builds link side by side.
#ifndef VEDRIK_FLAVOUR
#error "engine sources are built once per flavour, with VEDRIK_FLAVOUR set"
#endif

#define VEDRIK_HAS_SSE3 (VEDRIK_FLAVOUR_LEVEL >= 1)
#define VEDRIK_HAS_SSE41 (VEDRIK_FLAVOUR_LEVEL >= 2)
#define VEDRIK_HAS_AVX (VEDRIK_FLAVOUR_LEVEL >= 3)

#if VEDRIK_HAS_AVX && !defined(__AVX__)
#error "the AVX flavour must be built with -mavx"
#endif
#if VEDRIK_HAS_SSE41 && !defined(__SSE4_1__)
#error "the SSE4.1 flavour must be built with -msse4.1"
#endif
#if VEDRIK_HAS_SSE3 && !defined(__SSE3__)
#error "the SSE3 flavour must be built with -msse3"
#endif
