// Modes whose rasterizers have not landed yet draw nothing.
#include "pipeline/mode_steps.h"

namespace vedrik::VEDRIK_FLAVOUR {

void stepGouraud(const ProjectedFace&) {}
void stepEnvironment(const ProjectedFace&) {}
void stepTexture(const ProjectedFace&) {}
void stepFlatFloatDepth(const ProjectedFace&) {}

}  // namespace vedrik::VEDRIK_FLAVOUR
