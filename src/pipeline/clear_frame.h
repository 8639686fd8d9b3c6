#pragma once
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

}  // namespace vedrik::VEDRIK_FLAVOUR
