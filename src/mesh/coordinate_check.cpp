/*
 * Rehearses the arithmetic of centreAndScale on engine.mesh without moving a vertex, so it has to
 * run before that function does. A refusal zeroes both counts.
 */
#include "mesh/coordinate_check.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "core/engine_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Formats without a %u simply ignore value.
ExtractResult refuse(const char* format, unsigned value = 0) {
    ExtractResult result;
    result.error = MeshError::BadCoordinates;
    std::snprintf(result.message, sizeof result.message, format, value);
    engine.mesh.vertexCount = 0;
    engine.mesh.faceCount = 0;
    return result;
}

}  // namespace

ExtractResult checkCoordinates() {
    const int count = engine.mesh.vertexCount;
    if (count == 0) return ExtractResult{};
    // The steps of centreAndScale in the same float arithmetic, checked.
    float m = 0.0f;
    for (float Float3::*axis : {&Float3::x, &Float3::y, &Float3::z}) {
        float lo = engine.mesh.vertices[0].*axis, hi = lo;
        // Starts at 0, unlike centreAxis, so that vertex 0 gets the finite test too.
        for (int i = 0; i < count; ++i) {
            const float value = engine.mesh.vertices[i].*axis;
            if (!std::isfinite(value)) return refuse("Vertex %u has a coordinate that is not a finite number.", unsigned(i));
            if (value < lo) lo = value;
            if (value > hi) hi = value;
        }
        const float centre = (hi + lo) / 2.0f;
        // Finite ends can still overflow: 3e38 + 3e38 is infinite as a float. Testing hi and lo
        // covers the vertices between them.
        if (!std::isfinite(centre) || !std::isfinite(hi - centre) || !std::isfinite(lo - centre))
            return refuse("The model's coordinates are too large to be centred.");
        // m is carried across the axes as in centreAndScale. An m of 1e-39 would pass here, but
        // its reciprocal exceeds the float range.
        if (hi - centre > m) m = hi - centre;
    }
    // All vertices in one point is left to centreAndScale; otherwise 1 / m
    // must be a float.
    if (m != 0.0f && !std::isfinite(1.0f / m)) return refuse("The model is too small to be scaled.");
    return ExtractResult{};
}

}  // namespace vedrik::VEDRIK_FLAVOUR
