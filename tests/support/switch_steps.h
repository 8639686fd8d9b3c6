#pragma once
// The steps the tests of flavour switches (adoptState, takeOver) share: the
// same frames before the switch in every engine, and an adopter left in a
// state of its own before it takes another's.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/render_modes.h"
#include "engine/engine_api.h"
#include "support/key_history.h"

namespace vedrik::test {

inline constexpr uint32_t WarmUpCounter = 40;
inline constexpr int WarmUpFrames = 2;

// The same frames before the compared ones in every engine: surfaces blacked,
// then two frames in the mode, with the trail on or off.
inline void warmUp(const EngineApi& e, RenderMode mode, bool trail) {
    e.writable.view->trailEffect = 0;
    e.clearFrame();
    e.writable.view->renderMode = mode;
    e.writable.view->trailEffect = trail ? 0xFF : 0;
    e.writable.view->frameCounter = WarmUpCounter;
    for (int i = 0; i < WarmUpFrames; ++i) e.renderAndAdvance();
}

// Leaves the adopter in a state of its own unlike the adopted one: other
// lights and maps, the other object, another frame counter, and a last frame
// zoomed far out, so that its drawn region covers less than the adopted
// frame. Before a frame with the trail off, that last frame is in the same
// mode, so that its depth record holds the same clear value (a clear of its
// region alone would then do for the depths); before one with the trail on,
// it is in another mode with the trail off.
inline void disturb(const EngineApi& to, const EngineApi& from, RenderMode mode, bool trail) {
    to.newRandomLightsSeeded(uint16_t(0x1000 + mode));
    to.toggleBuiltInModel();
    to.writable.view->renderMode = trail ? RenderMode((mode + 1) % RenderModeCount) : mode;
    to.writable.view->trailEffect = 0;
    to.writable.view->projectionScale = from.view->projectionScale * 0.25f;
    to.writable.view->frameCounter = (from.view->frameCounter + 100) & 255;
    to.renderFrame();
}

// The frames compared after each switch.
inline constexpr int FramesCompared = 3;

// Each engine's own frames after a history, by engine, mode and trail: the
// last warm-up frame, then the FramesCompared frames after it.
class OwnFrames {
public:
    struct Run {
        size_t warmFrame;
        size_t frames[FramesCompared];
    };

    // Plays `h` on every engine, then each mode with the trail off and on.
    testing::AssertionResult record(const std::vector<const EngineApi*>& engines, const History& h) {
        runs.assign(engines.size() * RenderModeCount * 2, Run{});
        for (size_t y = 0; y < engines.size(); ++y) {
            const EngineApi& e = *engines[y];
            if (testing::AssertionResult played = playHistory(e, h); !played) return played;
            for (int mode = 0; mode < RenderModeCount; ++mode)
                for (int trail = 0; trail < 2; ++trail) {
                    Run& run = at(int(y), mode, trail);
                    warmUp(e, RenderMode(mode), trail);
                    run.warmFrame = frameBufferHash(e);
                    for (int k = 0; k < FramesCompared; ++k) {
                        e.renderAndAdvance();
                        run.frames[k] = surfacesHash(e);
                    }
                }
        }
        return testing::AssertionSuccess();
    }
    Run& at(int engine, int mode, int trail) { return runs[(size_t(engine) * RenderModeCount + mode) * 2 + trail]; }

private:
    std::vector<Run> runs;
};

}  // namespace vedrik::test
