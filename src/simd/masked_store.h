#pragma once
// Stores of a four-pixel group that write only the lanes whose mask is all
// ones (the lanes that passed the depth test). When every lane passed, a plain
// store; otherwise SSE2 and SSE3 store with a byte mask, and SSE4.1 and AVX
// read the four old values, blend in the new ones and write all four back.
// The memory holds the same values afterwards either way.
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

// All four lanes passing is the common case inside a face: a plain store
// then writes exactly the passing lanes, without the byte-masked store's
// cost (it bypasses the cache) or the blend's extra read.
inline bool allLanes(__m128i mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }

inline void storeMasked(uint32_t* p, __m128i value, __m128i mask) {
    if (__builtin_expect(allLanes(mask), 1)) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value);
        return;
    }
#if VEDRIK_HAS_SSE41
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_blendv_epi8(old, value, mask));
#else
    _mm_maskmoveu_si128(value, mask, reinterpret_cast<char*>(p));
#endif
}

// Float lanes (depths of mode 10) under a mask of all-ones lanes.
inline void storeMasked(uint32_t* p, __m128 value, __m128 mask) {
    if (_mm_movemask_ps(mask) == 0xF) {
        _mm_storeu_ps(reinterpret_cast<float*>(p), value);
        return;
    }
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
    if (_mm256_movemask_ps(mask) == 0xFF) {
        _mm256_storeu_ps(reinterpret_cast<float*>(p), value);
        return;
    }
    _mm256_maskstore_ps(reinterpret_cast<float*>(p), _mm256_castps_si256(mask), value);
}
inline void storeMasked8(uint32_t* p, __m256i value, __m256 mask) {
    storeMasked8(p, _mm256_castsi256_ps(value), mask);
}
#endif

}  // namespace vedrik::VEDRIK_FLAVOUR
