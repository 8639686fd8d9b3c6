#pragma once
// Four-lane depth helpers of the span routines: lane start values and the
// strict depth test against the stored depths.
#include <emmintrin.h>

#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Lanes left, left + d, left + 2d, left + 3d (wrapping 32-bit sums).
inline __m128i laneStarts(int32_t left, int32_t d) {
    const uint32_t l = uint32_t(left), u = uint32_t(d);
    return _mm_setr_epi32(int32_t(l), int32_t(l + u), int32_t(l + 2 * u), int32_t(l + 3 * u));
}

// The step of a whole group of four, 4 * d, wrapping.
inline __m128i groupStep(int32_t d) { return _mm_set1_epi32(int32_t(uint32_t(d) << 2)); }

// All ones in the lanes where the new depth is strictly below the stored one,
// both read as signed 32-bit integers.
inline __m128i depthPasses(__m128i depth, const uint32_t* stored) {
    return _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stored)), depth);
}

inline bool anyLane(__m128i mask) { return _mm_movemask_epi8(mask) != 0; }
inline bool anyLane(__m128 mask) { return _mm_movemask_ps(mask) != 0; }

}  // namespace vedrik::VEDRIK_FLAVOUR
