#pragma once
// shadeLight for the map builders: a light's three channels side by side as
// double lanes, set up once per light, so that the three divisions of every
// texel run as one. Each lane takes exactly the operations of the
// one-channel formula, in the same order, so the colour is shadeLight's.
#include <emmintrin.h>

#include <cstdint>

#include "core/light_types.h"
#include "flavour.h"
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif

namespace vedrik::VEDRIK_FLAVOUR {

struct ShadeLanes {
#if VEDRIK_HAS_AVX
    __m256d specular, diffuse, ambient, sum;  // blue, green, red, unused
#else
    __m128d specular[2], diffuse[2], ambient[2], sum[2];  // (blue, green), (red, unused)
#endif
    int squarings;
};

inline ShadeLanes shadeLanes(const Light& light) {
    double s[4], d[4], a[4], sum[4];
    for (int k = Blue; k <= Red; ++k) {
        s[k] = light.specular[k];
        d[k] = light.diffuse[k];
        a[k] = light.ambient[k];
        sum[k] = uint16_t(light.diffuse[k] + light.ambient[k] + light.specular[k]);
    }
    s[3] = d[3] = a[3] = 0.0;
    sum[3] = 1.0;  // the unused lane, kept finite
    ShadeLanes l;
#if VEDRIK_HAS_AVX
    l.specular = _mm256_loadu_pd(s);
    l.diffuse = _mm256_loadu_pd(d);
    l.ambient = _mm256_loadu_pd(a);
    l.sum = _mm256_loadu_pd(sum);
#else
    for (int h = 0; h < 2; ++h) {
        l.specular[h] = _mm_loadu_pd(s + 2 * h);
        l.diffuse[h] = _mm_loadu_pd(d + 2 * h);
        l.ambient[h] = _mm_loadu_pd(a + 2 * h);
        l.sum[h] = _mm_loadu_pd(sum + 2 * h);
    }
#endif
    // t^8 by three squarings, or t^64 by six for the sharp highlight.
    l.squarings = light.sharpness == 255 ? 6 : 3;
    return l;
}

// shadeLight(t, light) for the lanes of that light.
inline uint32_t shadeLight(double t, const ShadeLanes& l) {
    double p = t;
    for (int i = 0; i < l.squarings; ++i) p *= p;
    // ((p * s + d * t) + a) * s / sum, rounded in the default mode, to
    // nearest with ties to even.
#if VEDRIK_HAS_AVX
    const __m256d value = _mm256_div_pd(
        _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(p), l.specular),
                                                  _mm256_mul_pd(l.diffuse, _mm256_set1_pd(t))),
                                    l.ambient),
                      l.specular),
        l.sum);
    const __m128i v = _mm256_cvtpd_epi32(value);
#else
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
        const __m128d value = _mm_div_pd(
            _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(p), l.specular[h]),
                                             _mm_mul_pd(l.diffuse[h], _mm_set1_pd(t))),
                                  l.ambient[h]),
                       l.specular[h]),
            l.sum[h]);
        half[h] = _mm_cvtpd_epi32(value);
    }
    const __m128i v = _mm_unpacklo_epi64(half[0], half[1]);
#endif
    // Each channel lies in 0 .. 255: its bytes in the low three.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
    return uint32_t(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
