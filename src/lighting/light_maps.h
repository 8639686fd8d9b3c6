#pragma once
// The two 512 x 512 light maps baked from the light set.
#include <cstdint>

#include "core/light_types.h"
#include "core/placed_array.h"
#include "core/surface_layout.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

alignas(64) extern uint32_t ShadingMap[MapTexels];
// MapTexels texels in the map block (lighting/map_block.h), beside the stripe
// texture; null until the engine is set up.
extern constinit PlacedArray<uint32_t, MapTexels> EnvironmentMap;

// Packed colour (blue bits 0-7, green 8-15, red 16-23) of intensity t, 0 to 1.
uint32_t shadeLight(double t, const Light& light);
void buildShadingMap();
void buildEnvironmentMap();

}  // namespace vedrik::VEDRIK_FLAVOUR
