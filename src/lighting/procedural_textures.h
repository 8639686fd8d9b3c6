#pragma once
// The stripe texture and the smoothed-noise height map, built once at start-up
// into engine.maps (core/engine_state.h).
#include "core/engine_state.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

void buildStripeTexture();
void buildHeightMap();  // draws from engine.rng, which must be at its start state
// The two halves of buildHeightMap: one draw per texel, then four smoothing passes.
void fillHeightNoise();
void smoothHeightMap();

}  // namespace vedrik::VEDRIK_FLAVOUR
