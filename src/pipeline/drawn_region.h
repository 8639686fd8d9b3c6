#pragma once
// The part of the surfaces that may hold drawn pixels. Every routine declares
// how far its pixels may lie beyond the box of the corners it is given (its
// DrawReach, beside its declaration), so a frame draws inside the box of its
// projected vertices widened by its mode's reach, cut to the frame. The
// reaches hold while every difference of two corners is exact in 16 bits: the
// rasterizers take differences in 16 bits, which may wrap once a coordinate
// passes 16383 either way; then the whole frame counts as drawn.
#include "core/draw_reach.h"
#include "core/engine_state.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The region a routine of reach `reach` may draw in, given the corners
// engine.passes.projectedVertices[0 .. count-1].
DrawnRegion regionOfVertices(int count, const DrawReach& reach);

// The box of engine.passes.projectedVertices[first .. end-1]. Boxes of parts
// of the vertices join into the box of all.
VertexBox boxOfVertices(int first, int end);
VertexBox joinBoxes(const VertexBox& a, const VertexBox& b);
// regionOfVertices for the vertices of `box`.
DrawnRegion regionOfBox(const VertexBox& box, const DrawReach& reach);
// Widens engine.clear.drawnRegion by r.
void noteDrawnRegion(const DrawnRegion& r);

// Widens engine.clear.drawnRegion, the region the next frame clears, by the
// region of engine.passes.projectedVertices[0 .. count-1] for a routine of
// reach `reach`; a frame does this before it draws.
void noteDrawnVertices(int count, const DrawReach& reach);
// The whole frame may hold anything: for code that wrote into the surfaces
// itself.
void forgetDrawnRegion();

}  // namespace vedrik::VEDRIK_FLAVOUR
