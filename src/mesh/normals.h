#pragma once
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

void computeFaceNormals();
void computeVertexNormals();  // one pass over the faces, then divide and normalise

}  // namespace vedrik::VEDRIK_FLAVOUR
