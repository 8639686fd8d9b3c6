#pragma once
// Mode 1: solid faces of one colour, 16.16 depth.
#include <cstdint>

#include "core/mesh_types.h"
#include "core/projected_face.h"
#include "flavour.h"
#include "raster/span_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The face colour of modes 1 and 10: the shading-map texel at row a, column b,
// a and b from the averages of the normals' x and y (in double), alpha 0xFF.
uint32_t flatFaceColour(Float3 na, Float3 nb, Float3 nc);
// The index of that texel in the shading map, a * 512 + b.
uint32_t flatFaceIndex(Float3 na, Float3 nb, Float3 nc);

// Draws one triangle with depths za, zb, zc (16-bit, stored as 16.16).
// Its x steps are the plain ones (FixedEdges), so it draws inside its corners.
inline constexpr DrawReach FlatTriangleReach = ExactEdgeReach;
void drawFlatTriangle(PackedXY a, PackedXY b, PackedXY c, int16_t za, int16_t zb, int16_t zc,
                      uint32_t colour);

// Fills row y between the edge columns xA and xB, depths in 16.16.
void fillFlatSpan(int y, int xA, int xB, int32_t zA, int32_t zB, uint32_t colour,
                  SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
