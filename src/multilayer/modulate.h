#pragma once
// Byte-wise products of colours: each byte (a_k * b_k) >> 8, bytes unsigned,
// so 255 * 255 gives 254.
#include <emmintrin.h>

#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// All four bytes of two colours.
inline uint32_t modulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) out |= ((((a >> k) & 0xFFu) * ((b >> k) & 0xFFu)) >> 8) << k;
    return out;
}

// Four colours in each operand, the products formed two pixels at a time in
// 16-bit lanes and packed back to bytes. The bytes of b go to the high half
// of their lanes, so the high half of each product is already (a * b) >> 8.
inline __m128i modulateFour(__m128i a, __m128i b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(zero, b));
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(zero, b));
    return _mm_packus_epi16(lo, hi);
}

// One colour, the same way, for pixels drawn one at a time.
inline uint32_t modulateOne(uint32_t a, uint32_t b) {
    return uint32_t(_mm_cvtsi128_si32(modulateFour(_mm_cvtsi32_si128(int32_t(a)), _mm_cvtsi32_si128(int32_t(b)))));
}

// A texel's blue, green and red bytes times a colour given as the 16-bit
// lanes blue, green, red, 0 (the upper four lanes unused), as one four-lane
// 16-bit multiplication; the top byte becomes 0.
inline uint32_t shadeTexel(uint32_t texel, __m128i colour) {
    const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(texel)), _mm_setzero_si128());
    const __m128i p = _mm_srli_epi16(_mm_mullo_epi16(t, colour), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
}

// The same with the channels of the colour (each 0 to 255) one by one.
inline uint32_t shadeTexel(uint32_t texel, uint32_t blue, uint32_t green, uint32_t red) {
    return shadeTexel(texel, _mm_setr_epi16(int16_t(blue), int16_t(green), int16_t(red), 0, 0, 0, 0, 0));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
