// Every per-frame array a mode's faces read is filled by that frame: mode m's
// frame is the same whether the frame before it, in another mode, was drawn
// at one frame counter or at another. That earlier frame leaves its own
// values in the arrays it fills, so a mode whose row leaves out a pass it
// reads draws with those values and the two frames differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/render_modes.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"

using namespace vedrik;

namespace {

constexpr uint32_t Drawn = 37, EarlierA = 90, EarlierB = 200;

test::Frame drawnAfter(const EngineApi& e, int earlierMode, uint32_t earlierFrame, RenderMode mode) {
    test::renderFrames({&e}, RenderMode(earlierMode), earlierFrame);
    return test::renderFrames({&e}, mode, Drawn)[0];
}

}  // namespace

TEST(FramePasses, FrameIndependentOfWhatEarlierModesLeft) {
    for (const EngineApi* e : test::supportedEngines()) {
        for (int threads : {1, 4}) {
            std::string error;
            e->startEngineBuiltIn();
            ASSERT_TRUE(e->setWorkers(threads, error)) << error;
            for (int m = 0; m < RenderModeCount; ++m) {
                for (int earlier = 0; earlier < RenderModeCount; ++earlier) {
                    if (earlier == m) continue;
                    const test::Frame a = drawnAfter(*e, earlier, EarlierA, RenderMode(m));
                    const test::Frame b = drawnAfter(*e, earlier, EarlierB, RenderMode(m));
                    EXPECT_EQ(test::differingPixels(a, b), 0)
                        << e->name << " " << threads << " threads: mode " << m << " after mode " << earlier;
                }
            }
            e->setWorkers(1, error);
        }
    }
}
