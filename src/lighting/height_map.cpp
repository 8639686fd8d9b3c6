#include "lighting/procedural_textures.h"
#include "lighting/rng16.h"

namespace vedrik::VEDRIK_FLAVOUR {

alignas(64) uint8_t HeightMap[MapTexels];

void buildHeightMap() {
    fillHeightNoise();
    smoothHeightMap();
}

void fillHeightNoise() {
    for (int i = 0; i < MapTexels; ++i) HeightMap[i] = uint8_t(rng.next(0, 255));
}

void smoothHeightMap() {
    // Four passes in place and in scan order: the left and upper neighbours
    // already hold this pass's values. Indices wrap over the whole map, so the
    // horizontal neighbours run on into the adjacent rows.
    for (int pass = 0; pass < 4; ++pass) {
        for (uint32_t i = 0; i < uint32_t(MapTexels); ++i) {
            unsigned sum = HeightMap[(i - 1) & MapIndexMask] + HeightMap[(i + 1) & MapIndexMask] +
                           HeightMap[(i - MapSize) & MapIndexMask] + HeightMap[(i + MapSize) & MapIndexMask];
            HeightMap[i] = uint8_t(sum / 4);
        }
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
