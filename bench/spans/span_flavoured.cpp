// Span routines of this flavour called directly: each of the top rows gets one
// span of the benchmark's width, nearer than the last pass, so that every pixel
// passes the depth test and is written, as in a frame's front faces.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "engine/engine.h"
#include "flavour.h"
#include "lighting/light_maps.h"
#include "lighting/procedural_textures.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "multilayer/height_slopes.h"
#include "pipeline/surfaces.h"
#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_triangle.h"
#include "span_benchmarks.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// Rows drawn per pass: few enough that the pixels touched stay in cache, so
// the figures compare the pixel paths rather than memory bandwidth.
constexpr int SpanRows = 64;

// Draws one span of `width` pixels per row with fill(y, xA, xB, depth); the
// spans' depths fall by at most 4096 from end to end and by 8192 per pass, so
// every pixel passes whatever span covered it before. Pixels per second as the
// counter.
template <class Fill>
void runSpans(benchmark::State& state, Fill fill) {
    const int width = int(state.range(0));
    std::memset(engine.surfaces.depth, 0x7F, FramePixels * sizeof(uint32_t));
    int32_t depth = 0x7F000000;
    int column = 0;
    for (auto _ : state) {
        for (int y = 0; y < SpanRows; ++y) {
            fill(y, column, column + width, depth);
            column = column < 128 ? column + 7 : 0;  // every alignment
        }
        depth -= 8192;
        if (depth < 0x01000000) {
            std::memset(engine.surfaces.depth, 0x7F, FramePixels * sizeof(uint32_t));
            depth = 0x7F000000;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * SpanRows * width);
}

void registerPath(const std::string& mode, SpanPath path, void (*run)(benchmark::State&, SpanPath)) {
    const std::string name = std::string("Span/") + VEDRIK_FLAVOUR_NAME + "/" + mode +
                             (path == SpanPath::Groups ? "/groups" : "/single");
    benchmark::RegisterBenchmark(name.c_str(), run, path)->Arg(8)->Arg(64)->Arg(256);
}

void flat(benchmark::State& state, SpanPath path) {
    runSpans(state, [path](int y, int a, int b, int32_t z) { fillFlatSpan(wholeFrameTarget(), y, a, b, z, z - 4096, 0xFF336699u, path); });
}

void gouraud(benchmark::State& state, SpanPath path) {
    runSpans(state, [path](int y, int a, int b, int32_t z) {
        fillGouraudSpan(wholeFrameTarget(), y, a, b, z, z - 4096, 10, 200, 30, 250, 20, 180, path);
    });
}

void environment(benchmark::State& state, SpanPath path) {
    runSpans(state, [path](int y, int a, int b, int32_t z) {
        fillTexturedSpan(wholeFrameTarget(), y, a, b, engine.maps.environment, 100 << 8, 200 << 8, z, 300 << 8, 240 << 8, z - 4096, path);
    });
}

void texture(benchmark::State& state, SpanPath path) {
    runSpans(state, [path](int y, int a, int b, int32_t z) {
        fillTexturedSpan(wholeFrameTarget(), y, a, b, engine.maps.stripes, 10 << 8, 20 << 8, z, 400 << 8, 90 << 8, z - 4096, path);
    });
}

void doubleTexture(benchmark::State& state, SpanPath path) {
    runSpans(state, [path](int y, int a, int b, int32_t z) {
        const MapSpanEnd left{10 << 8, 20 << 8, 100 << 8, 200 << 8, z};
        const MapSpanEnd right{400 << 8, 90 << 8, 300 << 8, 240 << 8, z - 4096};
        fillDoubleTextureSpan(wholeFrameTarget(), y, a, b, left, right, engine.maps.environment, engine.maps.stripes, path);
    });
}

// The bump modes read the engine's height-slope table, worked out once here.
void bump(benchmark::State& state, SpanPath path) {
    refreshHeightSlopes();
    runSpans(state, [path](int y, int a, int b, int32_t z) {
        const MapSpanEnd left{10 << 8, 20 << 8, 100 << 8, 200 << 8, z};
        const MapSpanEnd right{400 << 8, 90 << 8, 300 << 8, 240 << 8, z - 4096};
        fillBumpSpan(wholeFrameTarget(), y, a, b, left, right, engine.maps.environment, engine.derived.heightSlopes, path);
    });
}

void gouraudTexture(benchmark::State& state, SpanPath path) {
    runSpans(state, [path](int y, int a, int b, int32_t z) {
        const GouraudTextureSpanEnd left{200 << 8, 30 << 8, 10 << 8, 20 << 8, 10 << 8, z};
        const GouraudTextureSpanEnd right{250 << 8, 20 << 8, 180 << 8, 90 << 8, 400 << 8, z - 4096};
        fillGouraudTextureSpan(wholeFrameTarget(), y, a, b, left, right, engine.maps.stripes, path);
    });
}

void bumpTexture(benchmark::State& state, SpanPath path) {
    refreshHeightSlopes();
    runSpans(state, [path](int y, int a, int b, int32_t z) {
        const BumpTextureSpanEnd left{10 << 8, 20 << 8, 100 << 8, 200 << 8, z, 10 << 8, 20 << 8};
        const BumpTextureSpanEnd right{400 << 8, 90 << 8, 300 << 8, 240 << 8, z - 4096, 400 << 8, 90 << 8};
        fillBumpTextureSpan(wholeFrameTarget(), y, a, b, left, right, engine.maps.environment, engine.derived.heightSlopes,
                            engine.maps.stripes, path);
    });
}

void flatFloatDepth(benchmark::State& state, SpanPath path) {
    runSpans(state, [path](int y, int a, int b, int32_t z) {
        const float f = 1000.0f + float(z - 0x7F000000);  // whole numbers
        fillFlatSpanFloatDepth(wholeFrameTarget(), y, a, b, f, f - 4096.0f, 0xFF336699u, path);
    });
}

}  // namespace

void registerSpanBenchmarks() {
    setUpEngine();
    const struct {
        const char* mode;
        void (*run)(benchmark::State&, SpanPath);
    } modes[] = {{"1-flat", flat},
                 {"2-gouraud", gouraud},
                 {"3-environment", environment},
                 {"4-bump", bump},
                 {"5-texture", texture},
                 {"6-gouraud-texture", gouraudTexture},
                 {"7-double-texture", doubleTexture},
                 {"8-bump-texture", bumpTexture},
                 {"10-flat-float-depth", flatFloatDepth}};
    for (const auto& m : modes)
        for (SpanPath path : {SpanPath::Groups, SpanPath::Single}) registerPath(m.mode, path, m.run);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
