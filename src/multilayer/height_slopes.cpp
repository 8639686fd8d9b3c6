/*
 * Rebuilds the engine's slope table from its height map, skipping the work while a numbered map
 * version stays unchanged.
 */
#include "multilayer/height_slopes.h"

#include "core/engine_state.h"
#include "core/map_versions.h"

namespace vedrik::VEDRIK_FLAVOUR {

void deriveHeightSlopes(const uint8_t* height, uint32_t* slopes) {
    for (uint32_t i = 0; i < uint32_t(MapTexels); ++i) slopes[i] = heightSlope(height, i);
}

void refreshHeightSlopes() {
    const uint64_t version = engine.maps.version;
    // Two equal UnnumberedMaps values prove nothing about the contents, so that version rebuilds
    // on every call.
    if (version != UnnumberedMaps && engine.derived.slopesVersion == version) return;
    deriveHeightSlopes(engine.maps.height, engine.derived.heightSlopes);
    engine.derived.slopesVersion = version;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
