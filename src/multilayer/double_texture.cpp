#include "multilayer/double_texture.h"

#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <utility>

#include "multilayer/map_edges.h"
#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "raster/span_setup.h"
#include "simd/depth_lanes.h"
#include "simd/exact_divide.h"
#include "simd/lane_setup.h"
#include "simd/masked_store.h"
#include "simd/texel_address.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// The texels of a map at four indices: inserted lane by lane where SSE4.1 has
// the instruction; before it, the indices go through scratch storage and the
// four texels are joined by two unpacks (a vector read of four separately
// stored texels would wait for all four stores to reach the cache).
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
    _mm_store_si128(reinterpret_cast<__m128i*>(index), indices);
    const __m128i t0 = _mm_cvtsi32_si128(int32_t(map[index[0]]));
    const __m128i t1 = _mm_cvtsi32_si128(int32_t(map[index[1]]));
    const __m128i t2 = _mm_cvtsi32_si128(int32_t(map[index[2]]));
    const __m128i t3 = _mm_cvtsi32_si128(int32_t(map[index[3]]));
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3));
#endif
}

// Pixel values one at a time: pixel i of the span gets left + i * step.
class DoubleTexturePixels {
public:
    DoubleTexturePixels(const RasterTarget& target, const MapSpanEnd& left, const int32_t step[4], int32_t dz, const uint32_t* lightMap,
                        const uint32_t* texture)
        : target_(target), left_(left), du_(step[0]), dv_(step[1]), dex_(step[2]), dey_(step[3]), dz_(dz), light_(lightMap),
          texture_(texture) {}

    [[gnu::always_inline]] void single(uint32_t index, int32_t i) {
        const int32_t z = wrapAdd(left_.depth, wrapMul(dz_, i));
        if (z < int32_t(target_.depth[index])) {
            target_.depth[index] = uint32_t(z);
            const uint32_t t = texture_[texelAddress(wrapAdd(left_.u, wrapMul(du_, i)), wrapAdd(left_.v, wrapMul(dv_, i)))];
            const uint32_t e = light_[texelAddress(wrapAdd(left_.ex, wrapMul(dex_, i)), wrapAdd(left_.ey, wrapMul(dey_, i)))];
            target_.frame[index] = modulateOne(t, e);
        }
    }

private:
    const RasterTarget& target_;
    MapSpanEnd left_;
    int32_t du_, dv_, dex_, dey_, dz_;
    const uint32_t* light_;
    const uint32_t* texture_;
};

// Groups of four pixels. The lanes of u, v, ex and ey come from the span's
// start and step vectors (lanes u, v, ex, ey) by three additions and a 4 x 4
// transpose, so no value leaves the vector registers on the way in; the
// pixels after the last group are the first lanes of the next one, done one
// at a time from their indices and depths in scratch storage.
class DoubleTextureGroups {
public:
    DoubleTextureGroups(const RasterTarget& target, __m128i start, __m128i step, int32_t z, int32_t dz, const uint32_t* lightMap,
                        const uint32_t* texture)
        : target_(target), light_(lightMap), texture_(texture) {
        const __m128i p0 = start, p1 = _mm_add_epi32(p0, step), p2 = _mm_add_epi32(p1, step),
                      p3 = _mm_add_epi32(p2, step);
        const __m128i uv01 = _mm_unpacklo_epi32(p0, p1), uv23 = _mm_unpacklo_epi32(p2, p3);
        const __m128i e01 = _mm_unpackhi_epi32(p0, p1), e23 = _mm_unpackhi_epi32(p2, p3);
        u_ = _mm_unpacklo_epi64(uv01, uv23), v_ = _mm_unpackhi_epi64(uv01, uv23);
        ex_ = _mm_unpacklo_epi64(e01, e23), ey_ = _mm_unpackhi_epi64(e01, e23);
        const __m128i dz1 = _mm_set1_epi32(dz);
        z_ = laneRamp(_mm_set1_epi32(z), dz1);
        const __m128i g = _mm_slli_epi32(step, 2);
        du_ = broadcastLane<0>(g), dv_ = broadcastLane<1>(g), dex_ = broadcastLane<2>(g), dey_ = broadcastLane<3>(g);
        dz_ = _mm_slli_epi32(dz1, 2);
    }

