#pragma once
#include <cstdint>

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

}  // namespace vedrik::VEDRIK_FLAVOUR
