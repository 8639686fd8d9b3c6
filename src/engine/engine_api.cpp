#include "engine/engine_api.h"

#include "engine/engine.h"
#include "lighting/light_maps.h"
#include "lighting/light_set.h"
#include "lighting/map_block.h"
#include "lighting/procedural_textures.h"
#include "lighting/rng16.h"
#include "mesh/mesh_state.h"
#include "pipeline/clear_frame.h"
#include "pipeline/render_frame.h"
#include "pipeline/surfaces.h"
#include "pipeline/transform.h"

namespace vedrik::VEDRIK_FLAVOUR {


static constexpr SimdFlavour thisFlavour = VEDRIK_FLAVOUR_LEVEL == 0   ? SimdFlavour::SSE2
                                           : VEDRIK_FLAVOUR_LEVEL == 1 ? SimdFlavour::SSE3
                                           : VEDRIK_FLAVOUR_LEVEL == 2 ? SimdFlavour::SSE41
                                                                       : SimdFlavour::AVX;

const EngineApi engineApi = {
    thisFlavour,
    VEDRIK_FLAVOUR_NAME,
    &view,
    &mesh,
    &lightSet,
    &rng.state,
    // The surfaces and the two maps by function: this table may be set up
    // before their references are.
    frameBufferStart(),
    depthBufferStart(),
    ShadingMap,
    environmentMapStart(),
    stripeTextureStart(),
    HeightMap,
    resetEngine,
    startEngine,
    startEngineBuiltIn,
    renderFrame,
    renderFrameObserved,
    transformObject,
    clearFrame,
    renderAndAdvance,
    nextMode,
    newRandomLights,
    newRandomLightsSeeded,
    toggleTrail,
    toggleBuiltInModel,
    zoomIn,
    zoomOut,
};

}  // namespace vedrik::VEDRIK_FLAVOUR
