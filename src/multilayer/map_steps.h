#pragma once
// Step rules of the multi-layer modes. Map coordinates step along an edge by
// 255/256 of their slope, and along a span by a rounded float quotient; mode 8
// steps every edge quantity, x and depth included, by the 255 scale. All
// conversions to integers round half to even (the default rounding mode), and
// every product and quotient is a single float operation, so the four flavours
// and their vector forms agree bit for bit.
#include <emmintrin.h>

#include <cstdint>

#include "flavour.h"
#include "raster/triangle_scheme.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Per-row steps of four map coordinates along an edge of dy rows: each
// delta * (255 * (1 / dy)), the two products in float, as one four-lane
// multiplication. dy 0 gives steps of 0.
inline __m128i mapEdgeSteps(__m128i deltas, int32_t dy) {
    if (dy == 0) return _mm_setzero_si128();
    const float scale = 255.0f * (1.0f / float(dy));
    return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(deltas), _mm_set1_ps(scale)));
}

// Mode 8's edge steps for four quantities: delta / (dy / 255), in float.
// Rounded to nearest, they can carry an edge's x past its far corner
// (BumpTextureReach, bump_texture.h, says how far).
inline __m128i scaledEdgeSteps(__m128i deltas, int32_t dy) {
    if (dy == 0) return _mm_setzero_si128();
    const float q = float(dy) / 255.0f;
    return _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(deltas), _mm_set1_ps(q)));
}

// Per-pixel steps of four 24.8 quantities along a span of width w (w > 0):
// (right - left) / w in float, rounded, as one four-lane division.
inline __m128i roundedSpanSteps(__m128i differences, int32_t w) {
    return _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(differences), _mm_set1_ps(float(w))));
}

// Scalar forms of the same rules, lane 0 of the vector forms.
// The rounded per-pixel steps of u, v, ex and ey across a span of width w,
// in that lane order, for any span end that carries those four values.
template <class End>
inline __m128i mapSpanSteps(const End& a, const End& b, int32_t w) {
    return roundedSpanSteps(
        _mm_setr_epi32(wrapSub(b.u, a.u), wrapSub(b.v, a.v), wrapSub(b.ex, a.ex), wrapSub(b.ey, a.ey)), w);
}

inline int32_t mapEdgeStep(int32_t delta, int32_t dy) {
    return _mm_cvtsi128_si32(mapEdgeSteps(_mm_cvtsi32_si128(delta), dy));
}
inline int32_t scaledEdgeStep(int32_t delta, int32_t dy) {
    return _mm_cvtsi128_si32(scaledEdgeSteps(_mm_cvtsi32_si128(delta), dy));
}
inline int32_t roundedSpanStep(int32_t difference, int32_t w) {
    return _mm_cvtsi128_si32(roundedSpanSteps(_mm_cvtsi32_si128(difference), w));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
