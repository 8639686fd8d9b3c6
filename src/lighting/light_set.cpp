#include "lighting/light_set.h"

#include "core/vector_ops.h"
#include "lighting/rng16.h"

namespace vedrik::VEDRIK_FLAVOUR {

constinit LightSet lightSet = initialLightSet();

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
