#include "lighting/procedural_textures.h"

#include "core/engine_state.h"
#include "core/rng16.h"
#include "lighting/maps_changed.h"

namespace vedrik::VEDRIK_FLAVOUR {

void buildHeightMap() {
    fillHeightNoise();
    smoothHeightMap();
}

void fillHeightNoise() {
    for (int i = 0; i < MapTexels; ++i) engine.maps.height[i] = uint8_t(engine.rng.next(0, 255));
    markMapsChanged();
}

void smoothHeightMap() {
    // Four passes in place and in scan order: the left and upper neighbours
    // already hold this pass's values. Indices wrap over the whole map, so the
    // horizontal neighbours run on into the adjacent rows.
    for (int pass = 0; pass < 4; ++pass) {
        for (uint32_t i = 0; i < uint32_t(MapTexels); ++i) {
            unsigned sum = engine.maps.height[(i - 1) & MapIndexMask] + engine.maps.height[(i + 1) & MapIndexMask] +
                           engine.maps.height[(i - MapSize) & MapIndexMask] + engine.maps.height[(i + MapSize) & MapIndexMask];
            engine.maps.height[i] = uint8_t(sum / 4);
        }
    }
    markMapsChanged();
}

}  // namespace vedrik::VEDRIK_FLAVOUR
