#pragma once
// The environment map and the stripe texture side by side: the two 1 MiB maps
// the textured modes read at scattered texels fill one large page together
// (pipeline/large_pages.h), which both are built into in full. The references
// EnvironmentMap and StripeTexture are set to them by static initializers of
// map_block.cpp.
#include <cstdint>

#include "flavour.h"
#include "pipeline/surface_layout.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The same places as EnvironmentMap and StripeTexture, at any time: for static
// initializers of other files, which may run before those references are set.
uint32_t* environmentMapStart();
uint32_t* stripeTextureStart();

}  // namespace vedrik::VEDRIK_FLAVOUR
