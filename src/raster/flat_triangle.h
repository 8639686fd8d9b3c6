#pragma once
// Mode 1: solid faces of one colour, 16.16 depth.
#include <cstdint>

#include "core/projected_face.h"
#include "core/raster_target.h"
#include "flavour.h"
#include "raster/span_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Draws one triangle with depths za, zb, zc (16-bit, stored as 16.16).
// Its x steps are the plain ones (FixedEdges), so it draws inside its corners.
inline constexpr DrawReach FlatTriangleReach = ExactEdgeReach;
void drawFlatTriangle(RasterTarget target, PackedXY a, PackedXY b, PackedXY c, int16_t za, int16_t zb, int16_t zc,
                      uint32_t colour);

// Fills row y between the edge columns xA and xB, depths in 16.16.
void fillFlatSpan(RasterTarget target, int y, int xA, int xB, int32_t zA, int32_t zB, uint32_t colour,
                  SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
