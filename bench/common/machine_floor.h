#pragma once
// The machine's floor for one frame: what any renderer of the same picture
// must at least spend, done with the fastest writes this machine has. A
// frame must at least clear what it covers, for the next frame (both
// surfaces; the frame buffer alone where the mode keeps no depth), and make
// each of its depth-test passes: read the stored depth, compare, and write
// the new depth and colour. The floor does exactly that on contiguous rows,
// with no geometry, no maps and no set-up: the clear once with vector stores
// and once with streaming (non-temporal) stores, the passes four or eight
// pixels at a time with vector compares and stores, and takes the faster
// clear.
//
// On several threads the frame's rows are cut into bands of eight rows dealt
// round-robin to the threads, as the engine deals them; each thread clears
// its share of the covered pixels in its own rows and then makes its equal
// share of the passes there. The threads are started once for a count
// (bench/common's RowPool) and kept between calls, so a run pays a wake-up
// and a join, as a threaded frame does, but no thread start.
#include <cstdint>

namespace vedrik::bench {

struct FloorWork {
    long long covered = 0;  // pixels cleared, in each surface the mode uses
    long long passes = 0;   // depth-tested writes (plain writes without depth)
    bool depth = true;      // whether the mode keeps depths (mode 0 does not)
};

// Milliseconds, median of `repeats` runs, on `threads` threads (1 .. 256).
double machineFloorMs(const FloorWork& work, int threads = 1, int repeats = 51);

// Which writes the floor found fastest: "avx2", "avx" or "sse2" for the
// vector stores and "stream" for the streaming clear, as "vector stores
// (avx2), streaming clear" or "vector stores (avx2), vector clear".
const char* machineFloorWrites();

}  // namespace vedrik::bench
