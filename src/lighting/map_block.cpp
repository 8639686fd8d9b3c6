/*
 * Gives the environment map and the stripe texture their memory by pointing engine.maps at two
 * arrays of one static block.
 */
#include "lighting/map_block.h"

#include "core/engine_state.h"
#include "core/large_pages.h"
#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
struct MapBlock {
    uint32_t environment[MapTexels];
    uint32_t stripes[MapTexels];
};
static_assert(sizeof(MapBlock) == LargePageSize);

constinit LargePageStorage<sizeof(MapBlock)> mapStorage{};
}  // namespace


void placeMaps() {
    // Both pointers are set together, so testing one is enough to make a repeated call harmless.
    if (engine.maps.environment.placed()) return;
    MapBlock& block = largePageBlock<MapBlock>(mapStorage);
    engine.maps.environment.array = &block.environment;
    engine.maps.stripes.array = &block.stripes;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
