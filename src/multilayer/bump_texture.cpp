#include "multilayer/bump_texture.h"

#include <emmintrin.h>

#include <utility>

#include "multilayer/bump_lookup.h"
#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "raster/span_setup.h"
#include "raster/triangle_scheme.h"
#include "simd/lane_setup.h"
#include "simd/texel_address.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Edge policy: all eight quantities, x and depth included, step by
// delta / (dy / 255), rounded. The accumulators are two four-lane vectors,
// (x, depth, u, v) and (ex, ey, tu, tv), advanced by two vector additions;
// x is kept beside them as a scalar too, for the walk.
struct BumpTextureEdges {
    struct Vertex {
        int16_t x, y;
        int16_t depth, u, v, ex, ey, tu, tv;
    };
    struct Edge {
        int32_t x;
        __m128i low, high;
    };

    static Vertex vertex(const MapCorner& c) {
        return Vertex{packedX(c.xy), packedY(c.xy), c.depth, c.u, c.v, c.ex, c.ey, c.u, c.v};
    }
    static __m128i low(const Vertex& v) { return _mm_setr_epi32(v.x, v.depth, v.u, v.v); }
    static __m128i high(const Vertex& v) { return _mm_setr_epi32(v.ex, v.ey, v.tu, v.tv); }

    static Edge start(const Vertex& v) {
        return Edge{int32_t(v.x) * 256, _mm_slli_epi32(low(v), 8), _mm_slli_epi32(high(v), 8)};
    }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        // Position and depth differences wrap in 16 bits, as in every mode; the
        // map coordinates are plain differences of their values.
        const __m128i d = _mm_sub_epi32(low(to), low(from));
        const __m128i wrapped = _mm_srai_epi32(_mm_slli_epi32(d, 16), 16);
        const __m128i deltas = _mm_or_si128(_mm_and_si128(wrapped, _mm_setr_epi32(-1, -1, 0, 0)),
                                            _mm_and_si128(d, _mm_setr_epi32(0, 0, -1, -1)));
        const __m128i lowSteps = scaledEdgeSteps(deltas, dy);
        return Edge{_mm_cvtsi128_si32(lowSteps), lowSteps, scaledEdgeSteps(_mm_sub_epi32(high(to), high(from)), dy)};
    }
    static void advance(Edge& acc, const Edge& s) {
        acc.x = wrapAdd(acc.x, s.x);
        acc.low = _mm_add_epi32(acc.low, s.low);
        acc.high = _mm_add_epi32(acc.high, s.high);
    }
};

// The rows of a face need no rejection or clipping (RowsInside) when its
// corners lie in rows 0 to 674 and far enough inside the columns for the
// drift of its edges, which are then at most 674 rows tall: its pixels then
// lie in columns 0 to 1199, and its rows in 0 to 673.
constexpr int InsideLeft = BumpTextureReach.leftAt(FrameHeight - 1);
constexpr int InsideRight = FrameWidth - 1 - BumpTextureReach.rightAt(FrameHeight - 1);
bool scaledCornerInside(PackedXY p) {
    return uint32_t(packedX(p) - InsideLeft) <= uint32_t(InsideRight - InsideLeft) &&
           uint32_t(packedY(p)) <= uint32_t(FrameHeight - 1);
}

