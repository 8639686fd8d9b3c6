// Mode 2: the triangle walk with depth and three colour channels, all 24.8
// along the edges; the channels reach the span as integers.
#include "raster/gouraud_triangle.h"

#include <emmintrin.h>

#include <utility>

#include "pipeline/surfaces.h"
#include "raster/lane_edges.h"
#include "raster/triangle_scheme.h"
#include "simd/depth_lanes.h"
#include "simd/exact_divide.h"
#include "simd/lane_setup.h"
#include "simd/masked_store.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Depth, blue, green and red in lanes 0 to 3.
LaneEdges::Vertex gouraudVertex(const GouraudCorner& c) {
    return LaneEdges::Vertex{packedX(c.packed), packedY(c.packed),
                             {c.depth, c.blue, c.green, c.red}};
}

// The four attributes of a span end in one vector: depth, then blue, green and
// red in 24.8 with their fraction bits clear (the channels reach the span as
// integers).
inline __m128i spanEnd(__m128i attr) {
    return _mm_and_si128(attr, _mm_setr_epi32(-1, ~0xFF, ~0xFF, ~0xFF));
}

// Lanes of depth, blue, green and red: each channel shifted to its integer
// part and narrowed with saturation to a byte (below 0 gives 0, above 255
// gives 255).
inline __m128i channelBytes(__m128i b, __m128i g, __m128i r) {
    const __m128i bg = _mm_packs_epi32(_mm_srai_epi32(b, 8), _mm_srai_epi32(g, 8));
    const __m128i ra = _mm_packs_epi32(_mm_srai_epi32(r, 8), _mm_set1_epi32(255));
    return _mm_packus_epi16(bg, ra);  // b0-b3 g0-g3 r0-r3 ff x4
}

class GouraudKernel {
public:
    // start: the values at pixel 0, d: the steps per pixel, both as spanEnd.
    GouraudKernel(__m128i start, __m128i d)
        : start_(start), d_(d),
          zLanes_(laneRamp(broadcastLane<0>(start), broadcastLane<0>(d))),
          zStep_(_mm_slli_epi32(broadcastLane<0>(d), 2)),
          bLanes_(laneRamp(broadcastLane<1>(start), broadcastLane<1>(d))),
          bStep_(_mm_slli_epi32(broadcastLane<1>(d), 2)),
          gLanes_(laneRamp(broadcastLane<2>(start), broadcastLane<2>(d))),
          gStep_(_mm_slli_epi32(broadcastLane<2>(d), 2)),
          rLanes_(laneRamp(broadcastLane<3>(start), broadcastLane<3>(d))),
          rStep_(_mm_slli_epi32(broadcastLane<3>(d), 2)) {}

    void group(uint32_t index) {
        const __m128i pass = depthPasses(zLanes_, DepthBuffer + index);
        if (anyLane(pass)) {
            storeMasked(DepthBuffer + index, zLanes_, pass);
            storeMasked(FrameBuffer + index, pixels(), pass);
        }
        zLanes_ = _mm_add_epi32(zLanes_, zStep_);
        rLanes_ = _mm_add_epi32(rLanes_, rStep_);
        gLanes_ = _mm_add_epi32(gLanes_, gStep_);
        bLanes_ = _mm_add_epi32(bLanes_, bStep_);
    }
    void single(uint32_t index, int32_t i) {
        // Depth, blue, green and red of pixel i at once.
        const __m128i v = _mm_add_epi32(start_, mulLanes(d_, i));
        const int32_t z = _mm_cvtsi128_si32(v);
        if (z < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(z);
            // Bytes: depth (unused), blue, green, red.
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_srai_epi32(v, 8), v), v);
            FrameBuffer[index] = 0xFF000000u | uint32_t(_mm_cvtsi128_si32(bytes)) >> 8;
        }
    }

private:
    // Four pixels: the bytes of each channel interleaved with alpha 0xFF.
    __m128i pixels() const {
        const __m128i bytes = channelBytes(bLanes_, gLanes_, rLanes_);
        const __m128i br_ga = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));
        return _mm_unpacklo_epi8(br_ga, _mm_srli_si128(br_ga, 8));
    }

    __m128i start_, d_;
    __m128i zLanes_, zStep_, bLanes_, bStep_, gLanes_, gStep_, rLanes_, rStep_;
};

// The span between ends a and b (as spanEnd) on row y.
inline void gouraudSpan(int y, int xA, int xB, __m128i a, __m128i b, SpanPath path) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    if (s.swapped) std::swap(a, b);
    const __m128i d = exactQuotients(_mm_sub_epi32(b, a), exactDivisor(s.width));
    // Past the clipped columns depth advances by d * skipped, each channel by
    // the whole units of its advance.
    const __m128i advance =
        _mm_and_si128(mulLanes(d, s.skipped), _mm_setr_epi32(-1, ~0xFF, ~0xFF, ~0xFF));
    GouraudKernel kernel(_mm_add_epi32(a, advance), d);
    fillSpanPixels(kernel, s, path);
}

}  // namespace

void fillGouraudSpan(int y, int xA, int xB, int32_t zA, int32_t zB, int32_t rA, int32_t gA,
                     int32_t bA, int32_t rB, int32_t gB, int32_t bB, SpanPath path) {
    const __m128i a = _mm_setr_epi32(zA, wrapMul(bA, 256), wrapMul(gA, 256), wrapMul(rA, 256));
    const __m128i b = _mm_setr_epi32(zB, wrapMul(bB, 256), wrapMul(gB, 256), wrapMul(rB, 256));
    gouraudSpan(y, xA, xB, spanEnd(a), spanEnd(b), path);
}

void drawGouraudTriangle(GouraudCorner a, GouraudCorner b, GouraudCorner c) {
    scanTriangle<LaneEdges>(
        gouraudVertex(a), gouraudVertex(b), gouraudVertex(c),
        [](int y, int xA, int xB, const LaneEdges::Edge& ea, const LaneEdges::Edge& eb) {
            gouraudSpan(y, xA, xB, spanEnd(ea.attr), spanEnd(eb.attr), SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
