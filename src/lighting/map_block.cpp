#include "lighting/map_block.h"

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

constinit PlacedArray<uint32_t, MapTexels> EnvironmentMap;
constinit PlacedArray<uint32_t, MapTexels> StripeTexture;

void placeMaps() {
    if (EnvironmentMap.placed()) return;
    MapBlock& block = largePageBlock<MapBlock>(mapStorage);
    EnvironmentMap.array = &block.environment;
    StripeTexture.array = &block.stripes;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
