#pragma once
// The three lights: initial values, random redraw, normalisation.
#include "flavour.h"
#include "lighting/light_types.h"

namespace vedrik::VEDRIK_FLAVOUR {

extern LightSet lightSet;

LightSet initialLightSet();
void randomiseLights();          // seedFromClock, then drawLights
void drawLights();               // the draws of randomiseLights from the current rng state
void normaliseLights();

}  // namespace vedrik::VEDRIK_FLAVOUR
