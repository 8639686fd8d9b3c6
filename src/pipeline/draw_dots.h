#pragma once
#include "core/draw_reach.h"
#include "core/engine_state.h"
#include "core/raster_target.h"
#include "core/projected_face.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The dots: a white pixel at each corner, a, b, c in order, until the first
// corner that is not strictly inside the frame; that one and the rest are
// not drawn. The depth buffer plays no part.
void drawDots(const RasterTarget& target, const ProjectedFace& f);
// Each dot is a corner's own pixel.
inline constexpr DrawReach DotsReach{};

// The same for faces 0 .. faceCount-1 of the mesh, corners from
// engine.passes.projectedVertices, giving the frame drawDots gives face by face. The dots
// are all alike, so the frame depends only on which vertices get one: each
// of those is written once, instead of once per face that reaches it.
void drawMeshDots(const RasterTarget& target, int vertexCount, int faceCount);

}  // namespace vedrik::VEDRIK_FLAVOUR
