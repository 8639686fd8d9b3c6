#include "machine_floor.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "core/surface_layout.h"

namespace vedrik::bench {

namespace {

alignas(64) uint32_t frame[FramePixels];
alignas(64) uint32_t depth[FramePixels];

// Depth-tested writes over whole rows, a decreasing depth so every test passes
// as it would where a frame draws each pixel once.
__attribute__((noinline)) void drawPixels(long long pixels, uint32_t colour) {
    uint32_t z = DepthClearInt - 1;
    while (pixels > 0) {
        const int n = int(std::min<long long>(pixels, FramePixels));
        for (int i = 0; i < n; ++i) {
            if (z < depth[i]) {
                depth[i] = z;
                frame[i] = colour;
            }
        }
        pixels -= n;
        --z;
    }
}

}  // namespace

double machineFloorMs(long long pixels, int repeats) {
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memset(frame, 0, sizeof frame);
        std::fill(depth, depth + FramePixels, DepthClearInt);
        drawPixels(pixels, 0xFF808080u + uint32_t(r));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace vedrik::bench
