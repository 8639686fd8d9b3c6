#pragma once
// The environment map and the stripe texture side by side: the two 1 MiB maps
// the textured modes read at scattered texels fill one large page together
// (pipeline/large_pages.h), which both are built into in full.
#include <cstdint>

#include "flavour.h"
#include "pipeline/large_pages.h"
#include "pipeline/surface_layout.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct alignas(LargePageSize) MapBlock {
    uint32_t environment[MapTexels];
    uint32_t stripes[MapTexels];
};
static_assert(sizeof(MapBlock) == LargePageSize);
extern MapBlock Maps;

}  // namespace vedrik::VEDRIK_FLAVOUR
