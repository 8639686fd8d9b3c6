#pragma once
// Mode 4: the light spots of a light map as a rough surface reflects them.
#include <cstdint>

#include "core/raster_target.h"
#include "flavour.h"
#include "multilayer/map_corner.h"
#include "raster/triangle_scheme.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Walks the triangle with map coordinates stepped by the 255 scale and fills
// each row with fillBumpSpan. x steps by the plain rule (MapEdges), so the
// triangle is drawn inside its corners.
inline constexpr DrawReach BumpTriangleReach = ExactEdgeReach;
void drawBumpTriangle(RasterTarget target, MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap, const uint8_t* heightMap);

// One row, one pixel at a time: the depth test first, then bumpLookup.
void fillBumpSpan(RasterTarget target, int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                  const uint8_t* heightMap);

}  // namespace vedrik::VEDRIK_FLAVOUR
