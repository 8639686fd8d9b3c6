#pragma once
// Four consecutive Float3 records (twelve floats, three vector loads) as
// three vectors of x, y and z, and back. With AVX the same in-lane shuffles
// handle eight records: records 0-3 in the low halves, 4-7 in the high ones.
#include <xmmintrin.h>
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif

#include "core/mesh_types.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct Float3x4 {
    __m128 x, y, z;
};
#if VEDRIK_HAS_AVX
struct Float3x8 {
    __m256 x, y, z;
};
#endif

namespace float3_lanes_detail {

template <int Imm>
inline __m128 shuffle(__m128 p, __m128 q) { return _mm_shuffle_ps(p, q, Imm); }
inline __m128 unpackLo(__m128 p, __m128 q) { return _mm_unpacklo_ps(p, q); }
inline __m128 unpackHi(__m128 p, __m128 q) { return _mm_unpackhi_ps(p, q); }
#if VEDRIK_HAS_AVX
template <int Imm>
inline __m256 shuffle(__m256 p, __m256 q) { return _mm256_shuffle_ps(p, q, Imm); }
inline __m256 unpackLo(__m256 p, __m256 q) { return _mm256_unpacklo_ps(p, q); }
inline __m256 unpackHi(__m256 p, __m256 q) { return _mm256_unpackhi_ps(p, q); }
#endif

// a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3 -> lanes of x, y, z.
template <class L, class V>
inline L split(V a, V b, V c) {
    const V yz = shuffle<_MM_SHUFFLE(1, 0, 2, 1)>(a, b);  // y0 z0 y1 z1
    const V xy = shuffle<_MM_SHUFFLE(2, 1, 3, 2)>(b, c);  // x2 y2 x3 y3
    return L{shuffle<_MM_SHUFFLE(2, 0, 3, 0)>(a, xy),
                          shuffle<_MM_SHUFFLE(3, 1, 2, 0)>(yz, xy),
                          shuffle<_MM_SHUFFLE(3, 0, 3, 1)>(yz, c)};
}

// The inverse of split: the three record blocks a, b, c.
template <class L, class V>
inline void join(const L& l, V& a, V& b, V& c) {
    const V lo = unpackLo(l.x, l.y);                          // x0 y0 x1 y1
    const V hi = unpackHi(l.x, l.y);                          // x2 y2 x3 y3
    const V zx = shuffle<_MM_SHUFFLE(2, 2, 0, 0)>(l.z, lo);   // z0 z0 x1 x1
    const V yz = shuffle<_MM_SHUFFLE(1, 1, 3, 3)>(lo, l.z);   // y1 y1 z1 z1
    const V zxy = shuffle<_MM_SHUFFLE(3, 2, 2, 2)>(l.z, hi);  // z2 z2 x3 y3
    const V yzz = shuffle<_MM_SHUFFLE(3, 3, 3, 3)>(hi, l.z);  // y3 y3 z3 z3
    a = shuffle<_MM_SHUFFLE(2, 0, 1, 0)>(lo, zx);
    b = shuffle<_MM_SHUFFLE(1, 0, 2, 0)>(yz, hi);
    c = shuffle<_MM_SHUFFLE(2, 0, 2, 0)>(zxy, yzz);
}

#if VEDRIK_HAS_AVX
inline __m256 loadHalves(const float* low, const float* high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high), 1);
}
inline void storeHalves(float* low, float* high, __m256 v) {
    _mm_storeu_ps(low, _mm256_castps256_ps128(v));
    _mm_storeu_ps(high, _mm256_extractf128_ps(v, 1));
}
#endif

}  // namespace float3_lanes_detail

// Records p[0] .. p[3].
inline Float3x4 loadFloat3x4(const Float3* p) {
    const float* f = &p->x;
    return float3_lanes_detail::split<Float3x4>(_mm_loadu_ps(f), _mm_loadu_ps(f + 4), _mm_loadu_ps(f + 8));
}

inline void storeFloat3x4(Float3* p, const Float3x4& l) {
    __m128 a, b, c;
    float3_lanes_detail::join(l, a, b, c);
    float* f = &p->x;
    _mm_storeu_ps(f, a);
    _mm_storeu_ps(f + 4, b);
    _mm_storeu_ps(f + 8, c);
}

#if VEDRIK_HAS_AVX
// Records p[0] .. p[7], lane k holding record k.
inline Float3x8 loadFloat3x8(const Float3* p) {
    using namespace float3_lanes_detail;
    const float* f = &p->x;
    return split<Float3x8>(loadHalves(f, f + 12), loadHalves(f + 4, f + 16), loadHalves(f + 8, f + 20));
}

inline void storeFloat3x8(Float3* p, const Float3x8& l) {
    using namespace float3_lanes_detail;
    __m256 a, b, c;
    join(l, a, b, c);
    float* f = &p->x;
    storeHalves(f, f + 12, a);
    storeHalves(f + 4, f + 16, b);
    storeHalves(f + 8, f + 20, c);
}
#endif

}  // namespace vedrik::VEDRIK_FLAVOUR
