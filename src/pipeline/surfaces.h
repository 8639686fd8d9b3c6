#pragma once
// The frame buffer and depth buffer of this flavour's engine.
#include <cstdint>

#include "flavour.h"
#include "pipeline/large_pages.h"
#include "pipeline/surface_layout.h"
#include "pipeline/view_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Both surfaces in one block on a large-page boundary (pipeline/large_pages.h):
// the first three of its 2 MiB pages are large, the last 185 KiB small. The
// frame buffer follows the depth
// buffer directly: a pixel's colour lies 3,240,000 bytes after its depth, 64
// bytes past a whole number of 4 KiB pages. (At a whole number, a read of a
// depth ahead would wait for the colour store with the same low address bits
// at nearly every group.)
struct alignas(LargePageSize) SurfaceBlock {
    uint32_t depth[FramePixels];
    uint32_t frame[FramePixels];
};
extern SurfaceBlock Surfaces;

// Pixel y * 1200 + x, 0xAARRGGBB little-endian. 64-byte aligned, so every
// group of four (or eight) pixels starting at a multiple of 4 (8) is aligned.
inline constexpr auto& FrameBuffer = Surfaces.frame;
// Same indexing; 16.16, 24.8 or float bits depending on the mode. Smaller is nearer.
inline constexpr auto& DepthBuffer = Surfaces.depth;
static_assert(sizeof(Surfaces.depth) % 64 == 0);

extern ViewState view;

}  // namespace vedrik::VEDRIK_FLAVOUR
