#include "multilayer/bump.h"

#include <utility>

#include "multilayer/bump_lookup.h"
#include "multilayer/map_steps.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

void fillBumpSpan(int y, int xA, int xB, MapSpanEnd a, MapSpanEnd b, const uint32_t* lightMap,
                  const uint8_t* heightMap) {
    if (y < 0 || y >= FrameHeight || xA == xB) return;
    if (xA > xB) {
        std::swap(xA, xB);
        std::swap(a, b);
    }
    if (xA >= FrameWidth || xB <= 0) return;
    const int w = xB - xA;
    alignas(16) int32_t step[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(step),
                    roundedSpanSteps(_mm_setr_epi32(b.u - a.u, b.v - a.v, b.ex - a.ex, b.ey - a.ey), w));
    const int32_t dz = (b.depth - a.depth) / w;
    int32_t u = a.u, v = a.v, ex = a.ex, ey = a.ey, z = a.depth;
    if (xA < 0) {
        const int32_t n = -xA;
        u += step[0] * n, v += step[1] * n, ex += step[2] * n, ey += step[3] * n, z += dz * n;
        xA = 0;
    }
    if (xB > FrameWidth) xB = FrameWidth;
    uint32_t* pixels = FrameBuffer + y * FrameWidth;
    int32_t* depths = reinterpret_cast<int32_t*>(DepthBuffer) + y * FrameWidth;
    for (int x = xA; x < xB; ++x) {
        if (z < depths[x]) {
            depths[x] = z;
            pixels[x] = bumpLookup(u, v, ex, ey, lightMap, heightMap);
        }
        u += step[0], v += step[1], ex += step[2], ey += step[3], z += dz;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
