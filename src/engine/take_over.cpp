// A flavour switch while running: the next engine takes the current one's
// state at the cost of the small parts alone. The mesh, view, lights and
// generator are copied as adoptState copies them; the maps only when the
// versions say they differ (lighting/maps_changed.h); and the two surfaces,
// the largest part, change hands instead of being copied.
//
// The trade keeps every engine whole: each always holds one pair of arrays
// from one surface block (a depth buffer and the frame buffer right after
// it), no two engines the same pair, and engineApi's pointers follow the pair
// an engine holds. Its clear record goes with the pair it describes; the
// engine left with the other pair knows nothing of what that holds, so its
// record is the one of start-up: the next clear covers all of both.
#include <cstring>

#include "core/engine_state.h"
#include "core/map_versions.h"
#include "engine/engine.h"
#include "engine/engine_api.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

void takeOver(const EngineApi& from) {
    if (from.view == &engine.view) return;  // this engine's own state
    setUpEngine();
    from.setUp();
    engine.modelBuffer = *from.modelBuffer;
    std::memcpy(&engine.mesh, from.mesh, sizeof(MeshStore));
    engine.view = *from.view;
    engine.lightSet = *from.lightSet;
    engine.rng.state = *from.rngState;
    // Equal numbers mean the same maps bit for bit; unnumbered ones prove
    // nothing.
    const uint64_t version = *from.mapVersion;
    if (version == UnnumberedMaps || version != engine.maps.version) {
        std::memcpy(engine.maps.shading, from.shadingMap, MapTexels * sizeof(uint32_t));
        std::memcpy(engine.maps.environment, from.environmentMap, MapTexels * sizeof(uint32_t));
        std::memcpy(engine.maps.stripes, from.stripeTexture, MapTexels * sizeof(uint32_t));
        std::memcpy(engine.maps.height, from.heightMap, MapTexels);
        engine.maps.version = version;
    }
    // The record describes the arrays it comes with, so the next clear may
    // cover the donor's drawn region alone.
    const ClearRecord record = *from.clearRecord;
    const SurfaceArrays taken = from.tradeSurfaces(SurfaceArrays{engine.surfaces.frame, engine.surfaces.depth});
    engine.surfaces.frame = taken.frame;
    engine.surfaces.depth = taken.depth;
    engine.clear = record;
    publishSurfaces();
}

SurfaceArrays tradeSurfaces(SurfaceArrays incoming) {
    setUpEngine();
    const SurfaceArrays given{engine.surfaces.frame, engine.surfaces.depth};
    engine.surfaces.frame = incoming.frame;
    engine.surfaces.depth = incoming.depth;
    publishSurfaces();
    engine.clear = ClearRecord{};
    return given;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
