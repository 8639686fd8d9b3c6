// Every mode draws the same frames in all four flavours, for the built-in
// object and two real models, at several frames and zooms, one group of
// modes per row of the table below. SSE3 is the reference. Two differences
// are allowed and counted: the SSE2 transform rounds its last bits on the
// scalar unit (so SSE2 is held to identical frames only where the rotation
// is exact, frame 0 of a file model, and to rare differences elsewhere), and
// mode 10 in AVX accumulates its depths eight lanes at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"

using namespace vedrik;
using namespace vedrik::test;

namespace {

struct ModeGroup {
    const char* name;
    std::vector<RenderMode> modes;
    std::vector<int> zooms;  // F3 presses after start-up, F4 where negative
    std::vector<uint32_t> frames;
    // Each view draws more than 500 pixels (but mode 1 at F3 x 12, which
    // loses what lies beyond depth 5000); otherwise at most one view in ten
    // may be empty (a line with an end off the frame is dropped whole).
    bool everyViewDrawn;
    // SSE2 frames equal SSE3's where the rotation is exact.
    bool sse2ExactAtFrame0;
    // SSE2 differs in at most one pixel per sse2PixelsPer drawn, counting
    // the pixels whose depth alone differs too when sse2CountsDepths.
    long sse2PixelsPer;
    bool sse2CountsDepths;
    // And in at most one view per sse2ViewsPer (0: any number of views).
    int sse2ViewsPer;
};

// CTest's names show the group's name, not its bytes.
void PrintTo(const ModeGroup& g, std::ostream* out) { *out << g.name; }

const ModeGroup Groups[] = {
    {"Triangles", {1, 2, 3, 5, 10}, {0, 3, 12, -2}, {0, 37, 201}, true, true, 200, false, 0},
    {"MultiLayer", {4, 6, 7, 8}, {0, 3, -2}, {0, 41, 128, 230}, true, true, 200, true, 0},
    {"Lines", {9, 11, 12}, {0, 3, -2}, {0, 37, 128, 201}, false, false, 1000, true, 4},
};

const std::string Models[] = {"", "fels.3ds", "test1.3ds"};  // "": the built-in object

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

bool avxMode10(const EngineApi& e, RenderMode mode) { return mode == 10 && e.flavour == SimdFlavour::AVX; }

class ModeFlavours : public testing::TestWithParam<ModeGroup> {};

TEST_P(ModeFlavours, EveryFlavourDrawsTheSameFrames) {
    const ModeGroup& g = GetParam();
    const std::vector<const EngineApi*> engines = supportedEngines();
    ASSERT_GE(engines.size(), 2u) << "needs SSE2 and at least one other flavour";

    long drawnTotal = 0, sse2Differing = 0, sse2DepthOnly = 0, avxDiffering = 0, avxDepthOnly = 0, mode10Drawn = 0;
    int views = 0, emptyViews = 0, sse2DifferingViews = 0;
    MissingModels missing;
    for (const std::string& model : Models) {
        if (!missing.available(model)) continue;
        for (int zoom : g.zooms) {
            ASSERT_TRUE(startEnginesOn(engines, model, zoom));
            for (RenderMode mode : g.modes) {
                for (uint32_t frame : g.frames) {
                    SCOPED_TRACE(modelLabel(model) + ", zoom " + zoomLabel(zoom) + ", mode " +
                                 std::to_string(mode) + ", frame " + std::to_string(frame));
                    const std::vector<Frame> drawn = renderFrames(engines, mode, frame);
                    const int count = drawnPixels(drawn[1], mode);
                    if (g.everyViewDrawn && !(mode == 1 && zoom == 12)) {
                        ASSERT_GT(count, 500) << "the object should cover part of the frame";
                    }
                    emptyViews += count == 0;
                    // SSE3, SSE4.1 and AVX share the transform: identical frames.
                    for (size_t k = 2; k < drawn.size(); ++k) {
                        const Difference d = compare(drawn[1], drawn[k]);
                        if (avxMode10(*engines[k], mode)) {
                            avxDiffering += d.colour;
                            avxDepthOnly += d.depthOnly;
                            continue;
                        }
                        ASSERT_EQ(d.colour + d.depthOnly, 0) << engines[k]->name << " vs SSE3";
                    }
                    const Difference d = compare(drawn[0], drawn[1]);
                    if (g.sse2ExactAtFrame0 && !model.empty() && frame == 0) {
                        ASSERT_EQ(d.colour + d.depthOnly, 0) << "SSE2 vs SSE3 where the rotation is exact";
                    }
                    sse2Differing += d.colour + (g.sse2CountsDepths ? d.depthOnly : 0);
                    sse2DepthOnly += d.depthOnly;
                    sse2DifferingViews += d.colour + d.depthOnly != 0;
                    drawnTotal += count;
                    if (mode == 10) mode10Drawn += count;
                    ++views;
                }
            }
        }
    }
    RecordProperty("sse2_differing_pixels", std::to_string(sse2Differing));
    RecordProperty("sse2_differing_depths_only", std::to_string(sse2DepthOnly));
    RecordProperty("drawn_pixels", std::to_string(drawnTotal));
    std::printf("%s, SSE2 vs SSE3: %ld colours and %ld depths alone differ of %ld drawn, in %d of %d views; "
                "%d views empty\n",
                g.name, sse2Differing - (g.sse2CountsDepths ? sse2DepthOnly : 0), sse2DepthOnly, drawnTotal,
                sse2DifferingViews, views, emptyViews);
    EXPECT_LE(sse2Differing * g.sse2PixelsPer, drawnTotal) << "SSE2 differs in more than one pixel in "
                                                            << g.sse2PixelsPer;
    if (g.sse2ViewsPer > 0) {
        EXPECT_LE(sse2DifferingViews * g.sse2ViewsPer, views) << "SSE2 differs in too many views";
    }
    if (!g.everyViewDrawn) {
        EXPECT_LE(emptyViews * 10, views) << "too many empty views for the comparison to count";
    }
    if (mode10Drawn > 0) {
        // Colours tell whether the picture differs; a depth alone differs in
        // many more pixels (in mode 10 every last bit of a corner's depth shows).
        RecordProperty("avx_mode10_differing_colours", std::to_string(avxDiffering));
        RecordProperty("avx_mode10_differing_depths_only", std::to_string(avxDepthOnly));
        std::printf("mode 10, AVX vs SSE3: %ld colours and %ld depths alone differ of %ld drawn\n", avxDiffering,
                    avxDepthOnly, mode10Drawn);
        if (engines.size() == 4) {
            EXPECT_LE(avxDiffering * 10000, mode10Drawn);
        }
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}

// Far zoomed in and out: the sanitizer build checks every write; here each
// mode must also leave the surfaces in a state every flavour but SSE2 agrees on.
TEST_P(ModeFlavours, FarZoomInAndOutDrawsInsideTheSurfaces) {
    const ModeGroup& g = GetParam();
    const std::vector<const EngineApi*> engines = supportedEngines();
    MissingModels missing;
    for (const std::string& model : Models) {
        if (!missing.available(model)) continue;
        for (int zoom : {50, 25, -60}) {
            ASSERT_TRUE(startEnginesOn(engines, model, zoom));
            for (RenderMode mode : g.modes)
                for (uint32_t frame : {3u, 90u}) {
                    SCOPED_TRACE(modelLabel(model) + ", zoom " + zoomLabel(zoom) + ", mode " + std::to_string(mode));
                    const std::vector<Frame> drawn = renderFrames(engines, mode, frame);
                    for (size_t k = 2; k < drawn.size(); ++k) {
                        if (avxMode10(*engines[k], mode)) continue;
                        const Difference d = compare(drawn[1], drawn[k]);
                        EXPECT_EQ(d.colour + d.depthOnly, 0) << engines[k]->name;
                    }
                }
        }
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}

INSTANTIATE_TEST_SUITE_P(Groups, ModeFlavours, testing::ValuesIn(Groups),
                         [](const testing::TestParamInfo<ModeGroup>& info) { return std::string(info.param.name); });

}  // namespace
