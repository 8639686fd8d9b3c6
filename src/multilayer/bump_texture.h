#pragma once
// Mode 8: the bump-mapped light of mode 4 times a texture, in one pass.
#include <cstdint>

#include "flavour.h"
#include "multilayer/map_corner.h"

namespace vedrik {

// One end of a span, every value in 24.8: the height-map and light-map
// coordinates and the texture's own pair, which holds the same values.
struct BumpTextureSpanEnd {
    int32_t u, v, ex, ey, depth, tu, tv;
};

}  // namespace vedrik

namespace vedrik::VEDRIK_FLAVOUR {

// Walks the triangle with all eight edge quantities, x and depth included,
// stepped by the 255 scale (so faces narrow slightly toward their lower
// vertices), and fills each row with fillBumpTextureSpan. The corners' u, v
// serve both as height-map and as texture coordinates.
void drawBumpTextureTriangle(MapCorner a, MapCorner b, MapCorner c, const uint32_t* lightMap,
                             const uint8_t* heightMap, const uint32_t* texture);

// One row, one pixel at a time, every step rounded (depth too): the depth
// test, then bumpLookup; the texture is read only where the light position
// falls inside the light map, and the pixel is black where it does not.
void fillBumpTextureSpan(int y, int xA, int xB, BumpTextureSpanEnd a, BumpTextureSpanEnd b,
                         const uint32_t* lightMap, const uint8_t* heightMap, const uint32_t* texture);

}  // namespace vedrik::VEDRIK_FLAVOUR
