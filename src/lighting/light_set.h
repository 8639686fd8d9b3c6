#pragma once
// The three lights: initial values, random redraw, normalisation.
#include "core/light_types.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The lights as the program starts.
constexpr LightSet initialLightSet() {
    LightSet set{};
    //              direction          diffuse b,g,r  ambient b,g,r  specular b,g,r   sharpness
    set.lights[0] = {{0.0f, 0.0f, -1.0f}, {1, 1, 1, 0}, {1, 1, 1, 0}, {255, 255, 5, 0}, 5};
    set.lights[1] = {{-0.5f, -0.5f, -1.0f}, {1, 255, 1, 0}, {1, 1, 1, 0}, {255, 255, 255, 0}, 5};
    set.lights[2] = {{0.5f, 0.5f, -1.0f}, {13, 1, 1, 0}, {70, 30, 70, 0}, {25, 255, 255, 0}, 5};
    return set;
}


void randomiseLights();          // seedFromClock, then drawLights
void drawLights();               // the draws of randomiseLights from the current rng state
void normaliseLights();

}  // namespace vedrik::VEDRIK_FLAVOUR
