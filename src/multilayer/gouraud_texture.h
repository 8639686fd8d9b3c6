#pragma once
// Mode 6: a texture lit by interpolated vertex colours.
#include <cstdint>

#include "core/projected_face.h"
#include "core/raster_target.h"
#include "flavour.h"
#include "raster/span_setup.h"
#include "raster/triangle_scheme.h"

namespace vedrik {

struct GouraudTextureCorner {
    PackedXY xy;  // column high, row low
    int16_t depth;
    int16_t blue, green, red;  // 0 to 255
    int16_t u, v;              // TexCoord
};

// One end of a span, every value in 24.8.
struct GouraudTextureSpanEnd {
    int32_t red, green, blue, v, u, depth;
};

}  // namespace vedrik

namespace vedrik::VEDRIK_FLAVOUR {

// Walks the triangle on the integer scheme, seven quantities, and fills each
// row with fillGouraudTextureSpan. x steps by fixedEdgeStep: drawn inside its
// corners.
inline constexpr DrawReach GouraudTextureTriangleReach = ExactEdgeReach;
void drawGouraudTextureTriangle(RasterTarget target, GouraudTextureCorner a, GouraudTextureCorner b, GouraudTextureCorner c,
                                const uint32_t* texture);

// One row, in groups of four pixels (span_groups.h; or every pixel one at a
// time, with the same results): the depth test, then for the passing pixels
// the texel's bytes times the colour's integer parts; the top byte is 0.
void fillGouraudTextureSpan(RasterTarget target, int y, int xA, int xB, GouraudTextureSpanEnd a, GouraudTextureSpanEnd b,
                            const uint32_t* texture, SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
