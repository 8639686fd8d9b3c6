#include "pipeline/project_vertices.h"

#include <emmintrin.h>
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif

#include <cstdint>

#include "core/engine_state.h"
#include "simd/float3_lanes.h"
#include "simd/select_lanes.h"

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

// Four coordinates times sd plus an offset, each sum rounded once in double.
#if VEDRIK_HAS_AVX
using ScaleLanes = __m256d;
using Sums = __m256d;
inline ScaleLanes scaleLanes(double sd) { return _mm256_set1_pd(sd); }
inline Sums sumLanes(__m128 c, ScaleLanes sd, double offset) {
    return _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(c), sd), _mm256_set1_pd(offset));
}
// Rounded as _mm_cvtsd_si32 rounds: 0x80000000 for NaN and out of int32 range.
inline __m128i roundLanes(Sums v) { return _mm256_cvtpd_epi32(v); }
inline __m128 floatLanes(Sums v) { return _mm256_cvtpd_ps(v); }
#else
using ScaleLanes = __m128d;
struct Sums {
    __m128d lo, hi;  // lanes 0-1, 2-3
};
inline ScaleLanes scaleLanes(double sd) { return _mm_set1_pd(sd); }
inline Sums sumLanes(__m128 c, ScaleLanes sd, double offset) {
    const __m128d o = _mm_set1_pd(offset);
    return Sums{_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(c), sd), o),
                _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(c, c)), sd), o)};
}
inline __m128i roundLanes(Sums v) { return _mm_unpacklo_epi64(_mm_cvtpd_epi32(v.lo), _mm_cvtpd_epi32(v.hi)); }
inline __m128 floatLanes(Sums v) { return _mm_movelh_ps(_mm_cvtpd_ps(v.lo), _mm_cvtpd_ps(v.hi)); }
#endif

// toInt16 lane by lane: in range where the value survives a round trip
// through its low 16 bits, else -32768 (only the low 16 bits are kept).
inline __m128i toInt16Lanes(__m128i r) {
    const __m128i inRange = _mm_cmpeq_epi32(_mm_srai_epi32(_mm_slli_epi32(r, 16), 16), r);
    return selectLanes(inRange, r, _mm_set1_epi32(0x8000));
}

// The low 16 bits of low and of high, as the low and high 16 bits of each lane.
inline __m128i pack16(__m128i low, __m128i high) {
    return _mm_or_si128(_mm_and_si128(low, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(high, 16));
}

// Vertices first .. first+3, as project() makes them, in four stores.
inline void projectFour(const Float3* t, ScaleLanes sd, int first, ProjectedCorner* out) {
    const Float3x4 v = loadFloat3x4(t + first);
    const __m128i x = toInt16Lanes(roundLanes(sumLanes(v.x, sd, ColumnOffset)));
    const __m128i y = toInt16Lanes(roundLanes(sumLanes(v.y, sd, RowOffset)));
    const Sums depth = sumLanes(v.z, sd, DepthOffset);
    const __m128i vertex = _mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 2, 3));
    // The four fields of 32 bits, each for four corners, then transposed.
    const __m128i xy = pack16(x, y);
    const __m128i packed = pack16(y, x);
    const __m128i depthVertex = pack16(toInt16Lanes(roundLanes(depth)), vertex);
    const __m128i depthF = _mm_castps_si128(floatLanes(depth));
    const __m128i lo0 = _mm_unpacklo_epi32(xy, packed), lo1 = _mm_unpacklo_epi32(depthVertex, depthF);
    const __m128i hi0 = _mm_unpackhi_epi32(xy, packed), hi1 = _mm_unpackhi_epi32(depthVertex, depthF);
    __m128i* o = reinterpret_cast<__m128i*>(out + first);
    _mm_store_si128(o, _mm_unpacklo_epi64(lo0, lo1));
    _mm_store_si128(o + 1, _mm_unpackhi_epi64(lo0, lo1));
    _mm_store_si128(o + 2, _mm_unpacklo_epi64(hi0, hi1));
    _mm_store_si128(o + 3, _mm_unpackhi_epi64(hi0, hi1));
}

}  // namespace


ProjectedCorner projectCorner(Float3 t, float s, uint16_t vertex) { return project(t, s, vertex); }

void projectVertices(int count, float s) { projectVertices(0, count, s); }

void projectVertices(int first, int end, float s) {
    if (end > MaxVertices) end = MaxVertices;
    const Float3* t = engine.mesh.transformedVertices;
    const ScaleLanes sd = scaleLanes(s);
    int i = first;
    for (; i + 4 <= end; i += 4) projectFour(t, sd, i, engine.passes.projectedVertices);
    for (; i < end; ++i) engine.passes.projectedVertices[i] = project(t[i], s, uint16_t(i));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
