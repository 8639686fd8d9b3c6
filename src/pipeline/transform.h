#pragma once
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Rotates vertices and vertex normals into the per-frame arrays for the
// current frameCounter and builtInModel.
void transformObject();
// The same for vertices first .. end-1 alone. A group of vertices is rotated
// exactly as one vertex at a time, so any cut into ranges gives the same bits.
void transformVertices(int first, int end);

}  // namespace vedrik::VEDRIK_FLAVOUR
