#pragma once
// Exact truncating division of 32-bit integers by a shared positive divisor,
// through one double reciprocal: the routines divide several quantities by
// the same edge height or span width, so one division serves them all.
//
// Why it is exact: the reciprocal below is 1/d times (1 + e), and n * r is
// n/d times (1 + e') with e' between 5 and 11 units of 2^-53 after all three
// roundings. For |n| <= 2^31 that moves n/d up by less than 2^-20 / d, short
// of the next integer (a non-integer quotient is at least 1/d from it), and
// an exact quotient comes out just above its integer; so truncation gives
// trunc(n / d), the C++ integer quotient, for every positive d. -2^31 / 1
// lands just below -2^31, where the conversion's out-of-range answer
// 0x80000000 is that quotient.
#include <emmintrin.h>
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <wasm_simd128.h>
#endif

#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// A positive divisor d held as its reciprocal 1/d, nudged up by 2^-50 of itself.
struct ExactDivisor {
    double reciprocal;
};

constexpr double nudgedReciprocal(int32_t d) { return (1.0 / double(d)) * (1.0 + 0x1p-50); }

// The reciprocals of the divisors below TabledDivisors, worked out by the
// compiler (its arithmetic rounds exactly as the processor's does): edge
// heights and span widths are nearly always small, and a load is much
// cheaper than a division.
inline constexpr int32_t TabledDivisors = 2048;
struct ReciprocalTable {
    double of[TabledDivisors];
};
constexpr ReciprocalTable makeReciprocalTable() {
    ReciprocalTable t{};
    for (int32_t d = 1; d < TabledDivisors; ++d) t.of[d] = nudgedReciprocal(d);
    return t;
}
alignas(64) inline constexpr ReciprocalTable Reciprocals = makeReciprocalTable();

inline ExactDivisor exactDivisor(int32_t d) {
    return ExactDivisor{d > 0 && d < TabledDivisors ? Reciprocals.of[d] : nudgedReciprocal(d)};
}

// trunc(n / d).
inline int32_t exactQuotient(int32_t n, ExactDivisor d) {
    return _mm_cvttsd_si32(_mm_set_sd(double(n) * d.reciprocal));
}

// Four quotients at once: lane k is trunc(n_k / d).
inline __m128i exactQuotients(__m128i n, ExactDivisor d) {
#if VEDRIK_HAS_AVX
    return _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(n), _mm256_set1_pd(d.reciprocal)));
#elif defined(__EMSCRIPTEN__)
    // Every product lies above -2^31 - 1 and below 2^31 (see the top), where
    // WebAssembly's saturating conversion answers as x86's does (-2^31 just
    // below the range), without the checks for NaN and overflow that the
    // general conversion needs there.
    const v128_t r = wasm_f64x2_splat(d.reciprocal);
    const v128_t lo = wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_mul(wasm_f64x2_convert_low_i32x4(n), r));
    const v128_t hi = wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_mul(wasm_f64x2_convert_low_i32x4(wasm_i64x2_shuffle(n, n, 1, 1)), r));
    return wasm_i64x2_shuffle(lo, hi, 0, 2);
#else
    const __m128d r = _mm_set1_pd(d.reciprocal);
    const __m128i lo = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(n), r));
    const __m128i hi = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(n, n)), r));
    return _mm_unpacklo_epi64(lo, hi);
#endif
}

// Four quotients at once by a divisor d > 0 given as itself: lane k is
// trunc(n_k / d). AVX takes a tabled reciprocal into all four lanes straight
// from the table (one load, no shuffles on the way to the product).
inline __m128i exactQuotients(__m128i n, int32_t d) {
#if VEDRIK_HAS_AVX
    if (d < TabledDivisors)
        return _mm256_cvttpd_epi32(
            _mm256_mul_pd(_mm256_cvtepi32_pd(n), _mm256_broadcast_sd(&Reciprocals.of[d])));
#endif
    return exactQuotients(n, exactDivisor(d));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
