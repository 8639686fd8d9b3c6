// libFuzzer entry point: arbitrary bytes go the way a chosen model file goes,
// the signature check, extract3dsMesh and the coordinate check, the
// completing steps (centreAndScale, normals, spherical texture coordinates),
// then one frame in a render mode and at a zoom picked from the input. Maps
// and textures are built once.
#include <cstddef>
#include <cstdint>

#include "core/engine_state.h"
#include "engine/engine.h"
#include "io/read_model_file.h"
#include "pipeline/render_frame.h"
#include "pipeline/surfaces.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startEngineBuiltIn();  // light maps, height map and stripe texture
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader passes on a file only if it starts with the main chunk's id.
    if (!io::has3dsSignature(data, size) || size > UINT32_MAX) return 0;

    // F2 back from the built-in object runs the same load as start-up:
    // extraction, the coordinate check, then the completing steps.
    engine.modelBuffer = ModelBuffer{data, uint32_t(size)};
    engine.view.builtInModel = 0xFF;
    ExtractResult result = toggleBuiltInModel();
    if (!result.ok()) return 0;  // the shell shows the message and ends

    // The last byte picks the mode and the zoom (from far away, where faces
    // shrink to dots, to close up, where every routine clips), the middle
    // byte the spin angle; odd sizes add the trail.
    constexpr float Scales[] = {337.0f, 42.0f, 1011.0f, 13480.0f};
    const uint8_t pick = data[size - 1];
    engine.view.renderMode = RenderMode(pick % RenderModeCount);
    engine.view.projectionScale = Scales[(pick / RenderModeCount) % 4];
    engine.view.frameCounter = data[size / 2];
    engine.view.trailEffect = (size & 1) ? 0xFF : 0;
    renderFrame();
    return 0;
}
