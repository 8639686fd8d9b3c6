#pragma once
// The times of the last 64 frames, for the numbers line: how long each took
// to draw, and how far apart frames were shown.
#include <array>

namespace vedrik {

class FrameTimes {
public:
    static constexpr int Kept = 64;

    // One frame: `drawSeconds` to draw it; `sinceLastSeconds` since the frame
    // before was shown, or negative when there was none just before (the
    // first frame, the first after a pause).
    void add(double drawSeconds, double sinceLastSeconds);
    // The mean draw time of the kept frames in milliseconds; 0 before any.
    double meanDrawMs() const;
    // The median draw time of the kept frames in milliseconds (the upper of
    // the middle two for an even count); 0 before any. Against the mean it
    // ignores the few frames another process or the browser delayed.
    double medianDrawMs() const;
    // Frames shown per second over the kept intervals; 0 before any.
    double framesPerSecond() const;

private:
    std::array<double, Kept> draws{}, intervals{};
    int drawCount = 0, drawNext = 0;
    int intervalCount = 0, intervalNext = 0;
};

}  // namespace vedrik

namespace vedrik {

// The --fps report: frames counted over about five seconds, printed on stdout.
class FrameRate {
public:
    void start(bool on, double now) {
        on_ = on;
        since_ = now;
        frames_ = 0;
    }
    void frameDone(double now);

private:
    bool on_ = false;
    double since_ = 0;
    long frames_ = 0;
};

}  // namespace vedrik
