#pragma once
// Large pages for the arrays every frame reaches at scattered places: the
// surfaces a row apart at every step down an edge or a line, the 1 MiB maps
// at any texel. With 4 KiB pages those reaches miss the TLB; a 2 MiB page
// covers 512 of them. Such an array starts on a 2 MiB boundary and is marked
// before anything touches it, from a static initializer; where the system
// grants no large pages, nothing changes.
//
// Only whole large pages that the program fills anyway are marked: the kernel
// makes a marked page large by filling all of it, so a partly used one would
// cost resident memory that is never read.
#include <cstddef>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline constexpr std::size_t LargePageSize = std::size_t(1) << 21;

// Asks for large pages for the whole 2 MiB pages inside [start, start +
// bytes); start must lie on a 2 MiB boundary. A tail shorter than a large
// page keeps small pages. Returns true (so that it can initialise a static
// flag).
bool adviseLargePages(void* start, std::size_t bytes);

}  // namespace vedrik::VEDRIK_FLAVOUR
