#include "pipeline/vertex_shades.h"

#include <emmintrin.h>

#include "core/engine_state.h"
#include "core/env_coord.h"
#include "lighting/light_maps.h"
#include "simd/float3_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// envCoord of four normals: int32 lanes of ex and ey, of which the low 16
// bits are the EnvCoord's (the product and the sum rounded to float, then
// converted to nearest as envComponent does).
struct EnvLanes {
    __m128i ex, ey;
};

inline __m128i envComponents(__m128 c) {
    const __m128 k = _mm_set1_ps(255.0f);
    return _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(c, k), k));
}

inline EnvLanes envCoords(const Float3* n) {
    const Float3x4 l = loadFloat3x4(n);
    return EnvLanes{envComponents(l.x), envComponents(l.y)};
}

inline __m128i lowHalves(__m128i v) { return _mm_and_si128(v, _mm_set1_epi32(0xFFFF)); }

}  // namespace


void shadeVertices(int count) { shadeVertices(0, count); }

void shadeVertices(int first, int end) {
    if (end > MaxVertices) end = MaxVertices;
    // First every vertex's index into the map (row ey, column ex), four at a
    // time, then the lookups alone: a loop that small keeps many of its cache
    // misses in flight at once. The index is masked so that no normal can
    // address outside the map; a unit normal's coordinates lie in 0 .. 510
    // and are unchanged by it.
    static_assert(MapSize == 1 << 9);
    const Float3* n = engine.mesh.transformedNormals;
    int i = first;
    for (; i + 4 <= end; i += 4) {
        const EnvLanes e = envCoords(n + i);
        const __m128i index = _mm_add_epi32(_mm_slli_epi32(lowHalves(e.ey), 9), lowHalves(e.ex));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(engine.passes.vertexShades + i),
                         _mm_and_si128(index, _mm_set1_epi32(int(MapIndexMask))));
    }
    for (; i < end; ++i) {
        const EnvCoord e = envCoord(n[i]);
        engine.passes.vertexShades[i] = (uint32_t(uint16_t(e.ey)) * MapSize + uint16_t(e.ex)) & MapIndexMask;
    }
    for (int i = first; i < end; ++i) engine.passes.vertexShades[i] = engine.maps.shading[engine.passes.vertexShades[i]];
}

void coordVertices(int count) { coordVertices(0, count); }

void coordVertices(int first, int end) {
    if (end > MaxVertices) end = MaxVertices;
    const Float3* n = engine.mesh.transformedNormals;
    int i = first;
    static_assert(sizeof(EnvCoord) == 4);
    for (; i + 4 <= end; i += 4) {
        const EnvLanes e = envCoords(n + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(engine.passes.vertexEnvCoords + i),
                         _mm_or_si128(lowHalves(e.ex), _mm_slli_epi32(e.ey, 16)));
    }
    for (; i < end; ++i) engine.passes.vertexEnvCoords[i] = envCoord(n[i]);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
