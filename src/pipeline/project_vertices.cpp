#include "pipeline/project_vertices.h"

#include <emmintrin.h>

#include <cstdint>

#include "mesh/mesh_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

constexpr double ColumnOffset = 600.0;
constexpr double RowOffset = 337.0;
constexpr double DepthOffset = 1000.0;

// Rounds to the nearest integer, ties to even (the default rounding mode);
// anything outside the 16-bit range, NaN included, becomes -32768.
int16_t toInt16(double v) {
    const int32_t r = _mm_cvtsd_si32(_mm_set_sd(v));  // 0x80000000 when out of int32 range
    return (r >= -32768 && r <= 32767) ? int16_t(r) : int16_t(-32768);
}

[[gnu::always_inline]] inline ProjectedCorner project(Float3 t, float s, uint16_t vertex) {
    // Products of two floats are exact in double; each sum is rounded once.
    const double sd = s;
    const double column = double(t.x) * sd + ColumnOffset;
    const double row = double(t.y) * sd + RowOffset;
    const double depth = double(t.z) * sd + DepthOffset;
    ProjectedCorner c;
    c.x = toInt16(column);
    c.y = toInt16(row);
    c.packed = packXY(c.x, c.y);
    c.depth = toInt16(depth);
    c.depthF = float(depth);
    c.vertex = vertex;
    return c;
}

}  // namespace

ProjectedCorner ProjectedVertices[MaxVertices];

ProjectedCorner projectCorner(Float3 t, float s, uint16_t vertex) { return project(t, s, vertex); }

void projectVertices(int count, float s) {
    if (count > MaxVertices) count = MaxVertices;
    const Float3* t = mesh.transformedVertices;
    for (int i = 0; i < count; ++i) ProjectedVertices[i] = project(t[i], s, uint16_t(i));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
