#include "app/testbed/pause_step.h"

#include "core/surface_layout.h"

namespace vedrik {

void PauseStep::toggle() {
    if (paused_ || pauseAsked_) {
        paused_ = pauseAsked_ = false;
        return;
    }
    pauseAsked_ = true;
}

void PauseStep::step() {
    if (paused_)
        stepAsked_ = true;
    else
        pauseAsked_ = true;
}

void PauseStep::stateChanged() { redrawAsked_ |= paused_; }

void PauseStep::beforeFrame(const EngineApi& e) {
    ViewState& view = *e.writable.view;
    if (paused_ && redrawAsked_ && !stepAsked_) {
        // The paused frame again, from the surfaces it was drawn on, for the
        // state the keys left.
        e.loadSurfaces(startFrame_.data(), startDepth_.data());
        view.frameCounter = shownCounter_;
        frames_ = shownFrames_;
    } else if (paused_ || pauseAsked_) {
        // A frame that stays on screen: the surfaces it starts from are kept
        // for drawing it again.
        startFrame_.assign(e.frameBuffer, e.frameBuffer + FramePixels);
        startDepth_.assign(e.depthBuffer, e.depthBuffer + FramePixels);
    }
    shownCounter_ = view.frameCounter;
    shownFrames_ = frames_++;
}

bool PauseStep::afterFrame() {
    const bool stopped = pauseAsked_;
    if (pauseAsked_) {
        paused_ = true;
        pauseAsked_ = false;
    }
    stepAsked_ = redrawAsked_ = false;
    return stopped;
}

}  // namespace vedrik
