#include "multilayer/gouraud_texture.h"

#include <utility>

#include "multilayer/modulate.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

void fillGouraudTextureSpan(int y, int xA, int xB, GouraudTextureSpanEnd a, GouraudTextureSpanEnd b,
                            const uint32_t* texture) {
    if (y < 0 || y >= FrameHeight || xA == xB) return;
    if (xA > xB) {
        std::swap(xA, xB);
        std::swap(a, b);
    }
    if (xA >= FrameWidth || xB <= 0) return;
    const int w = xB - xA;
    const int32_t dr = (b.red - a.red) / w, dg = (b.green - a.green) / w, db = (b.blue - a.blue) / w;
    const int32_t du = (b.u - a.u) / w, dv = (b.v - a.v) / w, dz = (b.depth - a.depth) / w;
    int32_t r = a.red, g = a.green, bl = a.blue, u = a.u, v = a.v, z = a.depth;
    if (xA < 0) {
        const int32_t n = -xA;
        r += dr * n, g += dg * n, bl += db * n, u += du * n, v += dv * n, z += dz * n;
        xA = 0;
    }
    if (xB > FrameWidth) xB = FrameWidth;
    uint32_t* pixels = FrameBuffer + y * FrameWidth;
    int32_t* depths = reinterpret_cast<int32_t*>(DepthBuffer) + y * FrameWidth;
    for (int x = xA; x < xB; ++x) {
        if (z < depths[x]) {
            depths[x] = z;
            const uint32_t texel = texture[(uint32_t(v >> 8) * MapSize + uint32_t(u >> 8)) & MapIndexMask];
            pixels[x] = shadeTexel(texel, uint32_t(bl >> 8), uint32_t(g >> 8), uint32_t(r >> 8));
        }
        r += dr, g += dg, bl += db, u += du, v += dv, z += dz;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
