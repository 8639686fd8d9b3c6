#pragma once
// The light of one bump-mapped pixel: the light-map position of the
// interpolated normal, shifted by the slope of the height map around the
// pixel's texture position.
#include <emmintrin.h>

#include <cstdint>

#include "core/surface_layout.h"
#include "flavour.h"
#include "multilayer/height_slopes.h"
#include "multilayer/texel_fetch.h"
#include "simd/texel_address.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Returned by bumpLightIndex when the shifted position leaves the map.
inline constexpr int32_t OutsideLightMap = -1;

// Height-map indices of the left, right, upper and lower neighbours of index
// i, each wrapped over the whole map (so column 0's left neighbour is the last
// byte of the row before, and row 0's upper one lies in row 511).
struct HeightNeighbours {
    uint32_t left, right, above, below;
};

inline HeightNeighbours heightNeighboursOneByOne(uint32_t i) {
    return {(i - 1) & MapIndexMask, (i + 1) & MapIndexMask, (i - MapSize) & MapIndexMask,
            (i + MapSize) & MapIndexMask};
}

// The same four indices as one four-lane addition and one mask.
inline HeightNeighbours heightNeighboursFourLane(uint32_t i) {
    const __m128i offsets = _mm_setr_epi32(-1, 1, -MapSize, MapSize);
    const __m128i lanes = _mm_and_si128(_mm_add_epi32(_mm_set1_epi32(int32_t(i)), offsets),
                                        _mm_set1_epi32(int32_t(MapIndexMask)));
    const uint64_t lo = uint64_t(_mm_cvtsi128_si64(lanes));
    const uint64_t hi = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
    return {uint32_t(lo), uint32_t(lo >> 32), uint32_t(hi), uint32_t(hi >> 32)};
}

// Light-map index for the 24.8 coordinates u, v (height map) and ex, ey (light
// map), or OutsideLightMap. The height-map position is the texel address of u
// and v, its neighbours wrapped over the whole map; the integer parts of ex and
// ey are unsigned shifts, so a negative one becomes huge and falls outside the
// range test.
template <bool FourLaneNeighbours>
inline int32_t bumpLightIndex(int32_t u, int32_t v, int32_t ex, int32_t ey, const uint8_t* heightMap) {
    const uint32_t EX = uint32_t(ex) >> TexelFractionBits;
    const uint32_t EY = uint32_t(ey) >> TexelFractionBits;
    const uint32_t i = unwrappedTexelAddress(u, v);
    const HeightNeighbours n = FourLaneNeighbours ? heightNeighboursFourLane(i) : heightNeighboursOneByOne(i);
    const int32_t dh = int32_t(heightMap[n.left]) - int32_t(heightMap[n.right]);
    const int32_t dv = int32_t(heightMap[n.above]) - int32_t(heightMap[n.below]);
    // EX and EY are below 2^24, so these sums cannot wrap into the map.
    const int64_t column = int64_t(EY) + dh;
    const int64_t row = int64_t(EX) + dv;
    if (column < 0 || column >= MapSize || row < 0 || row >= MapSize) return OutsideLightMap;
    return int32_t(row * MapSize + column);
}

// bumpLightIndex with the two slopes read from the texel's entry of the
// height-slope table (multilayer/height_slopes.h), which holds the same
// differences of the same four neighbours.
inline int32_t slopeLightIndex(int32_t u, int32_t v, int32_t ex, int32_t ey, const uint32_t* slopes) {
    const uint32_t entry = slopes[texelAddress(u, v)];
    // EX and EY are below 2^24, so the sums fit; a negative one fails the
    // unsigned range test.
    const uint32_t column = uint32_t(int32_t(uint32_t(ey) >> TexelFractionBits) + slopeAcross(entry));
    const uint32_t row = uint32_t(int32_t(uint32_t(ex) >> TexelFractionBits) + slopeDown(entry));
    if ((column | row) >= uint32_t(MapSize)) return OutsideLightMap;
    return int32_t(row * MapSize + column);
}

// The light-map indices of four pixels at once, lane k for pixel k, from
// their 24.8 u, v, ex, ey and the height-slope table; `use` is all ones in
// the lanes whose light is wanted. `inside` comes back all ones in the lanes
// of `use` whose shifted position lies in the map; `index` holds those lanes'
// light-map indices and 0 in every other lane.
//
// Column and row are formed in 16-bit halves: the integer parts EY and EX
// (unsigned shifts, below 2^24) are narrowed with signed saturation, which
// keeps 0 .. 32767 and turns anything larger into 32767; adding a slope
// (-255 .. 255) with 16-bit wrap then gives a value in 0 .. 511, read as
// unsigned, exactly when the true sum lies in 0 .. 511: a true sum below 0
// wraps to 65281 or above, and a saturated part gives at least 32512. So the
// range test sees the same answer as on the full values.
struct BumpLanes {
    __m128i index, inside;
};
[[gnu::always_inline]] inline BumpLanes bumpLightIndices(__m128i u, __m128i v, __m128i ex, __m128i ey, __m128i use,
                                                         const uint32_t* slopes) {
    const __m128i at = _mm_and_si128(unwrappedTexelAddresses(u, v), _mm_and_si128(use, _mm_set1_epi32(int32_t(MapIndexMask))));
    const __m128i slope = fetchFour(slopes, at);
    // EY0 .. EY3, EX0 .. EX3 as 16-bit values, then lane k = EYk | EXk << 16.
    const __m128i whole = _mm_packs_epi32(_mm_srli_epi32(ey, TexelFractionBits), _mm_srli_epi32(ex, TexelFractionBits));
    const __m128i base = _mm_unpacklo_epi16(whole, _mm_unpackhi_epi64(whole, whole));
    const __m128i place = _mm_add_epi16(base, slope);  // column | row << 16
    const __m128i outsideBits = _mm_set1_epi32(int32_t(0xFE00FE00u));
    const __m128i inMap = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(place, outsideBits), _mm_setzero_si128()), use);
    // column * 1 + row * 512, in the lanes whose halves both lie in 0 .. 511.
    const __m128i index = _mm_madd_epi16(place, _mm_set1_epi32(0x02000001));
    return BumpLanes{_mm_and_si128(index, inMap), inMap};
}

// The colour: the light-map texel as stored, or black outside the map.
inline uint32_t bumpLookup(int32_t u, int32_t v, int32_t ex, int32_t ey, const uint32_t* lightMap,
                           const uint8_t* heightMap) {
    const int32_t index = bumpLightIndex<true>(u, v, ex, ey, heightMap);
    return index == OutsideLightMap ? 0u : lightMap[index];
}

}  // namespace vedrik::VEDRIK_FLAVOUR
