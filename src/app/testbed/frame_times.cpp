/*
 * Keeps draw times and the gaps between shown frames in two rings of Kept values each, which the
 * reading methods turn into milliseconds and a rate. Frames for the periodic stdout report are
 * counted apart from them.
 */
#include "app/testbed/frame_times.h"

#include <algorithm>
#include <cstdio>

namespace vedrik {

void FrameTimes::add(double drawSeconds, double sinceLastSeconds) {
    draws[drawNext] = drawSeconds;
    drawNext = (drawNext + 1) % Kept;
    if (drawCount < Kept) ++drawCount;
    // A frame with no gap before it still counts as a draw, so the rings fill at different speeds
    // and each needs its own index and count.
    if (sinceLastSeconds < 0) return;
    intervals[intervalNext] = sinceLastSeconds;
    intervalNext = (intervalNext + 1) % Kept;
    if (intervalCount < Kept) ++intervalCount;
}

double FrameTimes::meanDrawMs() const {
    if (drawCount == 0) return 0;
    double sum = 0;
    for (int i = 0; i < drawCount; ++i) sum += draws[i];
    return sum * 1000.0 / drawCount;
}

double FrameTimes::medianDrawMs() const {
    if (drawCount == 0) return 0;
    std::array<double, Kept> sorted = draws;
    // Until the ring wraps, only the first drawCount slots hold times, so the partial sort stops
    // there; with 4 kept times it places index 2, the third smallest.
    std::nth_element(sorted.begin(), sorted.begin() + drawCount / 2, sorted.begin() + drawCount);
    return sorted[drawCount / 2] * 1000.0;
}

double FrameTimes::framesPerSecond() const {
    double sum = 0;
    for (int i = 0; i < intervalCount; ++i) sum += intervals[i];
    return sum > 0 ? intervalCount / sum : 0;
}

}  // namespace vedrik

namespace vedrik {

void FrameRate::frameDone(double now) {
    if (!on_) return;
    ++frames_;
    const double elapsed = now - since_;
    if (elapsed < 5.0) return;
    std::printf("%ld frames in %.1f seconds = %.1f FPS\n", frames_, elapsed, double(frames_) / elapsed);
    std::fflush(stdout);
    frames_ = 0;
    // The next span starts at this frame: a report after 5.3 seconds carries nothing over.
    since_ += elapsed;
}

}  // namespace vedrik
