// Mode 2: the triangle walk with depth and three colour channels, all 24.8
// along the edges; the channels reach the span as integers.
#include "raster/gouraud_triangle.h"

#include <emmintrin.h>

#include "pipeline/surfaces.h"
#include "raster/triangle_scheme.h"
#include "simd/depth_lanes.h"
#include "simd/masked_store.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Attributes: depth, blue, green, red.
using GouraudEdges = FixedEdges<4>;

GouraudEdges::Vertex gouraudVertex(const GouraudCorner& c) {
    return GouraudEdges::Vertex{packedX(c.packed), packedY(c.packed),
                                {c.depth, c.blue, c.green, c.red}};
}

inline uint32_t channelByte(int32_t acc) {
    const int32_t v = acc >> 8;
    return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

class GouraudKernel {
public:
    GouraudKernel(int32_t z, int32_t dz, const int32_t (&c)[3], const int32_t (&d)[3])
        : z_(z), dz_(dz), c_{c[0], c[1], c[2]}, d_{d[0], d[1], d[2]},
          zLanes_(laneStarts(z, dz)), zStep_(groupStep(dz)),
          rLanes_(laneStarts(c[0], d[0])), rStep_(groupStep(d[0])),
          gLanes_(laneStarts(c[1], d[1])), gStep_(groupStep(d[1])),
          bLanes_(laneStarts(c[2], d[2])), bStep_(groupStep(d[2])) {}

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
        const int32_t z = wrapAdd(z_, wrapMul(dz_, i));
        if (z < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(z);
            const uint32_t r = channelByte(wrapAdd(c_[0], wrapMul(d_[0], i)));
            const uint32_t g = channelByte(wrapAdd(c_[1], wrapMul(d_[1], i)));
            const uint32_t b = channelByte(wrapAdd(c_[2], wrapMul(d_[2], i)));
            FrameBuffer[index] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }

private:
    // Each channel's lanes shifted to their integer parts and narrowed with
    // saturation to bytes, then interleaved with alpha 0xFF into four pixels.
    __m128i pixels() const {
        const __m128i bg = _mm_packs_epi32(_mm_srai_epi32(bLanes_, 8), _mm_srai_epi32(gLanes_, 8));
        const __m128i ra = _mm_packs_epi32(_mm_srai_epi32(rLanes_, 8), _mm_set1_epi32(255));
        const __m128i bytes = _mm_packus_epi16(bg, ra);  // b0-b3 g0-g3 r0-r3 ff x4
        const __m128i br_ga = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));
        return _mm_unpacklo_epi8(br_ga, _mm_srli_si128(br_ga, 8));
    }

    int32_t z_, dz_;
    int32_t c_[3], d_[3];  // red, green, blue: accumulator at pixel 0 and step
    __m128i zLanes_, zStep_, rLanes_, rStep_, gLanes_, gStep_, bLanes_, bStep_;
};

}  // namespace

void fillGouraudSpan(int y, int xA, int xB, int32_t zA, int32_t zB, int32_t rA, int32_t gA,
                     int32_t bA, int32_t rB, int32_t gB, int32_t bB, SpanPath path) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    orderEnds(s.swapped, zA, zB);
    orderEnds(s.swapped, rA, rB);
    orderEnds(s.swapped, gA, gB);
    orderEnds(s.swapped, bA, bB);
    const int32_t dz = spanStep(zA, zB, s.width);
    const int32_t left[3] = {rA, gA, bA}, right[3] = {rB, gB, bB};
    int32_t acc[3], d[3];
    for (int k = 0; k < 3; ++k) {
        d[k] = spanStep(left[k] * 256, right[k] * 256, s.width);
        // The integer channel grows by the floor of the clipped advance.
        acc[k] = wrapAdd(left[k], wrapMul(d[k], s.skipped) >> 8) * 256;
    }
    GouraudKernel kernel(clipAdvance(zA, dz, s.skipped), dz, acc, d);
    fillSpanPixels(kernel, s, path);
}

void drawGouraudTriangle(GouraudCorner a, GouraudCorner b, GouraudCorner c) {
    scanTriangle<GouraudEdges>(
        gouraudVertex(a), gouraudVertex(b), gouraudVertex(c),
        [](int y, int xA, int xB, const GouraudEdges::Edge& ea, const GouraudEdges::Edge& eb) {
            fillGouraudSpan(y, xA, xB, ea.attr[0], eb.attr[0], ea.attr[3] >> 8, ea.attr[2] >> 8,
                            ea.attr[1] >> 8, eb.attr[3] >> 8, eb.attr[2] >> 8, eb.attr[1] >> 8);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
