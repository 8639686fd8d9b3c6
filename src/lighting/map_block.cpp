#include "lighting/map_block.h"

#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "pipeline/large_pages.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
struct MapBlock {
    uint32_t environment[MapTexels];
    uint32_t stripes[MapTexels];
};
static_assert(sizeof(MapBlock) == LargePageSize);

constinit LargePageStorage<sizeof(MapBlock)> mapStorage{};
}  // namespace

constinit uint32_t* EnvironmentMap = nullptr;
constinit uint32_t* StripeTexture = nullptr;

void placeMaps() {
    if (EnvironmentMap) return;
    MapBlock& block = largePageBlock<MapBlock>(mapStorage);
    EnvironmentMap = block.environment;
    StripeTexture = block.stripes;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
