#pragma once
// Lane-wise choice between two vectors without a branch.
#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Per 32-bit lane: `yes` where the mask lane is all ones, `no` where it is 0.
inline __m128i selectLanes(__m128i mask, __m128i yes, __m128i no) {
#if VEDRIK_HAS_SSE41
    // The float blend reads each lane's top bit, so a lane mask from a 32-bit
    // compare feeds it as it stands; the byte blend makes the compiler add a
    // byte compare to form the mask of every byte.
    return _mm_castps_si128(
        _mm_blendv_ps(_mm_castsi128_ps(no), _mm_castsi128_ps(yes), _mm_castsi128_ps(mask)));
#else
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
#endif
}

// Lane 0 of `lane0`, lanes 1 to 3 of `rest`.
inline __m128i withLane0Of(__m128i rest, __m128i lane0) {
#if VEDRIK_HAS_SSE41
    return _mm_blend_epi16(rest, lane0, 0x03);
#else
    return _mm_castps_si128(_mm_move_ss(_mm_castsi128_ps(rest), _mm_castsi128_ps(lane0)));
#endif
}

}  // namespace vedrik::VEDRIK_FLAVOUR
