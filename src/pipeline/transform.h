#pragma once
#include <cstdint>

#include "core/mesh_types.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Rotates vertices and vertex normals into the per-frame arrays for the
// frameCounter and builtInModel of engine.view.
void transformObject();
// Rotates engine.mesh.vertices and vertexNormals first .. end-1 into
// transformedVertices and transformedNormals: turned by frameCounter steps,
// tilted by the fixed tilt when builtInModel, else by twice the turn. A group
// of vertices is rotated exactly as one vertex at a time, so any cut into
// ranges gives the same bits.
void transformVertices(int first, int end, uint32_t frameCounter, bool builtInModel);

// The turn of a frame, and one vertex or normal turned by it, the same bits
// transformVertices gives it: for a worker that needs a few rotated vertices
// of another's range before that one is done with them.
struct FrameTurn {
    float cosTheta, sinTheta;  // spin about the vertical axis
    float cosBeta, sinBeta;    // tilt about the x axis
};
FrameTurn frameTurn(uint32_t frameCounter, bool builtInModel);
Float3 turnOne(Float3 v, const FrameTurn& turn);

}  // namespace vedrik::VEDRIK_FLAVOUR
