#pragma once
// Edge policy of modes 4 and 7 for the shared triangle walk: x and depth by
// the plain 24.8 rule, the four map coordinates u, v, ex, ey by the 255 scale
// (so an edge's map coordinates stop about 1/256 of the way short of its far
// vertex). The map coordinates travel as the four lanes of one vector, down
// the edges and into the span, so no span end is rebuilt from memory.
#include <emmintrin.h>

#include <cstdint>

#include "flavour.h"
#include "multilayer/map_corner.h"
#include "multilayer/map_steps.h"
#include "raster/triangle_scheme.h"
#include "simd/exact_divide.h"

namespace vedrik::VEDRIK_FLAVOUR {

// One end of a span as the walk hands it over: u, v, ex, ey as lanes 0 to 3,
// and the depth, all 24.8.
struct MapEnd {
    __m128i map;
    int32_t depth;
};

inline MapEnd mapEnd(const MapSpanEnd& e) { return MapEnd{_mm_setr_epi32(e.u, e.v, e.ex, e.ey), e.depth}; }

struct MapEdges {
    struct Vertex {
        int16_t x, y;
        int16_t depth;
        int16_t map[4];  // u, v, ex, ey
    };
    struct Edge {
        int32_t x;
        int32_t depth;
        __m128i map;
    };

    static constexpr bool ExactRowSkip = true;  // integer sums only (wrapAdd, 32-bit lane adds)
    static Vertex vertex(const MapCorner& c) {
        return Vertex{packedX(c.xy), packedY(c.xy), c.depth, {c.u, c.v, c.ex, c.ey}};
    }
    static __m128i mapLanes(const Vertex& v) { return _mm_setr_epi32(v.map[0], v.map[1], v.map[2], v.map[3]); }
    static Edge start(const Vertex& v) {
        return Edge{int32_t(v.x) * 256, int32_t(v.depth) * 256, _mm_slli_epi32(mapLanes(v), 8)};
    }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        const ExactDivisor d = exactDivisor(dy);
        return Edge{fixedEdgeStep(from.x, to.x, d), fixedEdgeStep(from.depth, to.depth, d),
                    mapEdgeSteps(_mm_sub_epi32(mapLanes(to), mapLanes(from)), dy)};
    }
    static void advance(Edge& acc, const Edge& s) {
        acc.x = wrapAdd(acc.x, s.x);
        acc.depth = wrapAdd(acc.depth, s.depth);
        acc.map = _mm_add_epi32(acc.map, s.map);
    }
    static MapEnd spanEnd(const Edge& e) { return MapEnd{e.map, e.depth}; }
};

}  // namespace vedrik::VEDRIK_FLAVOUR
