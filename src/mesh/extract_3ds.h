#pragma once
// Extraction of every triangle mesh of the 3DS data in engine.modelBuffer.
#include "flavour.h"
#include "mesh/extract_result.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Replaces vertices, faces and both counts of `mesh`. Never reads outside
// engine.modelBuffer; a model it cannot hold is reported and nothing past capacity
// is stored. On any error both counts are left at 0.
ExtractResult extract3dsMesh();

}  // namespace vedrik::VEDRIK_FLAVOUR
