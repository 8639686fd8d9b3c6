#include "multilayer/double_texture.h"

#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <utility>

#include "multilayer/map_edges.h"
#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "multilayer/texel_fetch.h"
#include "raster/span_groups.h"
#include "raster/span_setup.h"
#include "simd/depth_lanes.h"
#include "simd/exact_divide.h"
#include "simd/lane_setup.h"
#include "simd/masked_store.h"
#include "simd/texel_address.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Groups of four pixels (span_groups.h): the depth test of the four at once,
// the texture and light texels of the passing lanes, and the two stores under
// the test's mask. Pixel i of the span gets the values left + i * step in
// both the groups and the single pixels.
class DoubleTextureKernel {
public:
    // start: u, v, ex, ey at pixel 0, d: their steps; z, dz: the depth's.
    DoubleTextureKernel(const RasterTarget& target, __m128i start, __m128i d, int32_t z, int32_t dz,
                        const uint32_t* lightMap, const uint32_t* texture)
        : target_(target), light_(lightMap), texture_(texture), start_(start), d_(d), z0_(z), dz_(dz) {
        const Transposed t = rampLanes(start, d);
        u_ = t.q0, v_ = t.q1, ex_ = t.q2, ey_ = t.q3;
        z_ = laneStarts(z, dz);
    }
    [[gnu::always_inline]] void steps() {
        const __m128i g = _mm_slli_epi32(d_, 2);
        du_ = broadcastLane<0>(g), dv_ = broadcastLane<1>(g), dex_ = broadcastLane<2>(g), dey_ = broadcastLane<3>(g);
        dzGroup_ = groupStep(dz_);
    }

    [[gnu::always_inline]] void group(uint32_t index, __m128i lanes) {
        lastGroup<false>(index, lanes);
        u_ = _mm_add_epi32(u_, du_), v_ = _mm_add_epi32(v_, dv_);
        ex_ = _mm_add_epi32(ex_, dex_), ey_ = _mm_add_epi32(ey_, dey_);
        z_ = _mm_add_epi32(z_, dzGroup_);
    }
    [[gnu::always_inline]] void lastGroupByLane(uint32_t index, __m128i lanes) { lastGroup<true>(index, lanes); }
    template <bool ByLane = false>
    [[gnu::always_inline]] void lastGroup(uint32_t index, __m128i lanes) {
        const GroupTest t = testGroup(target_, index, z_, lanes);
        // A group with no passing lane is skipped in every flavour: its map
        // reads would be most of its work.
        if (anyLane(t.pass)) {
            const __m128i mask = _mm_and_si128(t.pass, _mm_set1_epi32(int32_t(MapIndexMask)));
            const __m128i tex = fetchFour(texture_, _mm_and_si128(unwrappedTexelAddresses(u_, v_), mask));
            const __m128i light = fetchFour(light_, _mm_and_si128(unwrappedTexelAddresses(ex_, ey_), mask));
            if constexpr (ByLane) storeGroupLanes(target_, index, z_, modulateFour(tex, light), t);
            else storeGroup(target_, index, z_, modulateFour(tex, light), t);
        }
    }

    [[gnu::always_inline]] void single(uint32_t index, int32_t i) {
        const int32_t z = wrapAdd(z0_, wrapMul(dz_, i));
        if (z < int32_t(target_.depth[index])) {
            target_.depth[index] = uint32_t(z);
            const __m128i at = _mm_add_epi32(start_, mulLanes(d_, i));
            const uint32_t t = texture_[texelAddress(_mm_cvtsi128_si32(at), laneValue<1>(at))];
            const uint32_t e = light_[texelAddress(laneValue<2>(at), laneValue<3>(at))];
            target_.frame[index] = modulateOne(t, e);
        }
    }

private:
    const RasterTarget& target_;
    const uint32_t* light_;
    const uint32_t* texture_;
    __m128i start_, d_;
    int32_t z0_, dz_;
    __m128i u_, v_, ex_, ey_, z_;
    __m128i du_, dv_, dex_, dey_, dzGroup_;
};

#if !VEDRIK_HAS_SSE41
// SSE2 and SSE3: groups of four pixels as above, but after the full groups
// the last one to three pixels one at a time from the lanes as they stand,
// through scratch storage, and no pixel's values kept beside the lanes: fewer
// instructions there than the kernel's last group (measured: 2 to 5 per cent
// of a frame in this mode).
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

#endif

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
#if !VEDRIK_HAS_SSE41
    if (path == SpanPath::Groups) {
        DoubleTextureGroups groups(target, start, steps, clipAdvance(a.depth, dz, s.skipped), dz, lightMap, texture);
        int32_t i = 0;
        for (; i + 4 <= s.count; i += 4) groups.group(uint32_t(s.first + i));
        if (i < s.count) groups.rest(uint32_t(s.first + i), s.count - i);
        return;
    }
#endif
    DoubleTextureKernel kernel(target, start, steps, clipAdvance(a.depth, dz, s.skipped), dz, lightMap, texture);
    kernel.steps();
    fillSpanGroupsLaneTail<RowsInside, RowsShared>(kernel, s, path);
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
