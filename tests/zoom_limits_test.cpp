// F3 and F4 have no limit: pressed often enough, the projection scale becomes
// infinite or as small as a float gets. Every mode must still draw without
// crashing, hanging or writing outside the surfaces (the sanitizer build
// checks the last).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"

using namespace vedrik;

namespace {

// More presses than either limit needs: 337 * 1.2^n overflows near n = 455,
// 337 * 0.8^n reaches the subnormal floor near n = 490.
constexpr int MaxPresses = 2000;

// Draws all thirteen modes, then all of them again with the trail effect
// (which fades and spreads the previous frame instead of clearing), calling
// check(mode, trail) after every frame.
template <typename Check>
void drawEveryMode(const EngineApi& e, Check check) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            ASSERT_EQ(e.view->renderMode, mode);
            e.renderAndAdvance();
            check(mode, pass == 1);
            e.nextMode();
        }
        e.toggleTrail();
    }
}

// Lit pixels outside the 5 x 5 square around the frame's centre (all of
// them when there is no centre square).
int litPixelsAwayFromCentre(const EngineApi& e, bool allowCentre) {
    int lit = 0;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            bool nearCentre = std::abs(x - FrameWidth / 2) <= 2 && std::abs(y - FrameHeight / 2) <= 2;
            if (!(allowCentre && nearCentre) && (e.frameBuffer[y * FrameWidth + x] & 0x00FFFFFFu) != 0) ++lit;
        }
    }
    return lit;
}

template <typename Press, typename Done>
int pressUntil(Press press, Done done) {
    int presses = 0;
    while (!done() && presses < MaxPresses) {
        press();
        ++presses;
    }
    return presses;
}

}  // namespace

TEST(ZoomLimits, ScaleOverflowedToInfinityDrawsEveryMode) {
    for (const EngineApi* e : test::supportedEngines()) {
        SCOPED_TRACE(e->name);
        e->startEngineBuiltIn();
        int presses = pressUntil(e->zoomIn, [&] { return std::isinf(e->view->projectionScale); });
        ASSERT_TRUE(std::isinf(e->view->projectionScale)) << "after " << presses << " presses of F3";
        // Every coordinate becomes infinite or NaN, projects out of range and
        // is dropped: nothing is drawn at all.
        drawEveryMode(*e, [&](int mode, bool trail) {
            EXPECT_EQ(litPixelsAwayFromCentre(*e, false), 0) << "mode " << mode << (trail ? " with trail" : "");
        });
        // F4 from infinity stays infinite; the engine keeps drawing.
        e->zoomOut();
        EXPECT_TRUE(std::isinf(e->view->projectionScale));
        e->renderAndAdvance();
    }
}

// F4 never reaches zero: in the subnormal range 2^-148 * 0.8 rounds back to
// 2^-148, so the scale comes to rest there. Every mode is drawn at that
// floor and at an exact zero, where all corners land on the frame's centre.
TEST(ZoomLimits, ScaleShrunkToItsFloorOrZeroDrawsNothingAwayFromTheCentre) {
    const float floorScale = std::ldexp(1.0f, -148);
    for (const EngineApi* e : test::supportedEngines()) {
        SCOPED_TRACE(e->name);
        e->startEngineBuiltIn();
        float before = -1.0f;
        int presses = pressUntil(e->zoomOut, [&] {
            bool still = e->view->projectionScale == before;
            before = e->view->projectionScale;
            return still;
        });
        ASSERT_EQ(e->view->projectionScale, floorScale) << "after " << presses << " presses of F4";
        // At these scales every corner lands on the frame's centre, so no
        // mode may light a pixel more than a couple of pixels from it (the
        // trail then spreads those few pixels, which is its job).
        for (float scale : {floorScale, 0.0f}) {
            SCOPED_TRACE(scale);
            e->writable.view->projectionScale = scale;
            drawEveryMode(*e, [&](int mode, bool trail) {
                if (!trail) {
                    EXPECT_EQ(litPixelsAwayFromCentre(*e, true), 0) << "mode " << mode;
                }
            });
        }
    }
}
