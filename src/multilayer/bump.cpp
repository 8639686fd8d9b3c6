#include "multilayer/bump.h"

#include <emmintrin.h>

#include <utility>

#include "multilayer/bump_lookup.h"
#include "multilayer/map_edges.h"
#include "multilayer/map_steps.h"
#include "multilayer/texel_fetch.h"
#include "raster/span_groups.h"
#include "raster/span_setup.h"
#include "simd/depth_lanes.h"
#include "simd/lane_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Groups of four pixels (span_groups.h): the depth test of the four at once,
// then the light of the passing lanes from the height-slope table, and the
// two stores under the test's mask. Pixel i of the span gets the values
// left + i * step in both the groups and the single pixels.
class BumpKernel {
public:
    // start: u, v, ex, ey at pixel 0, d: their steps; z, dz: the depth's.
    BumpKernel(const RasterTarget& target, __m128i start, __m128i d, int32_t z, int32_t dz, const uint32_t* lightMap,
               const uint32_t* slopes)
        : target_(target), light_(lightMap), slopes_(slopes), start_(start), d_(d), z0_(z), dz_(dz) {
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
            const BumpLanes b = bumpLightIndices(u_, v_, ex_, ey_, t.pass, slopes_);
            if constexpr (ByLane) storeGroupLanes(target_, index, z_, _mm_and_si128(fetchFour(light_, b.index), b.inside), t);
            else storeGroup(target_, index, z_, _mm_and_si128(fetchFour(light_, b.index), b.inside), t);
        }
    }

    [[gnu::always_inline]] void single(uint32_t index, int32_t i) {
        const int32_t z = wrapAdd(z0_, wrapMul(dz_, i));
        if (z < int32_t(target_.depth[index])) {
            target_.depth[index] = uint32_t(z);
            const __m128i at = _mm_add_epi32(start_, mulLanes(d_, i));
            const int32_t light = slopeLightIndex(_mm_cvtsi128_si32(at), laneValue<1>(at), laneValue<2>(at),
                                                  laneValue<3>(at), slopes_);
            target_.frame[index] = light == OutsideLightMap ? 0u : light_[light];
        }
    }

private:
    const RasterTarget& target_;
    const uint32_t* light_;
    const uint32_t* slopes_;
    __m128i start_, d_;
    int32_t z0_, dz_;
    __m128i u_, v_, ex_, ey_, z_;
    __m128i du_, dv_, dex_, dey_, dzGroup_;
};

// The span between ends a and b on row y.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void bumpSpan(const RasterTarget& target, int y, int xA, int xB, MapEnd a, MapEnd b,
                                            const uint32_t* lightMap, const uint32_t* slopes, SpanPath path) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    if (s.swapped) std::swap(a, b);
    const __m128i step = roundedSpanSteps(_mm_sub_epi32(b.map, a.map), s.width);
    const int32_t dz = spanStep(a.depth, b.depth, exactDivisor(s.width));
    const __m128i left = s.skipped == 0 ? a.map : _mm_add_epi32(a.map, mulLanes(step, s.skipped));
    BumpKernel kernel(target, left, step, clipAdvance(a.depth, dz, s.skipped), dz, lightMap, slopes);
    kernel.steps();
    fillSpanGroupsLaneTail<RowsInside, RowsShared>(kernel, s, path);
}

}  // namespace

void fillBumpSpan(RasterTarget target, int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                  const uint32_t* slopes, SpanPath path) {
    bumpSpan(target, y, xA, xB, mapEnd(a), mapEnd(b), lightMap, slopes, path);
}

void drawBumpTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                      const uint32_t* slopes) {
    scanTriangleRows<MapEdges>(target.rows,
        cornerInside(a.xy) && cornerInside(b.xy) && cornerInside(c.xy), MapEdges::vertex(a), MapEdges::vertex(b),
        MapEdges::vertex(c), [=, &target](auto inside, auto shared, int y, int xA, int xB, const MapEdges::Edge& ea, const MapEdges::Edge& eb) {
            bumpSpan<inside, shared>(target, y, xA, xB, MapEdges::spanEnd(ea), MapEdges::spanEnd(eb), lightMap, slopes,
                                     SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
