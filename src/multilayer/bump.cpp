#include "multilayer/bump.h"

#include "multilayer/bump_lookup.h"
#include "multilayer/map_edges.h"
#include "multilayer/map_steps.h"
#include "pipeline/surfaces.h"
#include "raster/span_setup.h"

namespace vedrik::VEDRIK_FLAVOUR {

void fillBumpSpan(int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                  const uint8_t* heightMap) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    orderEnds(s.swapped, a, b);
    alignas(16) int32_t step[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(step), mapSpanSteps(a, b, s.width));
    const int32_t dz = spanStep(a.depth, b.depth, s.width);
    int32_t u = clipAdvance(a.u, step[0], s.skipped), v = clipAdvance(a.v, step[1], s.skipped);
    int32_t ex = clipAdvance(a.ex, step[2], s.skipped), ey = clipAdvance(a.ey, step[3], s.skipped);
    int32_t z = clipAdvance(a.depth, dz, s.skipped);
    for (int32_t i = 0; i < s.count; ++i) {
        const uint32_t index = uint32_t(s.first + i);
        if (z < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(z);
            FrameBuffer[index] = bumpLookup(u, v, ex, ey, lightMap, heightMap);
        }
        u = wrapAdd(u, step[0]), v = wrapAdd(v, step[1]), ex = wrapAdd(ex, step[2]), ey = wrapAdd(ey, step[3]);
        z = wrapAdd(z, dz);
    }
}

void drawBumpTriangle(MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap, const uint8_t* heightMap) {
    scanTriangle<MapEdges>(MapEdges::vertex(a), MapEdges::vertex(b), MapEdges::vertex(c),
                           [=](int y, int xA, int xB, const MapEdges::Edge& ea, const MapEdges::Edge& eb) {
                               fillBumpSpan(y, xA, xB, MapEdges::spanEnd(ea), MapEdges::spanEnd(eb), lightMap,
                                            heightMap);
                           });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
