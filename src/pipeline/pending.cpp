// Placeholders until the frame pipeline lands; each is removed as it is built.
#include "pipeline/clear_frame.h"
#include "pipeline/mode_steps.h"
#include "pipeline/render_frame.h"
#include "pipeline/transform.h"

namespace vedrik::VEDRIK_FLAVOUR {

void clearFrame() {}
void fadeTrail() {}
void transformObject() {}
void renderFrame() {}
ProjectedCorner projectCorner(Float3, float, uint16_t) { return ProjectedCorner{}; }
void stepDots(const ProjectedFace&) {}

}  // namespace vedrik::VEDRIK_FLAVOUR
