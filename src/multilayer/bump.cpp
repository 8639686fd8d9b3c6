#include "multilayer/bump.h"

#include <emmintrin.h>

#include <utility>

#include "multilayer/bump_lookup.h"
#include "multilayer/map_edges.h"
#include "multilayer/map_steps.h"
#include "raster/span_setup.h"
#include "simd/depth_lanes.h"
#include "simd/lane_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// The span between ends a and b on row y. The pixels are filled one at a
// time, the depth test first; the map addresses of each four pixels are
// worked out together beforehand, which reads no map.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void bumpSpan(const RasterTarget& target, int y, int xA, int xB, MapEnd a, MapEnd b, const uint32_t* lightMap,
                                            const uint8_t* heightMap) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    if (s.swapped) std::swap(a, b);
    const __m128i step = roundedSpanSteps(_mm_sub_epi32(b.map, a.map), s.width);
    const int32_t dz = spanStep(a.depth, b.depth, exactDivisor(s.width));
    const __m128i left = _mm_add_epi32(a.map, mulLanes(step, s.skipped));
    __m128i u = laneRamp(broadcastLane<0>(left), broadcastLane<0>(step));
    __m128i v = laneRamp(broadcastLane<1>(left), broadcastLane<1>(step));
    __m128i ex = laneRamp(broadcastLane<2>(left), broadcastLane<2>(step));
    __m128i ey = laneRamp(broadcastLane<3>(left), broadcastLane<3>(step));
    const __m128i group = _mm_slli_epi32(step, 2);
    const __m128i du = broadcastLane<0>(group), dv = broadcastLane<1>(group);
    const __m128i dex = broadcastLane<2>(group), dey = broadcastLane<3>(group);
    int32_t z = clipAdvance(a.depth, dz, s.skipped);
    uint32_t index = uint32_t(s.first);
    BumpAddresses at;
    for (int32_t remaining = s.count; remaining > 0; remaining -= 4) {
        at.set(u, v, ex, ey);
        u = _mm_add_epi32(u, du), v = _mm_add_epi32(v, dv), ex = _mm_add_epi32(ex, dex), ey = _mm_add_epi32(ey, dey);
        const int n = remaining < 4 ? int(remaining) : 4;
        for (int k = 0; k < n; ++k, ++index) {
            if (z < int32_t(target.depth[index])) {
                target.depth[index] = uint32_t(z);
                const int32_t light = at.lightIndex(k, heightMap);
                target.frame[index] = light == OutsideLightMap ? 0u : lightMap[light];
            }
            z = wrapAdd(z, dz);
        }
    }
}

}  // namespace

void fillBumpSpan(RasterTarget target, int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                  const uint8_t* heightMap) {
    bumpSpan(target, y, xA, xB, mapEnd(a), mapEnd(b), lightMap, heightMap);
}

void drawBumpTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap, const uint8_t* heightMap) {
    scanTriangleRows<MapEdges>(target.rows, 
        cornerInside(a.xy) && cornerInside(b.xy) && cornerInside(c.xy), MapEdges::vertex(a), MapEdges::vertex(b),
        MapEdges::vertex(c), [=, &target](auto inside, auto shared, int y, int xA, int xB, const MapEdges::Edge& ea, const MapEdges::Edge& eb) {
            bumpSpan<inside, shared>(target, y, xA, xB, MapEdges::spanEnd(ea), MapEdges::spanEnd(eb), lightMap, heightMap);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
