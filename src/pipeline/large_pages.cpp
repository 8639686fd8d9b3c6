#include "pipeline/large_pages.h"

#include <sys/mman.h>

namespace vedrik::VEDRIK_FLAVOUR {

bool adviseLargePages(void* start, std::size_t bytes) {
    const std::size_t whole = bytes & ~(LargePageSize - 1);
    // Only advice: a system without large pages refuses it, and the pages stay small.
    if (whole != 0) madvise(start, whole, MADV_HUGEPAGE);
    return true;
}

}  // namespace vedrik::VEDRIK_FLAVOUR
