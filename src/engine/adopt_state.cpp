// State taken in from outside the engine: another flavour's whole state (a
// flavour switch while running) or a pair of surfaces (a paused frame drawn
// again from the surfaces it started from).
//
// Copying the mesh and the maps rather than building them again is sound
// because every flavour builds them to the same bits from the same input:
// the steps that make them are integer and IEEE float operations in a fixed
// order (the vector lanes of the map builders take each channel's scalar
// operations), compiled with -ffp-contract=off, so their results do not
// depend on the instruction set. A test compares them across all flavours.
#include <cstring>

#include "core/engine_state.h"
#include "engine/engine.h"
#include "engine/engine_api.h"
#include "pipeline/drawn_region.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

void adoptState(const EngineApi& from) {
    if (from.view == &engine.view) return;  // this engine's own state
    setUpEngine();
    engine.modelBuffer = *from.modelBuffer;
    std::memcpy(&engine.mesh, from.mesh, sizeof(MeshStore));
    engine.view = *from.view;
    engine.lightSet = *from.lightSet;
    engine.rng.state = *from.rngState;
    std::memcpy(engine.maps.shading, from.shadingMap, MapTexels * sizeof(uint32_t));
    std::memcpy(engine.maps.environment, from.environmentMap, MapTexels * sizeof(uint32_t));
    std::memcpy(engine.maps.stripes, from.stripeTexture, MapTexels * sizeof(uint32_t));
    std::memcpy(engine.maps.height, from.heightMap, MapTexels);
    engine.maps.version = *from.mapVersion;  // the donor's maps, bit for bit
    std::memcpy(engine.surfaces.frame, from.frameBuffer, FramePixels * sizeof(uint32_t));
    std::memcpy(engine.surfaces.depth, from.depthBuffer, FramePixels * sizeof(uint32_t));
    // The record describes the donor's surfaces, which these now are byte
    // for byte, so the next clear may cover the donor's drawn region alone.
    engine.clear = *from.clearRecord;
}

void loadSurfaces(const uint32_t* frame, const uint32_t* depth) {
    setUpEngine();
    if (frame != engine.surfaces.frame) std::memcpy(engine.surfaces.frame, frame, FramePixels * sizeof(uint32_t));
    if (depth != engine.surfaces.depth) std::memcpy(engine.surfaces.depth, depth, FramePixels * sizeof(uint32_t));
    // Whatever the surfaces held before, the record of what this engine drew
    // says nothing of them: the next clear covers all of both.
    forgetDrawnRegion();
}

}  // namespace vedrik::VEDRIK_FLAVOUR
