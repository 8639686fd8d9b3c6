#pragma once
// The line F5 shows at the right of the caption strip.
#include <string>

namespace vedrik {

struct Numbers {
    double drawMs = 0;          // mean draw time of the last frames
    double framesPerSecond = 0;
    const char* flavour = "";   // "AVX", ...
    int threads = 1;
    int faces = 0;
    int differingPixels = -1;   // the difference view's count; negative when it is off
    const char* reference = ""; // the flavour the difference view compares with
    const char* compared = "";  // what it compares: "colour or depth", "colour"
    bool paused = false;        // the spin is held: no frame rate
};

// "1.84 ms  412 fps  AVX  4 threads  5000 faces" ("paused" in place of the
// frame rate while paused), followed while the difference view is on by
// "  312 pixels differ from SSE3 in colour or depth".
std::string numbersLine(const Numbers& numbers);

}  // namespace vedrik
