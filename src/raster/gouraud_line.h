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
    GouraudLineKernel(const GouraudLineEndpoint& p, const GouraudLineEndpoint& q, int32_t fromP,
                      ExactDivisor perPixel)
        : lanes_(lineLanes(lanes(p), lanes(q), fromP, perPixel)) {}

    void plot(ptrdiff_t index) { writeLinePixel(index, _mm_cvtsi128_si32(lanes_.acc), pixel()); }
    void advance() { lanes_.acc = _mm_add_epi32(lanes_.acc, lanes_.inc); }

private:
    static __m128i lanes(const GouraudLineEndpoint& e) {
        return _mm_setr_epi32(e.depth, e.blue, e.green, e.red);
    }

    // Integer parts narrowed with saturation to the bytes (depth, blue, green,
    // red); dropping the depth byte leaves blue, green, red and alpha 0.
    uint32_t pixel() const {
        const __m128i whole = _mm_srai_epi32(lanes_.acc, 8);
        const __m128i words = _mm_packs_epi32(whole, whole);
        const __m128i bytes = _mm_packus_epi16(words, words);
        return uint32_t(_mm_cvtsi128_si32(bytes)) >> 8;
    }

    LineLanes lanes_;  // depth, blue, green, red
};

// Draws the line between the two endpoints into FrameBuffer and DepthBuffer
// (24.8 depth, strict test), pixels 0x00RRGGBB; nothing if either endpoint
// lies outside the frame.
[[gnu::always_inline]] inline void drawGouraudLine(GouraudLineEndpoint p, GouraudLineEndpoint q) {
    walkLine<GouraudLineKernel>(p, q);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
