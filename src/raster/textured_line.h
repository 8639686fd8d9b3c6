#pragma once
// Modes 11 and 12: one line per face, each pixel a texel of a 512 x 512 map
// at texture coordinates interpolated along the line; depth, u and v in 24.8.
// Defined here so that the modes' face steps draw their lines without a call.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "core/projected_face.h"
#include "flavour.h"
#include "raster/line_walk.h"
#include "simd/lane_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct TexturedLineEndpoint {
    PackedXY rowCol;  // row in the high half, column in the low half
    int16_t depth;
    int16_t u, v;  // column and row of the map, 0 to 511
};

class TexturedLineKernel {
public:
    TexturedLineKernel(const TexturedLineEndpoint& p, const TexturedLineEndpoint& q, const LineSetup& s,
                       const uint32_t* map)
        : map_(map),
          lanes_(lineLanes(lanes(p, s.minorP), lanes(q, s.minorQ), s)),
          weights_(_mm_or_si128(_mm_cvtsi32_si128(int32_t(s.minorStride) << 16),
                                _mm_setr_epi16(0, 0, 1, MapSize, 0, 0, 0, 0))) {}

    // The texel is read for every pixel, passing or not (u and v stay within
    // the map), so that the depth test takes no branch.
    void plot(const RasterTarget& target, ptrdiff_t majorIndex) {
        // The integer parts of the minor coordinate, u and v lie in 0 to 1199
        // and 0 to 511, so narrowed to 16 bits they stay as they are, and one
        // multiply-add of word pairs gives both the minor offset (lane 0) and
        // the texel number v * MapSize + u (lane 1). Lane 0's depth word is
        // weighted 0.
        const __m128i whole = _mm_srli_epi32(lanes_.acc, 8);
        const __m128i sums = _mm_madd_epi16(_mm_packs_epi32(whole, whole), weights_);
        const uint32_t minorOffset = uint32_t(_mm_cvtsi128_si32(sums));
        const uint32_t texel = uint32_t(laneValue<1>(sums));
        writeLinePixel(target, majorIndex + minorOffset, _mm_cvtsi128_si32(lanes_.acc), map_[texel]);
    }
    void advance() { lanes_.acc = _mm_add_epi32(lanes_.acc, lanes_.inc); }

private:
    static __m128i lanes(const TexturedLineEndpoint& e, int32_t minor) {
        return _mm_setr_epi32(e.depth, minor, e.u, e.v);
    }

    const uint32_t* map_;
    LineLanes lanes_;   // depth, minor coordinate, u, v
    __m128i weights_;   // word weights: 0, minor stride, 1, MapSize
};

// Draws the line between the two endpoints into the frame and depth buffers
// (24.8 depth, strict test), each pixel the texel as stored; nothing if either
// endpoint lies outside the frame. Drawn inside the box of its endpoints
// (walkLine).
inline constexpr DrawReach TexturedLineReach = LineWalkReach;
[[gnu::always_inline]] inline void drawTexturedLine(const RasterTarget& target, TexturedLineEndpoint p, TexturedLineEndpoint q, const uint32_t* map) {
    walkLine<TexturedLineKernel>(target, p, q, map);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
