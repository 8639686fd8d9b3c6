#pragma once
// The plain edge rule for x and up to four 16-bit attributes carried as the
// lanes of one vector, all 24.8 along the edges and stepped four at a time.
// A mode with fewer attributes leaves its unused lanes at 0.
#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <cstdint>

#include "core/projected_face.h"
#include "flavour.h"
#include "raster/triangle_scheme.h"
#include "simd/exact_divide.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Four 16-bit values, the first in the low bits, sign-extended to the four
// 32-bit lanes of a vector.
inline __m128i widenLanes(uint64_t four) {
    const __m128i v = _mm_cvtsi64_si128(int64_t(four));
#if VEDRIK_HAS_SSE41
    return _mm_cvtepi16_epi32(v);
#else
    return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
#endif
}

struct LaneEdges {
    struct Vertex {
        int16_t x, y;
        __m128i attr;  // the 16-bit attributes, sign-extended to 32-bit lanes
    };
    // The vertex at `packed` with the 16-bit attributes of `four` (the first
    // in the low bits).
    static Vertex vertex(PackedXY packed, uint64_t four) {
        return Vertex{packedX(packed), packedY(packed), widenLanes(four)};
    }
    struct Edge {
        int32_t x;
        __m128i attr;
    };
    static constexpr bool ExactRowSkip = true;  // 32-bit integer lanes only
    static Edge start(const Vertex& v) {
        Edge e{};
        e.x = int32_t(v.x) * 256;
        e.attr = _mm_slli_epi32(v.attr, 8);
        return e;
    }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        const ExactDivisor d = exactDivisor(dy);
        Edge e{};
        e.x = fixedEdgeStep(from.x, to.x, d);
        // fixedEdgeStep per lane: the difference taken in 16 bits, times 256
        // (its low 16 bits moved to the top, then back down by 8 with the sign).
        const __m128i delta = _mm_sub_epi32(to.attr, from.attr);
        e.attr = exactQuotients(_mm_srai_epi32(_mm_slli_epi32(delta, 16), 8), d);
        return e;
    }
    static void advance(Edge& acc, const Edge& s) {
        acc.x = wrapAdd(acc.x, s.x);
        acc.attr = _mm_add_epi32(acc.attr, s.attr);
    }
};

}  // namespace vedrik::VEDRIK_FLAVOUR
