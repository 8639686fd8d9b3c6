#include "core/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace vedrik::VEDRIK_FLAVOUR {

void* largePageStart(unsigned char* storage, std::size_t bytes) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(storage);
    void* const start = storage + (((at + LargePageSize - 1) & ~(LargePageSize - 1)) - at);
    const std::size_t whole = bytes & ~(LargePageSize - 1);
    // Only advice: a system without large pages refuses it, and the pages stay small.
    if (whole != 0) madvise(start, whole, MADV_HUGEPAGE);
    return start;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