    [[gnu::always_inline]] void group(uint32_t index) {
        const __m128i pass = depthPasses(z_, &target_.depth[index]);
        if (anyLane(pass)) {
            storeMasked(&target_.depth[index], z_, pass);
            const __m128i t = fetchFour(texture_, texelAddresses(u_, v_));
            const __m128i e = fetchFour(light_, texelAddresses(ex_, ey_));
            storeMasked(&target_.frame[index], modulateFour(t, e), pass);
        }
        u_ = _mm_add_epi32(u_, du_), v_ = _mm_add_epi32(v_, dv_);
        ex_ = _mm_add_epi32(ex_, dex_), ey_ = _mm_add_epi32(ey_, dey_);
        z_ = _mm_add_epi32(z_, dz_);
    }

    // Pixels index .. index + n - 1 (n < 4), one at a time.
    [[gnu::always_inline]] void rest(uint32_t index, int32_t n) {
        alignas(16) int32_t z[4];
        alignas(16) uint32_t t[4], e[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(z), z_);
        _mm_store_si128(reinterpret_cast<__m128i*>(t), texelAddresses(u_, v_));
        _mm_store_si128(reinterpret_cast<__m128i*>(e), texelAddresses(ex_, ey_));
        for (int32_t k = 0; k < n; ++k) {
            if (z[k] < int32_t(target_.depth[index + k])) {
                target_.depth[index + k] = uint32_t(z[k]);
                target_.frame[index + k] = modulateOne(texture_[t[k]], light_[e[k]]);
            }
        }
    }

private:
    const RasterTarget& target_;
    const uint32_t* light_;
    const uint32_t* texture_;
    __m128i u_, v_, ex_, ey_, z_;
    __m128i du_, dv_, dex_, dey_, dz_;
};

// The span between ends a and b on row y.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void doubleTextureSpan(const RasterTarget& target, int y, int xA, int xB, MapEnd a, MapEnd b,
                                                     const uint32_t* lightMap, const uint32_t* texture,
                                                     SpanPath path) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    if (s.swapped) std::swap(a, b);
    const __m128i steps = roundedSpanSteps(_mm_sub_epi32(b.map, a.map), s.width);
    const int32_t dz = spanStep(a.depth, b.depth, exactDivisor(s.width));
    const __m128i start = s.skipped ? _mm_add_epi32(a.map, mulLanes(steps, s.skipped)) : a.map;
    const int32_t z = clipAdvance(a.depth, dz, s.skipped);
    if (path == SpanPath::Single) {
        alignas(16) int32_t step[4];
        alignas(16) int32_t left[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(step), steps);
        _mm_store_si128(reinterpret_cast<__m128i*>(left), start);
        DoubleTexturePixels pixels(target, MapSpanEnd{left[0], left[1], left[2], left[3], z}, step, dz, lightMap, texture);
        for (int32_t i = 0; i < s.count; ++i) pixels.single(uint32_t(s.first + i), i);
        return;
    }
    DoubleTextureGroups groups(target, start, steps, z, dz, lightMap, texture);
    int32_t i = 0;
    for (; i + 4 <= s.count; i += 4) groups.group(uint32_t(s.first + i));
    if (i < s.count) groups.rest(uint32_t(s.first + i), s.count - i);
}

}  // namespace

void fillDoubleTextureSpan(RasterTarget target, int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                           const uint32_t* texture, SpanPath path) {
    doubleTextureSpan(target, y, xA, xB, mapEnd(a), mapEnd(b), lightMap, texture, path);
}

void drawDoubleTextureTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                               const uint32_t* texture) {
    scanTriangleRows<MapEdges>(target.rows, 
        cornerInside(a.xy) && cornerInside(b.xy) && cornerInside(c.xy), MapEdges::vertex(a), MapEdges::vertex(b),
        MapEdges::vertex(c), [=, &target](auto inside, auto shared, int y, int xA, int xB, const MapEdges::Edge& ea, const MapEdges::Edge& eb) {
            doubleTextureSpan<inside, shared>(target, y, xA, xB, MapEdges::spanEnd(ea), MapEdges::spanEnd(eb), lightMap, texture,
                                     SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
