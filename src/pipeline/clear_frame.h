#pragma once
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Blacks the frame buffer (or fades it when the trail is on) and fills the
// depth buffer with the clear value of the current mode.
void clearFrame();
// One pass of the trail effect over the frame buffer.
void fadeTrail();

}  // namespace vedrik::VEDRIK_FLAVOUR
