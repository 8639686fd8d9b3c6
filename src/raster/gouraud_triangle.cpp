// Mode 2: the triangle walk with depth and three colour channels, all 24.8
// along the edges; the channels reach the span as integers.
#include "raster/gouraud_triangle.h"

#include <emmintrin.h>

#include "raster/lane_edges.h"
#include "raster/span_groups.h"
#include "raster/triangle_scheme.h"
#include "simd/exact_divide.h"
#include "simd/lane_setup.h"
#include "simd/select_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Blue, green, red and depth in lanes 0 to 3.
LaneEdges::Vertex gouraudVertex(const GouraudCorner& c) {
    return LaneEdges::vertex(c.packed, c.attributes);
}

// The channels of a span end have their fraction bits clear: they reach the
// span as integers, in 24.8.
inline __m128i channelsWhole(__m128i v) {
    return _mm_and_si128(v, _mm_setr_epi32(~0xFF, ~0xFF, ~0xFF, -1));
}

// Pixels k = 0 to 3 of a group, each as one vector of blue, green, red and
// depth (left + k * step): the four pixel values come from these by packing.
// The four depths, unpacked from them once, step on as lanes of their own.
class GouraudKernel {
public:
    // start: the values at pixel 0, d: the steps per pixel.
    GouraudKernel(const RasterTarget& target, __m128i start, __m128i d) : target_(target), start_(start), d_(d) {
        const __m128i twice = _mm_add_epi32(d, d);
        p0_ = start;
        p1_ = _mm_add_epi32(start, d);
        p2_ = _mm_add_epi32(start, twice);
        p3_ = _mm_add_epi32(p1_, twice);
        step_ = _mm_slli_epi32(d, 2);
        zLanes_ = depths();
        zStep_ = broadcastLane<3>(step_);
    }

    void group(uint32_t index, __m128i lanes) {
        const GroupTest t = testGroup(target_, index, zLanes_, lanes);
        if (groupStored(t)) storeGroup(target_, index, zLanes_, pixels(), t);
        zLanes_ = _mm_add_epi32(zLanes_, zStep_);
        p0_ = _mm_add_epi32(p0_, step_);
        p1_ = _mm_add_epi32(p1_, step_);
        p2_ = _mm_add_epi32(p2_, step_);
        p3_ = _mm_add_epi32(p3_, step_);
    }
    void single(uint32_t index, int32_t i) {
        const __m128i v = _mm_add_epi32(start_, mulLanes(d_, i));
        const int32_t z = laneValue<3>(v);
        if (z < int32_t(target_.depth[index])) {
            target_.depth[index] = uint32_t(z);
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_srai_epi32(v, 8), v), v);
            target_.frame[index] = 0xFF000000u | uint32_t(_mm_cvtsi128_si32(bytes));
        }
    }

private:
    const RasterTarget& target_;
    // Lane 3 of each pixel (then carried on as lanes of their own).
    __m128i depths() const {
        return _mm_unpackhi_epi64(_mm_unpackhi_epi32(p0_, p1_), _mm_unpackhi_epi32(p2_, p3_));
    }
    // Each value shifted to its integer part and narrowed with saturation to
    // a byte (below 0 gives 0, above 255 gives 255), giving per pixel the
    // bytes blue, green, red and depth; alpha 0xFF replaces the depth byte.
    __m128i pixels() const {
        const __m128i p01 = _mm_packs_epi32(_mm_srai_epi32(p0_, 8), _mm_srai_epi32(p1_, 8));
        const __m128i p23 = _mm_packs_epi32(_mm_srai_epi32(p2_, 8), _mm_srai_epi32(p3_, 8));
        return _mm_or_si128(_mm_packus_epi16(p01, p23), _mm_set1_epi32(int32_t(0xFF000000u)));
    }

    __m128i start_, d_;
    __m128i p0_, p1_, p2_, p3_, step_;
    __m128i zLanes_, zStep_;
};

// The span between ends a and b (channels whole) on row y.
template <bool RowsInside = false, bool RowsShared = false>
[[gnu::always_inline]] inline void gouraudSpan(const RasterTarget& target, int y, int xA, int xB, __m128i a, __m128i b, SpanPath path) {
    SpanExtent s;
    if (!spanExtent<RowsInside, RowsShared>(y, xA, xB, s)) return;
    const __m128i swap = _mm_set1_epi32(-int32_t(s.swapped));
    const __m128i left = selectLanes(swap, b, a);
    const __m128i right = selectLanes(swap, a, b);
    const __m128i d = exactQuotients(_mm_sub_epi32(right, left), s.width);
    // Past the clipped columns depth advances by d * skipped, each channel by
    // the whole units of its advance.
    const __m128i start =
        s.skipped == 0 ? left : _mm_add_epi32(left, channelsWhole(mulLanes(d, s.skipped)));
    GouraudKernel kernel(target, start, d);
    fillSpanGroups<RowsInside, RowsShared>(kernel, s, path);
}

}  // namespace

void fillGouraudSpan(RasterTarget target, int y, int xA, int xB, int32_t zA, int32_t zB, int32_t rA, int32_t gA,
                     int32_t bA, int32_t rB, int32_t gB, int32_t bB, SpanPath path) {
    const __m128i a = _mm_setr_epi32(wrapMul(bA, 256), wrapMul(gA, 256), wrapMul(rA, 256), zA);
    const __m128i b = _mm_setr_epi32(wrapMul(bB, 256), wrapMul(gB, 256), wrapMul(rB, 256), zB);
    gouraudSpan(target, y, xA, xB, a, b, path);
}

void drawGouraudTriangle(RasterTarget target, GouraudCorner a, GouraudCorner b, GouraudCorner c) {
    scanTriangleRows<LaneEdges>(target.rows, 
        cornerInside(a.packed) && cornerInside(b.packed) && cornerInside(c.packed), gouraudVertex(a), gouraudVertex(b),
        gouraudVertex(c), [&target](auto inside, auto shared, int y, int xA, int xB, const LaneEdges::Edge& ea, const LaneEdges::Edge& eb) {
            gouraudSpan<inside, shared>(target, y, xA, xB, channelsWhole(ea.attr), channelsWhole(eb.attr), SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
