#pragma once
// The plain edge rule for x and up to four 16-bit attributes carried as the
// lanes of one vector, all 24.8 along the edges and stepped four at a time.
// A mode with fewer attributes leaves its unused lanes at 0.
#include <emmintrin.h>
#if VEDRIK_HAS_SSE41
#include <smmintrin.h>
#endif

#include <cstdint>

#include "flavour.h"
#include "pipeline/projected_face.h"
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

// scanTriangle<LaneEdges> (triangle_scheme.h), the same rows with the same
// values, written for small faces:
// - the sort picks the order by three compare-exchanges of neighbours, which
//   give the same stable order as the restarting bubble sort (equal rows keep
//   their input order), without branches: the rows of small faces are in no
//   order a branch could predict;
// - one row loop serves both halves, so the span routine, inlined, appears
//   once; set B is reloaded from vertex 1 between the halves.
template <class Span>
[[gnu::always_inline]] inline void scanLaneTriangle(const LaneEdges::Vertex& a,
                                                    const LaneEdges::Vertex& b,
                                                    const LaneEdges::Vertex& c, Span&& span) {
    using Vertex = LaneEdges::Vertex;
    using Edge = LaneEdges::Edge;
    // Each vertex's row beside its address, exchanged together under a mask
    // (a plain conditional is often compiled to a branch).
    struct Key {
        int32_t y;
        uintptr_t at;
    };
    auto exchange = [](Key& first, Key& second) {
        const int32_t swap = -int32_t(first.y > second.y);
        const int32_t y = (first.y ^ second.y) & swap;
        const uintptr_t at = (first.at ^ second.at) & uintptr_t(intptr_t(swap));
        first.y ^= y;
        second.y ^= y;
        first.at ^= at;
        second.at ^= at;
    };
    Key k0{a.y, reinterpret_cast<uintptr_t>(&a)};
    Key k1{b.y, reinterpret_cast<uintptr_t>(&b)};
    Key k2{c.y, reinterpret_cast<uintptr_t>(&c)};
    exchange(k0, k1);
    exchange(k1, k2);
    exchange(k0, k1);
    const Vertex& v0 = *reinterpret_cast<const Vertex*>(k0.at);
    const Vertex& v1 = *reinterpret_cast<const Vertex*>(k1.at);
    const Vertex& v2 = *reinterpret_cast<const Vertex*>(k2.at);
    if ((v0.x & v1.x & v2.x) < 0) return;
    if ((v0.y & v1.y & v2.y) < 0) return;

    const int32_t y0 = v0.y, y1 = v1.y, y2 = v2.y;
    if (y0 == y2) return;  // one row: nothing is drawn
    const Edge topBottom = LaneEdges::step(v0, v2, y2 - y0);

    Edge ea = LaneEdges::start(v0);
    Edge eb = ea;
    Edge stepB = y1 != y0 ? LaneEdges::step(v0, v1, y1 - y0) : Edge{};
    int32_t y = y0, end = y1;
    for (;;) {
        for (; y < end; ++y) {
            span(int(y), int(ea.x >> 8), int(eb.x >> 8), ea, eb);
            LaneEdges::advance(ea, topBottom);
            LaneEdges::advance(eb, stepB);
        }
        if (end == y2) return;
        eb = LaneEdges::start(v1);
        stepB = LaneEdges::step(v1, v2, y2 - y1);
        end = y2;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
