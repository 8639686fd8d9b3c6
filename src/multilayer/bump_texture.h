#pragma once
// Mode 8: the bump-mapped light of mode 4 times a texture, in one pass.
#include <cstdint>

#include "core/draw_reach.h"
#include "core/raster_target.h"
#include "flavour.h"
#include "multilayer/map_corner.h"
#include "raster/span_setup.h"

namespace vedrik {

// One end of a span, every value in 24.8: the height-map and light-map
// coordinates and the texture's own pair, which holds the same values.
struct BumpTextureSpanEnd {
    int32_t u, v, ex, ey, depth, tu, tv;
};

}  // namespace vedrik

namespace vedrik::VEDRIK_FLAVOUR {

// Walks the triangle with all eight edge quantities, x and depth included,
// stepped by the 255 scale (so faces narrow slightly toward their lower
// vertices), and fills each row with fillBumpTextureSpan. The corners' u, v
// serve both as height-map and as texture coordinates.
//
// Its reach: the rounded x steps let an edge drift past its corners. An
// edge's step t = round(dx / (dy / 255)), two float roundings and one to an
// integer, is 255 dx / dy off by at most 1/2 + 2^-23 * 255 |dx| / dy. On its
// k-th row (k < dy) the edge holds 256 x0 + k t: 256 x0 + k * 255 dx / dy,
// which lies between the corners' 256 x0 and 256 x1, off by at most
// (dy - 1) / 2 + 2^-23 * 255 |dx| < (dy + 1) / 2 in 24.8 (|dx| <= 32766, see
// drawn_region.h), that is by less than (dy + 1) / 512 columns. Its column,
// the floor, is so at most d = floor((dy + 1) / 512) right of the right
// corner's and d + 1 left of the left corner's; a span draws its left end
// and stops one short of its right one, so the pixels reach d + 1 columns
// left and d - 1 right. Rows are those of the plain walk. For faces within
// the frame's rows (dy <= 674) that is two left and none right, both reached
// (a test sweeps every such edge); an edge 5000 rows tall reaches ten left.
inline constexpr DrawReach BumpTextureReach{.left = 1, .right = -1, .up = 0, .down = -1, .driftRows = 512};
// `slopes` is the height-slope table of the height map
// (multilayer/height_slopes.h).
void drawBumpTextureTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                             const uint32_t* slopes, const uint32_t* texture);

// One row, in groups of four pixels (span_groups.h; or every pixel one at a
// time, with the same results), every step rounded (depth too): the depth
// test, then bumpLookup through the height-slope table; the texture is read
// only where the light position falls inside the light map, and the pixel is
// black where it does not.
void fillBumpTextureSpan(RasterTarget target, int y, int xA, int xB, BumpTextureSpanEnd a, BumpTextureSpanEnd b,
                         const uint32_t* lightMap, const uint32_t* slopes, const uint32_t* texture,
                         SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
