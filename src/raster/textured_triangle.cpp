// Modes 3 and 5: the triangle walk with u, v and depth, all 24.8.
#include "raster/textured_triangle.h"

#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include "pipeline/surface_layout.h"
#include "pipeline/surfaces.h"
#include "raster/triangle_scheme.h"
#include "simd/depth_lanes.h"
#include "simd/masked_store.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Attributes: u, v, depth.
using TexturedEdges = FixedEdges<3>;

TexturedEdges::Vertex texturedVertex(const TexturedCorner& c) {
    return TexturedEdges::Vertex{packedX(c.packed), packedY(c.packed), {c.uv.u, c.uv.v, c.depth}};
}

bool insideMap(TexCoord t) { return t.u >= 0 && t.u < MapSize && t.v >= 0 && t.v < MapSize; }

inline uint32_t texelIndex(int32_t u, int32_t v) {
    return ((uint32_t(v >> 8) << 9) + uint32_t(u >> 8)) & MapIndexMask;
}

class TexturedKernel {
public:
    TexturedKernel(const uint32_t* map, const int32_t (&left)[3], const int32_t (&d)[3])
        : map_(map), l_{left[0], left[1], left[2]}, d_{d[0], d[1], d[2]},
          uLanes_(laneStarts(left[0], d[0])), uStep_(groupStep(d[0])),
          vLanes_(laneStarts(left[1], d[1])), vStep_(groupStep(d[1])),
          zLanes_(laneStarts(left[2], d[2])), zStep_(groupStep(d[2])) {}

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
        const int32_t z = wrapAdd(l_[2], wrapMul(d_[2], i));
        if (z < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(z);
            FrameBuffer[index] = map_[texelIndex(wrapAdd(l_[0], wrapMul(d_[0], i)),
                                                 wrapAdd(l_[1], wrapMul(d_[1], i)))];
        }
    }

private:
    // The four texel numbers at once, then the four texels one by one.
    __m128i texels() const {
        const __m128i rows = _mm_slli_epi32(_mm_srai_epi32(vLanes_, 8), 9);
        const __m128i index = _mm_and_si128(_mm_add_epi32(rows, _mm_srai_epi32(uLanes_, 8)),
                                            _mm_set1_epi32(int32_t(MapIndexMask)));
#if VEDRIK_HAS_SSE41
        __m128i t = _mm_cvtsi32_si128(int32_t(map_[_mm_cvtsi128_si32(index)]));
        t = _mm_insert_epi32(t, int32_t(map_[_mm_extract_epi32(index, 1)]), 1);
        t = _mm_insert_epi32(t, int32_t(map_[_mm_extract_epi32(index, 2)]), 2);
        return _mm_insert_epi32(t, int32_t(map_[_mm_extract_epi32(index, 3)]), 3);
#else
        alignas(16) uint32_t scratch[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(scratch), index);
        for (uint32_t& s : scratch) s = map_[s];
        return _mm_load_si128(reinterpret_cast<const __m128i*>(scratch));
#endif
    }

    const uint32_t* map_;
    int32_t l_[3], d_[3];  // u, v, depth: value at pixel 0 and step
    __m128i uLanes_, uStep_, vLanes_, vStep_, zLanes_, zStep_;
};

}  // namespace

void fillTexturedSpan(int y, int xA, int xB, const uint32_t* map, int32_t uA, int32_t vA,
                      int32_t zA, int32_t uB, int32_t vB, int32_t zB, SpanPath path) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    orderEnds(s.swapped, uA, uB);
    orderEnds(s.swapped, vA, vB);
    orderEnds(s.swapped, zA, zB);
    const int32_t left[3] = {uA, vA, zA}, right[3] = {uB, vB, zB};
    const ExactDivisor width = exactDivisor(s.width);
    int32_t start[3], d[3];
    for (int k = 0; k < 3; ++k) {
        d[k] = spanStep(left[k], right[k], width);
        start[k] = clipAdvance(left[k], d[k], s.skipped);
    }
    TexturedKernel kernel(map, start, d);
    fillSpanPixels(kernel, s, path);
}

void drawTexturedTriangle(TexturedCorner a, TexturedCorner b, TexturedCorner c,
                          const uint32_t* map) {
    if (!insideMap(a.uv) || !insideMap(b.uv) || !insideMap(c.uv)) return;
    scanTriangle<TexturedEdges>(
        texturedVertex(a), texturedVertex(b), texturedVertex(c),
        [map](int y, int xA, int xB, const TexturedEdges::Edge& ea,
              const TexturedEdges::Edge& eb) {
            fillTexturedSpan(y, xA, xB, map, ea.attr[0], ea.attr[1], ea.attr[2], eb.attr[0],
                             eb.attr[1], eb.attr[2]);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
