#pragma once
// Modes 11 and 12: one line per face, each pixel a texel of a 512 x 512 map
// at texture coordinates interpolated along the line; depth, u and v in 24.8.
// Defined here so that the modes' face steps draw their lines without a call.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "flavour.h"
#include "pipeline/projected_face.h"
#include "pipeline/surfaces.h"
#include "raster/line_walk.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct TexturedLineEndpoint {
    PackedXY rowCol;  // row in the high half, column in the low half
    int16_t depth;
    int16_t u, v;  // column and row of the map, 0 to 511
};

class TexturedLineKernel {
public:
    TexturedLineKernel(const TexturedLineEndpoint& p, const TexturedLineEndpoint& q, int32_t fromP,
                       ExactDivisor perPixel, const uint32_t* map)
        : map_(map), lanes_(lineLanes(lanes(p), lanes(q), fromP, perPixel)) {}

    // The texel is read for every pixel, passing or not (u and v stay within
    // the map), so that the depth test takes no branch.
    void plot(ptrdiff_t index) {
        // The accumulators lie between their endpoints' values, 0 to 511 x 256.
        const __m128i whole = _mm_srli_epi32(lanes_.acc, 8);
        const int32_t u = _mm_extract_epi16(whole, 2), v = _mm_extract_epi16(whole, 4);
        writeLinePixel(index, _mm_cvtsi128_si32(lanes_.acc), map_[v * MapSize + u]);
    }
    void advance() { lanes_.acc = _mm_add_epi32(lanes_.acc, lanes_.inc); }

private:
    static __m128i lanes(const TexturedLineEndpoint& e) { return _mm_setr_epi32(e.depth, e.u, e.v, 0); }

    const uint32_t* map_;
    LineLanes lanes_;  // depth, u, v, and 0
};

// Draws the line between the two endpoints into FrameBuffer and DepthBuffer
// (24.8 depth, strict test), each pixel the texel as stored; nothing if either
// endpoint lies outside the frame.
[[gnu::always_inline]] inline void drawTexturedLine(TexturedLineEndpoint p, TexturedLineEndpoint q, const uint32_t* map) {
    walkLine<TexturedLineKernel>(p, q, map);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
