/*
 * Provides one flavour's function table, built at compile time and completed at run time.
 * Addresses of static engine state are constants and go straight in, while the surfaces and two of
 * the maps get theirs only when setUpEngine places them, so those slots start null.
 */
#include "engine/engine_api.h"

#include "core/engine_state.h"
#include "core/rng16.h"
#include "engine/engine.h"
#include "lighting/light_maps.h"
#include "lighting/light_set.h"
#include "lighting/map_block.h"
#include "lighting/procedural_textures.h"
#include "pipeline/clear_frame.h"
#include "pipeline/drawing_threads.h"
#include "pipeline/render_frame.h"
#include "pipeline/surfaces.h"
#include "pipeline/transform.h"

namespace vedrik::VEDRIK_FLAVOUR {

static constexpr SimdFlavour thisFlavour = VEDRIK_FLAVOUR_LEVEL == 0   ? SimdFlavour::SSE2
                                           : VEDRIK_FLAVOUR_LEVEL == 1 ? SimdFlavour::SSE3
                                           : VEDRIK_FLAVOUR_LEVEL == 2 ? SimdFlavour::SSE41
                                                                       : SimdFlavour::AVX;

namespace {
// Gives the table a two-argument entry by fixing the band shift at 3, which is 2^3 = 8 rows to a
// band.
bool setThreads(int count, std::string& error) { return setDrawingThreads(count, 3, error); }
}  // namespace

// The initialisers are positional and must follow the field order of EngineApi: neighbouring
// entries of the same type would swap without a compile error. constinit rejects any entry that
// needs code run at start-up.
constinit EngineApi engineApi = {
    thisFlavour,
    VEDRIK_FLAVOUR_NAME,
    setUpEngine,
    &engine.view,
    &engine.mesh,
    &engine.lightSet,
    &engine.rng.state,
    nullptr,  // frameBuffer, depthBuffer: set by setUpEngine
    nullptr,
    engine.maps.shading,
    nullptr,  // environmentMap, stripeTexture: likewise
    nullptr,
    engine.maps.height,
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
    setThreads,
    drawingThreads,
    setDrawingThreads,
    {&engine.view, &engine.mesh, &engine.lightSet, &engine.rng.state, nullptr, nullptr},
};

void setUpEngine() {
    // The frame pointer doubles as the mark that set-up is done. No lock guards it, so the first
    // call must not race with another.
    if (engineApi.frameBuffer) return;
    placeSurfaces();
    placeMaps();
    engineApi.frameBuffer = engine.surfaces.frame;
    engineApi.depthBuffer = engine.surfaces.depth;
    // The writable pointers name the same memory as the read-only ones above, so both pairs are
    // filled together.
    engineApi.writable.frameBuffer = engine.surfaces.frame;
    engineApi.writable.depthBuffer = engine.surfaces.depth;
    engineApi.environmentMap = engine.maps.environment;
    engineApi.stripeTexture = engine.maps.stripes;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
