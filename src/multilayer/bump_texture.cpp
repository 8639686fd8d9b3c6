#include "multilayer/bump_texture.h"

#include <emmintrin.h>

#include <utility>

#include "multilayer/bump_lookup.h"
#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "multilayer/texel_fetch.h"
#include "raster/span_groups.h"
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

    static constexpr bool ExactRowSkip = true;  // integer sums only (wrapAdd, 32-bit lane adds)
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

// Groups of four pixels (span_groups.h): the depth test of the four at once,
// the light of the passing lanes from the height-slope table, the texels of
// those whose light lies in the map, and the two stores under the test's
// mask. Pixel i of the span gets the values left + i * step in both the
// groups and the single pixels.
class BumpTextureKernel {
public:
    // low, high: (x, depth, u, v) and (ex, ey, tu, tv) at pixel 0; lowStep,
    // highStep: their steps.
    BumpTextureKernel(const RasterTarget& target, __m128i low, __m128i high, __m128i lowStep, __m128i highStep,
                      const uint32_t* lightMap, const uint32_t* slopes, const uint32_t* texture)
        : target_(target), light_(lightMap), slopes_(slopes), texture_(texture), low_(low), high_(high),
          lowStep_(lowStep), highStep_(highStep) {
        const Transposed l = rampLanes(low, lowStep), h = rampLanes(high, highStep);
        z_ = l.q1, u_ = l.q2, v_ = l.q3;
        ex_ = h.q0, ey_ = h.q1, tu_ = h.q2, tv_ = h.q3;
    }
    [[gnu::always_inline]] void steps() {
        const __m128i lg = _mm_slli_epi32(lowStep_, 2), hg = _mm_slli_epi32(highStep_, 2);
        dz_ = broadcastLane<1>(lg), du_ = broadcastLane<2>(lg), dv_ = broadcastLane<3>(lg);
        dex_ = broadcastLane<0>(hg), dey_ = broadcastLane<1>(hg), dtu_ = broadcastLane<2>(hg), dtv_ = broadcastLane<3>(hg);
    }

    [[gnu::always_inline]] void group(uint32_t index, __m128i lanes) {
        lastGroup<false>(index, lanes);
        z_ = _mm_add_epi32(z_, dz_), u_ = _mm_add_epi32(u_, du_), v_ = _mm_add_epi32(v_, dv_);
        ex_ = _mm_add_epi32(ex_, dex_), ey_ = _mm_add_epi32(ey_, dey_);
        tu_ = _mm_add_epi32(tu_, dtu_), tv_ = _mm_add_epi32(tv_, dtv_);
    }
    [[gnu::always_inline]] void lastGroupByLane(uint32_t index, __m128i lanes) { lastGroup<true>(index, lanes); }
    template <bool ByLane = false>
    [[gnu::always_inline]] void lastGroup(uint32_t index, __m128i lanes) {
        const GroupTest t = testGroup(target_, index, z_, lanes);
        // A group with no passing lane is skipped in every flavour: its map
        // reads would be most of its work.
        if (anyLane(t.pass)) {
            const BumpLanes b = bumpLightIndices(u_, v_, ex_, ey_, t.pass, slopes_);
            const __m128i e = fetchFour(light_, b.index);
            const __m128i at = _mm_and_si128(unwrappedTexelAddresses(tu_, tv_),
                                             _mm_and_si128(b.inside, _mm_set1_epi32(int32_t(MapIndexMask))));
            const __m128i colour = _mm_and_si128(modulateFour(e, fetchFour(texture_, at)), b.inside);
            if constexpr (ByLane) storeGroupLanes(target_, index, z_, colour, t);
            else storeGroup(target_, index, z_, colour, t);
        }
    }

    [[gnu::always_inline]] void single(uint32_t index, int32_t i) {
        const __m128i low = _mm_add_epi32(low_, mulLanes(lowStep_, i));
        const int32_t z = laneValue<1>(low);
        if (z < int32_t(target_.depth[index])) {
            target_.depth[index] = uint32_t(z);
            const __m128i high = _mm_add_epi32(high_, mulLanes(highStep_, i));
            const int32_t light = slopeLightIndex(laneValue<2>(low), laneValue<3>(low), _mm_cvtsi128_si32(high),
                                                  laneValue<1>(high), slopes_);
            uint32_t colour = 0;
            if (light != OutsideLightMap)
                colour = modulateOne(light_[light], texture_[texelAddress(laneValue<2>(high), laneValue<3>(high))]);
            target_.frame[index] = colour;
        }
    }

private:
    const RasterTarget& target_;
    const uint32_t* light_;
    const uint32_t* slopes_;
    const uint32_t* texture_;
    __m128i low_, high_, lowStep_, highStep_;
    __m128i z_, u_, v_, ex_, ey_, tu_, tv_;
    __m128i dz_, du_, dv_, dex_, dey_, dtu_, dtv_;
};

// The span between the ends (aLow, aHigh) and (bLow, bHigh), each as the edge
// holds them, on row y.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void bumpTextureSpan(const RasterTarget& target, int y, int xA, int xB, __m128i aLow, __m128i aHigh,
                                                   __m128i bLow, __m128i bHigh, const uint32_t* lightMap,
                                                   const uint32_t* slopes, const uint32_t* texture, SpanPath path) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    if (s.swapped) std::swap(aLow, bLow), std::swap(aHigh, bHigh);
    // Every step rounded, depth included (lane 0, x, is not used).
    const __m128i lowStep = roundedSpanSteps(_mm_sub_epi32(bLow, aLow), s.width);
    const __m128i highStep = roundedSpanSteps(_mm_sub_epi32(bHigh, aHigh), s.width);
    const __m128i low = s.skipped == 0 ? aLow : _mm_add_epi32(aLow, mulLanes(lowStep, s.skipped));
    const __m128i high = s.skipped == 0 ? aHigh : _mm_add_epi32(aHigh, mulLanes(highStep, s.skipped));
    BumpTextureKernel kernel(target, low, high, lowStep, highStep, lightMap, slopes, texture);
    kernel.steps();
    fillSpanGroupsLaneTail<RowsInside, RowsShared>(kernel, s, path);
}

}  // namespace

void fillBumpTextureSpan(RasterTarget target, int y, int xA, int xB, BumpTextureSpanEnd a, BumpTextureSpanEnd b,
                         const uint32_t* lightMap, const uint32_t* slopes, const uint32_t* texture, SpanPath path) {
    bumpTextureSpan(target, y, xA, xB, _mm_setr_epi32(0, a.depth, a.u, a.v), _mm_setr_epi32(a.ex, a.ey, a.tu, a.tv),
                    _mm_setr_epi32(0, b.depth, b.u, b.v), _mm_setr_epi32(b.ex, b.ey, b.tu, b.tv), lightMap,
                    slopes, texture, path);
}

void drawBumpTextureTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                             const uint32_t* slopes, const uint32_t* texture) {
    using Edges = BumpTextureEdges;
    scanTriangleRows<Edges>(target.rows, 
        scaledCornerInside(a.xy) && scaledCornerInside(b.xy) && scaledCornerInside(c.xy), Edges::vertex(a),
        Edges::vertex(b), Edges::vertex(c),
        [=, &target](auto inside, auto shared, int y, int xA, int xB, const Edges::Edge& ea, const Edges::Edge& eb) {
            bumpTextureSpan<inside, shared>(target, y, xA, xB, ea.low, ea.high, eb.low, eb.high, lightMap, slopes, texture,
                                            SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
