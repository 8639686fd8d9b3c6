#pragma once
// The two 512 x 512 light maps baked from the light set, into engine.maps
// (core/engine_state.h).
#include <cstdint>

#include "core/engine_state.h"
#include "core/light_types.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Packed colour (blue bits 0-7, green 8-15, red 16-23) of intensity t, 0 to 1.
uint32_t shadeLight(double t, const Light& light);
void buildShadingMap();
void buildEnvironmentMap();

}  // namespace vedrik::VEDRIK_FLAVOUR
