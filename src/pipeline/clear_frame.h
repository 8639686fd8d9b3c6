#pragma once
#include "core/engine_state.h"
#include "core/raster_target.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Blacks the frame buffer (or fades it when the trail is on) and fills the
// depth buffer with the clear value of the current mode, all of both.
void clearFrame();
// One pass of the trail effect over the target's frame buffer.
void fadeTrail(const RasterTarget& target);

// The clear of every frame: the same surfaces as clearFrame leaves, made by
// clearing only the part the engine may have drawn into since the last clear
// (see drawn_region.h); the rest still holds the clear values. Anything that
// writes into the surfaces from outside the engine calls forgetDrawnRegion()
// afterwards.
void clearDrawnFrame(const RasterTarget& target);

// The same clear in two steps, for a frame drawn by several workers:
// planClear says what to fill and updates the clear's record (once, before
// the frame), clearRows fills the target's rows. On the whole frame that is
// the whole clear; the clearRows of every chunk of a frame with the one plan,
// after fadeTrail when plan.fade, make the surfaces clearDrawnFrame makes.
struct ClearPlan {
    bool fade = false;         // the trail pass instead of blacking the frame buffer
    DrawnRegion frame{};       // blacked in the frame buffer
    uint32_t depthValue = 0;   // filled into the depth buffer over `depth`
    DrawnRegion depth{};
};
ClearPlan planClear();
void clearRows(const RasterTarget& target, const ClearPlan& plan);

}  // namespace vedrik::VEDRIK_FLAVOUR
