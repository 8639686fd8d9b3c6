#pragma once
// The light of one bump-mapped pixel: the light-map position of the
// interpolated normal, shifted by the slope of the height map around the
// pixel's texture position.
#include <emmintrin.h>

#include <cstdint>

#include "core/surface_layout.h"
#include "flavour.h"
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

// The map addresses of four adjacent pixels of a span, lane k for pixel k,
// worked out together before the pixels are filled one at a time: the
// arithmetic of bumpLightIndex up to the height reads, with no map read.
struct alignas(16) BumpAddresses {
    uint32_t left[4], right[4], above[4], below[4];  // height-map neighbours
    uint32_t ex[4], ey[4];                           // EX and EY, unsigned integer parts

    // From the 24.8 values of the four pixels.
    void set(__m128i u, __m128i v, __m128i ex4, __m128i ey4) {
        const __m128i mask = _mm_set1_epi32(int32_t(MapIndexMask));
        const __m128i i = unwrappedTexelAddresses(u, v);
        store(left, _mm_and_si128(_mm_sub_epi32(i, _mm_set1_epi32(1)), mask));
        store(right, _mm_and_si128(_mm_add_epi32(i, _mm_set1_epi32(1)), mask));
        store(above, _mm_and_si128(_mm_sub_epi32(i, _mm_set1_epi32(MapSize)), mask));
        store(below, _mm_and_si128(_mm_add_epi32(i, _mm_set1_epi32(MapSize)), mask));
        store(ex, _mm_srli_epi32(ex4, TexelFractionBits));
        store(ey, _mm_srli_epi32(ey4, TexelFractionBits));
    }

    // bumpLightIndex of pixel k.
    int32_t lightIndex(int k, const uint8_t* heightMap) const {
        const int32_t dh = int32_t(heightMap[left[k]]) - int32_t(heightMap[right[k]]);
        const int32_t dv = int32_t(heightMap[above[k]]) - int32_t(heightMap[below[k]]);
        // EX and EY are below 2^24, so the sums fit; a negative one fails the
        // unsigned range test.
        const uint32_t column = uint32_t(int32_t(ey[k]) + dh);
        const uint32_t row = uint32_t(int32_t(ex[k]) + dv);
        if ((column | row) >= uint32_t(MapSize)) return OutsideLightMap;
        return int32_t(row * MapSize + column);
    }

private:
    static void store(uint32_t* to, __m128i lanes) { _mm_store_si128(reinterpret_cast<__m128i*>(to), lanes); }
};

// The colour: the light-map texel as stored, or black outside the map.
inline uint32_t bumpLookup(int32_t u, int32_t v, int32_t ex, int32_t ey, const uint32_t* lightMap,
                           const uint8_t* heightMap) {
    const int32_t index = bumpLightIndex<true>(u, v, ex, ey, heightMap);
    return index == OutsideLightMap ? 0u : lightMap[index];
}

}  // namespace vedrik::VEDRIK_FLAVOUR
