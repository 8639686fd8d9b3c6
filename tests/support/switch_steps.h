#pragma once
// The steps the tests of flavour switches (adoptState, takeOver) share: the
// same frames before the switch in every engine, and an adopter left in a
// state of its own before it takes another's.
#include <cstdint>

#include "core/render_modes.h"
#include "engine/engine_api.h"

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

}  // namespace vedrik::test
