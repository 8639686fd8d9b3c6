#pragma once
// The projection of the rotated vertices to columns, rows and depths, done
// once per vertex and frame before the face loop: a vertex is a corner of
// about six faces, and its projection does not depend on the face.
#include <cstdint>

#include "core/engine_state.h"
#include "core/mesh_store.h"
#include "core/mesh_types.h"
#include "core/projected_face.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Projects one rotated vertex with projectionScale s.
ProjectedCorner projectCorner(Float3 t, float s, uint16_t vertex);

// engine.passes.projectedVertices[i]: transformedVertices[i] projected with the frame's
// projectionScale.

// Fills engine.passes.projectedVertices for vertices 0 .. count-1 (count at most MaxVertices).
void projectVertices(int count, float s);
// The same for vertices first .. end-1 alone; first a multiple of 4, so the
// groups' stores stay aligned. Each corner is the same whichever group it
// falls in.
void projectVertices(int first, int end, float s);

}  // namespace vedrik::VEDRIK_FLAVOUR
