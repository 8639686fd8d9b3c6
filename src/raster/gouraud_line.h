#pragma once
// Mode 9: one line per face, its two endpoint colours interpolated along it;
// depth, blue, green and red ride in one four-lane vector. Defined here so
// that the mode's face step draws its line without a call.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "flavour.h"
#include "pipeline/projected_face.h"
#include "pipeline/surfaces.h"
#include "raster/line_walk.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct GouraudLineEndpoint {
    PackedXY rowCol;  // row in the high half, column in the low half
    int16_t depth;
    int16_t red, green, blue;  // 0 to 255
};

class GouraudLineKernel {
public:
    // A and B are picked lane by lane; the four increments ((B - A) * 256) / n
    // come out of one vector division.
    GouraudLineKernel(const GouraudLineEndpoint& p, const GouraudLineEndpoint& q, int32_t fromP,
                      ExactDivisor perPixel) {
        const __m128i lp = lanes(p), lq = lanes(q);
        const __m128i a = _mm_xor_si128(lq, _mm_and_si128(_mm_xor_si128(lp, lq), _mm_set1_epi32(fromP)));
        const __m128i b = _mm_xor_si128(_mm_xor_si128(lp, lq), a);
        acc_ = _mm_slli_epi32(a, 8);
        inc_ = exactQuotients(_mm_slli_epi32(_mm_sub_epi32(b, a), 8), perPixel);
    }

    // No branch on the test: a pixel that fails it writes back what it read
    // (the nearer of the two depths, and the old colour).
    void plot(ptrdiff_t index) {
        const int32_t depth = _mm_cvtsi128_si32(acc_);
        const int32_t stored = int32_t(DepthBuffer[index]);
        const uint32_t old = FrameBuffer[index];
        DepthBuffer[index] = uint32_t(depth < stored ? depth : stored);
        FrameBuffer[index] = uint32_t(linePick(lineMask(depth < stored), int32_t(pixel()), int32_t(old)));
    }
    void advance() { acc_ = _mm_add_epi32(acc_, inc_); }

private:
    static __m128i lanes(const GouraudLineEndpoint& e) {
        return _mm_setr_epi32(e.depth, e.blue, e.green, e.red);
    }

    // Integer parts narrowed with saturation to the bytes (depth, blue, green,
    // red); dropping the depth byte leaves blue, green, red and alpha 0.
    uint32_t pixel() const {
        const __m128i whole = _mm_srai_epi32(acc_, 8);
        const __m128i words = _mm_packs_epi32(whole, whole);
        const __m128i bytes = _mm_packus_epi16(words, words);
        return uint32_t(_mm_cvtsi128_si32(bytes)) >> 8;
    }

    __m128i acc_;
    __m128i inc_;
};

// Draws the line between the two endpoints into FrameBuffer and DepthBuffer
// (24.8 depth, strict test), pixels 0x00RRGGBB; nothing if either endpoint
// lies outside the frame.
[[gnu::always_inline]] inline void drawGouraudLine(GouraudLineEndpoint p, GouraudLineEndpoint q) {
    walkLine<GouraudLineKernel>(p, q);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
