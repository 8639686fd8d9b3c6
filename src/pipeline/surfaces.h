#pragma once
// The frame buffer and depth buffer of this flavour's engine.
#include <cstdint>

#include "core/placed_array.h"
#include "core/surface_layout.h"
#include "core/view_state.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Both surfaces lie in one block on a large-page boundary (core/large_pages.h):
// the first three of its 2 MiB pages are large, the last 185 KiB small. The
// frame buffer follows the depth buffer directly: a pixel's colour lies
// 3,240,000 bytes after its depth, 64 bytes past a whole number of 4 KiB
// pages. (At a whole number, a read of a depth ahead would wait for the colour
// store with the same low address bits at nearly every group.)
//
// The boundary is known only at run time, so the two pointers are null until
// placeSurfaces sets them, as the engine's set-up (setUpEngine) does. Nothing
// of this flavour runs before that: a static initializer would run before the
// program has asked whether the processor has the flavour at all.

// Pixel y * 1200 + x, 0xAARRGGBB little-endian; FramePixels of them. 64-byte
// aligned, so every group of four (or eight) pixels starting at a multiple of
// 4 (8) is aligned.
extern constinit PlacedArray<uint32_t, FramePixels> FrameBuffer;
// Same indexing; 16.16, 24.8 or float bits depending on the mode. Smaller is nearer.
extern constinit PlacedArray<uint32_t, FramePixels> DepthBuffer;

extern constinit ViewState view;

// Places both surfaces in their block and marks its large pages; once only.
void placeSurfaces();

}  // namespace vedrik::VEDRIK_FLAVOUR
