#include "pipeline/draw_dots.h"

#include <cstdint>

#include "pipeline/mode_steps.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

constexpr uint32_t DotColour = 0xFFFFFFFFu;

// Column 0 and row 0 are outside too.
bool drawDot(const ProjectedCorner& c) {
    if (c.y <= 0 || c.y >= FrameHeight || c.x <= 0 || c.x >= FrameWidth) return false;
    FrameBuffer[c.y * FrameWidth + c.x] = DotColour;
    return true;
}

}  // namespace

void drawDots(const ProjectedFace& f) {
    if (drawDot(f.a) && drawDot(f.b)) drawDot(f.c);
}

void stepDots(const ProjectedFace& f) { drawDots(f); }

}  // namespace vedrik::VEDRIK_FLAVOUR
