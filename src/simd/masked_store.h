#pragma once
// Stores of a four-pixel group that write only the lanes whose mask is all
// ones (the lanes that passed the depth test). SSE2 and SSE3 store with a byte
// mask; SSE4.1 and AVX read the four old values, blend in the new ones and
// write all four back. The memory holds the same values afterwards either way.
#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif
#if VEDRIK_HAS_AVX
#include <immintrin.h>
#endif

#include <cstdint>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline void storeMasked(uint32_t* p, __m128i value, __m128i mask) {
#if VEDRIK_HAS_SSE41
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_blendv_epi8(old, value, mask));
#else
    _mm_maskmoveu_si128(value, mask, reinterpret_cast<char*>(p));
#endif
}

// Float lanes (depths of mode 10) under a mask of all-ones lanes.
inline void storeMasked(uint32_t* p, __m128 value, __m128 mask) {
#if VEDRIK_HAS_SSE41
    float* f = reinterpret_cast<float*>(p);
    _mm_storeu_ps(f, _mm_blendv_ps(_mm_loadu_ps(f), value, mask));
#else
    _mm_maskmoveu_si128(_mm_castps_si128(value), _mm_castps_si128(mask), reinterpret_cast<char*>(p));
#endif
}

#if VEDRIK_HAS_AVX
// Eight lanes at once, with the AVX masked store (lanes whose top bit is set).
inline void storeMasked8(uint32_t* p, __m256 value, __m256 mask) {
    _mm256_maskstore_ps(reinterpret_cast<float*>(p), _mm256_castps_si256(mask), value);
}
inline void storeMasked8(uint32_t* p, __m256i value, __m256 mask) {
    storeMasked8(p, _mm256_castsi256_ps(value), mask);
}
#endif

}  // namespace vedrik::VEDRIK_FLAVOUR
