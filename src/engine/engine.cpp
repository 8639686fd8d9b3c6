#include "engine/engine.h"

#include <cstring>

#include "core/engine_state.h"
#include "core/rng16.h"
#include "lighting/light_maps.h"
#include "lighting/light_set.h"
#include "lighting/procedural_textures.h"
#include "mesh/built_in_model.h"
#include "mesh/centre_and_scale.h"
#include "mesh/coordinate_check.h"
#include "mesh/extract_3ds.h"
#include "mesh/normals.h"
#include "mesh/spherical_tex_coords.h"
#include "pipeline/drawn_region.h"
#include "pipeline/render_frame.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Zoom factors, each the float nearest to 1.2 and 0.8.
constexpr float ZoomInFactor = 1.2f;
constexpr float ZoomOutFactor = 0.8f;

// Loads the file model; an unusable one leaves an empty mesh behind.
ExtractResult loadFileModel() {
    ExtractResult result = extract3dsMesh();
    // Runs only on a mesh that was extracted, so the first failure is the one reported.
    if (result.ok()) result = checkCoordinates();
    if (!result.ok()) {
        engine.mesh.vertexCount = 0;
        engine.mesh.faceCount = 0;
        return result;
    }
    completeModel();
    return result;
}

// The lights normalised, then the maps: the environment and shading maps lit
// by them, the height map and the stripe texture. (completeModel makes the
// texture coordinates.)
void buildTables() {
    // The lights come first because the environment and shading maps depend on them; the other two
    // tables do not, so rebuildLightMaps leaves those out.
    normaliseLights();
    buildEnvironmentMap();
    buildShadingMap();
    buildHeightMap();
    buildStripeTexture();
}

}  // namespace

void resetEngine() {
    // Must precede the two surface memsets below: the surfaces have no place until set-up has run.
    setUpEngine();
    engine.view = ViewState{};
    engine.lightSet = initialLightSet();
    engine.rng.state = 0;
    std::memset(&engine.mesh, 0, sizeof engine.mesh);
    engine.modelBuffer = ModelBuffer{};
    std::memset(engine.surfaces.frame, 0, FramePixels * sizeof(uint32_t));
    std::memset(engine.surfaces.depth, 0, FramePixels * sizeof(uint32_t));
    forgetDrawnRegion();
}

ExtractResult startEngine(const uint8_t* bytes, uint32_t size) {
    resetEngine();
    engine.view.projectionScale = StartProjectionScale;
    engine.modelBuffer = ModelBuffer{bytes, size};
    ExtractResult result = loadFileModel();
    buildTables();
    return result;
}

void startEngineBuiltIn() {
    resetEngine();
    engine.view.projectionScale = StartProjectionScale;
    engine.view.builtInModel = 0xFF;
    loadBuiltInModel();
    completeModel();
    buildTables();
}

void completeModel() {
    centreAndScale();
    computeFaceNormals();
    computeVertexNormals();
    computeSphericalTexCoords();
}

void renderAndAdvance() {
    renderFrame();
    // The frame is drawn with the old count; after 255 the mask gives 256 & 255 = 0.
    engine.view.frameCounter = (engine.view.frameCounter + 1) & 255;
}

void nextMode() { engine.view.renderMode = RenderMode((engine.view.renderMode + 1) % RenderModeCount); }

namespace {
void rebuildLightMaps() {
    normaliseLights();
    buildShadingMap();
    buildEnvironmentMap();
}
}  // namespace

void newRandomLights() {
    randomiseLights();
    rebuildLightMaps();
}

void newRandomLightsSeeded(uint16_t seed) {
    // Replaces the clock seed, so the lights drawn can be repeated from the same seed.
    engine.rng.state = seed;
    drawLights();
    rebuildLightMaps();
}

void toggleTrail() { engine.view.trailEffect = uint8_t(~engine.view.trailEffect); }

ExtractResult toggleBuiltInModel() {
    // On has to be 0xFF, not 1: the complement of 0xFF is 0, but that of 1 is 0xFE, still nonzero.
    engine.view.builtInModel = uint8_t(~engine.view.builtInModel);
    if (engine.view.builtInModel) {
        loadBuiltInModel();
        completeModel();
        return ExtractResult{};
    }
    // Without a model file (a run that started on the built-in object) there
    // is nothing to switch back to: the built-in object stays.
    if (engine.modelBuffer.bytes == nullptr) {
        engine.view.builtInModel = 0xFF;
        return ExtractResult{};
    }
    // If this fails, the flag stays 0 with an empty mesh, and the next toggle shows the built-in
    // object again.
    return loadFileModel();
}

ExtractResult replaceModel(const uint8_t* bytes, uint32_t size) {
    std::memcpy(&engine.meshBeforeReplace, &engine.mesh, sizeof(MeshStore));
    const ModelBuffer previousBuffer = engine.modelBuffer;
    const uint8_t previousBuiltIn = engine.view.builtInModel;
    engine.modelBuffer = ModelBuffer{bytes, size};
    engine.view.builtInModel = 0;
    // Zeroed as resetEngine leaves it, so the store is the one startEngine
    // makes from these bytes, element for element.
    std::memset(&engine.mesh, 0, sizeof engine.mesh);
    const ExtractResult result = loadFileModel();
    if (!result.ok()) {
        engine.modelBuffer = previousBuffer;
        engine.view.builtInModel = previousBuiltIn;
        std::memcpy(&engine.mesh, &engine.meshBeforeReplace, sizeof(MeshStore));
    }
    return result;
}

// Zooming in and then out does not return to the start: 337 becomes 404.4, then about 323.5.
void zoomIn() { engine.view.projectionScale = engine.view.projectionScale * ZoomInFactor; }
void zoomOut() { engine.view.projectionScale = engine.view.projectionScale * ZoomOutFactor; }

}  // namespace vedrik::VEDRIK_FLAVOUR
