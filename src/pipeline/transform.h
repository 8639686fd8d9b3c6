#pragma once
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Rotates vertices and vertex normals into the per-frame arrays for the
// current frameCounter and builtInModel.
void transformObject();

}  // namespace vedrik::VEDRIK_FLAVOUR
