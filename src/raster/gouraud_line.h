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
#include "simd/byte_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct GouraudLineEndpoint {
    PackedXY rowCol;  // row in the high half, column in the low half
    int16_t depth;
    uint32_t colour;  // red in bits 16 to 23, green 8 to 15, blue 0 to 7; bits 24 to 31 unused
};

class GouraudLineKernel {
public:
    GouraudLineKernel(const GouraudLineEndpoint& p, const GouraudLineEndpoint& q, const LineSetup& s)
        : lanes_(lineLanes(lanes(p), lanes(q), s)), minor_(s) {}

    // The three channel lanes' integer parts are the pixel's blue, green and
    // red bytes; its alpha byte is 0.
    void plot(ptrdiff_t majorIndex) {
        writeLinePixel(majorIndex + minor_.offset(), _mm_cvtsi128_si32(lanes_.acc),
                       wholeBytesOfUpperLanes(lanes_.acc));
    }
    void advance() {
        lanes_.acc = _mm_add_epi32(lanes_.acc, lanes_.inc);
        minor_.advance();
    }

private:
    // The colour's blue, green and red bytes move up one lane (its top byte
    // drops out), the depth takes lane 0.
    static __m128i lanes(const GouraudLineEndpoint& e) {
        return _mm_or_si128(_mm_slli_si128(byteLanes(e.colour), 4), _mm_cvtsi32_si128(e.depth));
    }

    LineLanes lanes_;  // depth, blue, green, red
    LineMinor minor_;
};

// Draws the line between the two endpoints into FrameBuffer and DepthBuffer
// (24.8 depth, strict test), pixels 0x00RRGGBB; nothing if either endpoint
// lies outside the frame.
[[gnu::always_inline]] inline void drawGouraudLine(GouraudLineEndpoint p, GouraudLineEndpoint q) {
    walkLine<GouraudLineKernel>(p, q);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
