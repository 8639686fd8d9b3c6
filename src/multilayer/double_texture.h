#pragma once
// Mode 7: a texture times the light map, byte by byte.
#include <cstdint>

#include "core/raster_target.h"
#include "flavour.h"
#include "multilayer/map_corner.h"
#include "raster/span_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Walks the triangle like drawBumpTriangle and fills each row with
// fillDoubleTextureSpan. x steps by the plain rule (MapEdges): drawn inside
// its corners.
inline constexpr DrawReach DoubleTextureTriangleReach = ExactEdgeReach;
void drawDoubleTextureTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                               const uint32_t* texture);

// One row, in groups of four pixels and then one at a time (or every pixel
// one at a time, with the same results): the texel at (u, v) times the light
// texel at column ex, row ey, both indices wrapped.
void fillDoubleTextureSpan(RasterTarget target, int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                           const uint32_t* texture, SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
