#pragma once
// The stripe texture and the smoothed-noise height map, built once at start-up.
#include <cstdint>

#include "flavour.h"
#include "pipeline/surface_layout.h"

namespace vedrik::VEDRIK_FLAVOUR {

// In the map block (lighting/map_block.h), beside the environment map.
extern uint32_t (&StripeTexture)[MapTexels];
alignas(64) extern uint8_t HeightMap[MapTexels];

void buildStripeTexture();
void buildHeightMap();  // draws from rng, which must be at its start state
// The two halves of buildHeightMap: one draw per texel, then four smoothing passes.
void fillHeightNoise();
void smoothHeightMap();

}  // namespace vedrik::VEDRIK_FLAVOUR
