#include "multilayer/bump_texture.h"

#include <utility>

#include "multilayer/bump_lookup.h"
#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// The SSE2 build forms the four neighbour indices in one four-lane operation,
// the others one at a time; the indices are the same.
constexpr bool FourLaneNeighbours = VEDRIK_FLAVOUR_LEVEL == 0;

}  // namespace

void fillBumpTextureSpan(int y, int xA, int xB, BumpTextureSpanEnd a, BumpTextureSpanEnd b,
                         const uint32_t* lightMap, const uint8_t* heightMap, const uint32_t* texture) {
    if (y < 0 || y >= FrameHeight || xA == xB) return;
    if (xA > xB) {
        std::swap(xA, xB);
        std::swap(a, b);
    }
    if (xA >= FrameWidth || xB <= 0) return;
    const int w = xB - xA;
    alignas(16) int32_t step[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(step),
                    roundedSpanSteps(_mm_setr_epi32(b.u - a.u, b.v - a.v, b.ex - a.ex, b.ey - a.ey), w));
    _mm_store_si128(reinterpret_cast<__m128i*>(step + 4),
                    roundedSpanSteps(_mm_setr_epi32(b.tu - a.tu, b.tv - a.tv, b.depth - a.depth, 0), w));
    int32_t u = a.u, v = a.v, ex = a.ex, ey = a.ey, tu = a.tu, tv = a.tv, z = a.depth;
    if (xA < 0) {
        const int32_t n = -xA;
        u += step[0] * n, v += step[1] * n, ex += step[2] * n, ey += step[3] * n;
        tu += step[4] * n, tv += step[5] * n, z += step[6] * n;
        xA = 0;
    }
    if (xB > FrameWidth) xB = FrameWidth;
    uint32_t* pixels = FrameBuffer + y * FrameWidth;
    int32_t* depths = reinterpret_cast<int32_t*>(DepthBuffer) + y * FrameWidth;
    for (int x = xA; x < xB; ++x) {
        if (z < depths[x]) {
            depths[x] = z;
            const int32_t light = bumpLightIndex<FourLaneNeighbours>(u, v, ex, ey, heightMap);
            uint32_t colour = 0;
            if (light != OutsideLightMap) {
                const uint32_t texel = texture[(uint32_t(tv >> 8) * MapSize + uint32_t(tu >> 8)) & MapIndexMask];
                colour = modulateOne(lightMap[light], texel);
            }
            pixels[x] = colour;
        }
        u += step[0], v += step[1], ex += step[2], ey += step[3];
        tu += step[4], tv += step[5], z += step[6];
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
