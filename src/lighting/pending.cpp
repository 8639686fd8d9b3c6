// Placeholders until the lighting operations land; each is removed as it is built.
#include "lighting/light_maps.h"
#include "lighting/light_set.h"
#include "lighting/procedural_textures.h"
#include "lighting/rng16.h"

namespace vedrik::VEDRIK_FLAVOUR {

Rng16 rng;
LightSet lightSet;
alignas(64) uint32_t ShadingMap[MapTexels];
alignas(64) uint32_t EnvironmentMap[MapTexels];
alignas(64) uint32_t StripeTexture[MapTexels];
alignas(64) uint8_t HeightMap[MapTexels];

LightSet initialLightSet() { return LightSet{}; }
void randomiseLights() {}
void drawLights() {}
void normaliseLights() {}
void buildShadingMap() {}
void buildEnvironmentMap() {}
void buildStripeTexture() {}
void buildHeightMap() {}

}  // namespace vedrik::VEDRIK_FLAVOUR
