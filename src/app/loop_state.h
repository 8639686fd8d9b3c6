#pragma once
// What the frame loop does next, beyond drawing frame after frame: set by the
// keys and events between frames, read and cleared by the loop.
#include <cstdint>
#include <string>
#include <vector>

#include "app/frame_times.h"

namespace vedrik {

struct LoopState {
    // P: the spin stops at the next frame drawn (pauseAsked) and stays
    // (paused). A paused frame is drawn again from the surfaces it started
    // from (`startFrame`, `startDepth`) with counter `shownCounter` whenever
    // the state changes (redrawAsked); `.` draws the frame after it
    // (stepAsked).
    bool paused = false;
    bool pauseAsked = false;
    bool stepAsked = false;
    bool redrawAsked = false;
    uint32_t shownCounter = 0;
    std::vector<uint32_t> startFrame, startDepth;
    // The window was repainted: the last frame is shown again.
    bool showAgainAsked = false;

    // F5, and the caption strip's colour behind it: black after Space wiped
    // it, the background colour after a repaint.
    bool numbersShown = false;
    bool stripBlack = false;
    bool numbersDirty = false;
    // A short notice in the numbers line's place, shown until noticeUntil
    // (seconds on the loop's clock).
    std::string notice;
    double noticeUntil = 0;

    // D: the picture shown in place of the frame, and its count.
    bool differenceShown = false;
    int differingPixels = 0;
    std::vector<uint32_t> differenceImage;

    FrameTimes times;

    // A drop of files in progress: the paths so far.
    bool dropping = false;
    std::vector<std::string> dropped;

    // The loop draws a frame next (rather than waiting for an event).
    bool wantsFrame() const { return !paused || stepAsked || redrawAsked; }
};

LoopState& loopState();

// Monotonic seconds, the loop's clock.
double secondsNow();

// Shows `text` in the numbers line's place for a few seconds, and on stdout.
void showNotice(const std::string& text);

}  // namespace vedrik
