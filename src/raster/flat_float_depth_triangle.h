#pragma once
// Mode 10: the picture of mode 1 with a depth buffer of floats.
#include <cstdint>

#include "core/projected_face.h"
#include "core/raster_target.h"
#include "flavour.h"
#include "raster/span_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Only the depth is a float: x steps by fixedEdgeStep, so the triangle is
// drawn inside its corners.
inline constexpr DrawReach FlatFloatDepthTriangleReach = ExactEdgeReach;
void drawFlatTriangleFloatDepth(RasterTarget target, PackedXY a, PackedXY b, PackedXY c, float za, float zb, float zc,
                                uint32_t colour);

// Fills row y between the edge columns xA and xB with float depths. Four-pixel
// groups (eight in AVX) step their lanes by 4 dz (8 dz); see the .cpp for the
// pixels left over after the last group.
void fillFlatSpanFloatDepth(RasterTarget target, int y, int xA, int xB, float zA, float zB, uint32_t colour,
                            SpanPath path = SpanPath::Groups);

}  // namespace vedrik::VEDRIK_FLAVOUR
