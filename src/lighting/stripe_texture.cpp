#include "lighting/procedural_textures.h"

#include "core/engine_state.h"
#include "lighting/maps_changed.h"

namespace vedrik::VEDRIK_FLAVOUR {

void buildStripeTexture() {
    // Sixteen-texel stripes, white (all bits set) then pure red, starting at column 0.
    for (int i = 0; i < MapTexels; ++i) engine.maps.stripes[i] = (i & 16) ? 0x00FF0000u : 0xFFFFFFFFu;
    markMapsChanged();
}

}  // namespace vedrik::VEDRIK_FLAVOUR
