#pragma once
// The stripe texture and the smoothed-noise height map, built once at start-up.
#include <cstdint>

#include "flavour.h"
#include "lighting/map_block.h"
#include "pipeline/surface_layout.h"

namespace vedrik::VEDRIK_FLAVOUR {

// In the map block, beside the environment map.
inline constexpr auto& StripeTexture = Maps.stripes;
alignas(64) extern uint8_t HeightMap[MapTexels];

void buildStripeTexture();
void buildHeightMap();  // draws from rng, which must be at its start state
// The two halves of buildHeightMap: one draw per texel, then four smoothing passes.
void fillHeightNoise();
void smoothHeightMap();

}  // namespace vedrik::VEDRIK_FLAVOUR
