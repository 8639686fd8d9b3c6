// Modes 1, 2, 3, 5 and 10 draw the same frames in all four flavours, for the
// built-in object and two real models, at several frames and zooms. Two
// differences are expected and counted: the SSE2 transform rounds its last
// bits differently (identical frames only where the rotation is exact), and
// mode 10 in AVX accumulates its depths eight lanes at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "pipeline/surface_layout.h"
#include "support/paths.h"

using namespace vedrik;

namespace {

struct Frame {
    std::vector<uint32_t> pixels, depths;
};

Frame capture(const EngineApi& e) {
    return Frame{std::vector<uint32_t>(e.frameBuffer, e.frameBuffer + FramePixels),
                 std::vector<uint32_t>(e.depthBuffer, e.depthBuffer + FramePixels)};
}

int drawnPixels(const Frame& f, RenderMode mode) {
    const uint32_t clear = mode == 10 ? DepthClearFloatBits : DepthClearInt;
    int n = 0;
    for (uint32_t d : f.depths) n += d != clear;
    return n;
}

// Pixels whose colour differs; those whose depth alone differs, separately.
struct Difference {
    long colour = 0, depthOnly = 0;
};
Difference compare(const Frame& a, const Frame& b) {
    Difference d;
    for (int i = 0; i < FramePixels; ++i) {
        if (a.pixels[i] != b.pixels[i])
            ++d.colour;
        else if (a.depths[i] != b.depths[i])
            ++d.depthOnly;
    }
    return d;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Source {
    const char* name;
    const char* file;  // null: the built-in object
};

struct Zoom {
    const char* name;
    int in, out;  // F3 and F4 presses after start-up
};

std::vector<const EngineApi*> supportedEngines() {
    std::vector<const EngineApi*> engines;
    for (const EngineApi* e : allEngines())
        if (flavourSupported(e->flavour)) engines.push_back(e);
    return engines;
}

void start(const EngineApi& e, const Source& source, const std::vector<uint8_t>& bytes) {
    if (source.file)
        ASSERT_TRUE(e.startEngine(bytes.data(), uint32_t(bytes.size())).ok()) << source.name;
    else
        e.startEngineBuiltIn();
}

const Source Sources[] = {{"built-in", nullptr}, {"fels.3ds", "fels.3ds"}, {"test1.3ds", "test1.3ds"}};
const RenderMode Modes[] = {1, 2, 3, 5, 10};

}  // namespace

TEST(TriangleFlavours, EveryFlavourDrawsTheSameFrames) {
    const Zoom zooms[] = {{"start-up", 0, 0}, {"F3 x 3", 3, 0}, {"F3 x 12", 12, 0}, {"F4 x 2", 0, 2}};
    const uint32_t frames[] = {0, 37, 201};
    const std::vector<const EngineApi*> engines = supportedEngines();
    ASSERT_GE(engines.size(), 2u) << "needs SSE2 and at least one other flavour";

    long sse2Differing = 0, sse2DepthOnly = 0, avxDiffering = 0, avxDepthOnly = 0, drawnTotal = 0, mode10Drawn = 0;
    for (const Source& source : Sources) {
        const std::vector<uint8_t> bytes =
            source.file ? readFile(test::modelPath(source.file)) : std::vector<uint8_t>{};
        if (source.file) ASSERT_FALSE(bytes.empty()) << source.file;
        for (const Zoom& zoom : zooms) {
            for (const EngineApi* e : engines) {
                start(*e, source, bytes);
                for (int k = 0; k < zoom.in; ++k) e->zoomIn();
                for (int k = 0; k < zoom.out; ++k) e->zoomOut();
            }
            for (RenderMode mode : Modes) {
                for (uint32_t frame : frames) {
                    SCOPED_TRACE(std::string(source.name) + ", zoom " + zoom.name + ", mode " +
                                 std::to_string(mode) + ", frame " + std::to_string(frame));
                    std::vector<Frame> drawn;
                    for (const EngineApi* e : engines) {
                        e->view->renderMode = mode;
                        e->view->frameCounter = frame;
                        e->renderFrame();
                        drawn.push_back(capture(*e));
                    }
                    const int count = drawnPixels(drawn[1], mode);
                    // Zoomed in twelve times mode 1 loses what lies beyond depth 5000.
                    if (!(mode == 1 && zoom.in == 12)) ASSERT_GT(count, 500);
                    for (size_t k = 2; k < drawn.size(); ++k) {
                        const Difference d = compare(drawn[1], drawn[k]);
                        if (mode == 10 && engines[k]->flavour == SimdFlavour::AVX) {
                            avxDiffering += d.colour;
                            avxDepthOnly += d.depthOnly;
                            continue;
                        }
                        ASSERT_EQ(d.colour + d.depthOnly, 0) << engines[k]->name << " vs SSE3";
                    }
                    const Difference d = compare(drawn[0], drawn[1]);
                    if (source.file && frame == 0)
                        ASSERT_EQ(d.colour + d.depthOnly, 0) << "SSE2 vs SSE3 where the rotation is exact";
                    sse2Differing += d.colour;
                    sse2DepthOnly += d.depthOnly;
                    drawnTotal += count;
                    if (mode == 10) mode10Drawn += count;
                }
            }
        }
    }
    RecordProperty("sse2_differing_pixels", std::to_string(sse2Differing));
    RecordProperty("avx_mode10_differing_colours", std::to_string(avxDiffering));
    RecordProperty("avx_mode10_differing_depths_only", std::to_string(avxDepthOnly));
    RecordProperty("drawn_pixels", std::to_string(drawnTotal));
    RecordProperty("sse2_differing_depths_only", std::to_string(sse2DepthOnly));
    // Colours tell whether the picture differs; a depth alone differs in many
    // more pixels (in mode 10 every last bit of a corner's depth shows).
    std::printf("SSE2 vs SSE3: %ld colours and %ld depths alone differ of %ld drawn\n",
                sse2Differing, sse2DepthOnly, drawnTotal);
    std::printf("mode 10, AVX vs SSE3: %ld colours and %ld depths alone differ of %ld drawn\n",
                avxDiffering, avxDepthOnly, mode10Drawn);
    EXPECT_LE(sse2Differing * 200, drawnTotal);
    if (engines.size() == 4) EXPECT_LE(avxDiffering * 10000, mode10Drawn);
}

TEST(TriangleFlavours, FarZoomInAndOutDrawsInsideTheSurfaces) {
    // The sanitizer build checks every write; here each mode must also leave
    // the surfaces in a state every flavour agrees on.
    const Zoom zooms[] = {{"F3 x 50", 50, 0}, {"F3 x 25", 25, 0}, {"F4 x 60", 0, 60}};
    const std::vector<const EngineApi*> engines = supportedEngines();
    for (const Source& source : Sources) {
        const std::vector<uint8_t> bytes =
            source.file ? readFile(test::modelPath(source.file)) : std::vector<uint8_t>{};
        for (const Zoom& zoom : zooms) {
            for (const EngineApi* e : engines) {
                start(*e, source, bytes);
                for (int k = 0; k < zoom.in; ++k) e->zoomIn();
                for (int k = 0; k < zoom.out; ++k) e->zoomOut();
            }
            for (RenderMode mode : Modes)
                for (uint32_t frame : {3u, 90u}) {
                    SCOPED_TRACE(std::string(source.name) + ", zoom " + zoom.name + ", mode " +
                                 std::to_string(mode));
                    std::vector<Frame> drawn;
                    for (const EngineApi* e : engines) {
                        e->view->renderMode = mode;
                        e->view->frameCounter = frame;
                        e->renderFrame();
                        drawn.push_back(capture(*e));
                    }
                    for (size_t k = 2; k < drawn.size(); ++k) {
                        if (mode == 10 && engines[k]->flavour == SimdFlavour::AVX) continue;
                        const Difference d = compare(drawn[1], drawn[k]);
                        EXPECT_EQ(d.colour + d.depthOnly, 0) << engines[k]->name;
                    }
                }
        }
    }
}
