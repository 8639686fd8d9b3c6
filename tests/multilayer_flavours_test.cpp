// Modes 4, 6, 7 and 8 draw the same frames in all four flavours: the
// built-in object and two real models, at several frames and zooms. The
// SSE2 transform rounds its last bits differently from the others, so SSE2 is
// held to identical frames where the rotation is exact (frame 0 of a file
// model) and to rare differences elsewhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"

using namespace vedrik;
using namespace vedrik::test;

TEST(MultilayerFlavours, EveryFlavourDrawsTheSameFrames) {
    const std::string models[] = {"", "fels.3ds", "test1.3ds"};  // "": the built-in object
    const int zooms[] = {0, 3, -2};  // F3 presses after start-up, F4 where negative
    const uint32_t frames[] = {0, 41, 128, 230};
    const RenderMode modes[] = {4, 6, 7, 8};

    const std::vector<const EngineApi*> engines = supportedEngines();
    ASSERT_GE(engines.size(), 2u) << "needs SSE2 and at least one other flavour";

    long sse2Differing = 0, sse2Drawn = 0;
    MissingModels missing;
    for (const std::string& model : models) {
        if (!missing.available(model)) continue;
        for (int zoom : zooms) {
            ASSERT_TRUE(startEnginesOn(engines, model, zoom));
            for (RenderMode mode : modes) {
                for (uint32_t frame : frames) {
                    SCOPED_TRACE(modelLabel(model) + ", zoom " + zoomLabel(zoom) + ", mode " + std::to_string(mode) +
                                 ", frame " + std::to_string(frame));
                    const std::vector<Frame> drawn = renderFrames(engines, mode, frame);
                    const int count = drawnPixels(drawn[0], mode);
                    ASSERT_GT(count, 500) << "the object should cover part of the frame";
                    // SSE3, SSE4.1 and AVX share the transform: identical frames.
                    for (size_t k = 2; k < drawn.size(); ++k)
                        ASSERT_EQ(differingPixels(drawn[1], drawn[k]), 0) << engines[k]->name << " vs SSE3";
                    const int differing = differingPixels(drawn[0], drawn[1]);
                    if (!model.empty() && frame == 0) {
                        ASSERT_EQ(differing, 0) << "SSE2 vs SSE3 where the rotation is exact";
                    }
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
    VEDRIK_SKIP_IF_MISSING(missing);
}
