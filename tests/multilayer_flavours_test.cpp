// Modes 4, 6, 7 and 8 draw the same frames in all four flavours: the
// built-in object and two real models, at several frames and zooms. The
// SSE2 transform rounds its last bits differently from the others, so SSE2 is
// held to identical frames where the rotation is exact (frame 0 of a file
// model) and to rare differences elsewhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

int drawnPixels(const Frame& f) {
    int n = 0;
    for (uint32_t d : f.depths) n += d != DepthClearInt;
    return n;
}

int differingPixels(const Frame& a, const Frame& b) {
    int n = 0;
    for (int i = 0; i < FramePixels; ++i) n += a.pixels[i] != b.pixels[i] || a.depths[i] != b.depths[i];
    return n;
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

}  // namespace

TEST(MultilayerFlavours, EveryFlavourDrawsTheSameFrames) {
    const Source sources[] = {{"built-in", nullptr}, {"fels.3ds", "fels.3ds"}, {"test1.3ds", "test1.3ds"}};
    const Zoom zooms[] = {{"start-up", 0, 0}, {"F3 x 3", 3, 0}, {"F4 x 2", 0, 2}};
    const uint32_t frames[] = {0, 41, 128, 230};
    const RenderMode modes[] = {4, 6, 7, 8};

    std::vector<const EngineApi*> engines;
    for (const EngineApi* e : allEngines())
        if (flavourSupported(e->flavour)) engines.push_back(e);
    ASSERT_GE(engines.size(), 2u) << "needs SSE2 and at least one other flavour";

    long sse2Differing = 0, sse2Drawn = 0;
    for (const Source& source : sources) {
        const std::vector<uint8_t> bytes = source.file ? readFile(test::modelPath(source.file)) : std::vector<uint8_t>{};
        if (source.file) ASSERT_FALSE(bytes.empty()) << source.file;
        for (const Zoom& zoom : zooms) {
            for (const EngineApi* e : engines) {
                if (source.file)
                    ASSERT_TRUE(e->startEngine(bytes.data(), uint32_t(bytes.size())).ok()) << source.name;
                else
                    e->startEngineBuiltIn();
                for (int k = 0; k < zoom.in; ++k) e->zoomIn();
                for (int k = 0; k < zoom.out; ++k) e->zoomOut();
            }
            for (RenderMode mode : modes) {
                for (uint32_t frame : frames) {
                    SCOPED_TRACE(std::string(source.name) + ", zoom " + zoom.name + ", mode " + std::to_string(mode) +
                                 ", frame " + std::to_string(frame));
                    std::vector<Frame> drawn;
                    for (const EngineApi* e : engines) {
                        e->view->renderMode = mode;
                        e->view->frameCounter = frame;
                        e->renderFrame();
                        drawn.push_back(capture(*e));
                    }
                    const int count = drawnPixels(drawn[0]);
                    ASSERT_GT(count, 500) << "the object should cover part of the frame";
                    // SSE3, SSE4.1 and AVX share the transform: identical frames.
                    for (size_t k = 2; k < drawn.size(); ++k)
                        ASSERT_EQ(differingPixels(drawn[1], drawn[k]), 0) << engines[k]->name << " vs SSE3";
                    const int differing = differingPixels(drawn[0], drawn[1]);
                    if (source.file && frame == 0)
                        ASSERT_EQ(differing, 0) << "SSE2 vs SSE3 where the rotation is exact";
                    sse2Differing += differing;
                    sse2Drawn += count;
                }
            }
        }
    }
    // Elsewhere the SSE2 transform's last bits move a few corners by a pixel.
    RecordProperty("sse2_differing_pixels", std::to_string(sse2Differing));
    RecordProperty("drawn_pixels", std::to_string(sse2Drawn));
    EXPECT_LE(sse2Differing * 200, sse2Drawn) << sse2Differing << " of " << sse2Drawn << " pixels differ";
}
