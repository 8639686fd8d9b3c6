#pragma once
// Mode 9: one line per face, its two endpoint colours interpolated along it;
// the minor coordinate, blue, green and red ride in one four-lane vector, the
// depth beside it. Defined here so that the mode's face step draws its line
// without a call.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "core/projected_face.h"
#include "flavour.h"
#include "raster/line_walk.h"
#include "simd/byte_lanes.h"
#include "simd/select_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct GouraudLineEndpoint {
    PackedXY rowCol;  // row in the high half, column in the low half
    int16_t depth;
    uint32_t colour;  // red in bits 16 to 23, green 8 to 15, blue 0 to 7; bits 24 to 31 unused
};

class GouraudLineKernel {
public:
    GouraudLineKernel(const GouraudLineEndpoint& p, const GouraudLineEndpoint& q, const LineSetup& s)
        : lanes_(minorIn1616(lineLanes(lanes(p, s.minorP), lanes(q, s.minorQ), s))),
          depth_(p.depth, q.depth, s),
          weights_(_mm_cvtsi32_si128(int32_t(s.minorStride) << 16)) {}

    // The three channel lanes' integer parts are the pixel's blue, green and
    // red bytes; its alpha byte is 0.
    void plot(const RasterTarget& target, ptrdiff_t majorIndex) {
        // The minor coordinate's integer part, 0 to 1199, is lane 0's high
        // word, so one multiply-add of word pairs gives its pixel-index offset.
        const uint32_t minorOffset = uint32_t(_mm_cvtsi128_si32(_mm_madd_epi16(lanes_.acc, weights_)));
        writeLinePixel(target, majorIndex + minorOffset, depth_.value(), wholeBytesOfUpperLanes(lanes_.acc));
    }
    void advance() {
        lanes_.acc = _mm_add_epi32(lanes_.acc, lanes_.inc);
        depth_.advance();
    }

private:
    // The colour's blue, green and red bytes move up one lane (its top byte
    // drops out), the minor coordinate takes lane 0.
    static __m128i lanes(const GouraudLineEndpoint& e, int32_t minor) {
        return _mm_or_si128(_mm_slli_si128(byteLanes(e.colour), 4), _mm_cvtsi32_si128(minor));
    }

    // The minor coordinate's accumulator and increment x 256, 16.16 instead
    // of 24.8: the same walk, its integer part in the high word.
    static LineLanes minorIn1616(LineLanes l) {
        return LineLanes{withLane0Of(l.acc, _mm_slli_epi32(l.acc, 8)), withLane0Of(l.inc, _mm_slli_epi32(l.inc, 8))};
    }

    LineLanes lanes_;  // minor coordinate (16.16), blue, green, red
    LineScalar depth_;
    __m128i weights_;  // word weights: 0, then the minor stride
};

// Draws the line between the two endpoints into the frame and depth buffers
// (24.8 depth, strict test), pixels 0x00RRGGBB; nothing if either endpoint
// lies outside the frame. Drawn inside the box of its endpoints (walkLine).
inline constexpr DrawReach GouraudLineReach = LineWalkReach;
[[gnu::always_inline]] inline void drawGouraudLine(const RasterTarget& target, GouraudLineEndpoint p, GouraudLineEndpoint q) {
    walkLine<GouraudLineKernel>(target, p, q);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
