#include "multilayer/gouraud_texture.h"

#include "multilayer/modulate.h"
#include "pipeline/surfaces.h"
#include "raster/span_setup.h"
#include "raster/triangle_scheme.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Seven quantities on the plain scheme: x and depth, u, v, blue, green, red.
using GouraudTextureEdges = FixedEdges<6>;
enum : int { Depth, U, V, Blue, Green, Red };

GouraudTextureEdges::Vertex vertexOf(const GouraudTextureCorner& c) {
    return GouraudTextureEdges::Vertex{packedX(c.xy), packedY(c.xy), {c.depth, c.u, c.v, c.blue, c.green, c.red}};
}

GouraudTextureSpanEnd spanEnd(const GouraudTextureEdges::Edge& e) {
    return GouraudTextureSpanEnd{e.attr[Red], e.attr[Green], e.attr[Blue], e.attr[V], e.attr[U], e.attr[Depth]};
}

}  // namespace

void fillGouraudTextureSpan(int y, int xA, int xB, GouraudTextureSpanEnd a, GouraudTextureSpanEnd b,
                            const uint32_t* texture) {
    SpanExtent s;
    if (!spanExtent(y, xA, xB, s)) return;
    orderEnds(s.swapped, a, b);
    // Six steps over one width: one reciprocal serves them all.
    const ExactDivisor w = exactDivisor(s.width);
    const int32_t dr = spanStep(a.red, b.red, w), dg = spanStep(a.green, b.green, w);
    const int32_t db = spanStep(a.blue, b.blue, w);
    const int32_t du = spanStep(a.u, b.u, w), dv = spanStep(a.v, b.v, w);
    const int32_t dz = spanStep(a.depth, b.depth, w);
    int32_t r = clipAdvance(a.red, dr, s.skipped), g = clipAdvance(a.green, dg, s.skipped);
    int32_t bl = clipAdvance(a.blue, db, s.skipped);
    int32_t u = clipAdvance(a.u, du, s.skipped), v = clipAdvance(a.v, dv, s.skipped);
    int32_t z = clipAdvance(a.depth, dz, s.skipped);
    for (int32_t i = 0; i < s.count; ++i) {
        const uint32_t index = uint32_t(s.first + i);
        if (z < int32_t(DepthBuffer[index])) {
            DepthBuffer[index] = uint32_t(z);
            const uint32_t texel = texture[(uint32_t(v >> 8) * MapSize + uint32_t(u >> 8)) & MapIndexMask];
            FrameBuffer[index] = shadeTexel(texel, uint32_t(bl >> 8), uint32_t(g >> 8), uint32_t(r >> 8));
        }
        r = wrapAdd(r, dr), g = wrapAdd(g, dg), bl = wrapAdd(bl, db);
        u = wrapAdd(u, du), v = wrapAdd(v, dv), z = wrapAdd(z, dz);
    }
}

void drawGouraudTextureTriangle(GouraudTextureCorner a, GouraudTextureCorner b, GouraudTextureCorner c,
                                const uint32_t* texture) {
    scanTriangle<GouraudTextureEdges>(
        vertexOf(a), vertexOf(b), vertexOf(c),
        [texture](int y, int xA, int xB, const GouraudTextureEdges::Edge& ea, const GouraudTextureEdges::Edge& eb) {
            fillGouraudTextureSpan(y, xA, xB, spanEnd(ea), spanEnd(eb), texture);
        });
}

}  // namespace vedrik::VEDRIK_FLAVOUR
