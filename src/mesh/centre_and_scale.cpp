#include "mesh/centre_and_scale.h"

#include "mesh/mesh_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Centres one component over all vertices and returns the largest centred value.
float centreAxis(float Float3::*axis, float m) {
    const int count = mesh.vertexCount;
    float lo = mesh.vertices[0].*axis, hi = lo;
    for (int i = 1; i < count; ++i) {
        float value = mesh.vertices[i].*axis;
        if (value < lo) lo = value;
        if (value > hi) hi = value;
    }
    const float centre = (hi + lo) / 2.0f;
    for (int i = 0; i < count; ++i) {
        float centred = mesh.vertices[i].*axis - centre;
        mesh.vertices[i].*axis = centred;
        if (centred > m) m = centred;
    }
    return m;
}

}  // namespace

void centreAndScale() {
    if (mesh.vertexCount == 0) return;
    float m = 0.0f;
    m = centreAxis(&Float3::x, m);
    m = centreAxis(&Float3::y, m);
    m = centreAxis(&Float3::z, m);
    // All vertices in one point: nothing to scale, the model stays centred.
    if (m == 0.0f) return;
    const float r = 1.0f / m;
    for (int i = 0; i < mesh.vertexCount; ++i) {
        mesh.vertices[i].x *= r;
        mesh.vertices[i].y *= r;
        mesh.vertices[i].z *= r;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
