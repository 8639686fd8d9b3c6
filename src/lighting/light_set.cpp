#include "lighting/light_set.h"

#include "lighting/rng16.h"
#include "mesh/vector_ops.h"

namespace vedrik::VEDRIK_FLAVOUR {

LightSet lightSet = initialLightSet();

LightSet initialLightSet() {
    LightSet set{};
    //              direction          diffuse b,g,r  ambient b,g,r  specular b,g,r   sharpness
    set.lights[0] = {{0.0f, 0.0f, -1.0f}, {1, 1, 1, 0}, {1, 1, 1, 0}, {255, 255, 5, 0}, 5};
    set.lights[1] = {{-0.5f, -0.5f, -1.0f}, {1, 255, 1, 0}, {1, 1, 1, 0}, {255, 255, 255, 0}, 5};
    set.lights[2] = {{0.5f, 0.5f, -1.0f}, {13, 1, 1, 0}, {70, 30, 70, 0}, {25, 255, 255, 0}, 5};
    return set;
}

void randomiseLights() {
    rng.seedFromClock();
    drawLights();
}

void drawLights() {
    // Every drawn weight fits in a byte; only the low 8 bits are kept.
    auto byte = [](int32_t v) { return uint16_t(v & 0xFF); };
    for (Light& light : lightSet.lights) {
        light.direction.x = float(rng.next(0, 800) - 400) / 400.0f;
        light.direction.y = float(rng.next(0, 800) - 400) / 400.0f;
        light.direction.z = float(-rng.next(0, 1000)) / 500.0f;
        for (int k = 0; k < 4; ++k) light.specular[k] = byte(rng.next(220, 255));
        for (int k = Blue; k <= Red; ++k) light.diffuse[k] = byte(rng.next(100, light.specular[k]));
        for (int k = Blue; k <= Red; ++k) light.ambient[k] = byte(rng.next(1, light.diffuse[k]));
    }
}

void normaliseLights() {
    for (Light& light : lightSet.lights) normalise(light.direction);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
