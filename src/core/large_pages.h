#pragma once
// Large pages for the arrays every frame reaches at scattered places: the
// surfaces a row apart at every step down an edge or a line, the 1 MiB maps
// at any texel. With 4 KiB pages those reaches miss the TLB; a 2 MiB page
// covers 512 of them. Such an array is placed on a 2 MiB boundary inside
// plain static storage and marked before anything touches it, by the engine's
// set-up; where the system grants no large pages, nothing changes.
//
// The boundary is found at run time: a static object aligned to 2 MiB would
// give the program a load segment of that alignment, and profilers such as
// valgrind then cannot find the program's symbols.
//
// Only whole large pages that the program fills anyway are marked: the kernel
// makes a marked page large by filling all of it, so a partly used one would
// cost resident memory that is never read.
#include <cstddef>

#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

inline constexpr std::size_t LargePageSize = std::size_t(1) << 21;

// Static storage that holds `bytes` from a 2 MiB boundary on, wherever the
// storage lands.
template <std::size_t bytes>
struct LargePageStorage {
    alignas(4096) unsigned char raw[bytes + LargePageSize];
};

// The 2 MiB boundary inside `storage`, with the whole large pages among its
// first `bytes` marked; a tail shorter than a large page keeps small pages.
void* largePageStart(unsigned char* storage, std::size_t bytes);

// The block of type Block placed in its storage that way.
template <class Block>
Block& largePageBlock(LargePageStorage<sizeof(Block)>& storage) {
    return *static_cast<Block*>(largePageStart(storage.raw, sizeof(Block)));
}

}  // namespace vedrik::VEDRIK_FLAVOUR
