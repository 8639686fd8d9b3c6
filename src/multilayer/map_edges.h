#pragma once
// Edge policy of modes 4 and 7 for the shared triangle walk: x and depth by
// the plain 24.8 rule, the four map coordinates u, v, ex, ey by the 255 scale
// (so an edge's map coordinates stop about 1/256 of the way short of its far
// vertex).
#include <emmintrin.h>

#include <cstdint>

#include "flavour.h"
#include "multilayer/map_corner.h"
#include "multilayer/map_steps.h"
#include "raster/triangle_scheme.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct MapEdges {
    struct Vertex {
        int16_t x, y;
        int16_t depth;
        int16_t map[4];  // u, v, ex, ey
    };
    struct Edge {
        int32_t x;
        int32_t depth;
        alignas(16) int32_t map[4];
    };

    static Vertex vertex(const MapCorner& c) {
        return Vertex{packedX(c.xy), packedY(c.xy), c.depth, {c.u, c.v, c.ex, c.ey}};
    }
    static Edge start(const Vertex& v) {
        Edge e{};
        e.x = int32_t(v.x) * 256;
        e.depth = int32_t(v.depth) * 256;
        for (int k = 0; k < 4; ++k) e.map[k] = int32_t(v.map[k]) * 256;
        return e;
    }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        Edge e{};
        e.x = fixedEdgeStep(from.x, to.x, dy);
        e.depth = fixedEdgeStep(from.depth, to.depth, dy);
        const __m128i deltas = _mm_setr_epi32(to.map[0] - from.map[0], to.map[1] - from.map[1],
                                              to.map[2] - from.map[2], to.map[3] - from.map[3]);
        _mm_store_si128(reinterpret_cast<__m128i*>(e.map), mapEdgeSteps(deltas, dy));
        return e;
    }
    static void advance(Edge& acc, const Edge& s) {
        acc.x = wrapAdd(acc.x, s.x);
        acc.depth = wrapAdd(acc.depth, s.depth);
        for (int k = 0; k < 4; ++k) acc.map[k] = wrapAdd(acc.map[k], s.map[k]);
    }
    static MapSpanEnd spanEnd(const Edge& e) { return MapSpanEnd{e.map[0], e.map[1], e.map[2], e.map[3], e.depth}; }
};

}  // namespace vedrik::VEDRIK_FLAVOUR
