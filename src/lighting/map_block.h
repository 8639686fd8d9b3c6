#pragma once
// The environment map and the stripe texture side by side: the two 1 MiB maps
// the textured modes read at scattered texels fill one large page together
// (core/large_pages.h), which both are built into in full. The pointers
// engine.maps.environment and engine.maps.stripes are null until placeMaps sets them, as the
// engine's set-up (setUpEngine) does, for the reason pipeline/surfaces.h gives.
#include <cstdint>

#include "core/surface_layout.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Places both maps in their block and marks its large page; once only.
void placeMaps();

}  // namespace vedrik::VEDRIK_FLAVOUR
