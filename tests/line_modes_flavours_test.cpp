// Modes 9, 11 and 12 draw the same frames in all four flavours. The one
// allowed difference is the SSE2 transform, which rounds on the scalar unit
// and can move a corner by one pixel in rare cases; those differences are
// counted and must stay rare.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"

using namespace vedrik;
using namespace vedrik::test;

namespace {

// Back to the start-up scale, then zoom > 0 presses F3, < 0 presses F4.
Frame render(const EngineApi& e, int mode, int zoom, uint32_t frame) {
    e.writable.view->projectionScale = StartProjectionScale;
    pressZoomKeys(e, zoom);
    while (e.view->renderMode != mode) e.nextMode();
    e.writable.view->frameCounter = frame;
    e.renderFrame();
    return captureFrame(e);
}

}  // namespace

TEST(LineModeFlavours, SameFramesInEveryFlavourButRareSse2TransformBits) {
    const std::string models[] = {"", "fels.3ds", "test1.3ds"};
    const int zooms[] = {0, 3, -2};
    const uint32_t frames[] = {0, 37, 128, 201};
    const std::vector<const EngineApi*> engines = supportedEngines();
    ASSERT_GE(engines.size(), 2u);

    long drawn = 0, sse2Differing = 0;
    int views = 0, sse2DifferingViews = 0, emptyViews = 0;
    MissingModels missing;
    for (const std::string& model : models) {
        if (!missing.available(model)) continue;
        ASSERT_TRUE(startEnginesOn(engines, model));
        for (int mode : {9, 11, 12}) {
            for (int zoom : zooms) {
                for (uint32_t frame : frames) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << ", model '" << model << "', zoom "
                                                    << zoom << ", frame " << frame);
                    // engines[0] is SSE2; the others use the vector transform and must agree exactly.
                    const Frame sse2 = render(*engines[0], mode, zoom, frame);
                    const Frame reference = render(*engines[1], mode, zoom, frame);
                    if (drawnPixels(reference, mode) == 0) ++emptyViews;
                    for (size_t k = 2; k < engines.size(); ++k) {
                        EXPECT_EQ(differingPixels(render(*engines[k], mode, zoom, frame), reference), 0)
                            << engines[k]->name << " against " << engines[1]->name;
                    }
                    const int d = differingPixels(sse2, reference);
                    drawn += drawnPixels(reference, mode);
                    sse2Differing += d;
                    ++views;
                    sse2DifferingViews += d != 0;
                }
            }
        }
    }
    std::printf("SSE2 differs in %d of %d frames, %ld of %ld drawn pixels; %d frames empty\n",
                sse2DifferingViews, views, sse2Differing, drawn, emptyViews);
    // Zoomed in, a line with an endpoint off the frame is dropped whole, so a
    // few frames may be empty; most must show lines for the comparison to count.
    EXPECT_LE(emptyViews * 10, views);
    EXPECT_LE(sse2Differing * 1000, drawn) << "more than one pixel in a thousand differs";
    EXPECT_LE(sse2DifferingViews * 4, views) << "more than a quarter of the frames differ";
    VEDRIK_SKIP_IF_MISSING(missing);
}
