/*
 * Fills one flavour's table at compile time with the addresses of this namespace's functions and
 * of the parts of `engine`. Most state entries point straight into `engine`, so they show each
 * change without a refresh. The surfaces, the environment map and the stripe texture are reached
 * through pointers the engine itself holds, so the table keeps copies of those: null until
 * setUpEngine has run, and for the surfaces copied again by publishSurfaces after a trade.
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
#include "pipeline/render_frame.h"
#include "pipeline/surfaces.h"
#include "pipeline/transform.h"
#include "pipeline/workers.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The build numbers the flavours in the order of their list.
static constexpr SimdFlavour thisFlavour = SimdFlavour(VEDRIK_FLAVOUR_LEVEL);

namespace {
// The table's entry takes two arguments and setWorkers three, so this supplies the third: 0 leaves
// the chunks to follow the work.
bool setWorkersDefaultChunks(int count, std::string& error) { return setWorkers(count, 0, error); }
}  // namespace

// Every field named, so that two commands swapped cannot compile.
constinit EngineApi engineApi = {
    .flavour = thisFlavour,
    .name = VEDRIK_FLAVOUR_NAME,
    .setUp = setUpEngine,
    .modelBuffer = &engine.modelBuffer,
    .clearRecord = &engine.clear,
    .view = &engine.view,
    .mesh = &engine.mesh,
    .lightSet = &engine.lightSet,
    .rngState = &engine.rng.state,
    .frameBuffer = nullptr,  // the surfaces and the two placed maps: set by setUpEngine
    .depthBuffer = nullptr,
    .shadingMap = engine.maps.shading,
    .environmentMap = nullptr,
    .stripeTexture = nullptr,
    .heightMap = engine.maps.height,
    .mapVersion = &engine.maps.version,
    .resetEngine = resetEngine,
    .startEngine = startEngine,
    .startEngineBuiltIn = startEngineBuiltIn,
    .renderFrame = renderFrame,
    .renderFrameObserved = renderFrameObserved,
    .transformObject = transformObject,
    .clearFrame = clearFrame,
    .renderAndAdvance = renderAndAdvance,
    .nextMode = nextMode,
    .newRandomLights = newRandomLights,
    .newRandomLightsSeeded = newRandomLightsSeeded,
    .toggleTrail = toggleTrail,
    .toggleBuiltInModel = toggleBuiltInModel,
    .zoomIn = zoomIn,
    .zoomOut = zoomOut,
    .replaceModel = replaceModel,
    .adoptState = adoptState,
    .takeOver = takeOver,
    .tradeSurfaces = tradeSurfaces,
    .loadSurfaces = loadSurfaces,
    .setWorkers = setWorkersDefaultChunks,
    .workers = workerCount,
    .setWorkersChunked = setWorkers,
    .writable = {.view = &engine.view,
                 .mesh = &engine.mesh,
                 .lightSet = &engine.lightSet,
                 .rngState = &engine.rng.state,
                 .frameBuffer = nullptr,
                 .depthBuffer = nullptr},
};

void setUpEngine() {
    // frameBuffer doubles as the mark that set-up has run: it starts null and publishSurfaces
    // fills it, so a later call leaves arrays gained in a trade alone.
    if (engineApi.frameBuffer) return;
    placeSurfaces();
    placeMaps();
    publishSurfaces();
    // Needs placeMaps first. takeOver writes texels into these same map arrays instead of trading
    // them, so it does not refresh this pointer.
    engineApi.environmentMap = engine.maps.environment;
    engineApi.stripeTexture = engine.maps.stripes;
}

void publishSurfaces() {
    engineApi.frameBuffer = engine.surfaces.frame;
    engineApi.depthBuffer = engine.surfaces.depth;
    engineApi.writable.frameBuffer = engine.surfaces.frame;
    engineApi.writable.depthBuffer = engine.surfaces.depth;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
