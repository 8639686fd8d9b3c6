#pragma once
#include "flavour.h"
#include "pipeline/projected_face.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Mode 0: a white pixel at each corner, a, b, c in order, until the first
// corner that is not strictly inside the frame; that one and the rest are
// not drawn. The depth buffer plays no part.
void drawDots(const ProjectedFace& f);

}  // namespace vedrik::VEDRIK_FLAVOUR
