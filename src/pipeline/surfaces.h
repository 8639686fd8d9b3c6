#pragma once
// The frame buffer and depth buffer of this flavour's engine.
#include <cstdint>

#include "flavour.h"
#include "pipeline/surface_layout.h"
#include "pipeline/view_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Pixel y * 1200 + x, 0xAARRGGBB little-endian. 64-byte aligned, so every
// group of four (or eight) pixels starting at a multiple of 4 (8) is aligned.
alignas(64) extern uint32_t FrameBuffer[FramePixels];
// Same indexing; 16.16, 24.8 or float bits depending on the mode. Smaller is nearer.
alignas(64) extern uint32_t DepthBuffer[FramePixels];

extern ViewState view;

}  // namespace vedrik::VEDRIK_FLAVOUR
