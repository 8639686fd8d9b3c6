#pragma once
// P and `.`: the spin stops at the next frame drawn and stays; a paused frame
// is drawn again, from the surfaces it started from and with its counter,
// whenever a key changes the state, and `.` draws the frame after it.
#include <cstdint>
#include <vector>

#include "engine/engine_api.h"

namespace vedrik {

class PauseStep {
public:
    void toggle();           // P
    void step();             // `.`: the next frame while paused, else pause
    void stateChanged();     // a key or a drop changed what the paused frame shows
    bool paused() const { return paused_; }
    bool pauseAsked() const { return pauseAsked_; }
    bool stepAsked() const { return stepAsked_; }
    bool redrawAsked() const { return redrawAsked_; }
    // A frame is drawn next, rather than waiting for an event.
    bool wantsFrame() const { return !paused_ || stepAsked_ || redrawAsked_; }

    // Before a frame is drawn on `e`: the paused frame's surfaces and counter
    // back for a redraw, or kept for one.
    void beforeFrame(const EngineApi& e);
    // After it: true when the spin has just stopped.
    bool afterFrame();
    // The counter of the frame last drawn.
    uint32_t shownCounter() const { return shownCounter_; }
    // Its number since start, 1 for the first frame: the count of frames a
    // fresh start draws to reach it (a redraw of a paused frame keeps it).
    uint64_t shownFrameNumber() const { return shownFrames_ + 1; }

private:
    bool paused_ = false, pauseAsked_ = false, stepAsked_ = false, redrawAsked_ = false;
    uint32_t shownCounter_ = 0;
    uint64_t frames_ = 0, shownFrames_ = 0;  // frames the spin has advanced: after the frame, at its start
    std::vector<uint32_t> startFrame_, startDepth_;
};

}  // namespace vedrik
