#include "core/map_versions.h"

#include <atomic>

namespace vedrik {

namespace {
constinit std::atomic<uint64_t> lastGiven{UnnumberedMaps};
}  // namespace

// 2^64 numbers outlast any process.
uint64_t newMapVersion() { return lastGiven.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace vedrik
