// Modes whose rasterizers have not landed yet draw nothing.
#include "pipeline/mode_steps.h"

namespace vedrik::VEDRIK_FLAVOUR {

void stepBump(const ProjectedFace&) {}
void stepGouraudTexture(const ProjectedFace&) {}
void stepDoubleTexture(const ProjectedFace&) {}
void stepBumpTexture(const ProjectedFace&) {}

}  // namespace vedrik::VEDRIK_FLAVOUR
