#include "pipeline/face_shades.h"

#include <emmintrin.h>
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif

#include "core/engine_state.h"
#include "core/surface_layout.h"
#include "lighting/light_maps.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// x and y of a normal, in the low two lanes (a 64-bit load that needs no
// alignment: a Float3 is only 4-byte aligned).
inline __m128 normalXY(const Float3& n) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&n.x)));
}

// flatFaceIndex with x and y side by side in double lanes: the three
// components summed in corner order, divided by 3, times 255 plus 255, each
// step rounded in double, then converted to nearest. Returns row * MapSize +
// column from the int32 lanes (row, column) at lane `at` and `at` + 1.
inline uint32_t indexAt(__m128i rowColumn, int at) {
    static_assert(MapSize == 1 << 9);
    const uint32_t row = uint32_t(_mm_cvtsi128_si32(at == 0 ? rowColumn : _mm_srli_si128(rowColumn, 8)));
    const uint32_t column =
        uint32_t(_mm_cvtsi128_si32(at == 0 ? _mm_srli_si128(rowColumn, 4) : _mm_srli_si128(rowColumn, 12)));
    return (row << 9) + column;
}

#if VEDRIK_HAS_AVX
// Faces f and g: lanes x and y of f, then of g.
inline void faceIndices(const Float3* n, Face f, Face g, uint32_t* out) {
    auto corners = [n](uint16_t p, uint16_t q) {
        const __m128 xy = _mm_loadh_pi(normalXY(n[p]), reinterpret_cast<const __m64*>(&n[q].x));
        return _mm256_cvtps_pd(xy);
    };
    const __m256d sum = _mm256_add_pd(_mm256_add_pd(corners(f.a, g.a), corners(f.b, g.b)), corners(f.c, g.c));
    const __m256d mean = _mm256_div_pd(sum, _mm256_set1_pd(3.0));
    const __m256d k = _mm256_set1_pd(255.0);
    const __m128i rowColumn = _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(mean, k), k));
    out[0] = indexAt(rowColumn, 0);
    out[1] = indexAt(rowColumn, 2);
}
#endif

inline uint32_t faceIndex(const Float3* n, Face f) {
    auto corner = [n](uint16_t p) { return _mm_cvtps_pd(normalXY(n[p])); };
    const __m128d sum = _mm_add_pd(_mm_add_pd(corner(f.a), corner(f.b)), corner(f.c));
    const __m128d mean = _mm_div_pd(sum, _mm_set1_pd(3.0));
    const __m128d k = _mm_set1_pd(255.0);
    return indexAt(_mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(mean, k), k)), 0);
}

// Nearest integer, ties to even (the default rounding mode).
int roundEven(double v) { return _mm_cvtsd_si32(_mm_set_sd(v)); }

}  // namespace

uint32_t flatFaceIndex(Float3 na, Float3 nb, Float3 nc) {
    const double ax = (double(na.x) + double(nb.x) + double(nc.x)) / 3.0;
    const double ay = (double(na.y) + double(nb.y) + double(nc.y)) / 3.0;
    const int a = roundEven(ax * 255.0 + 255.0);
    const int b = roundEven(ay * 255.0 + 255.0);
    return uint32_t(a * MapSize + b);
}

uint32_t flatFaceColour(Float3 na, Float3 nb, Float3 nc) {
    return engine.maps.shading[flatFaceIndex(na, nb, nc)] | 0xFF000000u;
}

void shadeFaces(int count) { shadeFaces(0, count); }

void shadeFaces(int first, int end) {
    if (end > MaxFaces) end = MaxFaces;
    const Float3* n = engine.mesh.transformedNormals;
    // First every face's index into the map, then the lookups alone: a loop
    // that small keeps many of its cache misses in flight at once.
    int j = first;
#if VEDRIK_HAS_AVX
    for (; j + 2 <= end; j += 2) faceIndices(n, engine.mesh.faces[j], engine.mesh.faces[j + 1], engine.passes.faceShades + j);
#endif
    for (; j < end; ++j) engine.passes.faceShades[j] = faceIndex(n, engine.mesh.faces[j]);
    for (j = first; j < end; ++j) engine.passes.faceShades[j] = engine.maps.shading[engine.passes.faceShades[j]] | 0xFF000000u;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
