// Modes 1, 2, 3, 5 and 10 draw the same frames in all four flavours, for the
// built-in object and two real models, at several frames and zooms. Two
// differences are expected and counted: the SSE2 transform rounds its last
// bits differently (identical frames only where the rotation is exact), and
// mode 10 in AVX accumulates its depths eight lanes at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"

using namespace vedrik;
using namespace vedrik::test;

namespace {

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

const std::string Models[] = {"", "fels.3ds", "test1.3ds"};  // "": the built-in object
const RenderMode Modes[] = {1, 2, 3, 5, 10};

}  // namespace

TEST(TriangleFlavours, EveryFlavourDrawsTheSameFrames) {
    const int zooms[] = {0, 3, 12, -2};  // F3 presses after start-up, F4 where negative
    const uint32_t frames[] = {0, 37, 201};
    const std::vector<const EngineApi*> engines = supportedEngines();
    ASSERT_GE(engines.size(), 2u) << "needs SSE2 and at least one other flavour";

    long sse2Differing = 0, sse2DepthOnly = 0, avxDiffering = 0, avxDepthOnly = 0, drawnTotal = 0, mode10Drawn = 0;
    MissingModels missing;
    for (const std::string& model : Models) {
        if (!missing.available(model)) continue;
        for (int zoom : zooms) {
            ASSERT_TRUE(startEnginesOn(engines, model, zoom));
            for (RenderMode mode : Modes) {
                for (uint32_t frame : frames) {
                    SCOPED_TRACE(modelLabel(model) + ", zoom " + zoomLabel(zoom) + ", mode " +
                                 std::to_string(mode) + ", frame " + std::to_string(frame));
                    const std::vector<Frame> drawn = renderFrames(engines, mode, frame);
                    const int count = drawnPixels(drawn[1], mode);
                    // Zoomed in twelve times mode 1 loses what lies beyond depth 5000.
                    if (!(mode == 1 && zoom == 12)) {
                        ASSERT_GT(count, 500);
                    }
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
                    if (!model.empty() && frame == 0) {
                        ASSERT_EQ(d.colour + d.depthOnly, 0) << "SSE2 vs SSE3 where the rotation is exact";
                    }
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
    if (engines.size() == 4) {
        EXPECT_LE(avxDiffering * 10000, mode10Drawn);
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}

TEST(TriangleFlavours, FarZoomInAndOutDrawsInsideTheSurfaces) {
    // The sanitizer build checks every write; here each mode must also leave
    // the surfaces in a state every flavour agrees on.
    const int zooms[] = {50, 25, -60};
    const std::vector<const EngineApi*> engines = supportedEngines();
    MissingModels missing;
    for (const std::string& model : Models) {
        if (!missing.available(model)) continue;
        for (int zoom : zooms) {
            ASSERT_TRUE(startEnginesOn(engines, model, zoom));
            for (RenderMode mode : Modes)
                for (uint32_t frame : {3u, 90u}) {
                    SCOPED_TRACE(modelLabel(model) + ", zoom " + zoomLabel(zoom) + ", mode " + std::to_string(mode));
                    const std::vector<Frame> drawn = renderFrames(engines, mode, frame);
                    for (size_t k = 2; k < drawn.size(); ++k) {
                        if (mode == 10 && engines[k]->flavour == SimdFlavour::AVX) continue;
                        const Difference d = compare(drawn[1], drawn[k]);
                        EXPECT_EQ(d.colour + d.depthOnly, 0) << engines[k]->name;
                    }
                }
        }
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}
