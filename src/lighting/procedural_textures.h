#pragma once
// The stripe texture and the smoothed-noise height map, built once at start-up.
#include <cstdint>

#include "core/placed_array.h"
#include "core/surface_layout.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// MapTexels texels in the map block (lighting/map_block.h), beside the
// environment map; null until the engine is set up.
extern constinit PlacedArray<uint32_t, MapTexels> StripeTexture;
alignas(64) extern uint8_t HeightMap[MapTexels];

void buildStripeTexture();
void buildHeightMap();  // draws from rng, which must be at its start state
// The two halves of buildHeightMap: one draw per texel, then four smoothing passes.
void fillHeightNoise();
void smoothHeightMap();

}  // namespace vedrik::VEDRIK_FLAVOUR
