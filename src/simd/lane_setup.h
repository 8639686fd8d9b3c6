#pragma once
// Helpers for setting up a span's attributes four at a time: one vector holds
// one value of each of up to four attributes (say depth and three channels);
// these turn it into per-attribute lanes for the pixel groups. All arithmetic
// wraps in 32 bits.
#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Attribute K of v in all four lanes.
template <int K>
inline __m128i broadcastLane(__m128i v) {
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(K, K, K, K));
}

// Attribute K of v as a scalar.
template <int K>
inline int32_t laneValue(__m128i v) {
#if VEDRIK_HAS_SSE41
    return _mm_extract_epi32(v, K);
#else
    return _mm_cvtsi128_si32(broadcastLane<K>(v));
#endif
}

// Every lane of v times the scalar m, low 32 bits of each product.
inline __m128i mulLanes(__m128i v, int32_t m) {
#if VEDRIK_HAS_SSE41
    return _mm_mullo_epi32(v, _mm_set1_epi32(m));
#else
    const __m128i mm = _mm_set1_epi32(m);
    const __m128i even = _mm_mul_epu32(v, mm);                      // lanes 0, 2 in 64 bits
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(v, 32), mm);  // lanes 1, 3
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
#endif
}

// Lanes s, s + d, s + 2d, s + 3d from s and d broadcast to all lanes.
inline __m128i laneRamp(__m128i s, __m128i d) {
    const __m128i twice = _mm_add_epi32(d, d);
    const __m128i odd = _mm_and_si128(d, _mm_setr_epi32(0, -1, 0, -1));
    const __m128i high = _mm_and_si128(twice, _mm_setr_epi32(0, 0, -1, -1));
    return _mm_add_epi32(s, _mm_add_epi32(odd, high));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
