#pragma once
// The texels of a map at four indices, lane k from index k: inserted lane by
// lane where SSE4.1 has the instruction; before it, the indices go through
// scratch storage and the four texels are joined by two unpacks (a vector
// read of four separately stored texels would wait for all four stores to
// reach the cache). The callers mask the index of every lane whose texel is
// not used to 0, so that hidden pixels bring no map lines into the cache.
#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

[[gnu::always_inline]] inline __m128i fetchFour(const uint32_t* map, __m128i indices) {
#if VEDRIK_HAS_SSE41
    // The indices leave the vector two per 64-bit move.
    const uint64_t low = uint64_t(_mm_cvtsi128_si64(indices));
    const uint64_t high = uint64_t(_mm_extract_epi64(indices, 1));
    __m128i t = _mm_cvtsi32_si128(int32_t(map[uint32_t(low)]));
    t = _mm_insert_epi32(t, int32_t(map[uint32_t(low >> 32)]), 1);
    t = _mm_insert_epi32(t, int32_t(map[uint32_t(high)]), 2);
    return _mm_insert_epi32(t, int32_t(map[uint32_t(high >> 32)]), 3);
#else
    alignas(16) uint32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), indices);
    const __m128i t0 = _mm_cvtsi32_si128(int32_t(map[index[0]]));
    const __m128i t1 = _mm_cvtsi32_si128(int32_t(map[index[1]]));
    const __m128i t2 = _mm_cvtsi32_si128(int32_t(map[index[2]]));
    const __m128i t3 = _mm_cvtsi32_si128(int32_t(map[index[3]]));
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3));
#endif
}

// Lanes 0 to 3 of the four vectors p0 .. p3 (each one pixel's values of up to
// four quantities) turned into four vectors of one quantity each, lane k
// from pixel k: a 4 x 4 transpose.
struct Transposed {
    __m128i q0, q1, q2, q3;
};
[[gnu::always_inline]] inline Transposed transposeFour(__m128i p0, __m128i p1, __m128i p2, __m128i p3) {
    const __m128i a01 = _mm_unpacklo_epi32(p0, p1), a23 = _mm_unpacklo_epi32(p2, p3);
    const __m128i b01 = _mm_unpackhi_epi32(p0, p1), b23 = _mm_unpackhi_epi32(p2, p3);
    return Transposed{_mm_unpacklo_epi64(a01, a23), _mm_unpackhi_epi64(a01, a23), _mm_unpacklo_epi64(b01, b23),
                      _mm_unpackhi_epi64(b01, b23)};
}

// The same for pixels start, start + d, start + 2d, start + 3d.
[[gnu::always_inline]] inline Transposed rampLanes(__m128i start, __m128i d) {
    const __m128i p1 = _mm_add_epi32(start, d), p2 = _mm_add_epi32(p1, d);
    return transposeFour(start, p1, p2, _mm_add_epi32(p2, d));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
