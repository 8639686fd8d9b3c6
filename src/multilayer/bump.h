#pragma once
// Mode 4: the light spots of a light map as a rough surface reflects them.
#include <cstdint>

#include "core/raster_target.h"
#include "flavour.h"
#include "multilayer/map_corner.h"
#include "raster/span_setup.h"
#include "raster/triangle_scheme.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Walks the triangle with map coordinates stepped by the 255 scale and fills
// each row with fillBumpSpan. x steps by the plain rule (MapEdges), so the
// triangle is drawn inside its corners.
inline constexpr DrawReach BumpTriangleReach = ExactEdgeReach;
// `slopes` is the height-slope table of the height map
// (multilayer/height_slopes.h).
void drawBumpTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                      const uint32_t* slopes);

// One row, in groups of four pixels (span_groups.h; or every pixel one at a
// time, with the same results): the depth test, then for the passing pixels
// the light of bumpLookup, read through the height-slope table.
void fillBumpSpan(RasterTarget target, int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                  const uint32_t* slopes, SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
