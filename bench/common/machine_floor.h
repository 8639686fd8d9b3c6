#pragma once
// The machine's floor for one frame: what any renderer of the same picture
// must at least spend. One plain clear of both surfaces plus a depth-tested
// write of `pixels` pixels, done as a tight loop over full-screen spans.
#include <cstdint>

namespace vedrik::bench {

// Milliseconds, median of `repeats` runs.
double machineFloorMs(long long pixels, int repeats = 51);

}  // namespace vedrik::bench
