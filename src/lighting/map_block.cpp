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

LargePageStorage<sizeof(MapBlock)> mapStorage;

MapBlock& placedMaps() { return largePageBlock<MapBlock>(mapStorage); }
}  // namespace

uint32_t (&EnvironmentMap)[MapTexels] = placedMaps().environment;
uint32_t (&StripeTexture)[MapTexels] = placedMaps().stripes;

uint32_t* environmentMapStart() { return placedMaps().environment; }
uint32_t* stripeTextureStart() { return placedMaps().stripes; }

}  // namespace vedrik::VEDRIK_FLAVOUR
