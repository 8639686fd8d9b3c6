#pragma once
// Moving the bytes of a 32-bit colour into and out of 32-bit lanes.
#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Bytes 0 to 3 of v as lanes 0 to 3, each zero-extended.
inline __m128i byteLanes(uint32_t v) {
    const __m128i bytes = _mm_cvtsi32_si128(int32_t(v));
#if VEDRIK_HAS_SSE41
    return _mm_cvtepu8_epi32(bytes);
#else
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
#endif
}

// The integer parts of lanes 1, 2 and 3, 24.8 values from 0 to 255 x 256 +
// 255, as bytes 0, 1 and 2 of the result; byte 3 is 0.
inline uint32_t wholeBytesOfUpperLanes(__m128i v) {
#if VEDRIK_HAS_SSE41
    // The integer part of such a lane is its byte 1.
    const __m128i picked = _mm_shuffle_epi8(v, _mm_setr_epi8(5, 9, 13, -1, -1, -1, -1, -1,
                                                             -1, -1, -1, -1, -1, -1, -1, -1));
    return uint32_t(_mm_cvtsi128_si32(picked));
#else
    // Narrowed with saturation, which leaves such values as they are, then
    // lane 0's byte dropped.
    const __m128i whole = _mm_srai_epi32(v, 8);
    const __m128i words = _mm_packs_epi32(whole, whole);
    const __m128i bytes = _mm_packus_epi16(words, words);
    return uint32_t(_mm_cvtsi128_si32(bytes)) >> 8;
#endif
}

}  // namespace vedrik::VEDRIK_FLAVOUR
