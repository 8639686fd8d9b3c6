#include "multilayer/double_texture.h"

#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <utility>

#include "multilayer/map_edges.h"
#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "pipeline/surfaces.h"
#include "raster/span_setup.h"
#include "simd/depth_lanes.h"
#include "simd/exact_divide.h"
#include "simd/lane_setup.h"
#include "simd/masked_store.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Map index of a 24.8 column and row, wrapped over the whole map.
inline uint32_t mapIndex(int32_t column, int32_t row) {
    return (uint32_t(row >> 8) * MapSize + uint32_t(column >> 8)) & MapIndexMask;
}

inline __m128i mapIndices(__m128i columns, __m128i rows) {
    return _mm_and_si128(_mm_add_epi32(_mm_slli_epi32(_mm_srai_epi32(rows, 8), 9), _mm_srai_epi32(columns, 8)),
                         _mm_set1_epi32(int32_t(MapIndexMask)));
}

// The texels of a map at four indices: inserted lane by lane where SSE4.1 has
// the instruction, through scratch storage before.
inline __m128i fetchFour(const uint32_t* map, __m128i indices) {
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
    alignas(16) uint32_t texel[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), indices);
    for (int k = 0; k < 4; ++k) texel[k] = map[index[k]];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(texel));
#endif
}

class DoubleTextureKernel {
public:
    DoubleTextureKernel(const MapSpanEnd& left, const int32_t step[4], int32_t dz, const uint32_t* lightMap,
                        const uint32_t* texture)
        : left_(left), du_(step[0]), dv_(step[1]), dex_(step[2]), dey_(step[3]), dz_(dz), light_(lightMap),
          texture_(texture), u_(laneStarts(left.u, du_)), v_(laneStarts(left.v, dv_)),
          ex_(laneStarts(left.ex, dex_)), ey_(laneStarts(left.ey, dey_)), z_(laneStarts(left.depth, dz)) {}

    [[gnu::always_inline]] void group(uint32_t index) {
        const __m128i pass = depthPasses(z_, DepthBuffer + index);
        if (anyLane(pass)) {
            storeMasked(DepthBuffer + index, z_, pass);
            const __m128i t = fetchFour(texture_, mapIndices(u_, v_));
            const __m128i e = fetchFour(light_, mapIndices(ex_, ey_));
            storeMasked(FrameBuffer + index, modulateFour(t, e), pass);
        }
        u_ = _mm_add_epi32(u_, groupStep(du_)), v_ = _mm_add_epi32(v_, groupStep(dv_));
        ex_ = _mm_add_epi32(ex_, groupStep(dex_)), ey_ = _mm_add_epi32(ey_, groupStep(dey_));
        z_ = _mm_add_epi32(z_, groupStep(dz_));
    }

    [[gnu::always_inline]] void single(uint32_t index, int32_t i) {
        const int32_t z = wrapAdd(left_.depth, wrapMul(dz_, i));
        if (z < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(z);
            const uint32_t t = texture_[mapIndex(wrapAdd(left_.u, wrapMul(du_, i)), wrapAdd(left_.v, wrapMul(dv_, i)))];
            const uint32_t e = light_[mapIndex(wrapAdd(left_.ex, wrapMul(dex_, i)), wrapAdd(left_.ey, wrapMul(dey_, i)))];
            FrameBuffer[index] = modulateOne(t, e);
        }
    }

private:
    MapSpanEnd left_;
    int32_t du_, dv_, dex_, dey_, dz_;
    const uint32_t* light_;
    const uint32_t* texture_;
    __m128i u_, v_, ex_, ey_, z_;
};

// The span between ends a and b on row y.
[[gnu::always_inline]] inline void doubleTextureSpan(int y, int xA, int xB, MapEnd a, MapEnd b,
                                                     const uint32_t* lightMap, const uint32_t* texture,
                                                     SpanPath path) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    if (s.swapped) std::swap(a, b);
    alignas(16) int32_t step[4];
    const __m128i steps = roundedSpanSteps(_mm_sub_epi32(b.map, a.map), s.width);
    _mm_store_si128(reinterpret_cast<__m128i*>(step), steps);
    const int32_t dz = spanStep(a.depth, b.depth, exactDivisor(s.width));
    alignas(16) int32_t start[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(start), _mm_add_epi32(a.map, mulLanes(steps, s.skipped)));
    const MapSpanEnd left{start[0], start[1], start[2], start[3], clipAdvance(a.depth, dz, s.skipped)};
    DoubleTextureKernel kernel(left, step, dz, lightMap, texture);
    fillSpanPixels(kernel, s, path);
}

}  // namespace

void fillDoubleTextureSpan(int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                           const uint32_t* texture, SpanPath path) {
    doubleTextureSpan(y, xA, xB, mapEnd(a), mapEnd(b), lightMap, texture, path);
}

void drawDoubleTextureTriangle(MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                               const uint32_t* texture) {
    scanTriangle<MapEdges>(MapEdges::vertex(a), MapEdges::vertex(b), MapEdges::vertex(c),
                           [=](int y, int xA, int xB, const MapEdges::Edge& ea, const MapEdges::Edge& eb) {
                               doubleTextureSpan(y, xA, xB, MapEdges::spanEnd(ea), MapEdges::spanEnd(eb),
                                                 lightMap, texture, SpanPath::Groups);
                           });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
