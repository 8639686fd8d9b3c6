#pragma once
// The `--threads N` option every program takes: N drawing threads, 1 to 256,
// or 0 for one per processor this process may run on.
#include <string>

#include "core/worker_pool.h"

namespace vedrik {

inline constexpr int MaxThreadOption = 256;

// Parses N: decimal digits only, 0 to 256. On success sets `count` (0 turned
// into processorsAvailable(), capped at 256); otherwise sets `error` to a
// phrase such as "'x' is not a thread count (0 to 256)".
bool parseThreadCount(const char* text, int& count, std::string& error);

}  // namespace vedrik
