#pragma once
// The plain edge rule for x and up to four 16-bit attributes carried as the
// lanes of one vector, all 24.8 along the edges and stepped four at a time.
// A mode with fewer attributes leaves its unused lanes at 0.
#include <emmintrin.h>

#include <cstdint>

#include "flavour.h"
#include "raster/triangle_scheme.h"
#include "simd/exact_divide.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct LaneEdges {
    struct Vertex {
        int16_t x, y;
        int16_t attr[4];
    };
    struct Edge {
        int32_t x;
        __m128i attr;
    };
    static __m128i lanes(const Vertex& v) {
        return _mm_setr_epi32(v.attr[0], v.attr[1], v.attr[2], v.attr[3]);
    }
    static Edge start(const Vertex& v) {
        Edge e{};
        e.x = int32_t(v.x) * 256;
        e.attr = _mm_slli_epi32(lanes(v), 8);
        return e;
    }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        const ExactDivisor d = exactDivisor(dy);
        Edge e{};
        e.x = fixedEdgeStep(from.x, to.x, d);
        // fixedEdgeStep per lane: the difference taken in 16 bits, times 256.
        const __m128i delta = _mm_sub_epi32(lanes(to), lanes(from));
        const __m128i delta16 = _mm_srai_epi32(_mm_slli_epi32(delta, 16), 16);
        e.attr = exactQuotients(_mm_slli_epi32(delta16, 8), d);
        return e;
    }
    static void advance(Edge& acc, const Edge& s) {
        acc.x = wrapAdd(acc.x, s.x);
        acc.attr = _mm_add_epi32(acc.attr, s.attr);
    }
};

}  // namespace vedrik::VEDRIK_FLAVOUR
