#pragma once
// WebAssembly forms of the SSE2 intrinsics that emscripten's SSE headers
// translate into per-lane library calls (lrint) and byte loops: the
// conversions to 32-bit integers and the byte-masked store. Each gives the
// x86 instruction's result bit for bit: round half to even (the default
// rounding every vedrik program runs with) or truncation, and 0x80000000
// for NaN and for a result outside the 32-bit range. The WebAssembly build
// includes this header first in every source (cmake/Web.cmake), so the
// engine's code calls these under the intrinsics' own names.
#if !defined(__EMSCRIPTEN__)
#error "only the WebAssembly build replaces intrinsics"
#endif
#include <emmintrin.h>
#include <wasm_simd128.h>

#include <stdint.h>

// A lane is in range when its integer value r (rounded or truncated) is
// below 2^31: the saturating conversion already gives 0x80000000 below
// -2^31, and a NaN compares false.
#define VEDRIK_WASM_INT_MIN ((int32_t)0x80000000)

static __inline__ __m128i __attribute__((__always_inline__)) vedrik_wasm_cvtps_epi32(__m128 a) {
    const v128_t r = wasm_f32x4_nearest((v128_t)a);
    const v128_t inRange = wasm_f32x4_lt(r, wasm_f32x4_splat(2147483648.0f));
    return (__m128i)wasm_v128_bitselect(wasm_i32x4_trunc_sat_f32x4(r), wasm_i32x4_splat(VEDRIK_WASM_INT_MIN), inRange);
}

static __inline__ __m128i __attribute__((__always_inline__)) vedrik_wasm_cvttps_epi32(__m128 a) {
    const v128_t inRange = wasm_f32x4_lt((v128_t)a, wasm_f32x4_splat(2147483648.0f));
    return (__m128i)wasm_v128_bitselect(wasm_i32x4_trunc_sat_f32x4((v128_t)a), wasm_i32x4_splat(VEDRIK_WASM_INT_MIN),
                                        inRange);
}

// Two doubles to the low two lanes, the high two zero. `whole` are the
// values converted (rounded or as they are, truncated by the conversion).
static __inline__ __m128i __attribute__((__always_inline__)) vedrik_wasm_pd_epi32(v128_t whole) {
    const v128_t inRange64 = wasm_f64x2_lt(whole, wasm_f64x2_splat(2147483648.0));
    const v128_t inRange = wasm_i32x4_shuffle(inRange64, wasm_i32x4_splat(-1), 0, 2, 4, 4);
    return (__m128i)wasm_v128_bitselect(wasm_i32x4_trunc_sat_f64x2_zero(whole), wasm_i32x4_splat(VEDRIK_WASM_INT_MIN),
                                        inRange);
}

static __inline__ __m128i __attribute__((__always_inline__)) vedrik_wasm_cvtpd_epi32(__m128d a) {
    return vedrik_wasm_pd_epi32(wasm_f64x2_nearest((v128_t)a));
}

static __inline__ __m128i __attribute__((__always_inline__)) vedrik_wasm_cvttpd_epi32(__m128d a) {
    return vedrik_wasm_pd_epi32((v128_t)a);
}

static __inline__ int __attribute__((__always_inline__)) vedrik_wasm_cvtsd_si32(__m128d a) {
    const double r = __builtin_rint(((__f64x2)a)[0]);
    return r < 2147483648.0 && r >= -2147483648.0 ? (int)r : VEDRIK_WASM_INT_MIN;
}

static __inline__ int __attribute__((__always_inline__)) vedrik_wasm_cvttsd_si32(__m128d a) {
    const double x = ((__f64x2)a)[0];
    return x < 2147483648.0 && x > -2147483649.0 ? (int)x : VEDRIK_WASM_INT_MIN;
}

static __inline__ int __attribute__((__always_inline__)) vedrik_wasm_cvtss_si32(__m128 a) {
    const float r = __builtin_rintf(((__f32x4)a)[0]);
    return r < 2147483648.0f && r >= -2147483648.0f ? (int)r : VEDRIK_WASM_INT_MIN;
}

static __inline__ int __attribute__((__always_inline__)) vedrik_wasm_cvttss_si32(__m128 a) {
    const float x = ((__f32x4)a)[0];
    return x < 2147483648.0f && x >= -2147483648.0f ? (int)x : VEDRIK_WASM_INT_MIN;
}

// The bytes whose mask byte has its top bit set, written as one read, blend
// and write of all sixteen: the other bytes get back the values just read.
// The engine's masked stores write four-pixel groups of one row, which only
// the worker drawing that row touches (the SSE4.1 engine's blended store
// does the same natively), so no other thread writes those bytes meanwhile.
static __inline__ void __attribute__((__always_inline__)) vedrik_wasm_maskmoveu_si128(__m128i d, __m128i n, char* p) {
    const v128_t old = wasm_v128_load(p);
    const v128_t chosen = wasm_i8x16_lt((v128_t)n, wasm_i8x16_splat(0));
    wasm_v128_store(p, wasm_v128_bitselect((v128_t)d, old, chosen));
}

#define _mm_cvtps_epi32 vedrik_wasm_cvtps_epi32
#define _mm_cvttps_epi32 vedrik_wasm_cvttps_epi32
#define _mm_cvtpd_epi32 vedrik_wasm_cvtpd_epi32
#define _mm_cvttpd_epi32 vedrik_wasm_cvttpd_epi32
#define _mm_cvtsd_si32 vedrik_wasm_cvtsd_si32
#define _mm_cvttsd_si32 vedrik_wasm_cvttsd_si32
#define _mm_cvtss_si32 vedrik_wasm_cvtss_si32
#define _mm_cvttss_si32 vedrik_wasm_cvttss_si32
#define _mm_maskmoveu_si128 vedrik_wasm_maskmoveu_si128
