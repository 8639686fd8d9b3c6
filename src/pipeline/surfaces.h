#pragma once
// The frame buffer and depth buffer of this flavour's engine.
#include <cstdint>

#include "flavour.h"
#include "pipeline/surface_layout.h"
#include "pipeline/view_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Both surfaces lie in one block on a large-page boundary (pipeline/large_pages.h):
// the first three of its 2 MiB pages are large, the last 185 KiB small. The
// frame buffer follows the depth buffer directly: a pixel's colour lies
// 3,240,000 bytes after its depth, 64 bytes past a whole number of 4 KiB
// pages. (At a whole number, a read of a depth ahead would wait for the colour
// store with the same low address bits at nearly every group.) Both
// references are set up by a static initializer of surfaces.cpp.

// Pixel y * 1200 + x, 0xAARRGGBB little-endian. 64-byte aligned, so every
// group of four (or eight) pixels starting at a multiple of 4 (8) is aligned.
extern uint32_t (&FrameBuffer)[FramePixels];
// Same indexing; 16.16, 24.8 or float bits depending on the mode. Smaller is nearer.
extern uint32_t (&DepthBuffer)[FramePixels];

extern ViewState view;

// The same places as FrameBuffer and DepthBuffer, at any time: for static
// initializers of other files, which may run before those references are set.
uint32_t* frameBufferStart();
uint32_t* depthBufferStart();

}  // namespace vedrik::VEDRIK_FLAVOUR
