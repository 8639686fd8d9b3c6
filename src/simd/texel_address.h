#pragma once
// The texel a pair of 24.8 map coordinates addresses: the integer parts of
// the column u and the row v (arithmetic shifts), row * MapSize + column,
// wrapped over the whole map. One pixel at a time or four in lanes, with the
// same arithmetic; always inlined, so that every span loop compiles as with
// the expression written in place.
#include <emmintrin.h>

#include <cstdint>

#include "core/surface_layout.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Fraction bits of a 24.8 coordinate, and the shift that multiplies a row by
// MapSize.
inline constexpr int TexelFractionBits = 8;
inline constexpr int MapRowShift = 9;
static_assert(MapSize == 1 << MapRowShift);

// row * MapSize + column before the wrap. Its low 18 bits, all that a wrap
// keeps, are the same whether the integer parts are taken by arithmetic or by
// unsigned shifts.
[[gnu::always_inline]] inline uint32_t unwrappedTexelAddress(int32_t u, int32_t v) {
    return (uint32_t(v >> TexelFractionBits) << MapRowShift) + uint32_t(u >> TexelFractionBits);
}
[[gnu::always_inline]] inline uint32_t texelAddress(int32_t u, int32_t v) { return unwrappedTexelAddress(u, v) & MapIndexMask; }

// The same for four pixels, lane k from lane k of u and v.
[[gnu::always_inline]] inline __m128i unwrappedTexelAddresses(__m128i u, __m128i v) {
    return _mm_add_epi32(_mm_slli_epi32(_mm_srai_epi32(v, TexelFractionBits), MapRowShift),
                         _mm_srai_epi32(u, TexelFractionBits));
}
[[gnu::always_inline]] inline __m128i texelAddresses(__m128i u, __m128i v) {
    return _mm_and_si128(unwrappedTexelAddresses(u, v), _mm_set1_epi32(int32_t(MapIndexMask)));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
