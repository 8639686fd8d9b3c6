#pragma once
// The `--threads N` option every program takes: N workers, 1 to MaxWorkers,
// or 0 for one per processor this process may run on.
#include <string>

#include "core/worker_pool.h"

namespace vedrik {

// Parses N: decimal digits only, 0 to MaxWorkers. On success sets `count`
// (0 turned into processorsAvailable(), capped at MaxWorkers); otherwise sets
// `error` to a phrase such as "'x' is not a thread count (0 to 256)".
bool parseThreadCount(const char* text, int& count, std::string& error);

}  // namespace vedrik
