#include "multilayer/bump_texture.h"

#include <emmintrin.h>

#include "multilayer/bump_lookup.h"
#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "pipeline/surfaces.h"
#include "raster/span_setup.h"
#include "raster/triangle_scheme.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// The SSE2 build forms the four height-map neighbour indices in one four-lane
// operation, the others one at a time; the indices are the same.
constexpr bool FourLaneNeighbours = VEDRIK_FLAVOUR_LEVEL == 0;

// Edge policy: all eight quantities, x and depth included, step by
// delta / (dy / 255), rounded. The accumulators are two four-lane vectors,
// (x, depth, u, v) and (ex, ey, tu, tv), advanced by two vector additions.
struct BumpTextureEdges {
    struct Vertex {
        int16_t x, y;
        int16_t depth, u, v, ex, ey, tu, tv;
    };
    struct alignas(16) Edge {
        int32_t x, depth, u, v;
        int32_t ex, ey, tu, tv;
    };

    static Vertex vertex(const MapCorner& c) {
        return Vertex{packedX(c.xy), packedY(c.xy), c.depth, c.u, c.v, c.ex, c.ey, c.u, c.v};
    }
    static __m128i* lanes(Edge& e, int half) { return reinterpret_cast<__m128i*>(&e.x) + half; }
    static const __m128i* lanes(const Edge& e, int half) { return reinterpret_cast<const __m128i*>(&e.x) + half; }

    static Edge start(const Vertex& v) {
        return Edge{v.x * 256, v.depth * 256, v.u * 256, v.v * 256, v.ex * 256, v.ey * 256, v.tu * 256, v.tv * 256};
    }
    static Edge step(const Vertex& from, const Vertex& to, int32_t dy) {
        Edge e;
        // Position and depth differences wrap in 16 bits, as in every mode; the
        // map coordinates are plain differences of their values.
        _mm_store_si128(lanes(e, 0), scaledEdgeSteps(_mm_setr_epi32(delta16(from.x, to.x), delta16(from.depth, to.depth),
                                                                    to.u - from.u, to.v - from.v),
                                                     dy));
        _mm_store_si128(lanes(e, 1), scaledEdgeSteps(_mm_setr_epi32(to.ex - from.ex, to.ey - from.ey, to.tu - from.tu,
                                                                    to.tv - from.tv),
                                                     dy));
        return e;
    }
    static void advance(Edge& acc, const Edge& s) {
        _mm_store_si128(lanes(acc, 0), _mm_add_epi32(_mm_load_si128(lanes(acc, 0)), _mm_load_si128(lanes(s, 0))));
        _mm_store_si128(lanes(acc, 1), _mm_add_epi32(_mm_load_si128(lanes(acc, 1)), _mm_load_si128(lanes(s, 1))));
    }
    static BumpTextureSpanEnd spanEnd(const Edge& e) {
        return BumpTextureSpanEnd{e.u, e.v, e.ex, e.ey, e.depth, e.tu, e.tv};
    }
};

}  // namespace

void fillBumpTextureSpan(int y, int xA, int xB, BumpTextureSpanEnd a, BumpTextureSpanEnd b,
                         const uint32_t* lightMap, const uint8_t* heightMap, const uint32_t* texture) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    orderEnds(s.swapped, a, b);
    alignas(16) int32_t step[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(step), mapSpanSteps(a, b, s.width));
    _mm_store_si128(reinterpret_cast<__m128i*>(step + 4),
                    roundedSpanSteps(_mm_setr_epi32(wrapSub(b.tu, a.tu), wrapSub(b.tv, a.tv), wrapSub(b.depth, a.depth), 0),
                                     s.width));
    int32_t u = clipAdvance(a.u, step[0], s.skipped), v = clipAdvance(a.v, step[1], s.skipped);
    int32_t ex = clipAdvance(a.ex, step[2], s.skipped), ey = clipAdvance(a.ey, step[3], s.skipped);
    int32_t tu = clipAdvance(a.tu, step[4], s.skipped), tv = clipAdvance(a.tv, step[5], s.skipped);
    int32_t z = clipAdvance(a.depth, step[6], s.skipped);
    for (int32_t i = 0; i < s.count; ++i) {
        const uint32_t index = uint32_t(s.first + i);
        if (z < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(z);
            const int32_t light = bumpLightIndex<FourLaneNeighbours>(u, v, ex, ey, heightMap);
            uint32_t colour = 0;
            if (light != OutsideLightMap) {
                const uint32_t texel = texture[(uint32_t(tv >> 8) * MapSize + uint32_t(tu >> 8)) & MapIndexMask];
                colour = modulateOne(lightMap[light], texel);
            }
            FrameBuffer[index] = colour;
        }
        u = wrapAdd(u, step[0]), v = wrapAdd(v, step[1]), ex = wrapAdd(ex, step[2]), ey = wrapAdd(ey, step[3]);
        tu = wrapAdd(tu, step[4]), tv = wrapAdd(tv, step[5]), z = wrapAdd(z, step[6]);
    }
}

void drawBumpTextureTriangle(MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                             const uint8_t* heightMap, const uint32_t* texture) {
    using Edges = BumpTextureEdges;
    scanTriangle<Edges>(Edges::vertex(a), Edges::vertex(b), Edges::vertex(c),
                        [=](int y, int xA, int xB, const Edges::Edge& ea, const Edges::Edge& eb) {
                            fillBumpTextureSpan(y, xA, xB, Edges::spanEnd(ea), Edges::spanEnd(eb), lightMap, heightMap,
                                                texture);
                        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
