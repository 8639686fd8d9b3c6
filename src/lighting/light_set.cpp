/*
 * Redraws and normalises the lights in engine.lightSet. Drawing consumes engine.rng in a fixed
 * order, so reordering the draws changes the lights a given seed produces.
 */
#include "lighting/light_set.h"

#include "core/engine_state.h"
#include "core/rng16.h"
#include "core/vector_ops.h"

namespace vedrik::VEDRIK_FLAVOUR {

void randomiseLights() {
    engine.rng.seedFromClock();
    drawLights();
}

void drawLights() {
    // Every drawn weight fits in a byte; only the low 8 bits are kept.
    auto byte = [](int32_t v) { return uint16_t(v & 0xFF); };
    for (Light& light : engine.lightSet.lights) {
        light.direction.x = float(engine.rng.next(0, 800) - 400) / 400.0f;
        light.direction.y = float(engine.rng.next(0, 800) - 400) / 400.0f;
        // Zero or negative: a draw of 500 gives -1.
        light.direction.z = float(-engine.rng.next(0, 1000)) / 500.0f;
        for (int k = 0; k < 4; ++k) light.specular[k] = byte(engine.rng.next(220, 255));
        // Each channel's specular draw caps its diffuse, which in turn caps its ambient, so the
        // three loops must run in this order.
        for (int k = Blue; k <= Red; ++k) light.diffuse[k] = byte(engine.rng.next(100, light.specular[k]));
        for (int k = Blue; k <= Red; ++k) light.ambient[k] = byte(engine.rng.next(1, light.diffuse[k]));
    }
}

void normaliseLights() {
    for (Light& light : engine.lightSet.lights) normalise(light.direction);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
