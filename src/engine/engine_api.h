#pragma once
// One flavour's engine behind a table of plain pointers, so that code built
// without any flavour's instruction set (the shell, the tools, the tests that
// compare flavours) can drive each of the four engines in one process.
#include <cstdint>

#include "lighting/light_types.h"
#include "mesh/extract_result.h"
#include "mesh/mesh_store.h"
#include "pipeline/projected_face.h"
#include "pipeline/view_state.h"

namespace vedrik {

enum class SimdFlavour : uint8_t { SSE2, SSE3, SSE41, AVX };

struct EngineApi {
    SimdFlavour flavour;
    const char* name;  // "SSE2", "SSE3", "SSE4.1" or "AVX"

    // This engine's program-wide state.
    ViewState* view;
    MeshStore* mesh;
    LightSet* lightSet;
    uint16_t* rngState;
    uint32_t* frameBuffer;   // 1200 x 675, row 0 first
    uint32_t* depthBuffer;
    const uint32_t* shadingMap;
    const uint32_t* environmentMap;
    const uint32_t* stripeTexture;
    const uint8_t* heightMap;

    void (*resetEngine)();
    ExtractResult (*startEngine)(const uint8_t* bytes, uint32_t size);
    void (*startEngineBuiltIn)();
    void (*renderFrame)();
    void (*renderFrameObserved)(const FaceObserver& observer);
    void (*transformObject)();  // the rotation step of renderFrame alone
    void (*clearFrame)();       // the clearing step of renderFrame alone
    void (*renderAndAdvance)();

    void (*nextMode)();
    void (*newRandomLights)();
    void (*newRandomLightsSeeded)(uint16_t seed);
    void (*toggleTrail)();
    ExtractResult (*toggleBuiltInModel)();
    void (*zoomIn)();
    void (*zoomOut)();
};

namespace sse2 { extern const EngineApi engineApi; }
namespace sse3 { extern const EngineApi engineApi; }
namespace sse41 { extern const EngineApi engineApi; }
namespace avx { extern const EngineApi engineApi; }

}  // namespace vedrik
