// Modes 3 and 5: the triangle walk with u, v and depth, all 24.8.
#include "raster/textured_triangle.h"

#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <utility>

#include "pipeline/surface_layout.h"
#include "pipeline/surfaces.h"
#include "raster/lane_edges.h"
#include "raster/triangle_scheme.h"
#include "simd/depth_lanes.h"
#include "simd/exact_divide.h"
#include "simd/lane_setup.h"
#include "simd/masked_store.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// u, v and depth in lanes 1 to 3; lane 0 stays 0.
LaneEdges::Vertex texturedVertex(const TexturedCorner& c) {
    return LaneEdges::Vertex{packedX(c.packed), packedY(c.packed), {0, c.uv.u, c.uv.v, c.depth}};
}

bool insideMap(TexCoord t) { return t.u >= 0 && t.u < MapSize && t.v >= 0 && t.v < MapSize; }

inline uint32_t texelIndex(int32_t u, int32_t v) {
    return ((uint32_t(v >> 8) << 9) + uint32_t(u >> 8)) & MapIndexMask;
}

// The values of a span end in one vector: 0 (unused by the span), u, v and
// depth, as the edge holds them.
inline __m128i spanEnd(const LaneEdges::Edge& e) { return e.attr; }

class TexturedKernel {
public:
    // start: the values at pixel 0, d: the steps per pixel, both as spanEnd.
    TexturedKernel(const uint32_t* map, __m128i start, __m128i d)
        : map_(map), start_(start), d_(d),
          uLanes_(laneRamp(broadcastLane<1>(start), broadcastLane<1>(d))),
          uStep_(_mm_slli_epi32(broadcastLane<1>(d), 2)),
          vLanes_(laneRamp(broadcastLane<2>(start), broadcastLane<2>(d))),
          vStep_(_mm_slli_epi32(broadcastLane<2>(d), 2)),
          zLanes_(laneRamp(broadcastLane<3>(start), broadcastLane<3>(d))),
          zStep_(_mm_slli_epi32(broadcastLane<3>(d), 2)) {}

    void group(uint32_t index) {
        const __m128i pass = depthPasses(zLanes_, DepthBuffer + index);
        if (anyLane(pass)) {
            storeMasked(DepthBuffer + index, zLanes_, pass);
            storeMasked(FrameBuffer + index, texels(), pass);
        }
        uLanes_ = _mm_add_epi32(uLanes_, uStep_);
        vLanes_ = _mm_add_epi32(vLanes_, vStep_);
        zLanes_ = _mm_add_epi32(zLanes_, zStep_);
    }
    void single(uint32_t index, int32_t i) {
        // u, v and depth of pixel i at once.
        const __m128i at = _mm_add_epi32(start_, mulLanes(d_, i));
        const int32_t z = laneValue<3>(at);
        if (z < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(z);
            FrameBuffer[index] = map_[texelIndex(laneValue<1>(at), laneValue<2>(at))];
        }
    }

private:
    // The four texel numbers at once, moved out two per 64-bit register, then
    // the four texels one by one, put back together by unpacking.
    __m128i texels() const {
        const __m128i rows = _mm_slli_epi32(_mm_srai_epi32(vLanes_, 8), 9);
        const __m128i index = _mm_and_si128(_mm_add_epi32(rows, _mm_srai_epi32(uLanes_, 8)),
                                            _mm_set1_epi32(int32_t(MapIndexMask)));
        const uint64_t low = uint64_t(_mm_cvtsi128_si64(index));
        const uint64_t high = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
        const __m128i t01 = _mm_unpacklo_epi32(texel(uint32_t(low)), texel(uint32_t(low >> 32)));
        const __m128i t23 = _mm_unpacklo_epi32(texel(uint32_t(high)), texel(uint32_t(high >> 32)));
        return _mm_unpacklo_epi64(t01, t23);
    }
    __m128i texel(uint32_t index) const { return _mm_cvtsi32_si128(int32_t(map_[index])); }

    const uint32_t* map_;
    __m128i start_, d_;
    __m128i uLanes_, uStep_, vLanes_, vStep_, zLanes_, zStep_;
};

// The span between ends a and b (as spanEnd) on row y.
inline void texturedSpan(int y, int xA, int xB, const uint32_t* map, __m128i a, __m128i b,
                         SpanPath path) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    if (s.swapped) std::swap(a, b);
    const __m128i d = exactQuotients(_mm_sub_epi32(b, a), exactDivisor(s.width));
    TexturedKernel kernel(map, _mm_add_epi32(a, mulLanes(d, s.skipped)), d);
    fillSpanPixels(kernel, s, path);
}

}  // namespace

void fillTexturedSpan(int y, int xA, int xB, const uint32_t* map, int32_t uA, int32_t vA,
                      int32_t zA, int32_t uB, int32_t vB, int32_t zB, SpanPath path) {
    texturedSpan(y, xA, xB, map, _mm_setr_epi32(0, uA, vA, zA), _mm_setr_epi32(0, uB, vB, zB), path);
}

void drawTexturedTriangle(TexturedCorner a, TexturedCorner b, TexturedCorner c,
                          const uint32_t* map) {
    if (!insideMap(a.uv) || !insideMap(b.uv) || !insideMap(c.uv)) return;
    scanTriangle<LaneEdges>(
        texturedVertex(a), texturedVertex(b), texturedVertex(c),
        [map](int y, int xA, int xB, const LaneEdges::Edge& ea,
              const LaneEdges::Edge& eb) {
            texturedSpan(y, xA, xB, map, spanEnd(ea), spanEnd(eb), SpanPath::Groups);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
