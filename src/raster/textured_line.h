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
    // A and B are picked lane by lane; the three increments ((B - A) * 256) / n
    // come out of one vector division.
    TexturedLineKernel(const TexturedLineEndpoint& p, const TexturedLineEndpoint& q, int32_t fromP,
                       ExactDivisor perPixel, const uint32_t* map)
        : map_(map) {
        const __m128i lp = lanes(p), lq = lanes(q);
        const __m128i a = _mm_xor_si128(lq, _mm_and_si128(_mm_xor_si128(lp, lq), _mm_set1_epi32(fromP)));
        const __m128i b = _mm_xor_si128(_mm_xor_si128(lp, lq), a);
        acc_ = _mm_slli_epi32(a, 8);
        inc_ = exactQuotients(_mm_slli_epi32(_mm_sub_epi32(b, a), 8), perPixel);
    }

    // No branch on the test, which lines in every direction make
    // unpredictable: the texel is read for every pixel (u and v stay within
    // the map), and a pixel that fails writes back what it read.
    void plot(ptrdiff_t index) {
        const int32_t depth = _mm_cvtsi128_si32(acc_);
        // The accumulators lie between their endpoints' values, 0 to 511 x 256.
        const __m128i whole = _mm_srli_epi32(acc_, 8);
        const int32_t u = _mm_extract_epi16(whole, 2), v = _mm_extract_epi16(whole, 4);
        const uint32_t texel = map_[v * MapSize + u];
        const int32_t stored = int32_t(DepthBuffer[index]);
        const uint32_t old = FrameBuffer[index];
        DepthBuffer[index] = uint32_t(depth < stored ? depth : stored);
        FrameBuffer[index] = uint32_t(linePick(lineMask(depth < stored), int32_t(texel), int32_t(old)));
    }
    void advance() { acc_ = _mm_add_epi32(acc_, inc_); }

private:
    static __m128i lanes(const TexturedLineEndpoint& e) { return _mm_setr_epi32(e.depth, e.u, e.v, 0); }

    const uint32_t* map_;
    __m128i acc_;  // depth, u, v in 24.8, and 0
    __m128i inc_;
};

// Draws the line between the two endpoints into FrameBuffer and DepthBuffer
// (24.8 depth, strict test), each pixel the texel as stored; nothing if either
// endpoint lies outside the frame. The texel is read only for passing pixels.
[[gnu::always_inline]] inline void drawTexturedLine(TexturedLineEndpoint p, TexturedLineEndpoint q, const uint32_t* map) {
    walkLine<TexturedLineKernel>(p, q, map);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
