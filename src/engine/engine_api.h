#pragma once
// One flavour's engine behind a table of plain pointers, so that code built
// without any flavour's instruction set (the shell, the tools, the tests that
// compare flavours) can drive each of the four engines in one process.
//
// The tables are initialised at compile time (no static initializer fills
// them): taking one, reading its flavour or name, runs none of the engine's
// code. Everything else in it belongs to code compiled
// for the flavour, so it may be used only once flavourSupported (flavours.h)
// has said yes. allEngines, bestEngine and engineByOption set up every engine
// they find supported; code that takes a table by name calls setUp itself.
#include <cstdint>
#include <string>

#include "core/clear_record.h"
#include "core/light_types.h"
#include "core/mesh_store.h"
#include "core/surface_arrays.h"
#include "core/projected_face.h"
#include "core/view_state.h"
#include "flavours/flavour_list.h"
#include "mesh/extract_result.h"

namespace vedrik {

#define VEDRIK_FLAVOUR_ENUMERATOR(space, enumerator, name, option, feature, flag) enumerator,
enum class SimdFlavour : uint8_t { VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_ENUMERATOR) };
#undef VEDRIK_FLAVOUR_ENUMERATOR

// A flavour's name ("SSE4.1") and command-line form ("sse4.1"), from the list.
constexpr const char* flavourListName(SimdFlavour flavour) {
#define VEDRIK_FLAVOUR_NAME_CASE(space, enumerator, name, option, feature, flag) \
    if (flavour == SimdFlavour::enumerator) return name;
    VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_NAME_CASE)
#undef VEDRIK_FLAVOUR_NAME_CASE
    return "?";
}
constexpr const char* flavourOption(SimdFlavour flavour) {
#define VEDRIK_FLAVOUR_OPTION_CASE(space, enumerator, name, option, feature, flag) \
    if (flavour == SimdFlavour::enumerator) return option;
    VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_OPTION_CASE)
#undef VEDRIK_FLAVOUR_OPTION_CASE
    return "?";
}

struct EngineApi {
    SimdFlavour flavour;
    const char* name;  // "SSE2", "SSE3", "SSE4.1" or "AVX"

    // Places the surfaces and the two scattered-read maps (with their
    // large-page advice) and fills in the four pointers below that are null
    // until then. Runs once; later calls return at once. resetEngine and the
    // start-up functions call it too.
    void (*setUp)();

    // This engine's state, to read. It changes only through the functions
    // below (and `writable`).
    const ModelBuffer* modelBuffer;  // the bytes the mesh is extracted from; null bytes without a file
    const ClearRecord* clearRecord;  // what the surfaces may hold outside the region drawn
    const ViewState* view;
    const MeshStore* mesh;
    const LightSet* lightSet;
    const uint16_t* rngState;
    // Both follow the arrays the engine holds, which a takeOver trades: read
    // them afresh after one.
    const uint32_t* frameBuffer;  // 1200 x 675, row 0 first; null before setUp
    const uint32_t* depthBuffer;  // null before setUp
    const uint32_t* shadingMap;
    const uint32_t* environmentMap;  // null before setUp
    const uint32_t* stripeTexture;   // null before setUp
    const uint8_t* heightMap;
    // The number of the build the four maps hold (core/map_versions.h): equal
    // numbers mean the same maps bit for bit.
    const uint64_t* mapVersion;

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

    // Opens another model while running (O, a dropped file): the mesh as
    // start-up makes it from these bytes, which the caller keeps alive while
    // they are this engine's model, shown with builtInModel off; the view,
    // lights, generator and maps stay. On failure nothing changes and the
    // result says why.
    ExtractResult (*replaceModel)(const uint8_t* bytes, uint32_t size);
    // Makes this engine's state that of `from`, another flavour's engine,
    // both set up: the model bytes (the same ones, by reference), the mesh,
    // view, lights, generator, the four maps and both surfaces with their
    // clear record. The worker count stays this engine's.
    void (*adoptState)(const EngineApi& from);
    // The same state for a flavour switch, at a fraction of the cost: the
    // model bytes, mesh, view, lights and generator copied as adoptState
    // copies them, the maps copied only when their versions differ, and the
    // surfaces not copied but traded: this engine takes `from`'s two arrays
    // with their clear record, `from` takes this engine's and clears them
    // whole at its next frame. Both stay engines that draw correct frames;
    // `from`'s own state is otherwise left as it was. The worker count stays
    // this engine's.
    void (*takeOver)(const EngineApi& from);
    // This engine's half of that trade: hands over the arrays it holds and
    // takes `incoming` (another engine's, set up) in their place, forgetting
    // its drawn region, since it knows nothing of what they hold. The record
    // of the arrays handed over is *clearRecord, read before the call.
    SurfaceArrays (*tradeSurfaces)(SurfaceArrays incoming);
    // Copies a frame buffer and a depth buffer (FramePixels each) into the
    // surfaces; the next frame clears the whole frame.
    void (*loadSurfaces)(const uint32_t* frame, const uint32_t* depth);

    // The workers, the threads that draw each frame together, set between
    // frames: 1 to MaxWorkers (1, at start, draws on the caller alone), the
    // rows taken by them in chunks that follow the work (core/row_chunk.h).
    // Every frame is the same bits at any count. False, with the reason, when
    // the workers cannot be started; frames are then drawn on one thread.
    bool (*setWorkers)(int count, std::string& error);
    int (*workers)();
    // The same with chunks of chunkRows rows (1 to FrameHeight; 0 as
    // setWorkers), for tests of the split.
    bool (*setWorkersChunked)(int count, int chunkRows, std::string& error);

    // The same state to write into, between frames, for tests and tools that
    // set up a view, a mesh or surfaces the key commands cannot reach. After
    // a write into the surfaces, renderFrame still clears only what the engine
    // itself drew; clearFrame clears all of both.
    struct Writable {
        ViewState* view;
        MeshStore* mesh;
        LightSet* lightSet;
        uint16_t* rngState;
        uint32_t* frameBuffer;  // null before setUp
        uint32_t* depthBuffer;  // null before setUp
    } writable;
};

// Written only by setUp, which fills in the surface and map pointers.
#define VEDRIK_FLAVOUR_ENGINE(space, enumerator, name, option, feature, flag) \
    namespace space {                                                        \
    extern constinit EngineApi engineApi;                                    \
    }
VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_ENGINE)
#undef VEDRIK_FLAVOUR_ENGINE

}  // namespace vedrik
