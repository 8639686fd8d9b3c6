#include "mesh/centre_and_scale.h"

#include "core/engine_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Centres one component over all vertices and returns the largest centred value.
float centreAxis(float Float3::*axis, float m) {
    const int count = engine.mesh.vertexCount;
    float lo = engine.mesh.vertices[0].*axis, hi = lo;
    for (int i = 1; i < count; ++i) {
        float value = engine.mesh.vertices[i].*axis;
        if (value < lo) lo = value;
        if (value > hi) hi = value;
    }
    const float centre = (hi + lo) / 2.0f;
    for (int i = 0; i < count; ++i) {
        float centred = engine.mesh.vertices[i].*axis - centre;
        engine.mesh.vertices[i].*axis = centred;
        if (centred > m) m = centred;
    }
    return m;
}

}  // namespace

void centreAndScale() {
    if (engine.mesh.vertexCount == 0) return;
    float m = 0.0f;
    m = centreAxis(&Float3::x, m);
    m = centreAxis(&Float3::y, m);
    m = centreAxis(&Float3::z, m);
    // All vertices in one point: nothing to scale, the model stays centred.
    if (m == 0.0f) return;
    const float r = 1.0f / m;
    for (int i = 0; i < engine.mesh.vertexCount; ++i) {
        engine.mesh.vertices[i].x *= r;
        engine.mesh.vertices[i].y *= r;
        engine.mesh.vertices[i].z *= r;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