// The span between the ends (aLow, aHigh) and (bLow, bHigh), each as the edge
// holds them, on row y. One pixel at a time, the depth test first; the map
// addresses of each four pixels are worked out together beforehand, which
// reads no map.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void bumpTextureSpan(const RasterTarget& target, int y, int xA, int xB, __m128i aLow, __m128i aHigh,
                                                   __m128i bLow, __m128i bHigh, const uint32_t* lightMap,
                                                   const uint8_t* heightMap, const uint32_t* texture) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    if (s.swapped) std::swap(aLow, bLow), std::swap(aHigh, bHigh);
    // Every step rounded, depth included (lane 0, x, is not used).
    const __m128i lowStep = roundedSpanSteps(_mm_sub_epi32(bLow, aLow), s.width);
    const __m128i highStep = roundedSpanSteps(_mm_sub_epi32(bHigh, aHigh), s.width);
    const __m128i low = _mm_add_epi32(aLow, mulLanes(lowStep, s.skipped));
    const __m128i high = _mm_add_epi32(aHigh, mulLanes(highStep, s.skipped));
    __m128i u = laneRamp(broadcastLane<2>(low), broadcastLane<2>(lowStep));
    __m128i v = laneRamp(broadcastLane<3>(low), broadcastLane<3>(lowStep));
    __m128i ex = laneRamp(broadcastLane<0>(high), broadcastLane<0>(highStep));
    __m128i ey = laneRamp(broadcastLane<1>(high), broadcastLane<1>(highStep));
    __m128i tu = laneRamp(broadcastLane<2>(high), broadcastLane<2>(highStep));
    __m128i tv = laneRamp(broadcastLane<3>(high), broadcastLane<3>(highStep));
    const __m128i lowGroup = _mm_slli_epi32(lowStep, 2), highGroup = _mm_slli_epi32(highStep, 2);
    const __m128i du = broadcastLane<2>(lowGroup), dv = broadcastLane<3>(lowGroup);
    const __m128i dex = broadcastLane<0>(highGroup), dey = broadcastLane<1>(highGroup);
    const __m128i dtu = broadcastLane<2>(highGroup), dtv = broadcastLane<3>(highGroup);
    const int32_t dz = laneValue<1>(lowStep);
    int32_t z = laneValue<1>(low);
    uint32_t index = uint32_t(s.first);
    BumpAddresses at;
    alignas(16) uint32_t texel[4];
    for (int32_t remaining = s.count; remaining > 0; remaining -= 4) {
        at.set(u, v, ex, ey);
        _mm_store_si128(reinterpret_cast<__m128i*>(texel), texelAddresses(tu, tv));
        u = _mm_add_epi32(u, du), v = _mm_add_epi32(v, dv), ex = _mm_add_epi32(ex, dex), ey = _mm_add_epi32(ey, dey);
        tu = _mm_add_epi32(tu, dtu), tv = _mm_add_epi32(tv, dtv);
        const int n = remaining < 4 ? int(remaining) : 4;
        for (int k = 0; k < n; ++k, ++index) {
            if (z < int32_t(target.depth[index])) {
                target.depth[index] = uint32_t(z);
                const int32_t light = at.lightIndex(k, heightMap);
                uint32_t colour = 0;
                if (light != OutsideLightMap) colour = modulateOne(lightMap[light], texture[texel[k]]);
                target.frame[index] = colour;
            }
            z = wrapAdd(z, dz);
        }
    }
}

}  // namespace

void fillBumpTextureSpan(RasterTarget target, int y, int xA, int xB, BumpTextureSpanEnd a, BumpTextureSpanEnd b,
                         const uint32_t* lightMap, const uint8_t* heightMap, const uint32_t* texture) {
    bumpTextureSpan(target, y, xA, xB, _mm_setr_epi32(0, a.depth, a.u, a.v), _mm_setr_epi32(a.ex, a.ey, a.tu, a.tv),
                    _mm_setr_epi32(0, b.depth, b.u, b.v), _mm_setr_epi32(b.ex, b.ey, b.tu, b.tv), lightMap,
                    heightMap, texture);
}

void drawBumpTextureTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                             const uint8_t* heightMap, const uint32_t* texture) {
    using Edges = BumpTextureEdges;
    scanTriangleRows<Edges>(target.rows, 
        scaledCornerInside(a.xy) && scaledCornerInside(b.xy) && scaledCornerInside(c.xy), Edges::vertex(a),
        Edges::vertex(b), Edges::vertex(c),
        [=, &target](auto inside, auto shared, int y, int xA, int xB, const Edges::Edge& ea, const Edges::Edge& eb) {
            bumpTextureSpan<inside, shared>(target, y, xA, xB, ea.low, ea.high, eb.low, eb.high, lightMap, heightMap, texture);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
