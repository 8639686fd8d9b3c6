#include "machine_floor.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "core/surface_layout.h"
#include "row_pool.h"

namespace vedrik::bench {

namespace {

alignas(64) uint32_t frame[FramePixels];
alignas(64) uint32_t depth[FramePixels];

// The engine's bands: eight rows each, dealt round-robin.
constexpr int BandRows = 8;
constexpr int Bands = (FrameHeight + BandRows - 1) / BandRows;

struct FloorJob {
    long long pixels;
    uint32_t colour;
};

// Depth-tested writes over a span, a decreasing depth from one pass over the
// worker's rows to the next, so every test passes as it would where a frame
// draws each pixel once.
__attribute__((noinline)) void drawSpan(uint32_t* f, uint32_t* d, int n, uint32_t z, uint32_t colour) {
    for (int i = 0; i < n; ++i) {
        if (z < d[i]) {
            d[i] = z;
            f[i] = colour;
        }
    }
}

// One worker's part: clear its rows of both surfaces, then write its share of
// the pixels into its rows, band after band, again from its first band (one
// depth nearer) while pixels are left.
void floorWork(void* context, int worker, int workers) {
    const FloorJob& job = *static_cast<const FloorJob*>(context);
    for (int band = worker; band < Bands; band += workers) {
        const int first = band * BandRows, rows = std::min(BandRows, FrameHeight - first);
        const size_t at = size_t(first) * FrameWidth, n = size_t(rows) * FrameWidth;
        std::memset(frame + at, 0, n * sizeof(uint32_t));
        std::fill(depth + at, depth + at + n, DepthClearInt);
    }
    // Past 85 workers some have no band; the pixels go to those that have.
    const int drawing = std::min(workers, Bands);
    if (worker >= drawing) return;
    long long left = job.pixels / drawing + (worker < job.pixels % drawing ? 1 : 0);
    for (uint32_t z = DepthClearInt - 1; left > 0; --z) {
        for (int band = worker; band < Bands && left > 0; band += workers) {
            const int first = band * BandRows, rows = std::min(BandRows, FrameHeight - first);
            const size_t at = size_t(first) * FrameWidth;
            const int n = int(std::min<long long>(left, rows * FrameWidth));
            drawSpan(frame + at, depth + at, n, z, job.colour);
            left -= n;
        }
    }
}

RowPool& floorPool() {
    static RowPool pool;
    return pool;
}

}  // namespace

double machineFloorMs(long long pixels, int threads, int repeats) {
    RowPool& pool = floorPool();
    pool.setWorkers(std::clamp(threads, 1, 256));
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        FloorJob job{pixels, 0xFF808080u + uint32_t(r)};
        const auto t0 = std::chrono::steady_clock::now();
        pool.run(floorWork, &job);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace vedrik::bench
