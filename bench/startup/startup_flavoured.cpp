// Start-up tables and per-frame steps of this flavour's engine, called directly.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "core/rng16.h"
#include "engine/engine.h"
#include "flavour.h"
#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "mesh/extract_3ds.h"
#include "mesh/normals.h"
#include "pipeline/clear_frame.h"
#include "pipeline/drawn_region.h"
#include "pipeline/surfaces.h"
#include "pipeline/transform.h"
#include "startup_benchmarks.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Stored at registration and read when a benchmark runs; this file keeps the pointer, not a copy
// of the bytes.
const uint8_t* modelBytes = nullptr;
uint32_t modelSize = 0;

// Full start-up on the model; false (and the benchmark skipped) if it is unusable.
bool startModel(benchmark::State& state) {
    // A whole start-up on each call. Callers that make it before their loop keep it out of the
    // figure, because Google Benchmark starts its timer when the loop begins.
    ExtractResult result = startEngine(modelBytes, modelSize);
    // SkipWithError marks the run as failed but does not leave the function, so the result tells
    // the caller to return or break.
    if (!result.ok()) state.SkipWithError("the model could not be loaded");
    return result.ok();
}

void benchStartUp(benchmark::State& state) {
    for (auto _ : state) {
        if (!startModel(state)) break;
        // Makes the compiler treat the tables in memory as read here, so that it cannot drop
        // stores whose results the loop never uses.
        benchmark::ClobberMemory();
    }
}

void benchShadingMap(benchmark::State& state) {
    if (!startModel(state)) return;
    for (auto _ : state) {
        buildShadingMap();
        benchmark::ClobberMemory();
    }
}

void benchEnvironmentMap(benchmark::State& state) {
    if (!startModel(state)) return;
    for (auto _ : state) {
        buildEnvironmentMap();
        benchmark::ClobberMemory();
    }
}

void benchHeightMap(benchmark::State& state) {
    for (auto _ : state) {
        // Puts the generator back to the same state for each iteration, whatever the previous one
        // left there; the single store is timed too.
        engine.rng.state = 0;
        buildHeightMap();
        benchmark::ClobberMemory();
    }
}

// Does not start the model, so an unusable model file does not skip this benchmark.
void benchStripeTexture(benchmark::State& state) {
    for (auto _ : state) {
        buildStripeTexture();
        benchmark::ClobberMemory();
    }
}

void benchExtract(benchmark::State& state) {
    if (!startModel(state)) return;
    for (auto _ : state) {
        extract3dsMesh();
        benchmark::ClobberMemory();
    }
}

// Times both passes as one figure, faces before vertices.
void benchNormals(benchmark::State& state) {
    if (!startModel(state)) return;
    for (auto _ : state) {
        computeFaceNormals();
        computeVertexNormals();
        benchmark::ClobberMemory();
    }
}

// Colour plus depth at four bytes a pixel each: 1,000 pixels would give 4,000 + 4,000 = 8,000
// bytes. Memset and both clears report their rate from this one constant, so the rates compare
// directly.
constexpr int64_t SurfaceBytes = int64_t(FramePixels * sizeof(uint32_t)) + int64_t(FramePixels * sizeof(uint32_t));

// The same bytes as the plain clear, written by the C library.
void benchMemset(benchmark::State& state) {
    for (auto _ : state) {
        std::memset(engine.surfaces.frame, 0, FramePixels * sizeof(uint32_t));
        std::memset(engine.surfaces.depth, 0, FramePixels * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    forgetDrawnRegion();  // the depths are not the clear value the engine left
    state.SetBytesProcessed(state.iterations() * SurfaceBytes);
}

void benchClear(benchmark::State& state, bool trail) {
    if (!startModel(state)) return;
    // Set before the frame below is drawn, so that the frame and the timed clears run in the same
    // mode.
    engine.view.trailEffect = trail ? 0xFF : 0;
    renderAndAdvance();  // something on screen for the trail to fade
    // Nothing is drawn inside the loop: the first clear meets the rendered frame, each later one
    // what the clear before it left.
    for (auto _ : state) {
        clearFrame();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * SurfaceBytes);
}

void benchClearPlain(benchmark::State& state) { benchClear(state, false); }
void benchClearTrail(benchmark::State& state) { benchClear(state, true); }

void benchTransform(benchmark::State& state) {
    if (!startModel(state)) return;
    for (auto _ : state) {
        // Steps the counter through 0 to 255 and wraps, as (255 + 1) & 255 is 0, so that the time
        // averages over many frames instead of one.
        engine.view.frameCounter = (engine.view.frameCounter + 1) & 255;
        transformObject();
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = engine.mesh.vertexCount;
}

// Gives names such as "Clear/" plus the flavour name. The summary in startup_main.cpp looks runs
// up by the same pattern, so a changed name shows there as "-".
std::string named(const char* what) { return std::string(what) + "/" + VEDRIK_FLAVOUR_NAME; }

}  // namespace

void registerStartUpBenchmarks(const uint8_t* bytes, uint32_t size) {
    // Comes before any benchmark runs; HeightMap, StripeTexture and Memset do not call startModel,
    // so when filtered to run alone this is the set-up they rely on.
    setUpEngine();
    modelBytes = bytes;
    modelSize = size;
    using benchmark::kMicrosecond;
    using benchmark::kMillisecond;
    // The temporary string ends with the statement, which is fine because the library keeps its
    // own copy of the name. The unit affects how the time is shown; the summary converts it back
    // to seconds.
    benchmark::RegisterBenchmark(named("StartUp").c_str(), benchStartUp)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(named("ShadingMap").c_str(), benchShadingMap)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(named("EnvironmentMap").c_str(), benchEnvironmentMap)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(named("HeightMap").c_str(), benchHeightMap)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(named("StripeTexture").c_str(), benchStripeTexture)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(named("Extract3ds").c_str(), benchExtract)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(named("Normals").c_str(), benchNormals)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(named("Memset").c_str(), benchMemset)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(named("Clear").c_str(), benchClearPlain)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(named("ClearTrail").c_str(), benchClearTrail)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(named("Transform").c_str(), benchTransform)->Unit(kMicrosecond);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
