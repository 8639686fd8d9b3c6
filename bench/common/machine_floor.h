#pragma once
// The machine's floor for one frame: what any renderer of the same picture
// must at least spend. One plain clear of both surfaces plus a depth-tested
// write of `pixels` pixels, done as a tight loop over full-row spans.
//
// On several threads the frame's rows are cut into bands of eight rows dealt
// round-robin to the threads, as the engine deals them; each thread clears its
// own rows of both surfaces and then writes its equal share of the pixels into
// its own rows. The threads are started once for a count (bench/common's
// RowPool) and kept between calls, so a run pays a wake-up and a join, as a
// threaded frame does, but no thread start.
#include <cstdint>

namespace vedrik::bench {

// Milliseconds, median of `repeats` runs, on `threads` threads (1 .. 256).
double machineFloorMs(long long pixels, int threads = 1, int repeats = 51);

}  // namespace vedrik::bench
